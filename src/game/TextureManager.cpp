#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace game {

// Draws pictures ahead of the main thread, in queue order, on worker threads (bitmaps only: textures are
// made on the main thread). The main thread takes each bitmap in turn, waiting if it is not ready yet. The
// workers stay at most AHEAD_PER_THREAD pictures per thread ahead of the taking, so that drawn bitmaps do
// not pile up in memory while the main thread is busy elsewhere.
class RasterJobs {
public:
    struct Result {
        engine::Bitmap bitmap;
        std::string error; // empty when the picture was drawn
    };

    RasterJobs(std::vector<const ArtClass*> pictures, engine::Point stage, engine::Point design,
               std::shared_ptr<const engine::SvgRasterizer> rasterizer, int threads)
        : pictures_(std::move(pictures)), stage_(stage), design_(design), rasterizer_(std::move(rasterizer)),
          results_(pictures_.size()),
          ahead_(static_cast<std::size_t>(std::max(1, threads)) * AHEAD_PER_THREAD) {
        futures_.reserve(results_.size());
        for (auto& promise : results_) {
            futures_.push_back(promise.get_future());
        }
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

    Result take(std::size_t index) {
        Result r = futures_.at(index).get();
        {
            std::lock_guard lock(mutex_);
            taken_ = std::max(taken_, index + 1);
        }
        mayStart_.notify_all();
        return r;
    }

private:
    void work() {
        for (std::size_t i = nextJob_++; i < pictures_.size(); i = nextJob_++) {
            {
                std::unique_lock lock(mutex_);
                mayStart_.wait(lock, [&] { return stopping_ || i < taken_ + ahead_; });
                if (stopping_) {
                    return;
                }
            }
            const ArtClass& art = *pictures_[i];
            Result r;
            try {
                r.bitmap = TextureUtil::createBitmapData(art, stage_, design_, *rasterizer_);
            } catch (const std::exception& e) {
                const TextureUtil::Placement p =
                    TextureUtil::placementFor(art.width, art.height, stage_, design_);
                r.bitmap = engine::Bitmap(p.bitmapWidth, p.bitmapHeight);
                r.error = e.what();
            }
            results_[i].set_value(std::move(r));
        }
    }

    std::vector<const ArtClass*> pictures_;
    engine::Point stage_;
    engine::Point design_;
    std::shared_ptr<const engine::SvgRasterizer> rasterizer_;
    std::vector<std::promise<Result>> results_;
    std::vector<std::future<Result>> futures_;
    std::atomic<std::size_t> nextJob_{0};
    std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable mayStart_;
    std::size_t taken_ = 0; // guarded by mutex_
    bool stopping_ = false; // guarded by mutex_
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
    jobs_ = std::make_unique<RasterJobs>(queue_, stage_, designSize_, rasterizer_,
                                         rasterThreadsFor(rasterThreads_, queue_.size()));
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_ = std::make_unique<engine::Timer>(services.timers, 1, [this] { onTick(); });
    timer_->start();
}

void TextureManager::onTick() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    if (next_ < queue_.size()) {
        const ArtClass& art = *queue_[next_];
        RasterJobs::Result result = jobs_->take(next_);
        ++next_;
        if (!result.error.empty()) {
            services.log.diagnostic("picture " + std::string(art.folder) + "/" + std::string(art.name) +
                                    ".svg: " + result.error);
        }
        // The texture is made now and the bitmap let go at once.
        entries_.at(art.name).texture = services.display.renderer().createTexture(result.bitmap);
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
