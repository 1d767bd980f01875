#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace game {

// Draws pictures on worker threads, each straight into the memory of the texture it becomes. The game thread
// makes the textures (renderers are not shared between threads) and hands them over, largest picture first;
// it takes the drawn ones back in the order they are finished, so that one slow picture holds up neither the
// textures of those drawn after it nor the workers.
class RasterJobs {
public:
    struct Result {
        std::size_t index = 0; // in the queue
        std::unique_ptr<engine::TextureBeingDrawn> texture;
        std::string error; // empty when the picture was drawn
    };
    // How many pictures are waiting for a worker, and how many are drawn and not yet taken.
    struct Counts {
        std::size_t waiting = 0;
        std::size_t done = 0;
    };

    RasterJobs(std::vector<const ArtClass*> pictures, engine::Point stage, engine::Point design,
               std::shared_ptr<const engine::SvgRasterizer> rasterizer, int threads)
        : pictures_(std::move(pictures)), stage_(stage), design_(design), rasterizer_(std::move(rasterizer)) {
        for (int i = 0; i < threads; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    // Textures not yet drawn or not yet taken go with it, on the game thread.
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

    // Hands over picture `index` of the queue with the texture it is to be drawn into.
    void give(std::size_t index, std::unique_ptr<engine::TextureBeingDrawn> texture) {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back({index, std::move(texture), {}});
        }
        mayStart_.notify_one();
    }
    // Every picture has been handed over: each worker ends once nothing is left for it to draw, so that the
    // end of the load waits for none of them.
    void noMore() {
        {
            std::lock_guard lock(mutex_);
            noMore_ = true;
        }
        mayStart_.notify_all();
    }

    Counts counts() {
        std::lock_guard lock(mutex_);
        return {waiting_.size(), done_.size()};
    }

    // The first picture finished and not yet taken, waiting for one if need be; call it once per picture
    // handed over.
    Result take() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return !done_.empty(); });
        Result r = std::move(done_.front());
        done_.pop_front();
        return r;
    }

private:
    void work() {
        for (;;) {
            Result r;
            {
                std::unique_lock lock(mutex_);
                mayStart_.wait(lock, [&] { return stopping_ || noMore_ || !waiting_.empty(); });
                if (stopping_ || waiting_.empty()) {
                    return;
                }
                r = std::move(waiting_.front());
                waiting_.pop_front();
            }
            const engine::PixelRows& pixels = r.texture->pixels();
            try {
                TextureUtil::drawPicture(*pictures_[r.index], stage_, design_, *rasterizer_, pixels);
            } catch (const std::exception& e) {
                // A picture that cannot be drawn is transparent, whatever was drawn of it.
                for (int y = 0; y < pixels.height; ++y) {
                    std::memset(pixels.pixels +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch),
                                0, static_cast<std::size_t>(std::max(0, pixels.width)) * 4);
                }
                r.error = e.what();
            }
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(r));
            }
            finished_.notify_one();
        }
    }

    const std::vector<const ArtClass*> pictures_;
    const engine::Point stage_;
    const engine::Point design_;
    const std::shared_ptr<const engine::SvgRasterizer> rasterizer_;
    std::mutex mutex_;
    std::condition_variable mayStart_;
    std::condition_variable finished_;
    std::deque<Result> waiting_; // guarded by mutex_, largest picture first
    std::deque<Result> done_;    // guarded by mutex_, in the order finished
    bool stopping_ = false;      // guarded by mutex_
    bool noMore_ = false;        // guarded by mutex_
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

// A picture being drawn on a thread of its own. It is drawn into a bitmap of its own: the renderer may not
// be there yet when it starts.
struct TextureManager::DrawnAhead {
    const ArtClass* art = nullptr;
    engine::Point size;
    std::future<engine::Bitmap> drawing; // waits for the drawing to end when it goes
};

TextureManager::~TextureManager() = default;

void TextureManager::drawAhead(const ArtClass& art, engine::Point size) {
    auto ahead = std::make_unique<DrawnAhead>();
    ahead->art = &art;
    ahead->size = size;
    ahead->drawing = std::async(std::launch::async, [&art, size, rasterizer = rasterizer_] {
        return TextureUtil::createBitmapData(art, size, size, *rasterizer);
    });
    drawnAhead_.push_back(std::move(ahead));
}

std::shared_ptr<engine::Texture> TextureManager::takeDrawnAhead(const ArtClass& art, engine::Point size) {
    engine::Renderer& renderer = ApplicationFacade::getInstance().services().display.renderer();
    const auto it = std::find_if(drawnAhead_.begin(), drawnAhead_.end(), [&](const auto& ahead) {
        return ahead->art == &art && ahead->size.x == size.x && ahead->size.y == size.y;
    });
    if (it == drawnAhead_.end()) {
        return renderer.createTexture(TextureUtil::createBitmapData(art, size, size, *rasterizer_));
    }
    const std::unique_ptr<DrawnAhead> ahead = std::move(*it);
    drawnAhead_.erase(it);
    // While it is still being drawn, the pictures of a load going on are kept coming: the workers would run
    // dry otherwise, with nobody to make their textures.
    while (ahead->drawing.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        keepWorkersBusy();
    }
    return renderer.createTexture(ahead->drawing.get());
}

void TextureManager::registerTexture(const ArtClass& texture) {
    Entry& e = entries_[texture.name];
    e = Entry{};
    e.art = &texture;
    queuePrepared_ = false; // a queue prepared before is out of date
}

int TextureManager::rasterThreadsFor(int threads, std::size_t pictures) {
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::clamp(threads, 1, std::max(1, static_cast<int>(std::min<std::size_t>(pictures, 1024))));
}

engine::Point TextureManager::sizeOf(const ArtClass& art) const {
    const TextureUtil::Placement p = TextureUtil::placementFor(art.width, art.height, stage_, designSize_);
    return {static_cast<double>(p.bitmapWidth), static_cast<double>(p.bitmapHeight)};
}

void TextureManager::prepareQueue() {
    queue_.clear();
    for (const auto& [name, entry] : entries_) {
        if (!entry.texture) {
            queue_.push_back(entry.art);
        }
    }
    // The largest pictures first: they take longest, and started last they would finish last, alone.
    const auto pixels = [this](const ArtClass* art) {
        const engine::Point size = sizeOf(*art);
        return size.x * size.y;
    };
    std::stable_sort(queue_.begin(), queue_.end(),
                     [&](const ArtClass* a, const ArtClass* b) { return pixels(a) > pixels(b); });
    threads_ = static_cast<std::size_t>(rasterThreadsFor(rasterThreads_, queue_.size()));
    jobs_ =
        std::make_unique<RasterJobs>(queue_, stage_, designSize_, rasterizer_, static_cast<int>(threads_));
    queuePrepared_ = true;
}

void TextureManager::expectLoad() {
    // The workers wait for their textures from now on, and the display may bring in the textures' memory.
    prepareQueue();
    // Each texture's rows of 4 bytes a pixel, and a little more for the renderer's own rounding.
    constexpr std::size_t ROUNDING_BYTES = 8 * 1024;
    std::size_t bytes = 0;
    for (const ArtClass* art : queue_) {
        const engine::Point size = sizeOf(*art);
        bytes += static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4 + ROUNDING_BYTES;
    }
    ApplicationFacade::getInstance().services().display.expectTextures(bytes);
}

void TextureManager::load(std::function<void()> callback) {
    callback_ = std::move(callback);
    if (!jobs_ || !queuePrepared_) {
        prepareQueue();
    }
    loading_ = true;
    next_ = 0;
    made_ = 0;
    reported_ = 0;
    count_ = queue_.size();
    const engine::Point largestSize = queue_.empty() ? engine::Point{} : sizeOf(*queue_.front());
    const std::size_t largest = static_cast<std::size_t>(largestSize.x * largestSize.y) * 4;
    largeBlocks_ = std::make_unique<engine::LargeBlocksReturned>(LARGE_BLOCK_BYTES, largest);
    // Every worker starts with one of the largest pictures. Their textures are made smallest first: making
    // one clears its memory on this thread, and so the workers start, on average, as soon as they can.
    const std::size_t first = std::min(queue_.size(), threads_);
    for (std::size_t i = first; i-- > 0;) {
        makeTexture(i);
    }
    made_ = first;
    // As many pictures as the workers may have ahead, before anything else happens on this thread: the
    // loading pop-up may still wait for its picture drawn ahead.
    while (made_ < std::min(queue_.size(), AHEAD_PER_THREAD * threads_)) {
        makeTexture(made_++);
    }
    if (made_ == queue_.size()) {
        jobs_->noMore();
    }
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_ = std::make_unique<engine::Timer>(services.timers, 1, [this] { onTick(); });
    timer_->start();
}

void TextureManager::makeTexture(std::size_t index) {
    const engine::Point size = sizeOf(*queue_[index]);
    engine::Services& services = ApplicationFacade::getInstance().services();
    jobs_->give(index, services.display.renderer().createTextureForDrawing(static_cast<int>(size.x),
                                                                           static_cast<int>(size.y)));
}

void TextureManager::feedWorkers() {
    // Textures for the workers are made while none is drawn or while the workers could run short, never
    // more than AHEAD_PER_THREAD per worker handed over and not taken.
    while (made_ < queue_.size() && made_ - next_ < AHEAD_PER_THREAD * threads_) {
        const RasterJobs::Counts c = jobs_->counts();
        if (c.done != 0 && c.waiting >= threads_) {
            break;
        }
        makeTexture(made_++);
        if (made_ == queue_.size()) {
            jobs_->noMore();
        }
    }
}

void TextureManager::takeDrawn() {
    RasterJobs::Result result = jobs_->take();
    engine::Services& services = ApplicationFacade::getInstance().services();
    const ArtClass& art = *queue_[result.index];
    ++next_;
    if (!result.error.empty()) {
        services.log.diagnostic("picture " + std::string(art.folder) + "/" + std::string(art.name) +
                                ".svg: " + result.error);
    }
    entries_.at(art.name).texture = services.display.renderer().finishTexture(std::move(result.texture));
}

void TextureManager::keepWorkersBusy() {
    if (!loading_) {
        return;
    }
    while (next_ < made_ && jobs_->counts().done != 0) {
        takeDrawn();
    }
    feedWorkers();
}

void TextureManager::onTick() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    // Each tick reports one picture: one taken before (while the game thread waited for something else), or
    // the next to be finished.
    if (next_ < queue_.size()) {
        feedWorkers();
        if (reported_ == next_) {
            takeDrawn();
        }
    }
    reported_ = std::min(reported_ + 1, next_);
    timer_->stop();
    const std::size_t remaining = queue_.size() - reported_;
    if (remaining > 0) {
        timer_->start();
        dispatchEventWith(TEXTURE_LOADED, false,
                          static_cast<double>(remaining) / static_cast<double>(count_));
        return;
    }
    loading_ = false;
    jobs_.reset();
    services.display.renderer().expectedTexturesMade();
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
