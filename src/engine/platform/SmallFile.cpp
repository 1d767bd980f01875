#include "engine/platform/SmallFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

// Closes a file descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes it now; false (errno set) when the close reports an error, as a delayed write may.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A name for a temporary file that no one could have guessed a moment ago.
std::string temporarySuffix() {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15ULL);
    // splitmix64's finaliser spreads every bit of the input over the name.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    static const char HEX[] = "0123456789abcdef";
    std::string suffix(12, '0');
    for (char& c : suffix) {
        c = HEX[x & 15];
        x >>= 4;
    }
    return suffix;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string SmallFile::sizeName(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MB";
    }
    if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0) {
        return std::to_string(bytes >> 10) + " kB";
    }
    return std::to_string(bytes) + " bytes";
}

SmallFile::Read SmallFile::read(const std::string& path, std::size_t limit) {
    Read result;
    const auto refuse = [&](Read::Outcome outcome, std::string why) {
        result.outcome = outcome;
        result.error = std::move(why);
        result.bytes.clear();
        return result;
    };
    const auto tooLarge = [&] {
        return refuse(Read::Outcome::Refused, "it is larger than " + sizeName(limit));
    };
    const std::string notRegular = "it is not a regular file";

    // A device, FIFO or folder is refused before it is even opened (opening some devices does something).
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return refuse(error == ENOENT ? Read::Outcome::Missing : Read::Outcome::Unreadable,
                      systemError(error));
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(Read::Outcome::Refused, notRegular);
    }
    // Opened without waiting, in case something else took the path's place meanwhile: a FIFO would wait for
    // a writer. What was opened is looked at again.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        return refuse(error == ENOENT ? Read::Outcome::Missing : Read::Outcome::Unreadable,
                      systemError(error));
    }
    if (::fstat(fd.get(), &info) != 0) {
        return refuse(Read::Outcome::Unreadable, systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(Read::Outcome::Refused, notRegular);
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        return tooLarge();
    }
    // A file may still grow while it is read, or say it is empty and yet hold bytes (as files under /proc
    // do): never more than the limit is read.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > limit) {
                return tooLarge();
            }
            result.bytes.resize(std::min(limit + 1, std::max<std::size_t>(filled * 2, 4096)));
        }
        const ssize_t got = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return refuse(Read::Outcome::Unreadable, systemError(errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        return tooLarge();
    }
    result.bytes.resize(filled);
    result.outcome = Read::Outcome::Read;
    return result;
}

bool SmallFile::replace(const std::string& path, std::string_view bytes, std::string& error) {
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "no file name";
        return false;
    }
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const auto fail = [&](int code) {
        error = systemError(code);
        return false;
    };
    // Everything happens relative to the folder as it was opened, so the folder cannot be swapped between
    // making the temporary file and renaming it.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        return fail(errno);
    }
    // The temporary file's name tells what it was for; a long name is cut so the suffix still fits.
    const std::string stem = name.substr(0, 200);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        temporary = stem + "." + temporarySuffix() + ".writing";
        fd = ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) {
            return fail(errno);
        }
    }
    if (fd < 0) {
        return fail(EEXIST);
    }
    Descriptor file(fd);
    const auto failAndRemove = [&](int code) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return fail(code);
    };
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        return failAndRemove(errno);
    }
    if (!file.close()) {
        return failAndRemove(errno);
    }
    if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
        return failAndRemove(errno);
    }
    // The rename itself lasts once the folder is synced; a folder that cannot be synced still has it.
    ::fsync(dir.get());
    return true;
}

} // namespace engine
