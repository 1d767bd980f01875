#include "engine/store/SqliteStoreWriter.h"

#include <utility>

namespace engine::sqlite {

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t StoreWriter::enqueue(StoreFile& file, Changes& changes, ScoreBoards boards,
                                   SpareChanges& spares, std::vector<std::string>* reports) {
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (reports != nullptr && !diagnostics_.empty()) {
            reports->swap(diagnostics_);
        }
        if (spares.empty()) {
            file.takeSpares(spares);
        }
        if (!queue_.empty() && queue_.back().file == &file) {
            Write& last = queue_.back();
            putOver(last.changes, changes, spares);
            putOver(last.boards, std::move(boards));
            return last.number;
        }
        number = ++queued_;
        queue_.push_back({&file, std::move(changes), std::move(boards), number});
        changes.clear(); // moved from: empty, as the caller expects
        if (!asleep_) {
            return number; // the writer looks at the queue by itself before long
        }
    }
    wake_.notify_one();
    return number;
}

bool StoreWriter::written(std::uint64_t number) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return written_ >= number;
}

void StoreWriter::waitFor(std::uint64_t number) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (written_ >= number) {
        return;
    }
    wake_.notify_one(); // no waiting for the writer's next look
    done_.wait(lock, [&] { return written_ >= number; });
}

std::vector<std::string> StoreWriter::takeDiagnostics() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(diagnostics_, {});
}

void StoreWriter::noteUnsaved(UnsavedChanges unsaved) {
    const std::lock_guard<std::mutex> lock(mutex_);
    unsaved_.push_back(std::move(unsaved));
}

std::vector<UnsavedChanges> StoreWriter::unsaved() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return unsaved_;
}

std::uint64_t StoreWriter::queuedSoFar() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return queued_;
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Long ago: the writer starts asleep.
    std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now() - BUSY_SPELL;
    std::vector<Write> batch;
    while (true) {
        if (queue_.empty() && !stopping_) {
            if (std::chrono::steady_clock::now() - lastWrite < BUSY_SPELL) {
                wake_.wait_for(lock, LOOK_INTERVAL);
            } else {
                asleep_ = true;
                wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
                asleep_ = false;
            }
            continue;
        }
        if (queue_.empty()) {
            return; // stopping, with everything written
        }
        // Every write waiting is taken at once; the queue goes on in the storage of the last batch, so
        // that queueing a save allocates nothing once the game is under way.
        batch.swap(queue_);
        lock.unlock();
        for (Write& write : batch) {
            write.file->write(write.changes, std::move(write.boards));
            std::vector<std::string> reports = write.file->takeDiagnostics();
            lock.lock();
            for (std::string& report : reports) {
                diagnostics_.push_back(std::move(report));
            }
            write.file->handBack();
            // From here on the game's thread may let the store go: it is not touched again.
            written_ = write.number;
            lastWrite = std::chrono::steady_clock::now();
            done_.notify_all();
            lock.unlock();
        }
        batch.clear();
        lock.lock();
    }
}

} // namespace engine::sqlite
