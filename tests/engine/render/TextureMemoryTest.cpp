// The memory of textures brought in ahead: textures made on the drawing thread while it is being brought in
// take it, and keep what is drawn into them whatever the helpers bringing in the rest do meanwhile; textures
// made elsewhere, or after, are the C library's; every texture is freed where it came from.
#include "engine/render/TextureMemory.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

class TextureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TextureMemory::install();
        screen_ = std::make_unique<testsupport::SoftwareScreen>(8, 8, 8, 8);
        renderer = screen_->renderer.get();
    }
    void TearDown() override {
        renderer = nullptr;
        screen_.reset();
    }
    engine::SdlRenderer* renderer = nullptr;

private:
    std::unique_ptr<testsupport::SoftwareScreen> screen_;
};

// Each texture's pixels filled with a pattern of its own, as a worker draws a picture into them.
void fill(const engine::PixelRows& p, std::uint8_t seed) {
    for (int y = 0; y < p.height; ++y) {
        std::memset(p.pixels + static_cast<std::size_t>(y) * p.pitch, static_cast<int>(seed + y % 7),
                    p.width * 4);
    }
}
bool holds(const engine::PixelRows& p, std::uint8_t seed) {
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.pixels + static_cast<std::size_t>(y) * p.pitch;
        for (int x = 0; x < p.width * 4; ++x) {
            if (row[x] != static_cast<std::uint8_t>(seed + y % 7)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(TextureMemoryTest, TexturesMadeWhileItIsBroughtInTakeItAndKeepTheirPixels) {
    constexpr int SIDE = 256; // 256 kB a texture
    constexpr std::size_t TEXTURE_BYTES = SIDE * SIDE * 4;
    renderer->expectTextures(64 * TEXTURE_BYTES);
    // Textures made as fast as this thread can, while the helpers are still bringing in the rest: the first
    // ones may come before any memory is ready, the later ones take it.
    std::vector<std::unique_ptr<engine::TextureBeingDrawn>> drawn;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (drawn.size() < 48 && std::chrono::steady_clock::now() < giveUpAt) {
        drawn.push_back(renderer->createTextureForDrawing(SIDE, SIDE));
        const engine::PixelRows& p = drawn.back()->pixels();
        for (int y = 0; y < p.height; ++y) { // SDL clears a new texture
            const std::uint8_t* row = p.pixels + static_cast<std::size_t>(y) * p.pitch;
            ASSERT_TRUE(std::all_of(row, row + p.width * 4, [](std::uint8_t b) { return b == 0; }));
        }
        fill(p, static_cast<std::uint8_t>(drawn.size()));
    }
    // Made on another thread: not carved.
    const std::size_t carvedHere = engine::TextureMemory::carvedBytes();
    std::thread([&] {
        SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_RGBA32));
    }).join();
    EXPECT_EQ(engine::TextureMemory::carvedBytes(), carvedHere);
    renderer->expectedTexturesMade(); // the helpers are done
    EXPECT_GT(carvedHere, 0u);
    EXPECT_LE(carvedHere, 48 * (TEXTURE_BYTES + 64 * 1024));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(holds(drawn[i]->pixels(), static_cast<std::uint8_t>(i + 1))) << "texture " << i;
    }
    // After the preparation, textures are the C library's; finished and freed, every one goes back where it
    // came from (a carved block given to the C library would not survive the sanitizer build).
    auto after = renderer->createTextureForDrawing(SIDE, SIDE);
    EXPECT_EQ(engine::TextureMemory::carvedBytes(), carvedHere);
    std::vector<std::shared_ptr<engine::Texture>> finished;
    for (auto& d : drawn) {
        finished.push_back(renderer->finishTexture(std::move(d)));
    }
    finished.clear();
    after.reset();
}

TEST(TextureMemoryOfTheDisplay, IsBroughtInFromBeforeTheStageExists) {
    engine::TextureMemory::install();
    engine::SdlDisplayHost display({.headless = true, .width = 64, .height = 64});
    constexpr int SIDE = 256;
    display.expectTextures(std::size_t{64} * SIDE * SIDE * 4);
    display.createStage(64, 64);
    // Textures made once the stage is there take the memory brought in meanwhile.
    std::vector<std::unique_ptr<engine::TextureBeingDrawn>> drawn;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::TextureMemory::carvedBytes() == 0 && drawn.size() < 48 &&
           std::chrono::steady_clock::now() < giveUpAt) {
        drawn.push_back(display.renderer().createTextureForDrawing(SIDE, SIDE));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(engine::TextureMemory::carvedBytes(), 0u);
    // The renderer's end of the textures ends the display's preparation: later textures are the C library's.
    display.renderer().expectedTexturesMade();
    const std::size_t carved = engine::TextureMemory::carvedBytes();
    drawn.push_back(display.renderer().createTextureForDrawing(SIDE, SIDE));
    EXPECT_EQ(engine::TextureMemory::carvedBytes(), carved);
}

TEST_F(TextureMemoryTest, MemoryNotYetBroughtInIsNeverHandedOut) {
    // No helper brings any of it in: every texture is the C library's, so no helper can ever write into a
    // texture already drawn.
    engine::TextureMemory::prepare(std::size_t{16} << 20, 0);
    std::vector<std::unique_ptr<engine::TextureBeingDrawn>> drawn;
    for (int i = 0; i < 8; ++i) {
        drawn.push_back(renderer->createTextureForDrawing(256, 256));
    }
    EXPECT_EQ(engine::TextureMemory::carvedBytes(), 0u);
    engine::TextureMemory::finish();
}

} // namespace
