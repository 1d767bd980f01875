#pragma once

#include "engine/platform/AsyncSvgRasterizer.h"

#include <cstddef>
#include <memory>

namespace engine {

// Draws the pictures with the browser's own SVG decoder, on the page's one thread: each picture's bytes
// become an image (a Blob URL), which is decoded, drawn scaled and shifted onto a canvas of the picture's
// pixel size and read back into the pixels it was given, premultiplied as librsvg leaves them, then
// straightened and bled as on the desktop. A few pictures are decoded at a time, in the order they were
// handed over across every batch; the page goes on drawing its frames meanwhile, and the finished ones are
// learned of when asked. Nothing ever waits (canWait is false). The page's part is BrowserSvgRasterizer.js.
class BrowserSvgRasterizer : public AsyncSvgRasterizer {
public:
    // Pictures being decoded at once: the browser decodes SVG on the page's thread either way, and a few in
    // flight keep it busy between frames without holding many decoded images.
    static constexpr std::size_t DRAWERS = 3;

    std::unique_ptr<Batch> startBatch(std::size_t pictures) override;
};

} // namespace engine
