#pragma once

#include "engine/platform/AsyncSvgRasterizer.h"

#include <cstdint>

namespace engine {

// Another rasterizer's batches, with their pictures reported finished in a shuffled order rather than the
// order they finished in: the way to check that nothing the game does depends on which picture finished
// first. A finished picture is held back until every picture handed over so far has finished; then all of
// them are reported together, in an order drawn from the seed (the same seed, the same order for the same
// pictures held).
class ShuffledFinishOrder : public AsyncSvgRasterizer {
public:
    // `drawing` draws the pictures.
    ShuffledFinishOrder(AsyncSvgRasterizer& drawing, std::uint64_t seed) : drawing_(drawing), seed_(seed) {}

    std::unique_ptr<Batch> startBatch(std::size_t pictures) override;

private:
    AsyncSvgRasterizer& drawing_;
    std::uint64_t seed_;
    std::uint64_t batches_ = 0;
};

} // namespace engine
