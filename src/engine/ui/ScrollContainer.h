#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <memory>

namespace engine {

// A window of a fixed size onto a row of items laid out from left to right with a gap, each centred
// vertically in the window (and the row centred horizontally while it is narrower than the window). Only
// what lies inside the window is drawn and takes touches. It moves only when told to: it snaps to pages of
// a given width and glides to a page over a given time, one step per frame, easing out. It has no scroll
// bars and never scrolls by touch.
class ScrollContainer : public Sprite {
public:
    ScrollContainer(double viewWidth, double viewHeight);
    ~ScrollContainer() override;

    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }
    double gap() const { return gap_; }
    void setGap(double gap);
    double pageWidth() const { return pageWidth_; }
    // A width that is not positive counts as the window's width.
    void setPageWidth(double width);

    // Adds the item at the end of the row and lays the row out again.
    void addItem(std::shared_ptr<DisplayObject> item);
    // Places every item again, for items whose size changed.
    void layoutItems();
    // The row's holder; its x is the negative scroll position.
    const std::shared_ptr<Sprite>& content() const { return content_; }

    double horizontalScrollPosition() const;
    // Jumps there at once, kept within 0 … maxHorizontalScrollPosition(); stops any glide.
    void setHorizontalScrollPosition(double position);
    // The last page's position: the row's overhang over the window, rounded up to whole pages.
    double maxHorizontalScrollPosition() const;
    // Glides to the page over the given seconds, counted in 1/60 s frames while on the stage; no time
    // jumps at once. The page is kept within the pages there are.
    void scrollToPageIndex(int pageIndex, double durationSeconds);
    // The page the container is at or gliding to.
    int horizontalPageIndex() const { return targetPage_; }
    bool isScrolling() const { return scrolling_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

private:
    void onEnterFrame();
    void stopScrolling();

    double viewWidth_;
    double viewHeight_;
    double gap_ = 0;
    double pageWidth_;
    double contentWidth_ = 0;
    std::shared_ptr<Sprite> content_;
    int targetPage_ = 0;
    bool scrolling_ = false;
    double scrollFrom_ = 0;
    double scrollTo_ = 0;
    double scrollSeconds_ = 0;
    double scrollElapsed_ = 0;
    ListenerId frameListener_ = 0;
};

} // namespace engine
