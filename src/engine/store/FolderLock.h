#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What claiming a folder found.
struct FolderClaim {
    enum class State {
        Held,      // this process holds the folder now
        InUse,     // another one holds it
        NotLocked, // it cannot be locked here (no lock file can be made, or the file system has no locks)
    };
    State state = State::NotLocked;
    std::optional<std::int64_t> holder; // InUse: the process the lock file names, where it names one
    std::string why;                    // NotLocked: why not
};

// An advisory lock on a file in a folder (the system's file lock, flock), which one holder at a time can
// have: the save folder's, so that two games never write one saved game. The system lets go of it when the
// process ends, however it ends, so a game that was killed leaves no lock behind; the file itself stays, as
// removing it would let a third game lock a new file while a second one still holds the old. Programs the
// game starts (a browser for a web page) do not inherit it. The file holds the holder's process id, for the
// one turned away.
class FolderLock {
public:
    // The lock file's name in the folder.
    static constexpr const char* FILE_NAME = "save-folder.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock without waiting, making the folder and its lock file where needed; a lock
    // already held is kept.
    FolderClaim take(const std::string& folder);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace engine
