#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace game {

// Draws pictures on worker threads, started in queue order (bitmaps only: textures are made on the game
// thread). The game thread takes the drawn bitmaps in the order they are finished, waiting when none is, so
// that one slow picture holds up neither the textures of those drawn after it nor the workers. At most
// AHEAD_PER_THREAD pictures per thread are started and not yet taken, so that drawn bitmaps do not pile up
// in memory while the game thread is busy elsewhere.
class RasterJobs {
public:
    struct Result {
        std::size_t index = 0; // in the queue
        engine::Bitmap bitmap;
        std::string error; // empty when the picture was drawn
    };

    RasterJobs(std::vector<const ArtClass*> pictures, engine::Point stage, engine::Point design,
               std::shared_ptr<const engine::SvgRasterizer> rasterizer, int threads)
        : pictures_(std::move(pictures)), stage_(stage), design_(design), rasterizer_(std::move(rasterizer)),
          ahead_(static_cast<std::size_t>(std::max(1, threads)) * AHEAD_PER_THREAD) {
        for (int i = 0; i < threads; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    ~RasterJobs() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        mayStart_.notify_all();
        for (auto& w : workers_) {
            w.join();
        }
    }
    RasterJobs(const RasterJobs&) = delete;
    RasterJobs& operator=(const RasterJobs&) = delete;

    static constexpr std::size_t AHEAD_PER_THREAD = 2;

    // The first picture finished and not yet taken; call it once per picture.
    Result take() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return !done_.empty(); });
        Result r = std::move(done_.front());
        done_.pop_front();
        ++taken_;
        lock.unlock();
        mayStart_.notify_one();
        return r;
    }

    // A bitmap whose texture exists: its memory serves a later picture of about its size, or a worker frees
    // it (freeing large blocks is slow, and the game thread has the textures to make).
    void giveBack(engine::Bitmap bitmap) {
        if (bitmap.pixels.capacity() == 0) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(bitmap));
        }
    }

private:
    // Memory for a picture of `bytes`: a spare that is at least as large and at most a quarter larger, if
    // any. Spares larger still are freed here: pictures start largest first, so none would fit a later one.
    engine::Bitmap memoryFor(std::size_t bytes) {
        std::vector<engine::Bitmap> tooLarge;
        engine::Bitmap memory;
        {
            std::lock_guard lock(mutex_);
            auto best = spare_.end();
            for (auto it = spare_.begin(); it != spare_.end(); ++it) {
                const std::size_t capacity = it->pixels.capacity();
                if (capacity >= bytes && capacity <= bytes + bytes / 4 &&
                    (best == spare_.end() || capacity < best->pixels.capacity())) {
                    best = it;
                }
            }
            if (best != spare_.end()) {
                memory = std::move(*best);
                spare_.erase(best);
            }
            for (auto it = spare_.begin(); it != spare_.end();) {
                if (it->pixels.capacity() > bytes + bytes / 4) {
                    tooLarge.push_back(std::move(*it));
                    it = spare_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        return memory; // tooLarge is freed here, outside the lock
    }

    void work() {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex_);
                mayStart_.wait(lock, [&] {
                    return stopping_ || started_ >= pictures_.size() || started_ < taken_ + ahead_;
                });
                if (stopping_ || started_ >= pictures_.size()) {
                    return;
                }
                i = started_++;
            }
            const ArtClass& art = *pictures_[i];
            Result r;
            r.index = i;
            try {
                const TextureUtil::Placement p =
                    TextureUtil::placementFor(art.width, art.height, stage_, design_);
                r.bitmap = TextureUtil::createBitmapData(
                    art, stage_, design_, *rasterizer_,
                    memoryFor(static_cast<std::size_t>(std::max(0, p.bitmapWidth)) *
                              static_cast<std::size_t>(std::max(0, p.bitmapHeight)) * 4));
            } catch (const std::exception& e) {
                const TextureUtil::Placement p =
                    TextureUtil::placementFor(art.width, art.height, stage_, design_);
                r.bitmap = engine::Bitmap(p.bitmapWidth, p.bitmapHeight);
                r.error = e.what();
            }
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(r));
            }
            finished_.notify_one();
        }
    }

    std::vector<const ArtClass*> pictures_;
    engine::Point stage_;
    engine::Point design_;
    std::shared_ptr<const engine::SvgRasterizer> rasterizer_;
    std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable mayStart_;
    std::condition_variable finished_;
    std::deque<Result> done_;           // guarded by mutex_, in the order finished
    std::vector<engine::Bitmap> spare_; // guarded by mutex_
    std::size_t started_ = 0;           // guarded by mutex_
    std::size_t taken_ = 0;             // guarded by mutex_
    bool stopping_ = false;             // guarded by mutex_
    std::vector<std::thread> workers_;
};

namespace {
bool constructing = false;
std::unique_ptr<TextureManager>& instanceSlot() {
    static std::unique_ptr<TextureManager> instance;
    return instance;
}
} // namespace

TextureManager& TextureManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        constructing = true;
        slot = std::make_unique<TextureManager>();
        constructing = false;
    }
    return *slot;
}

void TextureManager::resetInstance() {
    instanceSlot().reset();
}

TextureManager::TextureManager() : rasterizer_(std::make_shared<engine::RsvgRasterizer>()) {
    if (!constructing) {
        throw std::logic_error("Use getInstance.");
    }
}

TextureManager::~TextureManager() = default;

void TextureManager::registerTexture(const ArtClass& texture) {
    Entry& e = entries_[texture.name];
    e = Entry{};
    e.art = &texture;
}

int TextureManager::rasterThreadsFor(int threads, std::size_t pictures) {
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::clamp(threads, 1, std::max(1, static_cast<int>(std::min<std::size_t>(pictures, 1024))));
}

void TextureManager::load(std::function<void()> callback) {
    callback_ = std::move(callback);
    queue_.clear();
    for (const auto& [name, entry] : entries_) {
        if (!entry.texture) {
            queue_.push_back(entry.art);
        }
    }
    // The largest pictures first: they take longest, and started last they would finish last, alone.
    const auto pixels = [this](const ArtClass* art) {
        const TextureUtil::Placement p =
            TextureUtil::placementFor(art->width, art->height, stage_, designSize_);
        return static_cast<double>(p.bitmapWidth) * p.bitmapHeight;
    };
    std::stable_sort(queue_.begin(), queue_.end(),
                     [&](const ArtClass* a, const ArtClass* b) { return pixels(a) > pixels(b); });
    next_ = 0;
    count_ = queue_.size();
    const std::size_t largest = queue_.empty() ? 0 : static_cast<std::size_t>(pixels(queue_.front())) * 4;
    largeBlocks_ = std::make_unique<engine::LargeBlocksReturned>(LARGE_BLOCK_BYTES, largest);
    jobs_ = std::make_unique<RasterJobs>(queue_, stage_, designSize_, rasterizer_,
                                         rasterThreadsFor(rasterThreads_, queue_.size()));
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_ = std::make_unique<engine::Timer>(services.timers, 1, [this] { onTick(); });
    timer_->start();
}

void TextureManager::onTick() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    if (next_ < queue_.size()) {
        RasterJobs::Result result = jobs_->take();
        const ArtClass& art = *queue_[result.index];
        ++next_;
        if (!result.error.empty()) {
            services.log.diagnostic("picture " + std::string(art.folder) + "/" + std::string(art.name) +
                                    ".svg: " + result.error);
        }
        // The texture is made now and the bitmap's memory handed back at once.
        entries_.at(art.name).texture = services.display.renderer().createTexture(result.bitmap);
        jobs_->giveBack(std::move(result.bitmap));
    }
    timer_->stop();
    const std::size_t remaining = queue_.size() - next_;
    if (remaining > 0) {
        timer_->start();
        dispatchEventWith(TEXTURE_LOADED, false,
                          static_cast<double>(remaining) / static_cast<double>(count_));
        return;
    }
    jobs_.reset();
    largeBlocks_.reset();
    // The workers' memory, and the bitmaps', back to the system rather than kept for a load that never comes.
    engine::returnFreedMemory();
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) {
        callback();
    }
}

TextureManager::Entry& TextureManager::entryFor(const ArtClass& type) {
    auto it = entries_.find(type.name);
    if (it == entries_.end() || !it->second.texture) {
        throw std::logic_error("picture " + std::string(type.name) +
                               " was not registered and drawn before use");
    }
    return it->second;
}

std::shared_ptr<engine::Texture> TextureManager::getTexture(const ArtClass& type) {
    return entryFor(type).texture;
}

engine::Bitmap TextureManager::getBitMapData(const ArtClass& type) {
    const Entry& e = entryFor(type);
    try {
        return TextureUtil::createBitmapData(*e.art, stage_, designSize_, *rasterizer_);
    } catch (const std::exception&) {
        // As the load had it: a picture that cannot be drawn is transparent.
        const TextureUtil::Placement p =
            TextureUtil::placementFor(e.art->width, e.art->height, stage_, designSize_);
        return engine::Bitmap(p.bitmapWidth, p.bitmapHeight);
    }
}

bool TextureManager::isLoaded(const ArtClass& type) const {
    auto it = entries_.find(type.name);
    return it != entries_.end() && it->second.texture != nullptr;
}

} // namespace game
