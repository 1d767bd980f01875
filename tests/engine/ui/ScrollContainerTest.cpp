/*
 * Checks a horizontally paging ScrollContainer from three sides: layout and hit tests, the scroll
 * position over time, and the clip rectangles that reach a renderer. The fixture builds the row
 * and puts the container on a Stage, because hit tests and frame steps go through the stage.
 */
#include "engine/ui/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 100 × 50 window at (10, 20) onto three items 100 wide with a gap of 20, paging by 120.
class ScrollContainerPaging : public ::testing::Test {
protected:
    ScrollContainerPaging() {
        container->setPosition(10, 20);
        container->setGap(20);
        container->setPageWidth(120);
        // The heights differ so that centring shows: (50 - 30) / 2 = 10 for the first item, (50 -
        // 10) / 2 = 20 for the third.
        for (double h : {30.0, 50.0, 10.0}) {
            auto item = std::make_shared<Quad>(100, h);
            items.push_back(item);
            container->addItem(item);
        }
        stage->addChild(container);
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<ScrollContainer> container = std::make_shared<ScrollContainer>(100, 50);
    std::vector<std::shared_ptr<Quad>> items;
};

TEST_F(ScrollContainerPaging, LaysItemsInARowCentredVerticallyAndReportsOnlyItsWindow) {
    EXPECT_DOUBLE_EQ(items[1]->x(), 120);
    EXPECT_DOUBLE_EQ(items[2]->x(), 240);
    EXPECT_DOUBLE_EQ(items[0]->y(), 10);
    EXPECT_DOUBLE_EQ(items[2]->y(), 20);
    const Rectangle b = container->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(b.x, 10);
    EXPECT_DOUBLE_EQ(b.width, 100);
    EXPECT_DOUBLE_EQ(b.height, 50);
    // The second item lies right of the window: not touchable there.
    EXPECT_EQ(stage->hitTest({60, 45}), items[0].get());
    // Null and an object outside the container both pass. Stage x 140 is 130 in the container,
    // where the second item spans 120 to 220.
    const DisplayObject* outside = stage->hitTest({140, 45});
    EXPECT_FALSE(outside && container->isAncestorOf(outside));
}

TEST_F(ScrollContainerPaging, GlidesToAPageInOneSecondOfFramesAndKeepsWithinThePages) {
    // The row overhangs the window by 240: exactly two pages.
    EXPECT_DOUBLE_EQ(container->maxHorizontalScrollPosition(), 240);
    container->scrollToPageIndex(2, 1);
    // Runs 59 of the 60 frames, so the glide is nearly done but still active.
    for (int frame = 1; frame < 60; ++frame) {
        stage->advanceFrame();
    }
    EXPECT_TRUE(container->isScrolling());
    EXPECT_GT(container->horizontalScrollPosition(), 200);
    EXPECT_LT(container->horizontalScrollPosition(), 240);
    stage->advanceFrame();
    EXPECT_FALSE(container->isScrolling());
    EXPECT_DOUBLE_EQ(container->horizontalScrollPosition(), 240);
    // Window x 50 plus the scroll of 240 is 290, inside the third item's 240 to 340.
    EXPECT_EQ(stage->hitTest({60, 45}), items[2].get());

    // Duration 0 moves at once, without a frame, and page 7 is held to the last page, 2.
    container->scrollToPageIndex(7, 0);
    EXPECT_EQ(container->horizontalPageIndex(), 2);
    container->scrollToPageIndex(-1, 0);
    EXPECT_DOUBLE_EQ(container->horizontalScrollPosition(), 0);
}

TEST_F(ScrollContainerPaging, DrawsWithinItsWindowOnly) {
    RecordingRenderer renderer;
    renderer.beginFrame(0);
    container->draw(renderer, container->transformationMatrix(), 1);
    renderer.endFrame();
    // Items outside the window are still drawn; the clip on each quad hides them.
    ASSERT_EQ(renderer.quads().size(), 3u);
    for (const auto& quad : renderer.quads()) {
        EXPECT_DOUBLE_EQ(quad.clip.x, 10);
        EXPECT_DOUBLE_EQ(quad.clip.y, 20);
        EXPECT_DOUBLE_EQ(quad.clip.width, 100);
        EXPECT_DOUBLE_EQ(quad.clip.height, 50);
    }
}

} // namespace
