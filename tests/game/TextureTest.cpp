#include "game/GameFixture.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/TextureUtil.h"
#include "game/mediators/PopUpMediator.h"

#include "engine/platform/ShuffledFinishOrder.h"
#include "engine/platform/ThreadedSvgRasterizer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <vector>

using namespace game;

namespace {

TEST(TextureUtil, SizesBitmapsForTheScreen) {
    struct Case {
        double w, h;
        engine::Point stage, design;
        int bitmapW, bitmapH;
        double scale, offsetX, offsetY;
    };
    const engine::Point phone{640, 960};
    const Case cases[] = {
        {25, 18, phone, phone, 50, 36, 2, 0, 0},                 // twice the nominal size
        {296.85, 203.5, phone, phone, 593, 407, 2, 0, 0},        // cut to whole pixels
        {25, 18, {1080, 1920}, {1080, 1920}, 50, 36, 2, 0, 0},   // a window filling the screen: always 2
        {25, 18, {320, 480}, phone, 25, 18, 1, 0, 0},            // a window of half the screen
        {640, 960, phone, phone, 640, 960, 1, 0, 0},             // full screen: covers the window exactly
        {640, 960, {500, 960}, {500, 960}, 500, 960, 1, -70, 0}, // centred, overflow cut off
        {640, 960, {600, 900}, {600, 900}, 600, 900, 0.9375, 0, 0},
    };
    for (const Case& c : cases) {
        const auto p = TextureUtil::placementFor(c.w, c.h, c.stage, c.design);
        EXPECT_EQ(p.bitmapWidth, c.bitmapW) << c.w << "x" << c.h;
        EXPECT_EQ(p.bitmapHeight, c.bitmapH) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p.offsetY, c.offsetY) << c.w << "x" << c.h;
    }
}

TEST(TextureUtil, DrawsThePictureIntoABitmapOfExactlyThatSize) {
    const engine::RsvgRasterizer rasterizer;
    const engine::Bitmap b = TextureUtil::createBitmapData(art::Cloud_1, {640, 960}, {640, 960}, rasterizer);
    EXPECT_EQ(b.width, 593);
    EXPECT_EQ(b.height, 407);
    const auto alphaAt = [&](int x, int y) {
        return b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4 + 3];
    };
    EXPECT_GT(alphaAt(b.width / 2, b.height / 3), 0); // the shape
    const std::uint8_t broken[] = {'<', 's', 'v', 'g'};
    EXPECT_THROW(rasterizer.rasterize(broken, 10, 10, 20, 20, 2, 0, 0), std::runtime_error);
}

// Draws nothing, and holds one picture until every other picture has been drawn (or twenty seconds have
// passed): the loading pop-up's own, or the first picture of the load it is asked for.
class HoldingOnePicture : public engine::SvgRasterizer {
public:
    enum class Held { LoadingPicture, FirstOfTheLoad };
    HoldingOnePicture(Held held, std::size_t others) : held_(held), others_(others) {}
    void drawInto(std::span<const std::uint8_t> svg, double, double, double, double, double,
                  const engine::PixelRows&) const override {
        std::unique_lock lock(mutex_);
        const bool loading = svg.data() == art::LoadingBGImage.svg.data();
        const bool held = held_ == Held::LoadingPicture ? loading : !loading && !holding_;
        if (!held) {
            ++drawn_;
            allDrawn_.notify_all();
            return;
        }
        holding_ = true;
        heldUntilAllDrawn_ =
            allDrawn_.wait_for(lock, std::chrono::seconds(20), [&] { return drawn_ == others_; });
    }
    bool heldUntilAllDrawn() const {
        std::lock_guard lock(mutex_);
        return heldUntilAllDrawn_;
    }

private:
    const Held held_;
    const std::size_t others_;
    mutable std::mutex mutex_;
    mutable std::condition_variable allDrawn_;
    mutable std::size_t drawn_ = 0;
    mutable bool holding_ = false;
    mutable bool heldUntilAllDrawn_ = false;
};

class Textures : public gametest::GameFixture {
protected:
    // Starts the game with its pictures drawn on two threads by `drawing` and runs it until the pictures
    // are loaded; returns how often the loading pop-up's progress was updated.
    int loadWith(std::shared_ptr<const engine::SvgRasterizer> drawing) {
        engine::ThreadedSvgRasterizer twoThreads(2, std::move(drawing));
        services.svgRasterizer = &twoThreads;
        auto spy =
            spyOn({ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS, ApplicationFacade::TEXTURES_LOADED});
        start();
        stepUntil([&] { return spy->count(ApplicationFacade::TEXTURES_LOADED) == 1; }, 30);
        EXPECT_EQ(spy->count(ApplicationFacade::TEXTURES_LOADED), 1);
        services.svgRasterizer = &rasterizer; // the fixture's again, for what the test does next
        return spy->count(ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS);
    }
};

TEST_F(Textures, APictureStillBeingDrawnHoldsUpTheDrawingOfNoneOfTheOthers) {
    // Every other picture (the loading pop-up's too) is drawn while the first of the load is held.
    const std::size_t pictures = art::all().size() - 1;
    auto rasterizer = std::make_shared<HoldingOnePicture>(HoldingOnePicture::Held::FirstOfTheLoad, pictures);
    EXPECT_EQ(loadWith(rasterizer), static_cast<int>(pictures) - 1);
    EXPECT_TRUE(rasterizer->heldUntilAllDrawn());
}

TEST_F(Textures, ThePopUpWaitingForItsPictureHoldsUpNoneOfTheOthers) {
    // Every other picture is drawn while the pop-up still waits for its own; their progress still comes
    // once the pop-up is up, one picture at a time.
    const std::size_t pictures = art::all().size() - 1;
    auto rasterizer = std::make_shared<HoldingOnePicture>(HoldingOnePicture::Held::LoadingPicture, pictures);
    EXPECT_EQ(loadWith(rasterizer), static_cast<int>(pictures) - 1);
    EXPECT_TRUE(rasterizer->heldUntilAllDrawn());
}

// Draws nothing and cannot be waited for, as a web page's decoder: each time it is asked it finishes one
// picture, the one handed over last.
class OnePictureWhenAsked : public engine::AsyncSvgRasterizer {
public:
    std::unique_ptr<Batch> startBatch(std::size_t) override { return std::make_unique<LastFirst>(); }

private:
    class LastFirst : public Batch {
    public:
        void draw(std::size_t number, const Picture&) override { waiting_.push_back(number); }
        void noMore() override {}
        std::size_t drawers() const override { return 1; }
        std::size_t waiting() const override { return waiting_.size(); }
        void takeFinished(std::vector<Finished>& finished) override {
            if (!waiting_.empty()) {
                finished.push_back({waiting_.back(), {}});
                waiting_.pop_back();
            }
        }
        bool canWait() const override { return false; }
        void waitForFinished(std::chrono::milliseconds) override {}

    private:
        std::vector<std::size_t> waiting_;
    };
};

TEST_F(Textures, PicturesBecomeTexturesInTheOrderOfTheQueueWhicheverFinishesFirst) {
    display.createStage(640, 960);
    hub().setServices(&services);
    std::vector<const ArtClass*> pictures;
    for (const ArtClass* art : art::all()) {
        if (pictures.size() < 40 && art != &art::LoadingBGImage) {
            pictures.push_back(art);
        }
    }
    double now = 0;
    // The names of the pictures in the order their textures were made, one a tick at most.
    const auto loadOrder = [&](engine::AsyncSvgRasterizer& rasterizer) {
        services.svgRasterizer = &rasterizer;
        TextureManager::resetInstance();
        TextureManager& textures = TextureManager::getInstance();
        textures.setStage({640, 960});
        textures.setDesignSize({640, 960});
        for (const ArtClass* art : pictures) {
            textures.registerTexture(*art);
        }
        std::vector<std::string_view> order;
        bool loaded = false;
        textures.load([&] { loaded = true; });
        for (int tick = 0; !loaded && tick < 1000; ++tick) {
            timers.advanceTo(++now);
            std::size_t made = 0;
            for (const ArtClass* art : pictures) {
                if (textures.isLoaded(*art) &&
                    std::find(order.begin(), order.end(), art->name) == order.end()) {
                    order.push_back(art->name);
                    ++made;
                }
            }
            EXPECT_LE(made, 1u);
        }
        EXPECT_TRUE(loaded);
        return order;
    };
    engine::ThreadedSvgRasterizer oneThread(1), eightThreads(8);
    engine::ShuffledFinishOrder shuffled(eightThreads, 1), reshuffled(eightThreads, 2);
    OnePictureWhenAsked lastFirst;
    const std::vector<std::string_view> inOrder = loadOrder(oneThread);
    EXPECT_EQ(inOrder.size(), pictures.size());
    EXPECT_EQ(loadOrder(shuffled), inOrder);
    EXPECT_EQ(loadOrder(reshuffled), inOrder);
    EXPECT_EQ(loadOrder(lastFirst), inOrder);
    services.svgRasterizer = &rasterizer;
}

// Draws nothing and cannot be waited for, as a web page whose decoder draws between frames: the first batch
// (the loading pop-up's picture, drawn ahead) finishes only once the test lets it, every other finishes one
// picture each time it is asked.
class PageWithSlowFirstPicture : public engine::AsyncSvgRasterizer {
public:
    std::unique_ptr<Batch> startBatch(std::size_t) override {
        return std::make_unique<OldestFirst>(batches_++ == 0 ? &firstMayFinish : nullptr);
    }
    bool firstMayFinish = false;

private:
    class OldestFirst : public Batch {
    public:
        explicit OldestFirst(const bool* mayFinish) : mayFinish_(mayFinish) {}
        void draw(std::size_t number, const Picture&) override { waiting_.push_back(number); }
        void noMore() override {}
        std::size_t drawers() const override { return 3; }
        std::size_t waiting() const override { return waiting_.size(); }
        void takeFinished(std::vector<Finished>& finished) override {
            if (!waiting_.empty() && (mayFinish_ == nullptr || *mayFinish_)) {
                finished.push_back({waiting_.front(), {}});
                waiting_.erase(waiting_.begin());
            }
        }
        bool canWait() const override { return false; }
        void waitForFinished(std::chrono::milliseconds) override {}

    private:
        const bool* mayFinish_;
        std::vector<std::size_t> waiting_;
    };
    int batches_ = 0;
};

TEST_F(Textures, WhereDrawingCannotBeWaitedForTheLoadingPopUpOpensOnceItsPictureIsDrawn) {
    PageWithSlowFirstPicture page;
    services.svgRasterizer = &page;
    auto spy = spyOn({ApplicationFacade::TEXTURES_LOADED});
    start(); // the pop-up is asked for in the first frame
    step(5);
    const auto popUps = std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    ASSERT_TRUE(popUps);
    EXPECT_FALSE(popUps->loadingPopUp()) << "open before its picture was drawn";
    page.firstMayFinish = true;
    step();
    ASSERT_TRUE(popUps->loadingPopUp());
    EXPECT_TRUE(popUps->loadingPopUp()->picture()->texture());
    stepUntil([&] { return spy->count(ApplicationFacade::TEXTURES_LOADED) == 1; }, 3000);
    EXPECT_EQ(spy->count(ApplicationFacade::TEXTURES_LOADED), 1);
    EXPECT_FALSE(popUps->loadingPopUp());
    services.svgRasterizer = &rasterizer;
}

TEST_F(Textures, LoadingReportsProgressAfterEachPictureButTheLast) {
    auto spy = spyOn({ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS,
                      ApplicationFacade::CLOSE_LOADING_POP_UP, ApplicationFacade::TEXTURES_LOADED});
    std::vector<double> progress;
    spy->onNotification = [&](const engine::Notification& n) {
        if (n.getName() == ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS) {
            progress.push_back(n.bodyAs<double>());
        }
    };
    start();
    stepUntil([&] { return spy->count(ApplicationFacade::TEXTURES_LOADED) == 1; }, 30);
    // Every picture but the loading picture itself.
    const std::size_t pictures = art::all().size() - 1;
    EXPECT_EQ(TextureManager::getInstance().registeredCount(), pictures);
    ASSERT_EQ(progress.size(), pictures - 1);
    EXPECT_DOUBLE_EQ(progress.front(), (pictures - 1.0) / pictures);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0 / pictures);
    ASSERT_EQ(spy->received.size(), pictures + 1);
    EXPECT_EQ(spy->received[pictures - 1], ApplicationFacade::CLOSE_LOADING_POP_UP);
    EXPECT_EQ(spy->received[pictures], ApplicationFacade::TEXTURES_LOADED);
    // One picture per 1 ms tick: the pictures take ten frames of 1/60 s.
    EXPECT_EQ(spy->frames.back(), 10u);
    EXPECT_FALSE(TextureManager::getInstance().isLoaded(art::LoadingBGImage));
}

TEST_F(Textures, TexturesAreMadeOnceAndImagesShowTheNominalSize) {
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 30);
    TextureManager& textures = TextureManager::getInstance();
    const int before = display.recordingRenderer().texturesCreated();
    auto first = textures.getTexture(art::DestoyCloud);
    EXPECT_EQ(textures.getTexture(art::DestoyCloud), first);
    // Made when the picture was drawn at start-up: asking makes none.
    EXPECT_EQ(display.recordingRenderer().texturesCreated(), before);
    EXPECT_EQ(first->width(), 50);
    EXPECT_EQ(textures.getBitMapData(art::Frame_Cupido).width, 810);

    auto image = ControlledImage::fromTexture(first);
    EXPECT_DOUBLE_EQ(image->width(), 25);
    EXPECT_DOUBLE_EQ(image->height(), 18);
    auto mirrored = ControlledImage::fromTexture(first, -1);
    EXPECT_DOUBLE_EQ(mirrored->scaleX(), -0.5);
    EXPECT_DOUBLE_EQ(mirrored->width(), 25);
    EXPECT_DOUBLE_EQ(mirrored->height(), 18);
    EXPECT_THROW(textures.getTexture(art::LoadingBGImage), std::logic_error);
}

TEST_F(Textures, APictureDrawnAheadIsTakenOnceAndOnlyAtTheSizeItWasDrawnFor) {
    start(); // the loading pop-up has taken the picture the game drew ahead for it
    TextureManager& textures = TextureManager::getInstance();
    const ArtClass& art = art::LoadingBGImage;
    const engine::Point twice{art.width * 2, art.height * 2}, once{art.width, art.height};
    struct Case {
        engine::Point drawnAhead, taken;
        int width, height;
    };
    const Case cases[] = {
        {twice, twice, 1280, 687}, // the pop-up's own (the picture is 640.05 × 343.95)
        {twice, once, 640, 343},   // another size: drawn for the size asked, not the one drawn ahead
    };
    for (const Case& c : cases) {
        textures.drawAhead(art, c.drawnAhead);
        const auto taken = textures.takeDrawnAhead(art, c.taken);
        EXPECT_EQ(taken->width(), c.width);
        EXPECT_EQ(taken->height(), c.height);
        // Taken again, or never drawn ahead: drawn now.
        const auto again = textures.takeDrawnAhead(art, c.drawnAhead);
        EXPECT_NE(again, taken);
        EXPECT_EQ(again->width(), static_cast<int>(c.drawnAhead.x));
    }
    // A drawing still in flight when the registry goes is waited for.
    textures.drawAhead(art, twice);
    TextureManager::resetInstance();
}

TEST_F(Textures, TheRegistryIsReachedOnlyThroughGetInstance) {
    TextureManager::getInstance();
    try {
        TextureManager second;
        FAIL() << "a second registry was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Use getInstance.");
    }
}

} // namespace
