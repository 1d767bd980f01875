#include "engine/store/SqliteCheckpointer.h"

#include "engine/store/SqliteHandles.h"

#include <utility>

namespace engine::sqlite {

Checkpointer::Checkpointer(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Checkpointer::request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void Checkpointer::run() {
    Database db;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_) {
            return;
        }
        wanted_ = false;
        lock.unlock();
        if (!db) {
            Failure ignored;
            db = openDatabase(path_, SQLITE_OPEN_READWRITE, ignored);
            if (db) {
                execute(db.get(), "PRAGMA synchronous=FULL");
            }
        }
        // A passive checkpoint takes no lock a save needs; what it cannot fold in now waits for the next.
        if (db) {
            sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
}

} // namespace engine::sqlite
