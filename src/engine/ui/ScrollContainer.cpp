/*
 * Lays items out in a row inside a content sprite and scrolls by moving that sprite sideways
 * behind a fixed view. Adding an item or changing the gap places the whole row again and updates
 * the content width, from which the scroll limit is worked out. A position is either set at once
 * or approached page by page through a frame listener that exists only while scrolling.
 */
#include "engine/ui/ScrollContainer.h"

#include "engine/animation/Transitions.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollContainer::ScrollContainer(double viewWidth, double viewHeight)
    : viewWidth_(viewWidth), viewHeight_(viewHeight), pageWidth_(viewWidth),
      content_(std::make_shared<Sprite>()) {
    addChild(content_);
}

ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::setGap(double gap) {
    gap_ = gap;
    layoutItems();
}

void ScrollContainer::setPageWidth(double width) {
    pageWidth_ = width > 0 ? width : viewWidth_;
}

void ScrollContainer::addItem(std::shared_ptr<DisplayObject> item) {
    content_->addChild(std::move(item));
    layoutItems();
}

void ScrollContainer::layoutItems() {
    double total = 0;
    for (const auto& item : content_->children()) {
        total += item->width();
    }
    const int count = content_->numChildren();
    if (count > 1) {
        total += gap_ * (count - 1);
    }
    contentWidth_ = total;
    // A row narrower than the view is centred: 200 in a view of 300 starts at 50. A wider one
    // starts at 0.
    double cursor = total < viewWidth_ ? (viewWidth_ - total) / 2 : 0;
    for (const auto& item : content_->children()) {
        // Items may draw above or left of their own origin; it is what they show that is placed.
        const Rectangle shown = item->getBounds(content_.get());
        // An item at x 10 whose bounds start at 7 has an offset of -3; with the cursor at 50 it is
        // put at 53, so what it shows starts at 50.
        const double offsetX = shown.x - item->x();
        const double offsetY = shown.y - item->y();
        item->setPosition(cursor - offsetX, (viewHeight_ - shown.height) / 2 - offsetY);
        cursor += shown.width + gap_;
    }
}

double ScrollContainer::horizontalScrollPosition() const {
    return -content_->x();
}

double ScrollContainer::maxHorizontalScrollPosition() const {
    const double overhang = contentWidth_ - viewWidth_;
    if (overhang <= 0) {
        return 0;
    }
    // Rounded up to whole pages, so the end of the row can always be reached: content of 1000 with
    // a view and page of 300 overhangs by 700 and gives 900.
    return std::ceil(overhang / pageWidth_) * pageWidth_;
}

void ScrollContainer::setHorizontalScrollPosition(double position) {
    // Ends a running scroll first, or its next frame would overwrite the position set here.
    stopScrolling();
    // Scrolling right moves the content left, hence the minus sign.
    content_->setX(-std::clamp(position, 0.0, maxHorizontalScrollPosition()));
    targetPage_ = static_cast<int>(std::lround(horizontalScrollPosition() / pageWidth_));
}

void ScrollContainer::scrollToPageIndex(int pageIndex, double durationSeconds) {
    const int lastPage = static_cast<int>(std::lround(maxHorizontalScrollPosition() / pageWidth_));
    const int page = std::clamp(pageIndex, 0, lastPage);
    const double to = page * pageWidth_;
    // Written as a negation so that a NaN duration also jumps straight to the page, as zero and
    // negative ones do. This keeps the division in onEnterFrame() valid.
    if (!(durationSeconds > 0)) {
        setHorizontalScrollPosition(to);
        return;
    }
    targetPage_ = page;
    scrollFrom_ = horizontalScrollPosition();
    scrollTo_ = to;
    scrollSeconds_ = durationSeconds;
    scrollElapsed_ = 0;
    scrolling_ = true;
    // A scroll started during another reuses its listener and carries on from the current
    // position.
    if (frameListener_ == 0) {
        frameListener_ = addEventListener(DisplayEvents::ENTER_FRAME, [this](Event&) { onEnterFrame(); });
    }
}

void ScrollContainer::onEnterFrame() {
    // Each frame counts as a fixed step, and the cap makes t end at exactly 1.
    scrollElapsed_ = std::min(scrollSeconds_, scrollElapsed_ + FrameClock::FRAME_SECONDS);
    const double t = scrollElapsed_ / scrollSeconds_;
    content_->setX(-(scrollFrom_ + (scrollTo_ - scrollFrom_) * Transitions::easeOut(t)));
    if (scrollElapsed_ >= scrollSeconds_) {
        stopScrolling();
    }
}

void ScrollContainer::stopScrolling() {
    scrolling_ = false;
    if (frameListener_ != 0) {
        removeEventListener(DisplayEvents::ENTER_FRAME, frameListener_);
        frameListener_ = 0;
    }
}

Rectangle ScrollContainer::getBounds(const DisplayObject* targetSpace) const {
    // The bounds are the view alone, however far the content reaches beyond it.
    return transformationMatrixTo(targetSpace).transformRect({0, 0, viewWidth_, viewHeight_});
}

DisplayObject* ScrollContainer::hitTest(Point local) {
    // Items scrolled out of view take no touches, matching the clipping in draw().
    if (!Rectangle{0, 0, viewWidth_, viewHeight_}.contains(local.x, local.y)) {
        return nullptr;
    }
    return DisplayObjectContainer::hitTest(local);
}

void ScrollContainer::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    renderer.pushClipRect(world.transformRect({0, 0, viewWidth_, viewHeight_}));
    DisplayObjectContainer::draw(renderer, world, alpha);
    // Must pair with the push above, or the clip would stay on for whatever is drawn next.
    renderer.popClipRect();
}

} // namespace engine
