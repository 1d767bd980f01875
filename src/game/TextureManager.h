#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Timer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AsyncSvgRasterizer.h"
#include "engine/platform/FreedMemory.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/ArtClass.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The texture registry: every picture is registered at start-up and drawn into its texture, one taken per
// tick of a 1 ms timer. The game thread makes the textures and hands them to the services' rasterizer, which
// draws the pictures straight into them ahead, the largest first, and tells which are finished. They are
// taken in that order of the queue, whichever finished first, so a run makes the same textures in the same
// order at the same ticks every time. Only the textures stay for the run (a picture's bitmap is drawn again
// when asked for).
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
    // Enters the picture; registering it again replaces the earlier entry.
    void registerTexture(const ArtClass& texture);
    // The registered pictures are to be loaded soon: their drawers start waiting for them, and the display is
    // told so that it may bring in the textures' memory while the game goes on starting (also before the
    // stage exists); the load ends that.
    void expectLoad();
    // Draws every registered picture, taking one per timer tick on the hub's timers, raising "TextureLoaded"
    // with (pictures still to draw ÷ pictures at the start) after each picture but the last; then calls back.
    // Where the rasterizer cannot be waited for, a tick whose picture is not drawn yet takes none.
    void load(std::function<void()> callback);

    // A picture needed before the load (the loading pop-up's own) starts being drawn at `size` in a batch of
    // its own, into a bitmap of its own, while the game goes on starting.
    void drawAhead(const ArtClass& art, engine::Point size);
    // The texture of a picture drawn ahead at `size`, waiting for its drawing to end (during a load, the
    // drawers get their textures meanwhile; the pictures they finish are taken later, one a tick); each
    // drawing ahead is taken once. A picture not drawn ahead is drawn now. Throws std::runtime_error with the
    // rasterizer's reason when the picture cannot be drawn, or where the rasterizer cannot be waited for.
    std::shared_ptr<engine::Texture> takeDrawnAhead(const ArtClass& art, engine::Point size);
    // Whether takeDrawnAhead can give that picture now without waiting where waiting is not allowed: true
    // where the rasterizer can be waited for, else once its drawing ahead (begun now if it was not) is
    // finished.
    bool isDrawnAheadReady(const ArtClass& art, engine::Point size);

    // The texture of a drawn picture, the same object every time.
    std::shared_ptr<engine::Texture> getTexture(const ArtClass& type);
    // A bitmap of a drawn picture, drawn again for the asker as the load drew it (sharing asks once).
    engine::Bitmap getBitMapData(const ArtClass& type);
    // Whether getBitMapData can give that picture now without waiting where waiting is not allowed (a web
    // page): true where the rasterizer can be waited for, else once its drawing for getBitMapData (begun now
    // if it was not) is finished.
    bool isBitMapDataReady(const ArtClass& type);

    std::size_t registeredCount() const { return entries_.size(); }
    bool isLoaded(const ArtClass& type) const;

private:
    struct SingleDrawing;
    struct Entry {
        const ArtClass* art = nullptr;
        std::shared_ptr<engine::Texture> texture; // set once drawn
    };
    // Per picture the batch works on at once (its capacity), at most this many handed over and not drawn
    // yet: textures wait beside their drawing, and (where a renderer draws textures into bitmaps of their
    // own) so does their memory.
    static constexpr std::size_t AHEAD_PER_DRAWER = 2;
    // How long the game thread waits for a picture at a time before it looks whether the drawers need more.
    static constexpr std::chrono::milliseconds WAIT_FOR_NEXT{10};
    // The rasterizer among the hub's services.
    static engine::AsyncSvgRasterizer& rasterizer();
    // The size of a picture's bitmap (and texture) in pixels.
    engine::Point sizeOf(const ArtClass& art) const;
    // The pictures still to draw, largest first, and the batch of the rasterizer that waits to draw them.
    void prepareQueue();
    // Makes the texture of picture `index` of the queue and hands it to the rasterizer.
    void makeTexture(std::size_t index);
    // Makes textures for the drawers as far as they need them and AHEAD_PER_DRAWER allows.
    void feedDrawers();
    // Notes the pictures the rasterizer has finished since it was last asked.
    void collectFinished();
    // Waits until the next picture of the queue is drawn, feeding the drawers meanwhile; false where the
    // rasterizer cannot be waited for and it is not drawn yet.
    bool waitForNext();
    // Finishes the texture of the next picture of the queue, which is drawn.
    void takeNext();
    // During a load, notes the pictures already finished and feeds the drawers.
    void keepDrawersBusy();
    // Waits for a picture drawn on its own to be finished (keeping a load going on busy meanwhile); returns
    // why it could not be drawn, empty when it was. Throws std::runtime_error where it cannot be waited for.
    std::string waitFor(SingleDrawing& drawing);
    // Starts drawing a picture on its own into a bitmap of its own, for a screen of `stage` pixels and
    // `designSize`.
    std::unique_ptr<SingleDrawing> startDrawing(const ArtClass& art, engine::Point stage,
                                                engine::Point designSize);
    // The picture drawn ahead at `size` and not taken yet, or none.
    std::vector<std::unique_ptr<SingleDrawing>>::iterator findDrawnAhead(const ArtClass& art,
                                                                         engine::Point size);
    void onTick();
    Entry& entryFor(const ArtClass& type);

    engine::Point stage_;
    engine::Point designSize_;
    std::map<std::string_view, Entry> entries_;
    std::vector<const ArtClass*> queue_;
    bool loading_ = false;
    std::size_t next_ = 0;       // pictures taken, in the queue's order: their textures are finished
    std::size_t made_ = 0;       // textures made and handed to the rasterizer
    std::size_t drawnCount_ = 0; // pictures the rasterizer has finished, in any order
    std::size_t drawers_ = 1;    // the batch's drawers
    std::size_t capacity_ = 1;   // the pictures the batch works on at once
    std::size_t count_ = 0;
    std::unique_ptr<engine::Timer> timer_;
    // The textures being drawn, by place in the queue, until they are finished; they outlive the batch
    // drawing into them.
    std::vector<std::unique_ptr<engine::TextureBeingDrawn>> beingDrawn_;
    std::unique_ptr<engine::AsyncSvgRasterizer::Batch> batch_;
    std::vector<engine::AsyncSvgRasterizer::Finished> finished_; // scratch for collectFinished
    // By place in the queue, once drawn: why it could not be drawn (empty when it was).
    std::vector<std::optional<std::string>> drawn_;
    bool queuePrepared_ = false; // batch_ waits for the pictures registered now
    // During the load, the drawing's scratch surfaces come from the drawing threads' own pools (measured at
    // 1080 x 1920 on 15 threads against blocks of 512 kB and more mapped and unmapped one by one: the load
    // in about two thirds of the time, the peak a few percent higher, the memory after it lower).
    std::unique_ptr<engine::ScratchFromThreadPools> scratch_;
    std::function<void()> callback_;
    std::vector<std::unique_ptr<SingleDrawing>> drawnAhead_;   // drawn ahead, not yet taken
    std::vector<std::unique_ptr<SingleDrawing>> bitmapsAhead_; // begun by isBitMapDataReady, not yet taken
};

} // namespace game
