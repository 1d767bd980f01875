#pragma once

#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// Where the game draws: a device screen of some pixel size, on which the game sets up its renderer with a
// logical stage of its own size, stretched over the whole screen.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    // The screen's size in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Creates the renderer and the logical stage once; later calls return the same stage.
    virtual Stage& createStage(double logicalWidth, double logicalHeight) = 0;
    // The stage, or none before createStage.
    virtual Stage* stage() = 0;
    // The renderer; only valid after createStage.
    virtual Renderer& renderer() = 0;
    // Textures of about `bytes` in all are about to be made (the pictures at start-up), until the renderer's
    // expectedTexturesMade(); the display may bring in their memory ahead, from before the stage exists.
    virtual void expectTextures(std::size_t bytes) {
        if (stage() != nullptr) {
            renderer().expectTextures(bytes);
        }
    }
};

// A display host for tests: a screen of a given pixel size drawn by a recording renderer.
class RecordingDisplayHost : public DisplayHost {
public:
    RecordingDisplayHost(int pixelWidth, int pixelHeight);
    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const override { return pixelHeight_; }
    Stage& createStage(double logicalWidth, double logicalHeight) override;
    Stage* stage() override { return stage_.get(); }
    Renderer& renderer() override;
    RecordingRenderer& recordingRenderer();

private:
    int pixelWidth_;
    int pixelHeight_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<RecordingRenderer> renderer_;
};

} // namespace engine
