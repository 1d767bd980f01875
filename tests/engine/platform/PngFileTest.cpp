#include "engine/platform/PngFile.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DesktopSharingService.h"
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture that does not compress to almost nothing.
engine::Bitmap noise(int width, int height) {
    engine::Bitmap bitmap(width, height);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bitmap.pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bitmap;
}

// While it lives, no file of this process can grow beyond `bytes`, as on a disk that is full.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

class SavePng : public ::testing::Test {
protected:
    SavePng() { fs::create_directories(dir); }
    ~SavePng() override { fs::remove_all(dir); }
    // The files in the folder, so a test sees any temporary file left behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir =
        fs::temp_directory_path() / ("tn-png-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SavePng, APictureIsWrittenWholeOrNotAtAll) {
    const fs::path path = dir / "shot.png";
    const engine::Bitmap first = noise(64, 48);
    ASSERT_TRUE(engine::savePng(first, path.string()));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 48);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
    const std::string before = readFile(path);

    // A bigger picture on a full disk: the call says so and the earlier picture stays as it was.
    {
        FullDisk full(before.size() + 100);
        EXPECT_FALSE(engine::savePng(noise(256, 256), path.string()));
    }
    EXPECT_NE(std::string(SDL_GetError()).find("shot.png"), std::string::npos) << SDL_GetError();
    EXPECT_TRUE(readFile(path) == before);
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});

    EXPECT_FALSE(engine::savePng(first, (dir / "missing" / "shot.png").string()));
    fs::create_directories(dir / "taken" / "inside");
    EXPECT_FALSE(engine::savePng(first, (dir / "taken").string())); // a folder is in the way
    EXPECT_EQ(files(), (std::vector<std::string>{"shot.png", "taken"}));
}

TEST_F(SavePng, TheSharedPictureOnAFullDiskIsADiagnosticNotARecord) {
    engine::Log log;
    log.setKeepLines(true);
    engine::ManualWallClock clock(1.8e12);
    engine::DesktopSharingService desktop(dir.string(), log, clock, false);
    {
        FullDisk full(1000);
        desktop.shareMessageWithImage("Highscore:", "12 shurikens", false, noise(128, 128), 0, 0);
    }
    EXPECT_FALSE(log.contains("share: picture written"));
    EXPECT_TRUE(log.contains("diagnostic share: cannot write the picture " + desktop.lastPicturePath()));
    EXPECT_FALSE(fs::exists(desktop.lastPicturePath()));
    EXPECT_TRUE(files().empty());
}

} // namespace
