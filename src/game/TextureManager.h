#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Timer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FreedMemory.h"
#include "engine/platform/SvgRasterizer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "game/ArtClass.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

class RasterJobs;

// The texture registry: every picture is registered at start-up and drawn into its texture, one taken per
// tick of a 1 ms timer. The game thread makes the textures, worker threads draw the pictures straight into
// them ahead, the largest first, and hand them back in the order they finish; only the textures stay for the
// run (a picture's bitmap is drawn again when asked for).
class TextureManager : public engine::EventDispatcher {
public:
    static constexpr const char* TEXTURE_LOADED = "TextureLoaded";

    static TextureManager& getInstance();
    // Drops the registry so that a test can start afresh; the program never calls it.
    static void resetInstance();
    // Fails with "Use getInstance." unless called by getInstance().
    TextureManager();
    ~TextureManager() override;

    // The native stage's size in pixels and the device's full-screen size; set before any registration.
    void setStage(engine::Point stagePixels) { stage_ = stagePixels; }
    engine::Point stage() const { return stage_; }
    void setDesignSize(engine::Point size) { designSize_ = size; }
    engine::Point designSize() const { return designSize_; }
    // How pictures are drawn, and by how many threads (0: one per core).
    void setRasterizer(std::shared_ptr<const engine::SvgRasterizer> rasterizer) {
        rasterizer_ = std::move(rasterizer);
    }
    void setRasterThreads(int threads) { rasterThreads_ = threads; }

    // Enters the picture; registering it again replaces the earlier entry.
    void registerTexture(const ArtClass& texture);
    // The registered pictures are to be loaded soon: their workers start waiting for them, and the display is
    // told so that it may bring in the textures' memory while the game goes on starting (also before the
    // stage exists); the load ends that.
    void expectLoad();
    // Draws every registered picture, one per timer tick on the hub's timers, raising "TextureLoaded" with
    // (pictures still to draw ÷ pictures at the start) after each picture but the last; then calls back.
    void load(std::function<void()> callback);

    // A picture needed before the load (the loading pop-up's own) starts being drawn at `size` on a thread of
    // its own, into a bitmap of its own, while the game goes on starting.
    void drawAhead(const ArtClass& art, engine::Point size);
    // The texture of a picture drawn ahead at `size`, waiting for its drawing to end (during a load, the
    // workers get their textures meanwhile and the pictures they finish are taken, their progress reported
    // later, one a tick); each drawing ahead is taken once. A picture not drawn ahead is drawn now. Throws as
    // the rasterizer does.
    std::shared_ptr<engine::Texture> takeDrawnAhead(const ArtClass& art, engine::Point size);

    // The texture of a drawn picture, the same object every time.
    std::shared_ptr<engine::Texture> getTexture(const ArtClass& type);
    // A bitmap of a drawn picture, drawn again for the asker as the load drew it (sharing asks once).
    engine::Bitmap getBitMapData(const ArtClass& type);
    // Worker threads that draw the pictures for a request of `threads` (0: the machine's choice).
    static int rasterThreadsFor(int threads, std::size_t pictures);

    std::size_t registeredCount() const { return entries_.size(); }
    bool isLoaded(const ArtClass& type) const;

private:
    // During the load, blocks of memory at least this large (a bitmap of 360 × 360 pixels and more, and the
    // drawing's scratch surfaces of that size) go back to the system the moment they are freed. Measured at
    // 1080 × 1920 on 15 threads: 128 kB gives the least peak memory and the most time spent taking and
    // returning pages; 512 kB nearly the same peak for less of that time; from 2 MB up the peak climbs.
    static constexpr std::size_t LARGE_BLOCK_BYTES = 512 * 1024;
    struct DrawnAhead;
    struct Entry {
        const ArtClass* art = nullptr;
        std::shared_ptr<engine::Texture> texture; // set once drawn
    };
    // Per worker, at most this many pictures handed over and not taken: textures wait beside their drawing,
    // and (where a renderer draws textures into bitmaps of their own) so does their memory.
    static constexpr std::size_t AHEAD_PER_THREAD = 2;
    // The size of a picture's bitmap (and texture) in pixels.
    engine::Point sizeOf(const ArtClass& art) const;
    // The pictures still to draw, largest first, and the workers that wait to draw them.
    void prepareQueue();
    // Makes the texture of picture `index` of the queue and hands it to the workers.
    void makeTexture(std::size_t index);
    // Makes textures for the workers as far as they need them and AHEAD_PER_THREAD allows.
    void feedWorkers();
    // Takes the next picture finished, waiting for it, and finishes its texture.
    void takeDrawn();
    // During a load, takes the pictures already finished and feeds the workers.
    void keepWorkersBusy();
    void onTick();
    Entry& entryFor(const ArtClass& type);

    engine::Point stage_;
    engine::Point designSize_;
    std::shared_ptr<const engine::SvgRasterizer> rasterizer_;
    int rasterThreads_ = 0;
    std::map<std::string_view, Entry> entries_;
    std::vector<const ArtClass*> queue_;
    bool loading_ = false;
    std::size_t next_ = 0;     // pictures taken
    std::size_t made_ = 0;     // textures made and handed to the workers
    std::size_t reported_ = 0; // pictures taken whose progress was reported
    std::size_t threads_ = 1;
    std::size_t count_ = 0;
    std::unique_ptr<engine::Timer> timer_;
    std::unique_ptr<RasterJobs> jobs_;
    bool queuePrepared_ = false; // jobs_ waits for the pictures registered now
    std::unique_ptr<engine::LargeBlocksReturned> largeBlocks_;
    std::function<void()> callback_;
    std::vector<std::unique_ptr<DrawnAhead>> drawnAhead_; // not yet taken
};

} // namespace game
