#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace game {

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

TextureManager::TextureManager() {
    if (!constructing) {
        throw std::logic_error("Use getInstance.");
    }
}

// A picture being drawn in a batch of its own, into a bitmap of its own: the renderer may not be there yet
// when it starts.
struct TextureManager::DrawnAhead {
    const ArtClass* art = nullptr;
    engine::Point size;
    engine::Bitmap bitmap;
    std::unique_ptr<engine::AsyncSvgRasterizer::Batch> drawing; // goes before the bitmap, waiting for it
};

TextureManager::~TextureManager() = default;

engine::AsyncSvgRasterizer& TextureManager::rasterizer() {
    engine::AsyncSvgRasterizer* r = ApplicationFacade::getInstance().services().svgRasterizer;
    if (r == nullptr) {
        throw std::logic_error("no SVG rasterizer among the services");
    }
    return *r;
}

std::unique_ptr<TextureManager::DrawnAhead> TextureManager::drawNow(const ArtClass& art, engine::Point stage,
                                                                    engine::Point designSize) {
    const TextureUtil::Placement p = TextureUtil::placementFor(art.width, art.height, stage, designSize);
    auto ahead = std::make_unique<DrawnAhead>();
    ahead->art = &art;
    ahead->bitmap = engine::Bitmap(p.bitmapWidth, p.bitmapHeight);
    ahead->drawing = rasterizer().startBatch(1);
    ahead->drawing->draw(0, TextureUtil::pictureFor(art, stage, designSize, ahead->bitmap.rows()));
    ahead->drawing->noMore();
    return ahead;
}

std::string TextureManager::waitFor(DrawnAhead& ahead) {
    std::vector<engine::AsyncSvgRasterizer::Finished> finished;
    for (;;) {
        ahead.drawing->takeFinished(finished);
        if (!finished.empty()) {
            return finished.front().error;
        }
        if (!ahead.drawing->canWait()) {
            throw std::runtime_error("picture " + std::string(ahead.art->name) +
                                     ": its drawing cannot be waited for here");
        }
        // While it is still being drawn, the pictures of a load going on are kept coming: the drawers would
        // run dry otherwise, with nobody to make their textures.
        keepWorkersBusy();
        ahead.drawing->waitForFinished(std::chrono::milliseconds(1));
    }
}

void TextureManager::drawAhead(const ArtClass& art, engine::Point size) {
    std::unique_ptr<DrawnAhead> ahead = drawNow(art, size, size);
    ahead->size = size;
    drawnAhead_.push_back(std::move(ahead));
}

std::shared_ptr<engine::Texture> TextureManager::takeDrawnAhead(const ArtClass& art, engine::Point size) {
    engine::Renderer& renderer = ApplicationFacade::getInstance().services().display.renderer();
    const auto it = std::find_if(drawnAhead_.begin(), drawnAhead_.end(), [&](const auto& ahead) {
        return ahead->art == &art && ahead->size.x == size.x && ahead->size.y == size.y;
    });
    std::unique_ptr<DrawnAhead> ahead;
    if (it == drawnAhead_.end()) {
        ahead = drawNow(art, size, size);
    } else {
        ahead = std::move(*it);
        drawnAhead_.erase(it);
    }
    const std::string error = waitFor(*ahead);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    return renderer.createTexture(ahead->bitmap);
}

void TextureManager::registerTexture(const ArtClass& texture) {
    Entry& e = entries_[texture.name];
    e = Entry{};
    e.art = &texture;
    queuePrepared_ = false; // a queue prepared before is out of date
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
    // A batch prepared before goes first: its drawing is into textures of its own.
    batch_.reset();
    finished_.clear();
    beingDrawn_.clear();
    beingDrawn_.resize(queue_.size());
    batch_ = rasterizer().startBatch(queue_.size());
    threads_ = std::max<std::size_t>(1, batch_->drawers());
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
    if (!batch_ || !queuePrepared_) {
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
        batch_->noMore();
    }
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_ = std::make_unique<engine::Timer>(services.timers, 1, [this] { onTick(); });
    timer_->start();
}

void TextureManager::makeTexture(std::size_t index) {
    const engine::Point size = sizeOf(*queue_[index]);
    engine::Services& services = ApplicationFacade::getInstance().services();
    beingDrawn_[index] = services.display.renderer().createTextureForDrawing(static_cast<int>(size.x),
                                                                             static_cast<int>(size.y));
    batch_->draw(index,
                 TextureUtil::pictureFor(*queue_[index], stage_, designSize_, beingDrawn_[index]->pixels()));
}

void TextureManager::collectFinished() {
    batch_->takeFinished(finished_);
}

void TextureManager::feedWorkers() {
    // Textures for the drawers are made while none is drawn or while the drawers could run short, never
    // more than AHEAD_PER_THREAD per drawer handed over and not taken.
    while (made_ < queue_.size() && made_ - next_ < AHEAD_PER_THREAD * threads_) {
        collectFinished();
        if (!finished_.empty() && batch_->waiting() >= threads_) {
            break;
        }
        makeTexture(made_++);
        if (made_ == queue_.size()) {
            batch_->noMore();
        }
    }
}

void TextureManager::takeDrawn() {
    collectFinished();
    while (finished_.empty()) {
        batch_->waitForFinished(std::chrono::milliseconds(100));
        collectFinished();
    }
    const engine::AsyncSvgRasterizer::Finished result = std::move(finished_.front());
    finished_.erase(finished_.begin());
    engine::Services& services = ApplicationFacade::getInstance().services();
    const ArtClass& art = *queue_[result.number];
    ++next_;
    if (!result.error.empty()) {
        services.log.diagnostic("picture " + std::string(art.folder) + "/" + std::string(art.name) +
                                ".svg: " + result.error);
    }
    entries_.at(art.name).texture =
        services.display.renderer().finishTexture(std::move(beingDrawn_[result.number]));
}

void TextureManager::keepWorkersBusy() {
    if (!loading_) {
        return;
    }
    collectFinished();
    while (next_ < made_ && !finished_.empty()) {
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
    batch_.reset();
    beingDrawn_.clear();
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
    // As the load had it: a picture that cannot be drawn is transparent.
    const std::unique_ptr<DrawnAhead> drawing = drawNow(*e.art, stage_, designSize_);
    waitFor(*drawing);
    return std::move(drawing->bitmap);
}

bool TextureManager::isLoaded(const ArtClass& type) const {
    auto it = entries_.find(type.name);
    return it != entries_.end() && it->second.texture != nullptr;
}

} // namespace game
