#include "game/TextureManager.h"

#include "game/ApplicationFacade.h"
#include "game/TextureUtil.h"

#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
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

// A picture drawn on its own, in a batch of its own, into a bitmap of its own: one drawn ahead (when the
// renderer may not be there yet) or drawn again for an asker.
struct TextureManager::SingleDrawing {
    const ArtClass* art = nullptr;
    engine::Point size;
    engine::Bitmap bitmap;
    std::unique_ptr<engine::AsyncSvgRasterizer::Batch> batch; // goes before the bitmap, waiting for it
    // Once finished: why it could not be drawn (empty when it was).
    std::optional<std::string> error;
    // Takes the batch's word that the picture is finished, if it is.
    bool isFinished() {
        if (!error) {
            std::vector<engine::AsyncSvgRasterizer::Finished> finished;
            batch->takeFinished(finished);
            if (!finished.empty()) {
                error = finished.front().error;
            }
        }
        return error.has_value();
    }
};

TextureManager::~TextureManager() = default;

engine::AsyncSvgRasterizer& TextureManager::rasterizer() {
    engine::AsyncSvgRasterizer* r = ApplicationFacade::getInstance().services().svgRasterizer;
    if (r == nullptr) {
        throw std::logic_error("no SVG rasterizer among the services");
    }
    return *r;
}

std::unique_ptr<TextureManager::SingleDrawing>
TextureManager::startDrawing(const ArtClass& art, engine::Point stage, engine::Point designSize) {
    const TextureUtil::Placement p = TextureUtil::placementFor(art.width, art.height, stage, designSize);
    auto drawing = std::make_unique<SingleDrawing>();
    drawing->art = &art;
    drawing->bitmap = engine::Bitmap(p.bitmapWidth, p.bitmapHeight);
    drawing->batch = rasterizer().startBatch(1);
    drawing->batch->draw(0, TextureUtil::pictureFor(art, stage, designSize, drawing->bitmap.rows()));
    drawing->batch->noMore();
    return drawing;
}

std::string TextureManager::waitFor(SingleDrawing& drawing) {
    for (;;) {
        if (drawing.isFinished()) {
            return *drawing.error;
        }
        if (!drawing.batch->canWait()) {
            throw std::runtime_error("picture " + std::string(drawing.art->name) +
                                     ": its drawing cannot be waited for here");
        }
        // While it is still being drawn, the pictures of a load going on are kept coming: the drawers would
        // run dry otherwise, with nobody to make their textures.
        keepDrawersBusy();
        drawing.batch->waitForFinished(std::chrono::milliseconds(1));
    }
}

void TextureManager::drawAhead(const ArtClass& art, engine::Point size) {
    std::unique_ptr<SingleDrawing> ahead = startDrawing(art, size, size);
    ahead->size = size;
    drawnAhead_.push_back(std::move(ahead));
}

std::vector<std::unique_ptr<TextureManager::SingleDrawing>>::iterator
TextureManager::findDrawnAhead(const ArtClass& art, engine::Point size) {
    return std::find_if(drawnAhead_.begin(), drawnAhead_.end(), [&](const auto& ahead) {
        return ahead->art == &art && ahead->size.x == size.x && ahead->size.y == size.y;
    });
}

bool TextureManager::isDrawnAheadReady(const ArtClass& art, engine::Point size) {
    auto it = findDrawnAhead(art, size);
    if (it == drawnAhead_.end()) {
        drawAhead(art, size);
        it = std::prev(drawnAhead_.end());
    }
    SingleDrawing& ahead = **it;
    return ahead.batch->canWait() || ahead.isFinished();
}

std::shared_ptr<engine::Texture> TextureManager::takeDrawnAhead(const ArtClass& art, engine::Point size) {
    engine::Renderer& renderer = ApplicationFacade::getInstance().services().display.renderer();
    const auto it = findDrawnAhead(art, size);
    std::unique_ptr<SingleDrawing> ahead;
    if (it == drawnAhead_.end()) {
        ahead = startDrawing(art, size, size);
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
    drawn_.assign(queue_.size(), std::nullopt);
    beingDrawn_.clear();
    beingDrawn_.resize(queue_.size());
    batch_ = rasterizer().startBatch(queue_.size());
    drawers_ = std::max<std::size_t>(1, batch_->drawers());
    capacity_ = std::max(drawers_, batch_->capacity());
    queuePrepared_ = true;
}

void TextureManager::expectLoad() {
    // The drawers wait for their textures from now on, and the display may bring in the textures' memory.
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
    drawnCount_ = 0;
    count_ = queue_.size();
    const engine::Point largestSize = queue_.empty() ? engine::Point{} : sizeOf(*queue_.front());
    const std::size_t largest = static_cast<std::size_t>(largestSize.x * largestSize.y) * 4;
    scratch_ = std::make_unique<engine::ScratchFromThreadPools>(largest);
    // Every drawer starts with one of the largest pictures. Their textures are made smallest first: making
    // one clears its memory on this thread, and so the drawers start, on average, as soon as they can.
    const std::size_t first = std::min(queue_.size(), drawers_);
    for (std::size_t i = first; i-- > 0;) {
        makeTexture(i);
    }
    made_ = first;
    // As many pictures as the drawers may have ahead, before anything else happens on this thread: the
    // loading pop-up may still wait for its picture drawn ahead.
    while (made_ < std::min(queue_.size(), AHEAD_PER_DRAWER * capacity_)) {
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
    for (engine::AsyncSvgRasterizer::Finished& f : finished_) {
        drawn_[f.number] = std::move(f.error);
        ++drawnCount_;
    }
    finished_.clear();
}

void TextureManager::feedDrawers() {
    // Textures for the drawers are made while the next picture is not drawn yet or while the drawers could
    // run short, never more than AHEAD_PER_DRAWER per picture the batch works on at once handed over and not
    // drawn.
    while (made_ < queue_.size() && made_ - drawnCount_ < AHEAD_PER_DRAWER * capacity_) {
        collectFinished();
        if (drawn_[next_] && batch_->waiting() >= drawers_) {
            break;
        }
        makeTexture(made_++);
        if (made_ == queue_.size()) {
            batch_->noMore();
        }
    }
}

bool TextureManager::waitForNext() {
    for (;;) {
        collectFinished();
        feedDrawers();
        if (drawn_[next_]) {
            return true;
        }
        if (!batch_->canWait()) {
            return false;
        }
        batch_->waitForFinished(WAIT_FOR_NEXT);
    }
}

void TextureManager::takeNext() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    const ArtClass& art = *queue_[next_];
    if (!drawn_[next_]->empty()) {
        services.log.diagnostic("picture " + std::string(art.folder) + "/" + std::string(art.name) +
                                ".svg: " + *drawn_[next_]);
    }
    entries_.at(art.name).texture = services.display.renderer().finishTexture(std::move(beingDrawn_[next_]));
    ++next_;
}

void TextureManager::keepDrawersBusy() {
    if (loading_) {
        collectFinished();
        feedDrawers();
    }
}

void TextureManager::onTick() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    timer_->stop();
    // Each tick takes the next picture in the queue's order, waiting for it where it is not drawn yet, so
    // that the textures are made in the same order and at the same ticks however the drawing went; where
    // the rasterizer cannot be waited for, the picture is taken on a later tick.
    if (next_ < queue_.size()) {
        if (!waitForNext()) {
            timer_->start();
            return;
        }
        takeNext();
    }
    const std::size_t remaining = queue_.size() - next_;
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
    scratch_.reset();
    // The drawers' memory, and the bitmaps', back to the system rather than kept for a load that never comes.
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
    std::unique_ptr<SingleDrawing> drawing;
    const auto ahead = std::find_if(bitmapsAhead_.begin(), bitmapsAhead_.end(),
                                    [&](const auto& begun) { return begun->art == e.art; });
    if (ahead != bitmapsAhead_.end()) {
        drawing = std::move(*ahead);
        bitmapsAhead_.erase(ahead);
    } else {
        drawing = startDrawing(*e.art, stage_, designSize_);
    }
    waitFor(*drawing);
    return std::move(drawing->bitmap);
}

bool TextureManager::isBitMapDataReady(const ArtClass& type) {
    const Entry& e = entryFor(type);
    auto ahead = std::find_if(bitmapsAhead_.begin(), bitmapsAhead_.end(),
                              [&](const auto& begun) { return begun->art == e.art; });
    if (ahead == bitmapsAhead_.end()) {
        bitmapsAhead_.push_back(startDrawing(*e.art, stage_, designSize_));
        ahead = std::prev(bitmapsAhead_.end());
    }
    return (*ahead)->batch->canWait() || (*ahead)->isFinished();
}

bool TextureManager::isLoaded(const ArtClass& type) const {
    auto it = entries_.find(type.name);
    return it != entries_.end() && it->second.texture != nullptr;
}

} // namespace game
