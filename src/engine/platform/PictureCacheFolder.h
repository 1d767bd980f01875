#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The folder the picture cache keeps its entries in, and every file operation on it. Each is made relative to
// the folder as it was opened, and an entry is never opened through a symbolic link, so nothing planted in
// the folder is followed. Written entries go into a new temporary file of their own (made exclusively, never
// through a link) and are renamed into place, so an entry is there whole or not at all. Safe to use from
// several threads at once.
class PictureCacheFolder {
public:
    // The user's cache folder for `program` as the XDG base directories name it: $XDG_CACHE_HOME/program,
    // else $HOME/.cache/program. A variable that is empty or not an absolute path counts as not set (as the
    // specification asks); with neither, none, and `problem` says why.
    static std::optional<std::string> forUser(const std::string& program, std::string& problem);
    // The same from given values of XDG_CACHE_HOME and HOME (none: not set).
    static std::optional<std::string> of(const std::string& program,
                                         const std::optional<std::string>& cacheHome,
                                         const std::optional<std::string>& home);

    // Opens the folder, making it and the folders above it where missing (0700, as the base directories
    // ask). None when it cannot be made or opened, is no folder, or belongs to another user; `problem` says
    // why.
    static std::unique_ptr<PictureCacheFolder> open(const std::string& path, std::string& problem);
    ~PictureCacheFolder();
    PictureCacheFolder(const PictureCacheFolder&) = delete;
    PictureCacheFolder& operator=(const PictureCacheFolder&) = delete;

    const std::string& path() const { return path_; }

    // The names of the entries in the folder (ending in ".pic"), whatever they hold.
    std::vector<std::string> entryNames() const;

    enum class Read {
        Read,       // the whole file is in the buffer
        Missing,    // no file of that name
        Refused,    // something that is no regular file (a link, a folder, a pipe), or larger than the buffer
        Unreadable, // it could not be opened or read
    };
    // Reads the entry `name` whole into `buffer`, its length into `size`, and marks it as just used (its
    // modification time, which the bound goes by). Never blocks on a pipe or a device.
    Read read(const std::string& name, std::span<std::uint8_t> buffer, std::size_t& size) const;
    // Writes `bytes` as the entry `name` (through a temporary file and a rename); false with the system's
    // reason in `error` when a step fails, leaving nothing behind.
    bool write(const std::string& name, std::span<const std::uint8_t> bytes, std::string& error) const;
    // Removes the entry `name`, if there.
    void remove(const std::string& name) const;

    // Keeps the entries within `limitBytes` in all: while they are more, the one used least recently goes
    // (a player's entries for a window size not used for a while go first, those shared by every size last).
    // Leftovers of writes cut short (temporary files older than an hour) go too. Returns the bytes kept.
    std::size_t keepWithin(std::size_t limitBytes) const;

    // The entries' suffix and the temporary files' prefix.
    static constexpr const char* ENTRY_SUFFIX = ".pic";
    static constexpr const char* TEMPORARY_PREFIX = ".tmp-";

private:
    PictureCacheFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
};

} // namespace engine
