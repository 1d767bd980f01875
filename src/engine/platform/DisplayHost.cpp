/*
 * Gives tests one recording renderer, which exists from construction, and one stage, which is made
 * on the first createStage.
 */
#include "engine/platform/DisplayHost.h"

#include "engine/render/RecordingRenderer.h"

#include <stdexcept>

namespace engine {

RecordingDisplayHost::RecordingDisplayHost(int pixelWidth, int pixelHeight)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), renderer_(std::make_unique<RecordingRenderer>()) {}

Stage& RecordingDisplayHost::createStage(double logicalWidth, double logicalHeight) {
    // A later call's size is ignored: 100x100 after 540x960 still returns the 540x960 stage.
    if (!stage_) {
        stage_ = std::make_shared<Stage>(logicalWidth, logicalHeight);
    }
    return *stage_;
}

Renderer& RecordingDisplayHost::renderer() {
    return *renderer_;
}

RecordingRenderer& RecordingDisplayHost::recordingRenderer() {
    return *renderer_;
}

} // namespace engine
