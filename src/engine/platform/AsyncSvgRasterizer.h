#pragma once

#include "engine/render/PictureScaler.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Draws SVG pictures into pixels away from the game's own work, a batch at a time: the game thread hands the
// pictures over and, when it asks (once a tick, say), learns which of them have been finished. Nothing is
// ever called back: a desktop draws on worker threads, a web page decodes a few pictures at a time between
// its frames, a cache may hand back pictures drawn in an earlier run. Every call is made on the game thread.
class AsyncSvgRasterizer {
public:
    // One picture to draw: the document, whose own size is docWidth × docHeight units, scaled by `scale` and
    // shifted by (offsetX, offsetY) pixels into `into` (transparent black, of the picture's pixel size), as
    // SvgRasterizer::drawInto draws it; then finished as engine::straightenAndBleed finishes it, so that
    // `into` ends as straight pixels in its own layout. The bytes and the pixels stay where they are until
    // the picture is reported finished or its batch goes.
    struct Picture {
        std::span<const std::uint8_t> svg;
        double docWidth = 0;
        double docHeight = 0;
        double scale = 1;
        double offsetX = 0;
        double offsetY = 0;
        PixelRows into;
    };
    // A picture finished: the number it was handed over with, and why it could not be drawn (empty when it
    // was); a picture that could not be drawn is left transparent, whatever was drawn of it.
    struct Finished {
        std::size_t number = 0;
        std::string error;
    };

    // The pictures handed over together, drawn in the order they were handed over, `drawers()` at a time.
    class Batch {
    public:
        // Waits for the pictures being drawn; those not begun are never drawn.
        virtual ~Batch() = default;
        // Hands over a picture, known from now on by `number`.
        virtual void draw(std::size_t number, const Picture& picture) = 0;
        // Called once every picture of the batch has been handed over: the drawers go as soon as nothing is
        // left for them.
        virtual void noMore() = 0;
        // How many pictures are drawn at once.
        virtual std::size_t drawers() const = 0;
        // How many pictures handed over wait for a drawer.
        virtual std::size_t waiting() const = 0;
        // Adds the pictures finished since the last call to `finished`, in the order they finished.
        virtual void takeFinished(std::vector<Finished>& finished) = 0;
        // Whether waitForFinished can block: false where the game's thread must never wait (a web page's),
        // so that pictures are only ever learned of a tick at a time.
        virtual bool canWait() const = 0;
        // Called when the game thread can go on only once a picture is finished: returns when one is finished
        // and not yet taken, or after `longest`, whichever comes first (at once where it cannot wait).
        virtual void waitForFinished(std::chrono::milliseconds longest) = 0;
    };

    virtual ~AsyncSvgRasterizer() = default;
    // A new batch of about `pictures` pictures, its drawers ready for them (on a desktop its threads start
    // and wait). Batches are independent of each other and of the rasterizer, which may go before them.
    virtual std::unique_ptr<Batch> startBatch(std::size_t pictures) = 0;
};

} // namespace engine
