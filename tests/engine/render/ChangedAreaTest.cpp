// Where a frame differs from the last one, from the quads the two frames drew.
#include "engine/render/ChangedArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ChangedArea;

constexpr int C = ChangedArea::CELL_PIXELS;
const SDL_Rect AREA{0, 0, 20 * C, 30 * C};

struct Quad {
    std::uint64_t signature;
    SDL_Rect bounds;
};

struct Case {
    std::string name;
    std::vector<Quad> last;
    std::vector<Quad> now;
    bool all;
    std::vector<SDL_Rect> rects; // when not all, in the order they are found (row by row)
};

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

TEST(ChangedArea, MarksTheCellsOfQuadsThatCameWentOrChanged) {
    const Quad sky{1, AREA};
    const std::vector<Case> cases = {
        {"the same frame again", {sky, {2, {40, 40, 10, 10}}}, {sky, {2, {40, 40, 10, 10}}}, false, {}},
        // Where it was and where it is now, each on the cells it touches.
        {"a quad moved",
         {sky, {2, {40, 40, 10, 10}}},
         {sky, {3, {5 * C + 1, 40, 10, 10}}},
         false,
         {{C, C, C, C}, {5 * C, C, C, C}}},
        {"a quad came", {sky}, {sky, {2, {C - 1, 0, 2, 2}}}, false, {{0, 0, 2 * C, C}}},
        {"a quad went", {sky, {2, {0, 3 * C, 3 * C, 2 * C}}}, {sky}, false, {{0, 3 * C, 3 * C, 2 * C}}},
        // Two of the same quad drawn, one of them gone: the count tells them apart.
        {"one of two alike went",
         {sky, {2, {0, 0, 10, 10}}, {2, {0, 0, 10, 10}}},
         {sky, {2, {0, 0, 10, 10}}},
         false,
         {{0, 0, C, C}}},
        {"everything changed", {sky}, {{9, AREA}}, true, {}},
        {"most of it changed", {sky}, {sky, {4, {0, 0, AREA.w, static_cast<int>(AREA.h * 0.7)}}}, true, {}},
        // Out of the area and reaching past it: only the area counts.
        {"a quad beyond the edge",
         {sky},
         {sky, {5, {AREA.w - 4, -8, 20, 20}}, {6, {-50, -50, 5, 5}}},
         false,
         {{AREA.w - C, 0, C, C}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedArea changes;
        changes.begin(AREA, false);
        for (const Quad& q : c.last) {
            changes.add(q.signature, q.bounds);
        }
        changes.finish();
        EXPECT_TRUE(changes.all()); // nothing was kept before the first frame
        changes.begin(AREA, true);
        for (const Quad& q : c.now) {
            changes.add(q.signature, q.bounds);
        }
        changes.finish();
        EXPECT_EQ(changes.all(), c.all);
        if (c.all) {
            ASSERT_EQ(changes.rects().size(), 1u);
            EXPECT_TRUE(same(changes.rects()[0], AREA));
            EXPECT_EQ(changes.pixels(), static_cast<std::size_t>(AREA.w) * AREA.h);
            continue;
        }
        ASSERT_EQ(changes.rects().size(), c.rects.size());
        std::size_t pixels = 0;
        for (std::size_t i = 0; i < c.rects.size(); ++i) {
            const SDL_Rect& r = changes.rects()[i];
            EXPECT_TRUE(same(r, c.rects[i])) << i << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            pixels += static_cast<std::size_t>(r.w) * r.h;
        }
        EXPECT_EQ(changes.pixels(), pixels);
    }
}

TEST(ChangedArea, CellsOfOneColumnRunAreOneRectangleAndAreaChangesRedrawAll) {
    ChangedArea changes;
    const Quad tall{7, {2 * C + 3, 2, 5, 4 * C}}; // five rows of cells in one column
    changes.begin(AREA, false);
    changes.finish();
    changes.begin(AREA, true);
    changes.add(tall.signature, tall.bounds);
    changes.finish();
    ASSERT_EQ(changes.rects().size(), 1u);
    EXPECT_TRUE(same(changes.rects()[0], {2 * C, 0, C, 5 * C}));
    EXPECT_TRUE(changes.touches({2 * C, 4 * C, 1, 1}));
    EXPECT_FALSE(changes.touches({3 * C, 0, 1, 1}));
    // The same frame over another area (a window made larger): nothing of the last one can be kept.
    const SDL_Rect larger{0, 0, AREA.w + 10, AREA.h};
    changes.begin(larger, true);
    changes.add(tall.signature, tall.bounds);
    changes.finish();
    EXPECT_TRUE(changes.all());
}
