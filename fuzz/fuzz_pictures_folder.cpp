// "user-dirs.dirs" is the user's (or a program's) to write: any text read from that file either names an
// absolute folder for the shared pictures or leaves them in the save folder. The first line of the input is
// $HOME, the rest the file.
#include "app/PicturesFolder.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path config = [] {
        // In memory where there is a tmpfs: the file is written for every input.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("fuzz-pictures-folder-" + std::to_string(::getpid()));
        fs::create_directories(p);
        static fs::path removed;
        removed = p;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed, ignored);
        });
        ::setenv("XDG_CONFIG_HOME", p.c_str(), 1);
        ::unsetenv("XDG_PICTURES_DIR");
        return p;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string home = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    if (home.find('\0') != std::string::npos) {
        return 0; // no variable of the environment holds one
    }
    const std::optional<std::string> parsed = app::picturesFolderOfUserDirs(text, home);
    if (parsed && (parsed->empty() || parsed->front() != '/')) {
        std::abort();
    }
    {
        std::ofstream out(config / "user-dirs.dirs", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ::setenv("HOME", home.c_str(), 1);
    engine::Log log;
    if (app::picturesFolder(true, "/save", log) != parsed.value_or("/save")) {
        std::abort();
    }
    return 0;
}
