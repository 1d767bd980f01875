#include "engine/platform/PictureCache.h"

#include "engine/platform/PictureCacheEntry.h"
#include "engine/platform/PictureCacheFolder.h"
#include "engine/platform/ThreadedSvgRasterizer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// The cache folder as the cache and its batches share it: opened, and its entries listed, on a thread of its
// own, which then writes the entries handed to it and keeps the folder within its bound.
class PictureCacheStore {
public:
    PictureCacheStore(std::string path, std::size_t limitBytes)
        : path_(std::move(path)), limitBytes_(limitBytes), thread_([this] { run(); }) {}
    ~PictureCacheStore() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        thread_.join();
    }
    PictureCacheStore(const PictureCacheStore&) = delete;
    PictureCacheStore& operator=(const PictureCacheStore&) = delete;

    // Waits until the folder is open and listed; the folder, or none when it cannot be used.
    const PictureCacheFolder* folder() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
        return folder_.get();
    }
    // Whether the folder held, or has been given, an entry of that name (after folder()).
    bool holds(const std::string& name) {
        std::lock_guard lock(mutex_);
        return names_.contains(name);
    }
    // An entry that cannot be used: it goes, so that it is written anew.
    void drop(const std::string& name) {
        {
            std::lock_guard lock(mutex_);
            names_.erase(name);
        }
        if (folder_) {
            folder_->remove(name);
        }
    }
    // Hands an entry to the writer.
    void write(std::string name, std::vector<std::uint8_t> bytes) {
        {
            std::lock_guard lock(mutex_);
            writes_.emplace_back(std::move(name), std::move(bytes));
        }
        work_.notify_one();
    }
    // Waits until everything handed over is written and the folder kept within its bound.
    void flush() {
        std::unique_lock lock(mutex_);
        flushAsked_ = true;
        work_.notify_one();
        idle_.wait(lock, [&] { return open_ && writes_.empty() && !busy_ && !wroteSinceBound_; });
        flushAsked_ = false;
    }
    // The problems met since the last call, each said once, for the game thread's log.
    std::vector<std::string> takeProblems() {
        std::lock_guard lock(mutex_);
        return std::exchange(problems_, {});
    }
    const std::string& path() const { return path_; }

private:
    // After writing, the folder is looked over once this long has passed without a write (or at the end).
    static constexpr std::chrono::milliseconds QUIET_BEFORE_BOUND{200};

    void run() {
        std::string problem;
        std::unique_ptr<PictureCacheFolder> folder = PictureCacheFolder::open(path_, problem);
        std::vector<std::string> names;
        if (folder) {
            names = folder->entryNames();
        }
        {
            std::lock_guard lock(mutex_);
            folder_ = std::move(folder);
            names_.insert(names.begin(), names.end());
            if (!folder_) {
                problems_.push_back("picture cache: " + problem + "; every picture is drawn");
            }
            open_ = true;
        }
        opened_.notify_all();
        idle_.notify_all();
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto due = [&] {
                return stopping_ || !writes_.empty() || (flushAsked_ && wroteSinceBound_);
            };
            if (wroteSinceBound_) {
                work_.wait_for(lock, QUIET_BEFORE_BOUND, due);
            } else {
                work_.wait(lock, due);
            }
            if (!writes_.empty()) {
                auto [name, bytes] = std::move(writes_.front());
                writes_.pop_front();
                busy_ = true;
                lock.unlock();
                std::string error;
                const bool written = folder_ && folder_->write(name, bytes, error);
                lock.lock();
                busy_ = false;
                if (written) {
                    names_.insert(name);
                    wroteSinceBound_ = true;
                } else if (folder_ && !writeProblemSaid_) {
                    writeProblemSaid_ = true;
                    problems_.push_back("picture cache: cannot write in " + path_ + ": " + error +
                                        "; the pictures not written are drawn again at the next start");
                }
                idle_.notify_all();
                continue;
            }
            if (wroteSinceBound_) {
                busy_ = true;
                lock.unlock();
                folder_->keepWithin(limitBytes_);
                std::vector<std::string> kept = folder_->entryNames();
                lock.lock();
                busy_ = false;
                wroteSinceBound_ = false;
                names_ = std::unordered_set<std::string>(kept.begin(), kept.end());
                idle_.notify_all();
            }
            if (stopping_) {
                return;
            }
        }
    }

    const std::string path_;
    const std::size_t limitBytes_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable opened_;
    std::condition_variable idle_;
    bool open_ = false;                          // guarded by mutex_, as everything below
    std::unique_ptr<PictureCacheFolder> folder_; // set once, before open_
    std::unordered_set<std::string> names_;
    std::deque<std::pair<std::string, std::vector<std::uint8_t>>> writes_;
    bool busy_ = false;
    bool wroteSinceBound_ = false; // the folder is to be kept within its bound
    bool flushAsked_ = false;
    bool stopping_ = false;
    bool writeProblemSaid_ = false;
    std::vector<std::string> problems_;
    std::thread thread_; // last: it starts once everything above is there
};

namespace {

// Pixels that cannot be used are cleared: a picture handed to the drawing begins transparent black.
void clear(const PixelRows& pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        std::memset(pixels.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch), 0,
                    static_cast<std::size_t>(std::max(0, pixels.width)) * 4);
    }
}

class CachedBatch : public AsyncSvgRasterizer::Batch {
public:
    CachedBatch(AsyncSvgRasterizer& drawing, std::size_t pictures, std::shared_ptr<PictureCacheStore> store,
                std::uint64_t drawerHash, int threads, Log& log)
        : store_(std::move(store)), drawerHash_(drawerHash), log_(log),
          drawingBatch_(drawing.startBatch(pictures)) {
        const int n = ThreadedSvgRasterizer::threadsFor(threads, pictures);
        packers_ = std::min<std::size_t>(PACKERS, static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            workers_.emplace_back([this, i] { work(static_cast<std::size_t>(i) < packers_); });
        }
    }
    ~CachedBatch() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        mayStart_.notify_all();
        for (auto& w : workers_) {
            w.join();
        }
        drawingBatch_.reset(); // waits for the pictures it is drawing
        logProblems();
    }
    CachedBatch(const CachedBatch&) = delete;
    CachedBatch& operator=(const CachedBatch&) = delete;

    void draw(std::size_t number, const AsyncSvgRasterizer::Picture& picture) override {
        ++handed_;
        if (picture.into.width <= 0 || picture.into.height <= 0 || store_->folder() == nullptr) {
            drawAfresh(number, picture, nullptr);
            return;
        }
        Job job{Job::Kind::Read, number, picture, PictureKey::of(picture, drawerHash_), {}};
        job.name = job.key.fileName();
        if (!store_->holds(job.name)) {
            drawAfresh(number, picture, &job);
            return;
        }
        ++reading_;
        {
            std::lock_guard lock(mutex_);
            reads_.push_back(std::move(job));
        }
        mayStart_.notify_one();
    }
    void noMore() override {
        noMore_ = true;
        endDrawingIfDone();
    }
    std::size_t drawers() const override { return drawingBatch_->drawers(); }
    // Beside the drawing's, the pictures this batch's packers compress.
    std::size_t capacity() const override { return drawingBatch_->capacity() + packers_; }
    std::size_t waiting() const override {
        std::size_t queued = 0;
        {
            std::lock_guard lock(mutex_);
            queued = reads_.size();
        }
        return queued + drawingBatch_->waiting();
    }
    void takeFinished(std::vector<AsyncSvgRasterizer::Finished>& finished) override {
        collect();
        reported_ += ready_.size();
        for (AsyncSvgRasterizer::Finished& f : ready_) {
            finished.push_back(std::move(f));
        }
        ready_.clear();
        if (noMore_ && reported_ == handed_ && handed_ > 1 && !counted_) {
            counted_ = true;
            logProblems();
            log_.record("startup pictures cached " + std::to_string(found_) + " of " +
                        std::to_string(handed_));
        }
    }
    bool canWait() const override { return drawingBatch_->canWait(); }
    void waitForFinished(std::chrono::milliseconds longest) override {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + longest;
        for (;;) {
            collect();
            const auto now = Clock::now();
            if (!ready_.empty() || now >= end) {
                return;
            }
            const bool own = reading_ > 0 || packing_ > 0;
            const bool drawn = beingDrawn_ > 0;
            if (drawn && !own) {
                drawingBatch_->waitForFinished(
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - now) +
                    std::chrono::milliseconds(1));
            } else if (own && !drawn) {
                std::unique_lock lock(mutex_);
                done_.wait_until(lock, end, [&] { return anythingDone(); });
            } else if (own && drawn) {
                // Both may finish one: the drawing is waited for a little at a time, this batch's own
                // threads looked at in between.
                drawingBatch_->waitForFinished(
                    std::min(std::chrono::milliseconds(1),
                             std::chrono::duration_cast<std::chrono::milliseconds>(end - now) +
                                 std::chrono::milliseconds(1)));
            } else {
                return; // nothing is under way
            }
        }
    }

private:
    struct Job {
        enum class Kind { Read, Pack };
        Kind kind = Kind::Read;
        std::size_t number = 0;
        AsyncSvgRasterizer::Picture picture;
        PictureKey key;
        std::string name;
    };
    struct Unusable {
        Job job;
        std::string why; // empty: the entry had gone meanwhile
    };

    bool anythingDone() const { return !readDone_.empty() || !unusable_.empty() || !packed_.empty(); }

    void drawAfresh(std::size_t number, const AsyncSvgRasterizer::Picture& picture, const Job* toKeep) {
        if (toKeep != nullptr) {
            Job pack = *toKeep;
            pack.kind = Job::Kind::Pack;
            toPack_.emplace(number, std::move(pack));
        }
        ++beingDrawn_;
        drawingBatch_->draw(number, picture);
    }

    // The drawing is told that no more come once no entry being read can still turn out unusable.
    void endDrawingIfDone() {
        if (noMore_ && reading_ == 0 && !drawingEnded_) {
            drawingEnded_ = true;
            drawingBatch_->noMore();
        }
    }

    // Takes what the threads and the drawing have finished: pictures read and packed are ready, pictures
    // drawn are ready or handed to be packed, entries that could not be used are drawn afresh.
    void collect() {
        std::vector<std::size_t> read;
        std::vector<Unusable> unusable;
        {
            std::lock_guard lock(mutex_);
            read.swap(readDone_);
            unusable.swap(unusable_);
            packing_ -= packed_.size();
            for (std::size_t number : packed_) {
                ready_.push_back({number, {}});
            }
            packed_.clear();
        }
        reading_ -= read.size() + unusable.size();
        found_ += read.size();
        for (std::size_t number : read) {
            ready_.push_back({number, {}});
        }
        for (Unusable& u : unusable) {
            if (!u.why.empty()) {
                ++damaged_;
                if (firstDamage_.empty()) {
                    firstDamage_ = u.job.name + " " + u.why;
                }
            }
            drawAfresh(u.job.number, u.job.picture, &u.job);
        }
        {
            drawn_.clear();
            drawingBatch_->takeFinished(drawn_);
            std::vector<Job> packs;
            for (AsyncSvgRasterizer::Finished& f : drawn_) {
                --beingDrawn_;
                const auto it = toPack_.find(f.number);
                if (it != toPack_.end() && f.error.empty()) {
                    packs.push_back(std::move(it->second));
                } else {
                    ready_.push_back(std::move(f));
                }
                if (it != toPack_.end()) {
                    toPack_.erase(it);
                }
            }
            if (!packs.empty()) {
                packing_ += packs.size();
                {
                    std::lock_guard lock(mutex_);
                    for (Job& p : packs) {
                        packs_.push_back(std::move(p));
                    }
                }
                mayStart_.notify_all();
            }
        }
        endDrawingIfDone();
    }

    void logProblems() {
        for (const std::string& problem : store_->takeProblems()) {
            log_.diagnostic(problem);
        }
        if (damaged_ > 0) {
            log_.diagnostic("picture cache: " + std::to_string(damaged_) + " entries in " + store_->path() +
                            " could not be used (" + firstDamage_ + "); their pictures were drawn afresh");
            damaged_ = 0;
        }
    }

    // A thread's loop: entries to read, and for a packer the pictures to pack first (their reports wait).
    void work(bool packer) {
        PictureCacheEntry codec;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                mayStart_.wait(lock,
                               [&] { return stopping_ || !reads_.empty() || (packer && !packs_.empty()); });
                if (stopping_) {
                    return;
                }
                std::deque<Job>& from = packer && !packs_.empty() ? packs_ : reads_;
                job = std::move(from.front());
                from.pop_front();
            }
            if (job.kind == Job::Kind::Read) {
                read(codec, std::move(job));
            } else {
                pack(codec, std::move(job));
            }
            done_.notify_all();
        }
    }

    void read(PictureCacheEntry& codec, Job job) {
        const PictureCacheFolder* folder = store_->folder();
        const std::span<std::uint8_t> buffer = codec.readBuffer();
        std::size_t size = 0;
        const PictureCacheFolder::Read outcome = folder->read(job.name, buffer, size);
        std::string why;
        if (outcome == PictureCacheFolder::Read::Read) {
            const PictureCacheEntry::Reading reading =
                codec.unpack(job.key, buffer.first(size), job.picture.into);
            if (reading == PictureCacheEntry::Reading::Unpacked) {
                std::lock_guard lock(mutex_);
                readDone_.push_back(job.number);
                return;
            }
            why = PictureCacheEntry::describe(reading);
        } else if (outcome != PictureCacheFolder::Read::Missing) {
            why = outcome == PictureCacheFolder::Read::Refused ? "no regular file of an entry's size"
                                                               : "unreadable";
        }
        clear(job.picture.into);
        store_->drop(job.name);
        std::lock_guard lock(mutex_);
        unusable_.push_back({std::move(job), std::move(why)});
    }

    void pack(PictureCacheEntry& codec, Job job) {
        const PixelRows& pixels = job.picture.into;
        const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(pixels.height);
        bool copied = false;
        {
            std::lock_guard lock(mutex_);
            if (copiedBytes_ + bytes <= COPY_BYTES) {
                copiedBytes_ += bytes;
                copied = true;
            }
        }
        std::vector<std::uint8_t> entry;
        if (copied) {
            // Copied aside, the picture is finished at once: whoever waits for it (the loading pop-up for
            // its picture) does not wait for its compression too.
            auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
            for (int y = 0; y < pixels.height; ++y) {
                std::memcpy(copy.get() + static_cast<std::size_t>(y) * rowBytes,
                            pixels.pixels +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch),
                            rowBytes);
            }
            report(job.number);
            entry = codec.pack(job.key, {copy.get(), pixels.width, pixels.height, static_cast<int>(rowBytes),
                                         pixels.layout});
            copy.reset();
            std::lock_guard lock(mutex_);
            copiedBytes_ -= bytes;
        } else {
            entry = codec.pack(job.key, pixels);
        }
        if (!entry.empty()) {
            store_->write(std::move(job.name), std::move(entry));
        }
        if (!copied) {
            report(job.number);
        }
    }

    // A picture drawn and handed to be packed is finished: its pixels are read no more.
    void report(std::size_t number) {
        {
            std::lock_guard lock(mutex_);
            packed_.push_back(number);
        }
        done_.notify_all();
    }

    // Threads of a batch that also compress the pictures drawn: a few, each with zstd's working memory (about
    // half a megabyte at the level used), enough to keep up with the drawing.
    static constexpr std::size_t PACKERS = 4;
    // A picture of up to this many bytes is copied aside to be compressed, and finished at once, while the
    // copies not yet compressed hold no more than this (the loading picture is 3.5 MB at every size).
    static constexpr std::size_t COPY_BYTES = std::size_t{4} << 20;

    const std::shared_ptr<PictureCacheStore> store_;
    const std::uint64_t drawerHash_;
    Log& log_;

    // The game thread's own.
    std::unique_ptr<AsyncSvgRasterizer::Batch> drawingBatch_; // the pictures not found, drawn
    std::unordered_map<std::size_t, Job> toPack_;             // being drawn, to be packed once drawn
    std::vector<AsyncSvgRasterizer::Finished> drawn_;         // scratch for the drawing's finished pictures
    std::vector<AsyncSvgRasterizer::Finished> ready_;         // to report at the next takeFinished
    std::size_t handed_ = 0;
    std::size_t reported_ = 0;
    std::size_t reading_ = 0;    // entries being read
    std::size_t packing_ = 0;    // pictures drawn and being packed
    std::size_t beingDrawn_ = 0; // pictures handed to the drawing and not finished
    std::size_t found_ = 0;      // pictures read from the cache
    std::size_t damaged_ = 0;    // entries that could not be used since the last diagnostic
    std::string firstDamage_;
    bool noMore_ = false;
    bool drawingEnded_ = false;
    bool counted_ = false;

    // Shared with the threads.
    mutable std::mutex mutex_;
    std::condition_variable mayStart_;
    std::condition_variable done_;
    std::deque<Job> reads_; // guarded by mutex_, as everything below
    std::deque<Job> packs_;
    std::vector<std::size_t> readDone_; // read from the cache
    std::vector<Unusable> unusable_;    // whose entries could not be used
    std::vector<std::size_t> packed_;   // drawn and packed (or copied aside to be packed)
    std::size_t copiedBytes_ = 0;       // copies being packed
    bool stopping_ = false;
    std::size_t packers_ = 0; // the first threads are the packers
    std::vector<std::thread> workers_;
};

} // namespace

PictureCache::PictureCache(AsyncSvgRasterizer& drawing, Settings settings, Log& log)
    : drawing_(drawing), settings_(std::move(settings)), log_(log),
      store_(std::make_shared<PictureCacheStore>(settings_.folder, settings_.limitBytes)) {}

PictureCache::~PictureCache() {
    flush();
}

std::unique_ptr<AsyncSvgRasterizer::Batch> PictureCache::startBatch(std::size_t pictures) {
    return std::make_unique<CachedBatch>(drawing_, pictures, store_,
                                         PictureKey::drawerHashOf(settings_.drawer), settings_.threads, log_);
}

void PictureCache::flush() {
    store_->flush();
    for (const std::string& problem : store_->takeProblems()) {
        log_.diagnostic(problem);
    }
}

} // namespace engine
