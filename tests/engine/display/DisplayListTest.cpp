/*
 * Exercises the display tree: coordinates and bounds, drawing into a recording renderer, child
 * order, stage and frame events, and touch routing. Objects are held by shared pointers and become
 * active once they hang below a Stage, which starts the drawing, the frame walk and the touch
 * handling. Positions are checked by working out the expected rectangles by hand, behaviour by
 * logging events in the order they arrive. Several tests change the tree from inside a listener,
 * which the walks must survive.
 */
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The small tolerance is needed because the sine and cosine of a quarter turn are not exact in
// floating point.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(DisplayList, TransformsCombinePivotScaleRotationAndPosition) {
    auto stage = std::make_shared<Stage>(640, 960);
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(100, 50);
    stage->addChild(parent);
    auto quad = std::make_shared<Quad>(40, 20);
    parent->addChild(quad);

    quad->setPivotX(40);
    quad->setPivotY(10);
    quad->setPosition(10, 10);
    // The pivot (40, 10) is placed at the position (10, 10), so the left edge is at 10 - 40 = -30
    // and the top at 10 - 10 = 0.
    expectRect(quad->getBounds(parent.get()), -30, 0, 40, 20);
    // With no target space the result is in the coordinates of the root, which adds the parent's
    // offset of (100, 50).
    expectRect(quad->getBounds(nullptr), 70, 50, 40, 20);

    quad->setScaleX(-1); // mirrored about its pivot: same size, on the other side
    expectRect(quad->getBounds(parent.get()), 10, 0, 40, 20);
    // Width is a size and stays positive although the horizontal scale is negative.
    EXPECT_NEAR(quad->width(), 40, 1e-9);

    quad->setScaleX(1);
    quad->setRotation(std::numbers::pi / 2); // a quarter turn clockwise about the pivot
    // The quad's height now runs along x: the rows 0 to 20 land at x 20 down to 0. Its width runs
    // along y, from 10 - 40 = -30 to 10.
    expectRect(quad->getBounds(parent.get()), 0, -30, 20, 40);
    // This is the pivot itself, which rotation and scale leave in place: the position (10, 10)
    // plus the parent's (100, 50).
    const Point tip = quad->localToGlobal({40, 10});
    EXPECT_NEAR(tip.x, 110, 1e-9);
    EXPECT_NEAR(tip.y, 60, 1e-9);
    const Point back = quad->globalToLocal(tip);
    EXPECT_NEAR(back.x, 40, 1e-9);
    EXPECT_NEAR(back.y, 10, 1e-9);
}

TEST(DisplayList, WidthSetterScalesAndContainerBoundsUniteChildren) {
    auto box = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 30);
    b->setPosition(50, -5);
    box->addChild(a);
    box->addChild(b);
    // The first child covers x 0 to 10 and y 0 to 10, the second x 50 to 60 and y -5 to 25. The
    // union also spans the empty gap between them.
    expectRect(box->getBounds(box.get()), 0, -5, 60, 30);
    // Setting the width changes the scale and not the underlying size: 25 over 10 gives 2.5.
    a->setWidth(25);
    EXPECT_NEAR(a->scaleX(), 2.5, 1e-12);
    EXPECT_NEAR(a->width(), 25, 1e-12);
}

// Alpha values multiply down the tree, so 0.5 inside 0.5 draws at 0.25. The hidden quad leaves no
// record at all, which the count of one confirms.
TEST(DisplayList, DrawingCascadesAlphaAndSkipsHiddenObjects) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto group = std::make_shared<Sprite>();
    group->setAlpha(0.5);
    auto q = std::make_shared<Quad>(10, 10, 0xff0000);
    q->setAlpha(0.5);
    q->setVertexColor(3, 0x0000ff);
    auto hidden = std::make_shared<Quad>(10, 10);
    hidden->setVisible(false);
    group->addChild(q);
    group->addChild(hidden);
    stage->addChild(group);
    // Moved after the children were attached, to show that positions are read when drawing and not
    // when adding.
    group->setPosition(5, 6);

    RecordingRenderer r;
    stage->render(r);
    ASSERT_EQ(r.quads().size(), 1u);
    const auto& drawn = r.quads()[0];
    EXPECT_EQ(drawn.texture, nullptr);
    EXPECT_EQ(drawn.corners[0].a, 64); // 0.25 of 255, rounded
    EXPECT_EQ(drawn.corners[0].r, 255);
    EXPECT_EQ(drawn.corners[3].b, 255);
    EXPECT_FLOAT_EQ(drawn.corners[0].x, 5);
    // Corner 3 is on the bottom edge: the group's 6 plus the quad's height of 10.
    EXPECT_FLOAT_EQ(drawn.corners[3].y, 16);
}

TEST(DisplayList, ImagesTakeTheirTextureSizeAndDrawWithIt) {
    RecordingRenderer r;
    auto texture = r.createTexture(Bitmap(50, 36));
    auto image = std::make_shared<Image>(texture);
    EXPECT_EQ(image->width(), 50);
    EXPECT_EQ(image->height(), 36);
    image->setScale(0.5);
    EXPECT_EQ(image->width(), 25);
    auto stage = std::make_shared<Stage>(100, 100);
    stage->addChild(image);
    stage->render(r);
    ASSERT_EQ(r.quads().size(), 1u);
    EXPECT_EQ(r.quads()[0].texture, texture.get());
    // Texture coordinates are fractions of the texture, so the far corner stays at 1 although the
    // image is drawn at half size.
    EXPECT_FLOAT_EQ(r.quads()[0].corners[3].u, 1);
}

TEST(DisplayList, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    std::vector<std::string> seen;
    // The listeners sit on the child, while the parent is what gets attached and removed. Both
    // events must therefore be passed down to descendants.
    child->addEventListener(DisplayEvents::ADDED_TO_STAGE, [&](Event&) { seen.push_back("added"); });
    child->addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [&](Event&) { seen.push_back("removed"); });
    stage->addChild(parent);
    EXPECT_EQ(child->stage(), stage.get());
    parent->removeFromParent();
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_THAT(seen, ElementsAre("added", "removed"));
}

TEST(DisplayList, ChildOrderCanChange) {
    auto box = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1), c = std::make_shared<Quad>(1, 1);
    box->addChild(a);
    box->addChild(b);
    box->addChild(c);
    box->addChild(a); // re-adding moves it to the top
    EXPECT_EQ(box->getChildIndex(a.get()), 2);
    // The order goes from b, c, a back to a, b, c. Inserting c at 0, which is already a child,
    // then moves it and gives c, a, b without adding a fourth entry.
    box->setChildIndex(a.get(), 0);
    box->addChildAt(c, 0);
    EXPECT_EQ(box->getChildAt(0), c);
    EXPECT_EQ(box->getChildAt(1), a);
    EXPECT_EQ(box->numChildren(), 3);
    // An object inside itself would form a cycle that no walk through the tree could finish.
    EXPECT_THROW(box->addChild(box), std::invalid_argument);
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(EnterFrame, RunsOnlyForObjectsOnTheStageInDisplayOrder) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(),
         offStage = std::make_shared<Sprite>();
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> order;
    a->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) {
        order.push_back("a");
        b->removeFromParent(); // taken off during the walk: skipped this frame
    });
    b->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { order.push_back("b"); });
    offStage->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { order.push_back("off"); });
    stage->advanceFrame();
    EXPECT_THAT(order, ElementsAre("a"));
    // The listener on b outlived its removal and works again once b is back on the stage. Now
    // placed first, b runs before a removes it once more.
    stage->addChildAt(b, 0);
    order.clear();
    stage->advanceFrame();
    EXPECT_THAT(order, ElementsAre("b", "a"));
}

TEST(EnterFrame, AnObjectMayRemoveItselfAndDropTheLastReference) {
    auto stage = std::make_shared<Stage>(100, 100);
    int frames = 0;
    {
        auto effect = std::make_shared<Sprite>();
        // A raw pointer, because a shared one stored in the object's own listener would be a cycle
        // and keep the object alive for good.
        Sprite* raw = effect.get();
        effect->addEventListener(DisplayEvents::ENTER_FRAME, [&frames, raw](Event&) {
            if (++frames == 3) {
                raw->removeFromParent();
            }
        });
        // After this block the stage holds the last reference. The removal on the third frame
        // gives it up while the object's own listener is still running, so the walk has to keep
        // the object alive until that returns.
        stage->addChild(effect);
    }
    for (int i = 0; i < 5; ++i) {
        stage->advanceFrame();
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(stage->numChildren(), 0);
}

// Two overlapping quads on a stage, with the smaller one on top, and a touch listener on each of
// the three. A log entry reads "listener@target:phase", which shows both who heard a touch and
// whom it belongs to.
class Touches : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(200, 200);
        back = std::make_shared<Quad>(100, 100);
        front = std::make_shared<Quad>(50, 50);
        front->setPosition(25, 25);
        stage->addChild(back);
        stage->addChild(front);
        // The casts give the three pointers one common type, which the braced list needs.
        for (auto* target :
             {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(back.get()),
              static_cast<DisplayObject*>(front.get())}) {
            // The static cast relies on events of this type being TouchEvent objects.
            target->addEventListener(DisplayEvents::TOUCH, [this, target](Event& e) {
                if (e.currentTarget() == target) {
                    const auto& t = static_cast<TouchEvent&>(e).touch();
                    log.push_back(name(target) + "@" + name(t.target.get()) + ":" + phase(t.phase));
                }
            });
        }
    }
    std::string name(const DisplayObject* o) const {
        return o == stage.get() ? "stage" : o == back.get() ? "back" : o == front.get() ? "front" : "?";
    }
    static std::string phase(TouchPhase p) {
        // A phase other than the first two is reported as ended.
        return p == TouchPhase::Began ? "began" : p == TouchPhase::Moved ? "moved" : "ended";
    }
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Quad> back, front;
    std::vector<std::string> log;
};

// The point (30, 30) lies in both quads and goes to the one added last. The point (150, 150) lies
// outside both, yet the later phases keep the first target, and each bubbles on to the stage.
TEST_F(Touches, HitTheTopmostObjectAndKeepItsTargetUntilTheyEnd) {
    stage->processTouch(1, TouchPhase::Began, 30, 30);
    stage->processTouch(1, TouchPhase::Moved, 150, 150); // moved off: still front's touch
    stage->processTouch(1, TouchPhase::Ended, 150, 150);
    EXPECT_THAT(log, ElementsAre("front@front:began", "stage@front:began", "front@front:moved",
                                 "stage@front:moved", "front@front:ended", "stage@front:ended"));
}

TEST_F(Touches, SkipInvisibleAndUntouchableObjectsAndFallBackToTheStage) {
    front->setTouchable(false);
    stage->processTouch(1, TouchPhase::Began, 30, 30);
    back->setVisible(false);
    // A new id stands for a new touch, so the target is looked up afresh. With both quads out of
    // play the stage is the target itself and hears the touch once.
    stage->processTouch(2, TouchPhase::Began, 30, 30);
    stage->processTouch(3, TouchPhase::Moved, 30, 30); // never began: ignored
    EXPECT_THAT(log, ElementsAre("back@back:began", "stage@back:began", "stage@stage:began"));
    log.clear();
    stage->tapStage(9); // a key tap reaches the stage only
    EXPECT_THAT(log, ElementsAre("stage@stage:began", "stage@stage:ended"));
}

} // namespace
