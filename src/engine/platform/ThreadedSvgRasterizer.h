#pragma once

#include "engine/platform/AsyncSvgRasterizer.h"
#include "engine/platform/SvgRasterizer.h"

#include <cstddef>
#include <memory>

namespace engine {

// Draws each batch on worker threads of its own, each picture straight into the pixels it was given (a
// texture's own memory, where the renderer hands it out), with an SvgRasterizer that each thread calls by
// itself. The threads start with the batch, take the pictures in the order they are handed over, and end
// once the batch has no more for them; the finished ones are handed back in the order they are finished, so
// that one slow picture holds up none of those drawn after it.
class ThreadedSvgRasterizer : public AsyncSvgRasterizer {
public:
    // Batches drawn by threadsFor(threads, pictures) threads (threads 0: one per core) with `rasterizer`.
    explicit ThreadedSvgRasterizer(int threads = 0, std::shared_ptr<const SvgRasterizer> rasterizer =
                                                        std::make_shared<RsvgRasterizer>());

    std::unique_ptr<Batch> startBatch(std::size_t pictures) override;

    // Worker threads that draw a batch of `pictures` for a request of `threads` (0: the machine's choice):
    // never more than there are pictures, at least one.
    static int threadsFor(int threads, std::size_t pictures);

private:
    int threads_;
    std::shared_ptr<const SvgRasterizer> rasterizer_;
};

} // namespace engine
