#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/model/SkinData.h"

#include <memory>

namespace game {

// One skin of the laboratory's gallery: its framed portrait with a line above it and a button that plays
// the skin's jump sound. Below the portrait an owned skin shows its badge; a skin not owned shows its
// price in grapes and, while the grapes reach it, a buy button. The jump sound button raises
// "PlayJumpSample" and the buy button "BuySkin", both bubbling and carrying the frame's record.
class FrameSprite : public engine::Sprite {
public:
    static constexpr const char* BUY_SKIN = "BuySkin";
    static constexpr const char* PLAY_JUMP_SAMPLE = "PlayJumpSample";

    static constexpr double FRAME_LINE_ABOVE = 15;
    static constexpr double SOUND_BUTTON_SIZE = 40;
    static constexpr double SOUND_BUTTON_RIGHT_INSET = 70;
    static constexpr double SOUND_BUTTON_Y = 30;
    static constexpr double BADGE_Y = 155;
    static constexpr double PRIZE_PLATE_LEFT_OF_MIDDLE = 36;
    static constexpr double GRAPES_ICON_RIGHT_MARGIN = 10;
    static constexpr double PRICE_LABEL_BELOW_PLATE_TOP = 20;
    static constexpr double BUY_BUTTON_SIZE = 72;

    explicit FrameSprite(const SkinData& skinData);
    ~FrameSprite() override;

    const std::shared_ptr<SkinData>& frameSkinData() const { return frameSkinData_; }
    // Takes the record and shows its state: the badge when owned, else the price and, unless too
    // expensive, the buy button.
    void setFrameSkinData(std::shared_ptr<SkinData> skinData);

    const std::shared_ptr<engine::Image>& frameImage() const { return frameImage_; }
    const std::shared_ptr<engine::Image>& frameLine() const { return frameLine_; }
    const std::shared_ptr<engine::Button>& soundButton() const { return soundButton_; }
    // Each is none while the frame's state does not show it.
    const std::shared_ptr<engine::Image>& ownIcon() const { return ownIcon_; }
    const std::shared_ptr<engine::Image>& prizeBG() const { return prizeBG_; }
    const std::shared_ptr<engine::Image>& grapesIcon() const { return grapesIcon_; }
    const std::shared_ptr<engine::Label>& prizeLabel() const { return prizeLabel_; }
    const std::shared_ptr<engine::Button>& buyButton() const { return buyButton_; }

private:
    void redraw();
    void raise(const char* type);
    double frameWidth() const;

    std::shared_ptr<SkinData> frameSkinData_;
    std::shared_ptr<engine::Image> frameImage_;
    std::shared_ptr<engine::Image> frameLine_;
    std::shared_ptr<engine::Button> soundButton_;
    std::shared_ptr<engine::Image> ownIcon_;
    std::shared_ptr<engine::Image> prizeBG_;
    std::shared_ptr<engine::Image> grapesIcon_;
    std::shared_ptr<engine::Label> prizeLabel_;
    std::shared_ptr<engine::Button> buyButton_;
};

} // namespace game
