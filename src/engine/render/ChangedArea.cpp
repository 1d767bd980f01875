/*
 * Finds where a frame differs from the one before it, as rectangles built from a grid of cells. A
 * frame runs through begin, then add for what is drawn, then finish, which merges this frame's
 * list with the last one's by signature, marks the cells of unmatched entries and gathers them
 * into rects_. The results stay as they are until the next finish.
 */
#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <utility>

namespace engine {

void ChangedArea::begin(const SDL_Rect& area, bool lastKept) {
    // Compared before area_ is overwritten: the last frame's bounds only fit the grid of an
    // identical area.
    lastKept_ = lastKept && area.x == area_.x && area.y == area_.y && area.w == area_.w && area.h == area_.h;
    area_ = area;
    drawn_.clear();
}

void ChangedArea::add(std::uint64_t signature, const SDL_Rect& bounds) {
    SDL_Rect within;
    // Clipping here keeps the cell indices in mark within cells_, which it does not check.
    if (SDL_IntersectRect(&bounds, &area_, &within)) {
        drawn_.push_back({signature, within});
    }
}

void ChangedArea::mark(const SDL_Rect& r) {
    // The - 1 picks the last pixel inside: offset 0, width 32 stays in cell 0, while offset 30,
    // width 4 covers cells 0 and 1.
    const int c0 = (r.x - area_.x) / CELL_PIXELS, c1 = (r.x + r.w - 1 - area_.x) / CELL_PIXELS;
    const int r0 = (r.y - area_.y) / CELL_PIXELS, r1 = (r.y + r.h - 1 - area_.y) / CELL_PIXELS;
    for (int row = r0; row <= r1; ++row) {
        std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_ + c0, c1 - c0 + 1,
                    std::uint8_t{1});
    }
}

void ChangedArea::finish() {
    rects_.clear();
    const auto bySignature = [](const Drawn& a, const Drawn& b) { return a.signature < b.signature; };
    // Needed even when the comparison is skipped, as this list becomes last_ and the next merge
    // relies on its order.
    std::sort(drawn_.begin(), drawn_.end(), bySignature);
    all_ = !lastKept_;
    if (!all_) {
        columns_ = (area_.w + CELL_PIXELS - 1) / CELL_PIXELS;
        rows_ = (area_.h + CELL_PIXELS - 1) / CELL_PIXELS;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
        // Both lists in signature order: what is in one and not (as often) in the other changed.
        auto a = drawn_.begin();
        auto b = last_.begin();
        while (a != drawn_.end() || b != last_.end()) {
            if (b == last_.end() || (a != drawn_.end() && a->signature < b->signature)) {
                mark((a++)->bounds);
            } else if (a == drawn_.end() || b->signature < a->signature) {
                mark((b++)->bounds);
            } else {
                // Equal signatures pair off one to one, so three now against two before leaves one
                // to mark. Bounds are not compared.
                ++a;
                ++b;
            }
        }
        // Rows of cells into runs, and a run right under one of the same columns into one rectangle.
        std::size_t marked = 0;
        std::vector<std::size_t> above, below;
        for (int row = 0; row < rows_; ++row) {
            below.clear();
            const std::uint8_t* cells = cells_.data() + static_cast<std::size_t>(row) * columns_;
            for (int c = 0; c < columns_;) {
                if (cells[c] == 0) {
                    ++c;
                    continue;
                }
                const int start = c;
                while (c < columns_ && cells[c] != 0) {
                    ++c;
                }
                marked += static_cast<std::size_t>(c - start);
                const SDL_Rect run{area_.x + start * CELL_PIXELS, area_.y + row * CELL_PIXELS,
                                   (c - start) * CELL_PIXELS, CELL_PIXELS};
                // Entries of above are indices of rectangles ending at the previous row, so adding
                // one cell of height reaches exactly this run.
                const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                    return rects_[i].x == run.x && rects_[i].w == run.w;
                });
                if (same != above.end()) {
                    rects_[*same].h += CELL_PIXELS;
                    below.push_back(*same);
                } else {
                    below.push_back(rects_.size());
                    rects_.push_back(run);
                }
            }
            std::swap(above, below);
        }
        // On a grid of 10 × 10 cells, 61 marked cells redraw everything and 60 do not.
        all_ =
            static_cast<double>(marked) > MOST * static_cast<double>(columns_) * static_cast<double>(rows_);
    }
    pixels_ = 0;
    if (all_) {
        rects_.assign(1, area_);
    }
    for (SDL_Rect& r : rects_) {
        SDL_IntersectRect(&r, &area_, &r); // the last column and row of cells may reach past the area
        pixels_ += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    }
    // Swapping hands over the sorted list and keeps both buffers for reuse; begin clears the old
    // one.
    std::swap(last_, drawn_);
    lastKept_ = true;
}

bool ChangedArea::touches(const SDL_Rect& r) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&r](const SDL_Rect& c) { return SDL_HasIntersection(&r, &c); });
}

} // namespace engine
