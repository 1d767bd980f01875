#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/ui/Label.h"

#include <memory>

namespace game {

// Shown while the pictures are drawn at start-up: the loading picture, a green bar growing from the left and
// the share drawn so far in percent.
class LoadingPopUp : public engine::Sprite {
public:
    static constexpr double BAR_WIDTH = 300;
    static constexpr double BAR_HEIGHT = 50;

    // Starts drawing the pop-up's picture on a thread of its own, as the game starts, so that it is ready
    // by the time the pop-up opens (otherwise the pop-up draws it when it opens).
    static void drawPictureAhead();
    // Whether the pop-up can open now: always where the picture's drawing can be waited for, else once it is
    // drawn (a web page draws the pictures between its frames).
    static bool isPictureReady();
    LoadingPopUp();
    // progress: the share of pictures still to draw (0..1).
    void updateProgress(double progress);

    const std::shared_ptr<engine::Quad>& bar() const { return bar_; }
    const std::shared_ptr<engine::Label>& percentLabel() const { return percentLabel_; }
    const std::shared_ptr<engine::Image>& picture() const { return picture_; }

private:
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::Quad> bar_;
    std::shared_ptr<engine::Label> percentLabel_;
};

} // namespace game
