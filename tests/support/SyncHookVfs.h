#pragma once

// An SQLite file system for tests and benchmarks: the system's own, with a hook run before every sync of a
// file. A hook that sleeps makes a slow disk; one that waits on a gate holds a write in the middle of its
// sync for as long as a test needs.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace testsupport {

namespace synchook {

// Runs on the thread that syncs, with the path of the file synced.
using Hook = std::function<void(std::string_view path)>;

inline Hook& hook() {
    static Hook h;
    return h;
}

// Each open file: ours first, the system's own right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* path; // SQLite keeps the name alive until the file is closed
};

inline sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}
inline sqlite3_vfs* realOf(sqlite3_vfs* v) {
    return static_cast<sqlite3_vfs*>(v->pAppData);
}

inline int sync(sqlite3_file* f, int flags) {
    if (hook()) {
        const char* path = reinterpret_cast<File*>(f)->path;
        hook()(path != nullptr ? std::string_view(path) : std::string_view());
    }
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}

// Every method but the sync passes straight to the system's file. Ours promise what the system's file has
// (the shared memory of version 2, the mapped pages of version 3).
constexpr sqlite3_io_methods methods(int version) {
    return {
        version,
        [](sqlite3_file* f) {
            const int code = realOf(f)->pMethods->xClose(realOf(f));
            f->pMethods = nullptr;
            return code;
        },
        [](sqlite3_file* f, void* out, int size, sqlite3_int64 at) {
            return realOf(f)->pMethods->xRead(realOf(f), out, size, at);
        },
        [](sqlite3_file* f, const void* in, int size, sqlite3_int64 at) {
            return realOf(f)->pMethods->xWrite(realOf(f), in, size, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); },
        &sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); },
        [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); },
        [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); },
        [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); },
        [](sqlite3_file* f, int op, void* arg) {
            return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
        },
        [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
        [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
        },
        [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
        [](sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
            return realOf(f)->pMethods->xFetch(realOf(f), at, size, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* page) {
            return realOf(f)->pMethods->xUnfetch(realOf(f), at, page);
        },
    };
}
inline constexpr sqlite3_io_methods METHODS[3] = {methods(1), methods(2), methods(3)};

inline int open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = reinterpret_cast<File*>(file);
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    self->path = name;
    const int code = realOf(v)->xOpen(realOf(v), name, self->real, flags, outFlags);
    const sqlite3_io_methods* real = self->real->pMethods;
    self->base.pMethods = real != nullptr ? &METHODS[std::clamp(real->iVersion, 1, 3) - 1] : nullptr;
    return code;
}

} // namespace synchook

// While one lives, it is the default file system of every SQLite connection opened in the process, so the
// code under test uses it unchanged. Only one at a time; every connection opened through it must be closed
// before it goes.
class SyncHookVfs {
public:
    using Hook = synchook::Hook;

    explicit SyncHookVfs(Hook beforeSync) {
        if (synchook::hook()) {
            throw std::logic_error("one SyncHookVfs at a time");
        }
        real_ = sqlite3_vfs_find(nullptr);
        synchook::hook() = std::move(beforeSync);
        vfs_ = *real_;
        vfs_.zName = "tn-sync-hook";
        vfs_.szOsFile = static_cast<int>(sizeof(synchook::File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.pAppData = real_;
        vfs_.xOpen = &synchook::open;
        using synchook::realOf;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            return realOf(v)->xDelete(realOf(v), name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return realOf(v)->xAccess(realOf(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
            return realOf(v)->xFullPathname(realOf(v), name, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return realOf(v)->xDlOpen(realOf(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int size, char* out) {
            realOf(v)->xDlError(realOf(v), size, out);
        };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
            return realOf(v)->xDlSym(realOf(v), handle, symbol);
        };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* handle) { realOf(v)->xDlClose(realOf(v), handle); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
            return realOf(v)->xRandomness(realOf(v), size, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int micros) { return realOf(v)->xSleep(realOf(v), micros); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return realOf(v)->xCurrentTime(realOf(v), out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
            return realOf(v)->xGetLastError(realOf(v), size, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return realOf(v)->xCurrentTimeInt64(realOf(v), out);
        };
        vfs_.xSetSystemCall = [](sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr call) {
            return realOf(v)->xSetSystemCall(realOf(v), name, call);
        };
        vfs_.xGetSystemCall = [](sqlite3_vfs* v, const char* name) {
            return realOf(v)->xGetSystemCall(realOf(v), name);
        };
        vfs_.xNextSystemCall = [](sqlite3_vfs* v, const char* name) {
            return realOf(v)->xNextSystemCall(realOf(v), name);
        };
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) {
            synchook::hook() = nullptr;
            throw std::runtime_error("cannot register the sync hook file system");
        }
    }
    ~SyncHookVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        synchook::hook() = nullptr;
    }
    SyncHookVfs(const SyncHookVfs&) = delete;
    SyncHookVfs& operator=(const SyncHookVfs&) = delete;

private:
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace testsupport
