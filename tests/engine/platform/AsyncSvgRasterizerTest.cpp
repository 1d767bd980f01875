#include "engine/platform/ShuffledFinishOrder.h"
#include "engine/platform/ThreadedSvgRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using engine::AsyncSvgRasterizer;

const char* SQUARES = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<rect x="0" y="0" width="10" height="10" fill="#d04020"/>
<rect x="10.5" y="2" width="6" height="6" fill="#2080f0" opacity="0.5"/></svg>)";
const char* BROKEN = "<svg";

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every picture of a batch, waiting for them.
std::vector<AsyncSvgRasterizer::Finished> allOf(AsyncSvgRasterizer::Batch& batch, std::size_t pictures) {
    std::vector<AsyncSvgRasterizer::Finished> finished;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (finished.size() < pictures && std::chrono::steady_clock::now() < end) {
        batch.waitForFinished(std::chrono::milliseconds(100));
        batch.takeFinished(finished);
    }
    return finished;
}

// librsvg's drawing, then a failure, as a document that breaks halfway would.
class FailingHalfway : public engine::RsvgRasterizer {
public:
    void drawInto(std::span<const std::uint8_t> svg, double docWidth, double docHeight, double scale,
                  double offsetX, double offsetY, const engine::PixelRows& into) const override {
        RsvgRasterizer::drawInto(svg, docWidth, docHeight, scale, offsetX, offsetY, into);
        throw std::runtime_error("the picture cannot be drawn: halfway");
    }
};

TEST(ThreadedSvgRasterizer, DrawsEachPictureIntoItsPixelsAsTheRasterizerDoesAndLeavesAFailedOneTransparent) {
    const engine::Bitmap expected =
        engine::RsvgRasterizer().rasterize(bytes(SQUARES), 20, 10, 40, 20, 2, 0, 0);
    struct Case {
        std::shared_ptr<const engine::SvgRasterizer> rasterizer;
        const char* svg;
        const char* error; // the start of the reason, or none
    };
    const Case cases[] = {
        {std::make_shared<engine::RsvgRasterizer>(), SQUARES, nullptr},
        {std::make_shared<engine::RsvgRasterizer>(), BROKEN, "the picture cannot be read: "},
        {std::make_shared<FailingHalfway>(), SQUARES, "the picture cannot be drawn: halfway"},
    };
    for (const Case& c : cases) {
        engine::ThreadedSvgRasterizer rasterizer(2, c.rasterizer);
        const auto batch = rasterizer.startBatch(3);
        ASSERT_EQ(batch->drawers(), 2u);
        EXPECT_TRUE(batch->canWait());
        std::vector<engine::Bitmap> bitmaps(3, engine::Bitmap(40, 20));
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            batch->draw(10 + i, {bytes(c.svg), 20, 10, 2, 0, 0, bitmaps[i].rows()});
        }
        batch->noMore();
        std::vector<AsyncSvgRasterizer::Finished> finished = allOf(*batch, bitmaps.size());
        ASSERT_EQ(finished.size(), bitmaps.size()) << c.svg;
        std::sort(finished.begin(), finished.end(),
                  [](const auto& a, const auto& b) { return a.number < b.number; });
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            EXPECT_EQ(finished[i].number, 10 + i);
            if (c.error == nullptr) {
                EXPECT_EQ(finished[i].error, "");
                EXPECT_TRUE(bitmaps[i].pixels == expected.pixels);
            } else {
                EXPECT_EQ(finished[i].error.rfind(c.error, 0), 0u) << finished[i].error;
                EXPECT_TRUE(std::all_of(bitmaps[i].pixels.begin(), bitmaps[i].pixels.end(),
                                        [](std::uint8_t b) { return b == 0; }));
            }
        }
    }
}

TEST(ThreadedSvgRasterizer, DrawsABatchOnAsManyThreadsAsAskedButNeverMoreThanItHasPictures) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        int asked;
        std::size_t pictures;
        int threads;
    };
    const Case cases[] = {
        {0, 1000, std::min(cores, 1000)}, {8, 158, 8}, {8, 3, 3}, {8, 0, 1}, {2000, 5000, 1024}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ThreadedSvgRasterizer::threadsFor(c.asked, c.pictures), c.threads)
            << c.asked << " for " << c.pictures;
    }
}

// Finishes each picture the moment it is handed over, in that order.
class AtOnce : public AsyncSvgRasterizer {
public:
    std::unique_ptr<Batch> startBatch(std::size_t) override { return std::make_unique<InOrder>(); }

private:
    class InOrder : public Batch {
    public:
        void draw(std::size_t number, const Picture&) override { finished_.push_back({number, {}}); }
        void noMore() override {}
        std::size_t drawers() const override { return 1; }
        std::size_t waiting() const override { return 0; }
        void takeFinished(std::vector<Finished>& finished) override {
            finished.insert(finished.end(), finished_.begin(), finished_.end());
            finished_.clear();
        }
        bool canWait() const override { return true; }
        void waitForFinished(std::chrono::milliseconds) override {}

    private:
        std::vector<Finished> finished_;
    };
};

TEST(ShuffledFinishOrder, ReportsEveryPictureOnceInAnOrderOfTheSeedsChoosing) {
    AtOnce drawing;
    // The numbers reported, for pictures 0 to 19 handed over and taken in two rounds.
    const auto reported = [&](std::uint64_t seed) {
        engine::ShuffledFinishOrder shuffled(drawing, seed);
        const auto batch = shuffled.startBatch(20);
        std::vector<AsyncSvgRasterizer::Finished> finished;
        for (std::size_t round : {0, 10}) {
            for (std::size_t i = round; i < round + 10; ++i) {
                batch->draw(i, {});
            }
            batch->takeFinished(finished);
        }
        std::vector<std::size_t> numbers;
        for (const auto& f : finished) {
            numbers.push_back(f.number);
        }
        return numbers;
    };
    const std::vector<std::size_t> one = reported(1);
    ASSERT_EQ(one.size(), 20u);
    EXPECT_EQ(reported(1), one);
    EXPECT_NE(reported(2), one);
    // Each round's pictures together, once each, in another order than they finished.
    std::vector<std::size_t> first(one.begin(), one.begin() + 10), inOrder(10);
    for (std::size_t i = 0; i < 10; ++i) {
        inOrder[i] = i;
    }
    EXPECT_NE(first, inOrder);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, inOrder);
}

} // namespace
