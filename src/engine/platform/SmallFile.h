#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The files the program reads or writes whole, whatever else may sit at their paths.
//
// Reading: only a regular file is read, and only up to a limit for its kind. The file is opened without
// waiting (a FIFO or a device never holds the start-up up) and looked at before a byte is read, so
// `/dev/zero`, a FIFO, a folder or a file of gigabytes at the path is refused at once with a reason.
//
// Writing: the bytes go into a new temporary file of their own in the target's folder (made exclusively and
// never through a symbolic link, so a link planted under any name there is never followed), are synced, and
// the temporary file is renamed over the target. The target is then the whole new file or what it was
// before; a link at the target's name is replaced, its own target left alone. Nothing is left behind on
// failure.
struct SmallFile {
    // The limits of each kind of file read.
    static constexpr std::size_t INPUT_SCRIPT_LIMIT = std::size_t{64} << 20; // --input, a replay
    static constexpr std::size_t SETTINGS_LIMIT = std::size_t{64} << 10;     // window.ini, user-dirs.dirs
    static constexpr std::size_t SOUND_CLIP_LIMIT = std::size_t{16} << 20;   // a sound clip

    struct Read {
        enum class Outcome {
            Read,       // `bytes` holds the whole file
            Missing,    // nothing at the path
            Refused,    // something at the path that is no regular file, or larger than the limit
            Unreadable, // it could not be opened or read (no permission, an I/O error)
        };
        Outcome outcome = Outcome::Missing;
        std::string bytes;
        std::string error; // why not, for a diagnostic: "it is not a regular file", or the system's reason

        bool ok() const { return outcome == Outcome::Read; }
    };

    // Reads the regular file at `path` whole, if it holds at most `limit` bytes.
    static Read read(const std::string& path, std::size_t limit);

    // Replaces the file at `path` with `bytes` as described above; false with the reason in `error` (the
    // system's, as "No space left on device") when any step fails.
    static bool replace(const std::string& path, std::string_view bytes, std::string& error);

    // The limit as a reader names it: "64 MB", "64 kB", "100 bytes".
    static std::string sizeName(std::size_t bytes);
};

} // namespace engine
