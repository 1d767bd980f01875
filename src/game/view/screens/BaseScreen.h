#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Button.h"
#include "game/ArtClass.h"
#include "game/view/components/tutorial/TutorialArrow.h"

#include <initializer_list>
#include <memory>

namespace game {

// The base of the five screens. When a screen is first put on the stage it records the logical stage size,
// from which every screen lays itself out, and calls initialize().
class BaseScreen : public engine::Sprite {
public:
    BaseScreen();
    ~BaseScreen() override;

    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    void setScreenWidth(double w) { screenWidth_ = w; }
    void setScreenHeight(double h) { screenHeight_ = h; }
    bool isInitialized() const { return initialized_; }

    // What the device's Back (Escape, a phone's back button, a gamepad's B) does on this screen.
    enum class BackAction { Nothing, PressBackButton, PauseGame, AskToQuit };
    virtual BackAction backAction() const { return BackAction::Nothing; }
    // The button Back presses with PressBackButton; none by default.
    virtual engine::Button* deviceBackButton() const { return nullptr; }
    // The button Enter presses; none by default.
    virtual engine::Button* deviceDefaultButton() const { return nullptr; }
    // The button the Left (direction -1) or Right (+1) key presses; none by default.
    virtual engine::Button* devicePagerButton(int /*direction*/) const { return nullptr; }

protected:
    // Called once, when the screen first arrives on the stage, after screenWidth and screenHeight are set.
    virtual void initialize() {}
    // Adds a button of two pictures stretched to width × height; its release raises `viewEvent` on the
    // screen.
    std::shared_ptr<engine::Button> addViewEventButton(const ArtClass& up, const ArtClass& down, double width,
                                                       double height, const char* viewEvent);
    // Makes the tutorial arrow in `slot` with its tip at (x, y), turned by `rotation`, and adds it, unless it
    // was made before: a screen makes each of its arrows once, and one taken off is not shown again.
    // Arrows only point; touches go through them.
    void showTutorialArrowOnce(std::shared_ptr<TutorialArrow>& slot, double x, double y, double rotation);
    // Takes the arrows that exist off the screen; the arrow objects stay.
    static void removeTutorialArrows(std::initializer_list<std::shared_ptr<TutorialArrow>> arrows);

private:
    double screenWidth_ = 0;
    double screenHeight_ = 0;
    bool initialized_ = false;
    engine::ListenerId addedListener_ = 0;
};

} // namespace game
