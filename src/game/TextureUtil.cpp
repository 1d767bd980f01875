#include "game/TextureUtil.h"

#include "engine/core/Saturating.h"

#include <algorithm>
#include <stdexcept>

namespace game {

TextureUtil::Placement TextureUtil::placementFor(double width, double height, engine::Point stage,
                                                 engine::Point designSize) {
    Placement p;
    if (width >= designSize.x && height >= designSize.y) {
        p.scale = std::max(stage.x / width, stage.y / height);
        p.bitmapWidth = engine::toInt32(stage.x);
        p.bitmapHeight = engine::toInt32(stage.y);
        // A 540 × 1200 picture with design 540 × 960 and stage 1080 × 1920 gets scale 2 and
        // offsets 0 and -240.
        p.offsetX = (stage.x - width * p.scale) / 2;
        p.offsetY = (stage.y - height * p.scale) / 2;
        return p;
    }
    // With that stage and design, a 100 × 50 picture gets scale 4, a 400 × 200 bitmap and zero
    // offsets.
    p.scale = 2 * std::max(stage.x / designSize.x, stage.y / designSize.y);
    p.bitmapWidth = engine::toInt32(width * p.scale);
    p.bitmapHeight = engine::toInt32(height * p.scale);
    return p;
}

engine::Bitmap TextureUtil::createBitmapData(const ArtClass& source, engine::Point stage,
                                             engine::Point designSize,
                                             const engine::SvgRasterizer& rasterizer) {
    const Placement p = placementFor(source.width, source.height, stage, designSize);
    return rasterizer.rasterize(source.svg, source.width, source.height, p.bitmapWidth, p.bitmapHeight,
                                p.scale, p.offsetX, p.offsetY);
}

engine::AsyncSvgRasterizer::Picture TextureUtil::pictureFor(const ArtClass& source, engine::Point stage,
                                                            engine::Point designSize,
                                                            const engine::PixelRows& into) {
    const Placement p = placementFor(source.width, source.height, stage, designSize);
    if (into.width != p.bitmapWidth || into.height != p.bitmapHeight) {
        throw std::logic_error("pixels of another size than the picture's");
    }
    return {source.svg, source.width, source.height, p.scale, p.offsetX, p.offsetY, into};
}

} // namespace game
