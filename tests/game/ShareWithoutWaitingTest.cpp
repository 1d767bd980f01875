// The high score's share where the game's thread may never wait for a picture (a web page, whose browser
// draws the pictures between frames): the share comes a few ticks after the press, with the same picture.
#include "GameFixture.h"
#include "game/mediators/ShareMediator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace game;

namespace {

// The game's own drawers, seen as a page sees its browser's: they draw as they do, but nobody may wait for
// them, and what they finished is learned of only when asked.
class NeverWaited : public engine::AsyncSvgRasterizer {
public:
    explicit NeverWaited(engine::AsyncSvgRasterizer& drawers) : drawers_(drawers) {}
    std::unique_ptr<Batch> startBatch(std::size_t pictures) override {
        return std::make_unique<Unwaitable>(drawers_.startBatch(pictures));
    }

private:
    class Unwaitable : public Batch {
    public:
        explicit Unwaitable(std::unique_ptr<Batch> batch) : batch_(std::move(batch)) {}
        void draw(std::size_t number, const Picture& picture) override { batch_->draw(number, picture); }
        void noMore() override { batch_->noMore(); }
        std::size_t drawers() const override { return batch_->drawers(); }
        std::size_t waiting() const override { return batch_->waiting(); }
        void takeFinished(std::vector<Finished>& finished) override { batch_->takeFinished(finished); }
        bool canWait() const override { return false; }
        void waitForFinished(std::chrono::milliseconds) override {}

    private:
        std::unique_ptr<Batch> batch_;
    };
    engine::AsyncSvgRasterizer& drawers_;
};

class ShareWithoutWaiting : public gametest::GameFixture {
protected:
    // Frames until `count` shares were made, each after a moment of real time for the drawers' threads.
    int framesUntilShares(std::size_t count) {
        return stepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                return sharing.shares().size() >= count;
            },
            590);
    }
};

TEST_F(ShareWithoutWaiting, TheShareComesAFewTicksLaterWithThePictureAComputerShares) {
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 600);
    ASSERT_TRUE(hub().hasMediator("ScreenMainMenue"));
    gameData().setHighScoreDistance(12);
    gameData().setHighScoreDamage(345);
    const engine::Bitmap waited = ShareMediator::recordsPicture(gameData());
    ASSERT_GT(waited.width, 0);

    NeverWaited page(rasterizer);
    services.svgRasterizer = &page;
    // A second press while the first share waits for its picture is the same share.
    hub().sendNotification(ApplicationFacade::SHARE_CONTENT);
    hub().sendNotification(ApplicationFacade::SHARE_CONTENT);
    EXPECT_TRUE(sharing.shares().empty());
    const int ticks = framesUntilShares(1);
    ASSERT_EQ(sharing.shares().size(), 1u);
    EXPECT_GT(ticks, 0);
    const engine::Bitmap& shared = sharing.shares()[0].image;
    EXPECT_EQ(shared.width, waited.width);
    EXPECT_EQ(shared.height, waited.height);
    EXPECT_EQ(shared.pixels, waited.pixels);
    step(120);
    EXPECT_EQ(sharing.shares().size(), 1u);

    // The next press draws its pictures again and shares once more.
    hub().sendNotification(ApplicationFacade::SHARE_CONTENT);
    framesUntilShares(2);
    ASSERT_EQ(sharing.shares().size(), 2u);
    EXPECT_EQ(sharing.shares()[1].image.pixels, waited.pixels);
    services.svgRasterizer = &rasterizer;
}

} // namespace
