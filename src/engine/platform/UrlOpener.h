#pragma once

#include <string>
#include <vector>

namespace engine {

// Opens web addresses in the system browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Asks the system to show the page; returns false when it could not.
    virtual bool openUrl(const std::string& url) = 0;
};

// The system browser, through SDL_OpenURL.
class SdlUrlOpener : public UrlOpener {
public:
    bool openUrl(const std::string& url) override;
};

// Headless runs and tests: keeps the addresses and starts no browser. A test can make it fail as a machine
// without a browser does; the addresses it failed on are not kept.
class RecordingUrlOpener : public UrlOpener {
public:
    bool openUrl(const std::string& url) override {
        if (!works_) {
            return false;
        }
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    void setWorks(bool works) { works_ = works; }

private:
    std::vector<std::string> opened_;
    bool works_ = true;
};

} // namespace engine
