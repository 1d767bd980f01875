#include "engine/platform/web/BrowserSvgRasterizer.h"

#include "engine/render/Bitmap.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The page's half, in BrowserSvgRasterizer.js: every picture handed over is queued there with where its bytes
// and its pixels lie in the program's memory; the page writes the pixels, has them straightened (below) and
// notes the picture as finished. `layout` is the pixels' channel shifts, red's in the lowest byte.
extern "C" {
void tn_pictures_draw(int batch, int number, const std::uint8_t* svg, int svgLength, double docWidth,
                      double docHeight, double scale, double offsetX, double offsetY, std::uint8_t* pixels,
                      int width, int height, int pitch, int layout, int drawers);
int tn_pictures_waiting(int batch);
// Writes up to `most` finished pictures' numbers, and whether each failed, and returns how many.
int tn_pictures_take_finished(int batch, int* numbers, int* failed, int most);
// Writes the reason the picture could not be drawn (at most `size` bytes with the ending 0).
void tn_pictures_error(int batch, int number, char* text, int size);
// Forgets the batch: what was not begun is never drawn, what is being drawn is dropped when it ends.
void tn_pictures_forget(int batch);

// Called by the page once it has written a picture's premultiplied pixels: they end straight and bled in
// their own layout, in the task that drew them rather than in one of the game's frames.
EMSCRIPTEN_KEEPALIVE void tn_pictures_straighten(std::uint8_t* pixels, int width, int height, int pitch,
                                                 int layout) {
    const engine::PixelLayout shifts{layout & 0xff, layout >> 8 & 0xff, layout >> 16 & 0xff,
                                     layout >> 24 & 0xff};
    engine::straightenAndBleed({pixels, width, height, pitch, shifts});
}
}

namespace engine {

namespace {

int nextBatchId = 1;

class BrowserBatch : public AsyncSvgRasterizer::Batch {
public:
    BrowserBatch() : id_(nextBatchId++) {}
    ~BrowserBatch() override { tn_pictures_forget(id_); }
    BrowserBatch(const BrowserBatch&) = delete;
    BrowserBatch& operator=(const BrowserBatch&) = delete;

    void draw(std::size_t number, const AsyncSvgRasterizer::Picture& picture) override {
        handedOver_[number] = picture.into;
        tn_pictures_draw(id_, static_cast<int>(number), picture.svg.data(),
                         static_cast<int>(picture.svg.size()), picture.docWidth, picture.docHeight,
                         picture.scale, picture.offsetX, picture.offsetY, picture.into.pixels,
                         picture.into.width, picture.into.height, picture.into.pitch,
                         layoutCode(picture.into.layout), static_cast<int>(BrowserSvgRasterizer::DRAWERS));
    }
    void noMore() override {}
    std::size_t drawers() const override { return BrowserSvgRasterizer::DRAWERS; }
    std::size_t waiting() const override { return static_cast<std::size_t>(tn_pictures_waiting(id_)); }
    void takeFinished(std::vector<AsyncSvgRasterizer::Finished>& finished) override {
        constexpr int AT_ONCE = 16;
        int numbers[AT_ONCE];
        int failed[AT_ONCE];
        for (;;) {
            const int n = tn_pictures_take_finished(id_, numbers, failed, AT_ONCE);
            for (int i = 0; i < n; ++i) {
                finished.push_back(finish(static_cast<std::size_t>(numbers[i]), failed[i] != 0));
            }
            if (n < AT_ONCE) {
                return;
            }
        }
    }
    bool canWait() const override { return false; }
    void waitForFinished(std::chrono::milliseconds) override {}

private:
    static int layoutCode(const PixelLayout& l) {
        return l.rShift | l.gShift << 8 | l.bShift << 16 | l.aShift << 24;
    }
    // The page has left the pixels straight and bled; a picture that could not be drawn is transparent,
    // whatever was drawn of it.
    AsyncSvgRasterizer::Finished finish(std::size_t number, bool failed) {
        AsyncSvgRasterizer::Finished result{number, {}};
        const auto it = handedOver_.find(number);
        if (it == handedOver_.end()) {
            return result;
        }
        const PixelRows into = it->second;
        handedOver_.erase(it);
        if (failed) {
            char text[512] = {};
            tn_pictures_error(id_, static_cast<int>(number), text, sizeof text);
            result.error = text;
            for (int y = 0; y < into.height; ++y) {
                std::memset(into.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(into.pitch),
                            0, static_cast<std::size_t>(into.width) * 4);
            }
            return result;
        }
        return result;
    }

    const int id_;
    std::map<std::size_t, PixelRows> handedOver_; // not finished yet
};

} // namespace

std::unique_ptr<AsyncSvgRasterizer::Batch> BrowserSvgRasterizer::startBatch(std::size_t /*pictures*/) {
    return std::make_unique<BrowserBatch>();
}

} // namespace engine
