#include "engine/platform/PictureCacheFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool isAbsolute(const std::optional<std::string>& folder) {
    return folder && !folder->empty() && folder->front() == '/';
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string systemError(int error) {
    return std::strerror(error);
}

// Makes `path` and every missing folder above it, each 0700.
bool makeFolders(const std::string& path, std::string& problem) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make " + part + ": " + systemError(errno);
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The names in the folder open as `fd`, "." and ".." left out.
std::vector<std::string> namesIn(int fd) {
    std::vector<std::string> names;
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return names;
    }
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

std::atomic<unsigned> temporaries{0};

} // namespace

std::optional<std::string> PictureCacheFolder::of(const std::string& program,
                                                  const std::optional<std::string>& cacheHome,
                                                  const std::optional<std::string>& home) {
    if (isAbsolute(cacheHome)) {
        return withoutTrailingSlashes(*cacheHome) + "/" + program;
    }
    if (isAbsolute(home)) {
        return withoutTrailingSlashes(*home) + "/.cache/" + program;
    }
    return std::nullopt;
}

std::optional<std::string> PictureCacheFolder::forUser(const std::string& program, std::string& problem) {
    std::optional<std::string> folder = of(program, environment("XDG_CACHE_HOME"), environment("HOME"));
    if (!folder) {
        problem = "neither XDG_CACHE_HOME nor HOME names an absolute folder";
    }
    return folder;
}

std::unique_ptr<PictureCacheFolder> PictureCacheFolder::open(const std::string& path, std::string& problem) {
    if (path.empty() || path.front() != '/') {
        problem = "the cache folder \"" + path + "\" is no absolute path";
        return nullptr;
    }
    if (!makeFolders(path, problem)) {
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open " + path + ": " + systemError(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        // Another user's folder could hand this one pictures of its choosing.
        problem = path + " belongs to another user";
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PictureCacheFolder>(new PictureCacheFolder(path, fd));
}

PictureCacheFolder::~PictureCacheFolder() {
    ::close(fd_);
}

std::vector<std::string> PictureCacheFolder::entryNames() const {
    std::vector<std::string> names = namesIn(fd_);
    std::erase_if(names, [](const std::string& name) { return !endsWith(name, ENTRY_SUFFIX); });
    return names;
}

PictureCacheFolder::Read PictureCacheFolder::read(const std::string& name, std::span<std::uint8_t> buffer,
                                                  std::size_t& size) const {
    size = 0;
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? Read::Missing : errno == ELOOP ? Read::Refused : Read::Unreadable;
    }
    struct stat info {};
    Read outcome = Read::Read;
    if (::fstat(fd, &info) != 0) {
        outcome = Read::Unreadable;
    } else if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > buffer.size()) {
        outcome = Read::Refused;
    } else {
        const auto wanted = static_cast<std::size_t>(info.st_size);
        while (size < wanted) {
            const ssize_t n = ::read(fd, buffer.data() + size, wanted - size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break; // shorter than it was a moment ago: what was read is looked at as it is
            }
            size += static_cast<std::size_t>(n);
        }
        // Used now: the bound lets entries go by the time they were last used.
        ::futimens(fd, nullptr);
    }
    ::close(fd);
    return outcome;
}

bool PictureCacheFolder::write(const std::string& name, std::span<const std::uint8_t> bytes,
                               std::string& error) const {
    const std::string temporary = std::string(TEMPORARY_PREFIX) + name + "-" + std::to_string(::getpid()) +
                                  "-" + std::to_string(temporaries++);
    const int fd =
        ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError(errno);
        return false;
    }
    std::size_t written = 0;
    int failure = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlinkat(fd_, temporary.c_str(), 0);
        error = systemError(failure);
        return false;
    }
    return true;
}

void PictureCacheFolder::remove(const std::string& name) const {
    ::unlinkat(fd_, name.c_str(), 0);
}

std::size_t PictureCacheFolder::keepWithin(std::size_t limitBytes) const {
    struct Entry {
        struct timespec used;
        std::size_t bytes;
        std::string name;
    };
    std::vector<Entry> entries;
    std::size_t total = 0;
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    for (const std::string& name : namesIn(fd_)) {
        struct stat info {};
        if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (name.rfind(TEMPORARY_PREFIX, 0) == 0 && name.find(ENTRY_SUFFIX) != std::string::npos) {
            if (S_ISREG(info.st_mode) && info.st_mtim.tv_sec < hourAgo) {
                ::unlinkat(fd_, name.c_str(), 0);
            }
            continue;
        }
        if (!endsWith(name, ENTRY_SUFFIX)) {
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            ::unlinkat(fd_, name.c_str(), 0); // a link or anything else in an entry's place is never read
            continue;
        }
        entries.push_back({info.st_mtim, static_cast<std::size_t>(info.st_size), name});
        total += static_cast<std::size_t>(info.st_size);
    }
    if (total <= limitBytes) {
        return total;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.used.tv_sec, a.used.tv_nsec, a.name) <
               std::tie(b.used.tv_sec, b.used.tv_nsec, b.name);
    });
    for (const Entry& e : entries) {
        if (total <= limitBytes) {
            break;
        }
        if (::unlinkat(fd_, e.name.c_str(), 0) == 0) {
            total -= e.bytes;
        }
    }
    return total;
}

} // namespace engine
