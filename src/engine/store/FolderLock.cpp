#include "engine/store/FolderLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The process id at the start of the lock file, where it holds one.
std::optional<std::int64_t> holderOf(int fd) {
    char text[32] = {};
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
    if (read <= 0) {
        return std::nullopt;
    }
    std::int64_t pid = 0;
    const auto [end, error] = std::from_chars(text, text + read, pid);
    if (error != std::errc() || end == text || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

} // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // the lock goes with the last descriptor of the file
    }
}

FolderClaim FolderLock::take(const std::string& folder) {
    FolderClaim claim;
    if (fd_ >= 0) {
        claim.state = FolderClaim::State::Held;
        return claim;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        claim.why = ec.message();
        return claim;
    }
    const std::string path = (fs::path(folder) / FILE_NAME).string();
    // Never through a link, and never waiting on a pipe put in its place.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        claim.why = path + ": " + std::strerror(errno);
        return claim;
    }
    struct stat found {};
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        claim.why = path + " is not a file";
        return claim;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            claim.state = FolderClaim::State::InUse;
            claim.holder = holderOf(fd);
        } else {
            claim.why = path + ": " + std::strerror(error);
        }
        ::close(fd);
        return claim;
    }
    // Who holds it, for a game that is turned away; a lock whose id cannot be written still holds.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    claim.state = FolderClaim::State::Held;
    return claim;
}

} // namespace engine
