#include "engine/platform/ShuffledFinishOrder.h"

#include "engine/core/SeededRandom.h"

#include <utility>

namespace engine {

namespace {

class ShuffledBatch : public AsyncSvgRasterizer::Batch {
public:
    ShuffledBatch(std::unique_ptr<AsyncSvgRasterizer::Batch> drawing, std::uint64_t seed)
        : drawing_(std::move(drawing)), random_(seed) {}

    void draw(std::size_t number, const AsyncSvgRasterizer::Picture& picture) override {
        ++unreported_;
        drawing_->draw(number, picture);
    }
    void noMore() override { drawing_->noMore(); }
    std::size_t drawers() const override { return drawing_->drawers(); }
    std::size_t waiting() const override { return drawing_->waiting(); }
    void takeFinished(std::vector<AsyncSvgRasterizer::Finished>& finished) override {
        drawing_->takeFinished(held_);
        if (held_.empty() || held_.size() < unreported_) {
            return;
        }
        // Every picture handed over is finished: all of them, in an order of the seed's choosing.
        for (std::size_t left = held_.size(); left > 0; --left) {
            const auto pick = static_cast<std::size_t>(pickIndex(random_, static_cast<int>(left)));
            std::swap(held_[pick], held_[left - 1]);
            finished.push_back(std::move(held_[left - 1]));
        }
        unreported_ -= held_.size();
        held_.clear();
    }
    bool canWait() const override { return drawing_->canWait(); }
    void waitForFinished(std::chrono::milliseconds longest) override {
        // Held back until the last picture handed over has finished too.
        const auto end = std::chrono::steady_clock::now() + longest;
        drawing_->takeFinished(held_);
        while (held_.size() < unreported_ && canWait()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) {
                return;
            }
            drawing_->waitForFinished(std::chrono::duration_cast<std::chrono::milliseconds>(end - now) +
                                      std::chrono::milliseconds(1));
            drawing_->takeFinished(held_);
        }
    }

private:
    std::unique_ptr<AsyncSvgRasterizer::Batch> drawing_;
    SeededRandom random_;
    std::vector<AsyncSvgRasterizer::Finished> held_; // finished, not yet reported
    std::size_t unreported_ = 0;                     // handed over and not yet reported finished
};

} // namespace

std::unique_ptr<AsyncSvgRasterizer::Batch> ShuffledFinishOrder::startBatch(std::size_t pictures) {
    // Each batch its own order, all of them following from the one seed.
    return std::make_unique<ShuffledBatch>(drawing_.startBatch(pictures),
                                           seed_ + 0x9e3779b97f4a7c15ULL * ++batches_);
}

} // namespace engine
