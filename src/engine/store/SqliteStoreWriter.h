#pragma once

#include "engine/store/SqliteStoreFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::sqlite {

// The one thread that writes the stores of a provider. Saves wait in one queue and are written in the order
// they were handed over, each store's consecutive saves joined into one transaction while they wait; the
// game's thread only hands over the changes. What the writes report waits here until the game's thread logs
// it.
//
// Waking a sleeping thread costs the waking thread a system call and, with the other core idle, often tens of
// microseconds: too much for a save made in the middle of a frame, once per coin in the arena. So while the
// game saves often (a write within the last BUSY_SPELL) the writer looks at the queue by itself every
// LOOK_INTERVAL and a save only appends to it; after a quiet spell it sleeps until a save wakes it. A save
// thus waits at most LOOK_INTERVAL before its write begins. Waiting for writes (a flush, closing) always
// wakes it at once.
class StoreWriter {
public:
    static constexpr std::chrono::milliseconds LOOK_INTERVAL{4};
    static constexpr std::chrono::seconds BUSY_SPELL{2};

    StoreWriter() : thread_([this] { run(); }) {}
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;
    // Writes everything still queued before the thread ends.
    ~StoreWriter();

    // Queues the changes of one save (leaving them empty); a save of the same store as the last one still
    // waiting joins it. Returns the number of the write that carries it. Under the same lock, so that a save
    // locks once, it gives the store the nodes of its written changes back into `spares` and, with
    // `reports`, what the writes have reported since the last look. Empty changes still make a write, which
    // retries what the store's earlier writes could not write. The store waits for its last write before it
    // goes, so the queue needs no share in it.
    std::uint64_t enqueue(StoreFile& file, Changes& changes, ScoreBoards boards, SpareChanges& spares,
                          std::vector<std::string>* reports);

    // Whether the write of that number, and so every write before it, is done.
    bool written(std::uint64_t number) const;
    // Until it is; wakes the writer at once.
    void waitFor(std::uint64_t number);
    // Until everything queued so far is written.
    void waitForAll() { waitFor(queuedSoFar()); }

    // What the writes have reported since the last look, for the game's thread to log.
    std::vector<std::string> takeDiagnostics();

    // A store that closed with changes it could not write notes them here, where the provider finds them.
    void noteUnsaved(UnsavedChanges unsaved);
    std::vector<UnsavedChanges> unsaved() const;

private:
    struct Write {
        StoreFile* file = nullptr;
        Changes changes;
        ScoreBoards boards;
        std::uint64_t number = 0;
    };

    std::uint64_t queuedSoFar() const;

    void run();

    // What a save touches comes first and together, on as few cache lines as can be: the writer's thread
    // touches them too, and each line a save has to fetch from the writer's core costs it.
    alignas(64) mutable std::mutex mutex_;
    std::vector<Write> queue_; // in the order of the saves
    std::uint64_t queued_ = 0; // the number of the last write queued
    std::vector<std::string> diagnostics_;
    std::vector<UnsavedChanges> unsaved_;
    bool asleep_ = false; // sleeping until a save wakes it, rather than looking at the queue by itself
    bool stopping_ = false;
    std::uint64_t written_ = 0; // the number of the last write done
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread thread_; // last, so that it starts once everything it uses is made
};

} // namespace engine::sqlite
