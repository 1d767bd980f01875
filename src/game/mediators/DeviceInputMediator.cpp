#include "game/mediators/DeviceInputMediator.h"

#include "engine/platform/AppShell.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/view/popup/QuitGamePopUp.h"
#include "game/view/screens/BaseScreen.h"

namespace game {

namespace {

// Gives null when the hub holds no PopUpMediator under that name, so each caller tests the result.
PopUpMediator* popUps() {
    return dynamic_cast<PopUpMediator*>(
        ApplicationFacade::getInstance().retrieveMediator(PopUpMediator::NAME).get());
}

} // namespace

std::vector<std::string> DeviceInputMediator::listNotificationInterests() const {
    return {ApplicationFacade::DEVICE_BACK, ApplicationFacade::DEVICE_CONFIRM,
            ApplicationFacade::DEVICE_PAGE_LEFT, ApplicationFacade::DEVICE_PAGE_RIGHT,
            ApplicationFacade::DEVICE_SCROLL};
}

void DeviceInputMediator::handleNotification(const engine::Notification& notification) {
    const std::string& name = notification.getName();
    if (name == ApplicationFacade::DEVICE_BACK) {
        onBack();
    } else if (name == ApplicationFacade::DEVICE_CONFIRM) {
        onConfirm();
    } else if (name == ApplicationFacade::DEVICE_PAGE_LEFT) {
        onPage(-1);
    } else if (name == ApplicationFacade::DEVICE_PAGE_RIGHT) {
        onPage(1);
    } else if (name == ApplicationFacade::DEVICE_SCROLL) {
        onScroll(notification.bodyAs<int>());
    }
}

BaseScreen* DeviceInputMediator::screenInFront() const {
    const PopUpMediator* presenter = popUps();
    // A pop-up that is active or still loading blocks the screen even when popUpInFront gives
    // none, so in that interval a key does nothing.
    if (presenter == nullptr || presenter->activePopUp() || presenter->loadingPopUp()) {
        return nullptr;
    }
    auto* core = dynamic_cast<CoreGameMediator*>(facade().retrieveMediator(CoreGameMediator::NAME).get());
    if (core == nullptr || !core->navigator() || (core->blackLayer() && core->blackLayer()->visible())) {
        return nullptr; // before the first screen, or during a screen change
    }
    return dynamic_cast<BaseScreen*>(core->navigator()->activeScreen().get());
}

void DeviceInputMediator::onBack() {
    if (const PopUpMediator* presenter = popUps(); presenter != nullptr && presenter->popUpInFront()) {
        presenter->popUpInFront()->closeButton()->press();
        return;
    }
    BaseScreen* screen = screenInFront();
    if (screen == nullptr) {
        return;
    }
    switch (screen->backAction()) {
    case BaseScreen::BackAction::Nothing:
        break;
    case BaseScreen::BackAction::PressBackButton:
        if (engine::Button* button = screen->deviceBackButton()) {
            button->press();
        }
        break;
    case BaseScreen::BackAction::PauseGame:
        if (engine::AppShell* shell = ApplicationFacade::getInstance().services().shell) {
            shell->requestPause();
        }
        break;
    case BaseScreen::BackAction::AskToQuit:
        sendNotification(ApplicationFacade::SHOW_POP_UP,
                         QuitGamePopUp::createConfig(std::make_shared<QuitGamePopUp>()));
        break;
    }
}

void DeviceInputMediator::onConfirm() {
    if (const PopUpMediator* presenter = popUps(); presenter != nullptr && presenter->popUpInFront()) {
        // The candidates are tried in order and the first whose press succeeds ends the search; if
        // the first refuses, the second gets its turn.
        for (engine::Button* button : presenter->popUpInFront()->deviceDefaultButtons()) {
            if (button != nullptr && button->press()) {
                return;
            }
        }
        // Ends here even when no button took the press, so Enter does not fall through to the
        // screen behind the pop-up.
        return;
    }
    if (BaseScreen* screen = screenInFront()) {
        if (engine::Button* button = screen->deviceDefaultButton()) {
            button->press();
        }
    }
}

bool DeviceInputMediator::onPage(int direction) {
    BaseScreen* screen = screenInFront();
    engine::Button* button = screen != nullptr ? screen->devicePagerButton(direction) : nullptr;
    return button != nullptr && button->press();
}

void DeviceInputMediator::onScroll(int notches) {
    const int direction = notches < 0 ? -1 : 1;
    for (int turned = 0; turned < notches * direction; ++turned) {
        if (!onPage(direction)) {
            return; // the first or last page, or nothing to page here
        }
    }
}

} // namespace game
