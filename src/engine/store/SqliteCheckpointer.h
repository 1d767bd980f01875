#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine::sqlite {

// The write-ahead journal is folded back into the database on the checkpointer's thread once it holds this
// many bytes; should saves come faster than that thread can fold them in, the save that brings it to the
// second size folds it in itself. After a checkpoint the journal is cut back to the size limit. So the store
// and its journals stay within a few hundred kB on a small disk (left to itself SQLite lets the journal grow
// to about 4 MB). A new store uses small pages, so that a save adds little to the journal.
constexpr int WAL_CHECKPOINT_BYTES = 64 * 1024;
constexpr int WAL_CHECKPOINT_NOW_BYTES = 160 * 1024;
constexpr const char* NEW_STORE_PAGE_SIZE = "PRAGMA page_size=1024";
constexpr int JOURNAL_SIZE_LIMIT_BYTES = 192 * 1024;

// Folds the write-ahead journal back into the database on a thread and a connection of its own, so that the
// syncs of a checkpoint never hold up a save; the store asks for it once the journal holds enough pages.
class Checkpointer {
public:
    explicit Checkpointer(std::string path);
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer();

    // Called after a write that left the journal long enough: a checkpoint begins soon on the thread.
    void request();

private:
    void run();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_; // last, so that it starts once everything it uses is made
};

} // namespace engine::sqlite
