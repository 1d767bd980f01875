#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace game {

// Draws pictures ahead of the main thread, in queue order, on worker threads (bitmaps only: textures are
// made on the main thread). The main thread takes each bitmap in turn, waiting if it is not ready yet.
class RasterJobs {
public:
    struct Result {
        engine::Bitmap bitmap;
        std::string error; // empty when the picture was drawn
    };

    RasterJobs(std::vector<const ArtClass*> pictures, engine::Point stage, engine::Point design,
               std::shared_ptr<const engine::SvgRasterizer> rasterizer, int threads)
        : pictures_(std::move(pictures)), stage_(stage), design_(design), rasterizer_(std::move(rasterizer)),
          results_(pictures_.size()) {
        futures_.reserve(results_.size());
        for (auto& promise : results_) {
            futures_.push_back(promise.get_future());
        }
        const int n = std::clamp(threads, 1, std::max(1, static_cast<int>(pictures_.size())));
        for (int i = 0; i < n; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    ~RasterJobs() {
        stopping_ = true;
        for (auto& w : workers_) {
            w.join();
        }
    }
    RasterJobs(const RasterJobs&) = delete;
    RasterJobs& operator=(const RasterJobs&) = delete;

    Result take(std::size_t index) { return futures_.at(index).get(); }

private:
    void work() {
        for (std::size_t i = nextJob_++; i < pictures_.size() && !stopping_; i = nextJob_++) {
            const ArtClass& art = *pictures_[i];
            Result r;
            try {
                r.bitmap = TextureUtil::createBitmapData(art, stage_, design_, *rasterizer_);
            } catch (const std::exception& e) {
                const TextureUtil::Placement p = TextureUtil::placementFor(art.width, art.height, stage_, design_);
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
    std::atomic<bool> stopping_{false};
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

void TextureManager::load(std::function<void()> callback) {
    callback_ = std::move(callback);
    queue_.clear();
    for (const auto& [name, entry] : entries_) {
        if (!entry.bitmap) {
            queue_.push_back(entry.art);
        }
    }
    next_ = 0;
    count_ = queue_.size();
    int threads = rasterThreads_;
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    jobs_ = std::make_unique<RasterJobs>(queue_, stage_, designSize_, rasterizer_, threads);
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_ = std::make_unique<engine::Timer>(services.timers, 1, [this] { onTick(); });
    timer_->start();
}

void TextureManager::onTick() {
    if (next_ < queue_.size()) {
        const ArtClass& art = *queue_[next_];
        RasterJobs::Result result = jobs_->take(next_);
        ++next_;
        if (!result.error.empty()) {
            ApplicationFacade::getInstance().services().log.diagnostic("picture " + std::string(art.folder) + "/" +
                                                                       std::string(art.name) + ".svg: " + result.error);
        }
        entries_.at(art.name).bitmap = std::move(result.bitmap);
    }
    timer_->stop();
    const std::size_t remaining = queue_.size() - next_;
    if (remaining > 0) {
        timer_->start();
        dispatchEventWith(TEXTURE_LOADED, false, static_cast<double>(remaining) / static_cast<double>(count_));
        return;
    }
    jobs_.reset();
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) {
        callback();
    }
}

TextureManager::Entry& TextureManager::entryFor(const ArtClass& type) {
    auto it = entries_.find(type.name);
    if (it == entries_.end() || !it->second.bitmap) {
        throw std::logic_error("picture " + std::string(type.name) + " was not registered and drawn before use");
    }
    return it->second;
}

std::shared_ptr<engine::Texture> TextureManager::getTexture(const ArtClass& type) {
    Entry& e = entryFor(type);
    if (!e.texture) {
        e.texture = ApplicationFacade::getInstance().services().display.renderer().createTexture(*e.bitmap);
    }
    return e.texture;
}

const engine::Bitmap& TextureManager::getBitMapData(const ArtClass& type) {
    return *entryFor(type).bitmap;
}

bool TextureManager::isLoaded(const ArtClass& type) const {
    auto it = entries_.find(type.name);
    return it != entries_.end() && it->second.bitmap.has_value();
}

} // namespace game
