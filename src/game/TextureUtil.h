#pragma once

#include "engine/core/Geometry.h"
#include "engine/platform/AsyncSvgRasterizer.h"
#include "engine/platform/SvgRasterizer.h"
#include "engine/render/Bitmap.h"
#include "game/ArtClass.h"

namespace game {

// Draws one picture into a bitmap for the screen it will be shown on.
class TextureUtil {
public:
    // How a picture of nominal size w × h is drawn for a native stage of S pixels and a design size D.
    struct Placement {
        int bitmapWidth = 0;
        int bitmapHeight = 0;
        double scale = 1;
        double offsetX = 0;
        double offsetY = 0;
    };
    // Full screen (w ≥ D width and h ≥ D height): the bitmap is S, the picture scaled by
    // max(S width ÷ w, S height ÷ h), centred, its overflow cut off. Otherwise the texture scale
    // s = 2 × max(S width ÷ D width, S height ÷ D height) and the bitmap is w·s × h·s, cut to whole pixels.
    static Placement placementFor(double width, double height, engine::Point stage, engine::Point designSize);

    // Draws the picture as placementFor says into a new bitmap.
    static engine::Bitmap createBitmapData(const ArtClass& source, engine::Point stage,
                                           engine::Point designSize, const engine::SvgRasterizer& rasterizer);
    // What a rasterizer is given to draw the picture as placementFor says into transparent pixels of the
    // bitmap's size (a texture's own memory). Throws std::logic_error for pixels of another size.
    static engine::AsyncSvgRasterizer::Picture pictureFor(const ArtClass& source, engine::Point stage,
                                                          engine::Point designSize,
                                                          const engine::PixelRows& into);
};

} // namespace game
