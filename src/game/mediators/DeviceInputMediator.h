#pragma once

#include "engine/mvc/Mediator.h"

#include <string>
#include <vector>

namespace game {

// Answers the device's own buttons (the desktop's keys and gamepads, a phone's back button) by doing what
// the button shown for it would do, through the very same button: Back presses an open pop-up's close
// button (nothing when it is hidden) or the screen's way back (Home, a pause in play, the quit question on
// the main menu); Enter presses the default button of what is in front; Left and Right the gallery's pager
// buttons, and the mouse wheel the same, once a notch (down or right onward). The shops' lists fit every
// stage and never scroll, so the wheel moves nothing else. A button that is not shown or not enabled is
// never pressed.
class DeviceInputMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "DeviceInputMediator";

    DeviceInputMediator() : engine::Mediator(NAME) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;

private:
    void onBack();
    void onConfirm();
    // Presses the pager button of that direction (-1 left, +1 right); false when there is none to press.
    bool onPage(int direction);
    // One pager press a notch, until the last page.
    void onScroll(int notches);
    // The screen shown now, when no pop-up, loading or screen change stands in front of it.
    class BaseScreen* screenInFront() const;
};

} // namespace game
