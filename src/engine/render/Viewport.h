#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Where the logical stage lands on a screen of some pixel size: the largest picture of the stage's shape
// that fits, centred, in whole pixels. A screen of the stage's own shape is filled exactly; any other
// leaves bars at two sides (letterboxing).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scaleX = 1; // output pixels per logical unit
    double scaleY = 1;

    static Viewport fit(int outputWidth, int outputHeight, double logicalWidth, double logicalHeight) {
        Viewport v;
        if (outputWidth <= 0 || outputHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) {
            return v;
        }
        const double scale = std::min(outputWidth / logicalWidth, outputHeight / logicalHeight);
        v.width = std::clamp(static_cast<int>(std::lround(logicalWidth * scale)), 1, outputWidth);
        v.height = std::clamp(static_cast<int>(std::lround(logicalHeight * scale)), 1, outputHeight);
        v.x = (outputWidth - v.width) / 2;
        v.y = (outputHeight - v.height) / 2;
        v.scaleX = v.width / logicalWidth;
        v.scaleY = v.height / logicalHeight;
        return v;
    }
    bool fills(int outputWidth, int outputHeight) const {
        return x == 0 && y == 0 && width == outputWidth && height == outputHeight;
    }
    // Output pixels to logical units.
    double toLogicalX(double px) const { return (px - x) / scaleX; }
    double toLogicalY(double py) const { return (py - y) / scaleY; }
};

} // namespace engine
