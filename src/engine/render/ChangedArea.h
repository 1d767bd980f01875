#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Where a drawn frame differs from the frame before it, worked out from what the two frames drew. Each quad
// drawn comes with a signature (what it shows and how, together with the quad drawn just before it, so that
// a change of order shows too) and the output pixels it can touch. A quad of this frame with no like in the
// last frame, and a quad of the last frame with no like in this one, mark the cells of CELL_PIXELS square
// they touch; the marked cells, gathered into rectangles, are what has to be drawn again. Where most of the
// frame changed (a scrolling run), the whole frame is drawn, which costs less than many small pieces.
class ChangedArea {
public:
    static constexpr int CELL_PIXELS = 32;
    // Above this share of the area marked, the whole area is drawn again.
    static constexpr double MOST = 0.6;

    // Starts a frame over `area` (output pixels). `lastKept`: the output still holds the last frame as it
    // was drawn over the same area; otherwise all of it is drawn.
    void begin(const SDL_Rect& area, bool lastKept);
    void add(std::uint64_t signature, const SDL_Rect& bounds);
    // Compares the frame with the last one; this frame becomes the last one.
    void finish();

    // After finish: whether everything is drawn again, else the rectangles to draw again (none: the frame
    // is the same as the last one).
    bool all() const { return all_; }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Whether anything within `r` is drawn again.
    bool touches(const SDL_Rect& r) const;
    // The pixels drawn again.
    std::size_t pixels() const { return pixels_; }

private:
    struct Drawn {
        std::uint64_t signature;
        SDL_Rect bounds;
    };
    void mark(const SDL_Rect& bounds);

    SDL_Rect area_{0, 0, 0, 0};
    bool lastKept_ = false;
    std::vector<Drawn> drawn_;
    std::vector<Drawn> last_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> cells_;
    bool all_ = true;
    std::vector<SDL_Rect> rects_;
    std::size_t pixels_ = 0;
};

} // namespace engine
