#include "game/mediators/PopUpMediator.h"

#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/popups/LoadingPopUpMediator.h"
#include "game/view/theme/CustomTheme.h"

#include <cmath>

namespace game {

namespace {
engine::Services& services() {
    return ApplicationFacade::getInstance().services();
}
} // namespace

std::vector<std::string> PopUpMediator::listNotificationInterests() const {
    return {ApplicationFacade::SHOW_POP_UP,
            ApplicationFacade::CLOSE_THIS_POP_UP,
            ApplicationFacade::SHOW_LOADING_POP_UP,
            ApplicationFacade::CLOSE_LOADING_POP_UP,
            ApplicationFacade::SHOW_LEADERBOARD_POP_UP,
            ApplicationFacade::CLOSE_LEADERBOARD_POP_UP,
            ApplicationFacade::SHOW_NOTE};
}

void PopUpMediator::onRegister() {
    engine::Stage& stage = *services().display.stage();
    layer_ = std::make_shared<engine::PopUpLayer>();
    // The size is read once, here, and the overlay factory keeps its own copies of it; nothing in
    // this class follows a later change of the stage size.
    layer_->setSize(stage.stageWidth(), stage.stageHeight());
    // Every modal pop-up lies over a black sheet that darkens from 0.55 to 0.75 in 0.7 s.
    layer_->setOverlayFactory([w = stage.stageWidth(), h = stage.stageHeight()] {
        auto overlay = std::make_shared<engine::Quad>(w, h, 0x000000);
        overlay->setAlpha(OVERLAY_START_ALPHA);
        auto tween = std::make_shared<engine::Tween>(overlay, ANIMATION_SECONDS, engine::Transitions::linear);
        engine::Quad* raw = overlay.get();
        // The tween is linear, so halfway, at 0.35 s, the sheet stands at 0.65. Both callbacks
        // hold a plain pointer and do not keep the overlay alive themselves.
        tween->animate([raw] { return raw->alpha(); }, [raw](double a) { raw->setAlpha(a); },
                       OVERLAY_END_ALPHA);
        services().tweens.add(tween);
        return overlay;
    });
    stage.addChild(layer_);
}

void PopUpMediator::handleNotification(const engine::Notification& notification) {
    const std::string& name = notification.getName();
    if (name == ApplicationFacade::SHOW_POP_UP) {
        show(notification.bodyAs<PopUpConfigPtr>());
    } else if (name == ApplicationFacade::CLOSE_THIS_POP_UP) {
        // Without a body this counts as false, so the config's close notification, if it names
        // one, is sent.
        close(notification.bodyOr<bool>(false));
    } else if (name == ApplicationFacade::SHOW_LOADING_POP_UP) {
        showLoadingPopUp();
    } else if (name == ApplicationFacade::CLOSE_LOADING_POP_UP) {
        closeLoadingPopUp();
    } else if (name == ApplicationFacade::SHOW_LEADERBOARD_POP_UP) {
        showLeaderboardPopUp(notification.bodyAs<std::shared_ptr<LeaderboardPopUp>>());
    } else if (name == ApplicationFacade::CLOSE_LEADERBOARD_POP_UP) {
        closeLeaderboardPopUp();
    } else if (name == ApplicationFacade::SHOW_NOTE) {
        showNote(notification.bodyAs<std::string>());
    }
}

// Fills the active slot, registers the pop-up's mediator and starts the slide. A request that
// finds the slot taken is logged and dropped, not queued, so its sender has to ask again.
void PopUpMediator::show(const PopUpConfigPtr& config) {
    engine::Log& log = services().log;
    if (activePopUp_) {
        log.record("popup " + config->popUpId() + " dropped");
        return;
    }
    services().tweens.purge();
    activeConfig_ = config;
    activePopUp_ = config->popUpInstance();
    // The config supplies a factory for the mediator. close() removes the mediator by this same
    // id, so it has to be registered under it.
    activeMediator_ = config->mediator()(config->popUpId(), activePopUp_);
    facade().registerMediator(activeMediator_);

    layer_->addPopUp(activePopUp_, true, false);
    const engine::Stage& stage = *services().display.stage();
    // The resting place is the centre of the stage, cut to whole pixels: 500 wide on a stage of
    // 960 gives x = 480 - 250 = 230.
    const double targetX = std::trunc(stage.stageWidth() / 2 - activePopUp_->width() / 2);
    const double targetY = std::trunc(stage.stageHeight() / 2 - activePopUp_->height() / 2);
    // The slide starts with the pop-up's lower edge at the top of the stage, just out of sight; x
    // is final already and only y moves.
    activePopUp_->setPosition(targetX, -activePopUp_->height());
    BasePopUp* popUp = activePopUp_.get();
    auto slide =
        std::make_shared<engine::Tween>(activePopUp_, ANIMATION_SECONDS, engine::Transitions::easeOutBack);
    slide->animate([popUp] { return popUp->y(); }, [popUp](double y) { popUp->setY(y); }, targetY);
    // The pointer is compared before it is followed, so a pop-up that has left the active slot is
    // neither touched nor told that its animation ended.
    slide->setOnComplete([this, popUp] {
        if (activePopUp_.get() == popUp) {
            popUp->showingAnimationEnded();
        }
    });
    services().tweens.add(slide);
    log.record("popup " + config->popUpId() + " shown");
}

// Works in a fixed order: the mediator goes first, then the close notification is sent, then the
// display object and its tweens go, and the slot is emptied last. A SHOW_POP_UP sent by a receiver
// of the close notification therefore finds the slot still taken and is dropped.
void PopUpMediator::close(bool suppressCloseNotification) {
    if (!activePopUp_ || closing_) {
        return; // nothing is open, or it is being closed already
    }
    // Keeps a CLOSE_THIS_POP_UP sent by one of those receivers from running the whole sequence a
    // second time.
    closing_ = true;
    const PopUpConfigPtr config = activeConfig_;
    facade().removeMediator(config->popUpId());
    if (!suppressCloseNotification && config->closeNotificationName()) {
        // Its receivers run while the pop-up is still on display and still counts as open.
        sendNotification(*config->closeNotificationName(), config->closeNotificationObject());
    }
    layer_->removePopUp(activePopUp_.get());
    services().tweens.removeTweensOf(activePopUp_.get());
    activePopUp_.reset();
    activeMediator_.reset();
    activeConfig_.reset();
    closing_ = false;
}

void PopUpMediator::showLoadingPopUp() {
    if (LoadingPopUp::isPictureReady()) {
        openLoadingPopUp();
        return;
    }
    // Its picture is drawn between frames: the pop-up opens at the first tick that finds it drawn.
    loadingPictureWait_ = std::make_unique<engine::Timer>(services().timers, 1, [this] {
        if (LoadingPopUp::isPictureReady()) {
            loadingPictureWait_->stop();
            openLoadingPopUp();
        }
    });
    loadingPictureWait_->start();
}

void PopUpMediator::openLoadingPopUp() {
    loadingPopUp_ = std::make_shared<LoadingPopUp>();
    facade().registerMediator(std::make_shared<LoadingPopUpMediator>(loadingPopUp_));
    layer_->addPopUp(loadingPopUp_, true, true);
}

void PopUpMediator::closeLoadingPopUp() {
    loadingPictureWait_.reset(); // the load ended before the picture was drawn: it never opens
    if (!loadingPopUp_) {
        return;
    }
    facade().removeMediator(LoadingPopUpMediator::NAME);
    layer_->removePopUp(loadingPopUp_.get());
    loadingPopUp_.reset();
}

// The leaderboards are a view of the games service, not one of the game's pop-ups: they open over the pop-up
// that asked for them (which stays open and counts as the open pop-up), one at a time, centred at once.
void PopUpMediator::showLeaderboardPopUp(std::shared_ptr<LeaderboardPopUp> popUp) {
    if (leaderboardPopUp_ || !popUp) {
        return;
    }
    leaderboardPopUp_ = std::move(popUp);
    // The pop-up's own close request is passed on as a notification, so it ends in
    // closeLeaderboardPopUp() just like a request from elsewhere.
    leaderboardPopUp_->addEventListener(BasePopUp::CLOSE_POP_UP, [this](engine::Event&) {
        sendNotification(ApplicationFacade::CLOSE_LEADERBOARD_POP_UP);
    });
    layer_->addPopUp(leaderboardPopUp_, true, true);
    services().log.record("popup LeaderboardPopUp shown");
}

void PopUpMediator::closeLeaderboardPopUp() {
    if (!leaderboardPopUp_) {
        return;
    }
    // Moving the pointer out empties the slot before dismissed() runs, so a leaderboard asked for
    // from there is not turned away. The local pointer keeps this one alive until the method ends.
    const std::shared_ptr<LeaderboardPopUp> popUp = std::move(leaderboardPopUp_);
    layer_->removePopUp(popUp.get());
    popUp->dismissed();
}

} // namespace game

namespace game {

// A new note takes the place of one still showing; each stays NOTE_MS from its own showing.
void PopUpMediator::showNote(const std::string& text) {
    // Also stops the earlier note's timer, which would otherwise hide the new note too early.
    hideNote();
    engine::Stage& stage = *services().display.stage();
    note_ = std::make_shared<engine::Sprite>();
    note_->setTouchable(false);
    auto plate = std::make_shared<engine::Quad>(NOTE_WIDTH, NOTE_HEIGHT, 0x000000);
    plate->setAlpha(0.75);
    note_->addChild(plate);
    noteLabel_ = std::make_shared<engine::Label>(text);
    noteLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_16);
    noteLabel_->setWordWrap(true);
    // Leaves a margin of 10 on either side: the plate is 600 wide, the text box 580.
    noteLabel_->setBoxWidth(NOTE_WIDTH - 20);
    noteLabel_->setPosition(10, 12);
    note_->addChild(noteLabel_);
    // On a stage of 960 by 640 the note lies at x = (960 - 600) / 2 = 180 and y = 640 - 150 - 44 =
    // 446.
    note_->setPosition(std::trunc((stage.stageWidth() - NOTE_WIDTH) / 2),
                       std::trunc(stage.stageHeight() - NOTE_BOTTOM_GAP - NOTE_HEIGHT));
    stage.addChild(note_);
    noteTimer_ = std::make_unique<engine::Timer>(services().timers, NOTE_MS, [this] { hideNote(); });
    noteTimer_->start();
    services().log.record("note " + text);
}

// Serves both the next note and the timer's own tick. With no note on screen it only stops the
// timer, if there is one.
void PopUpMediator::hideNote() {
    if (note_) {
        note_->removeFromParent();
        note_.reset();
        noteLabel_.reset();
    }
    // Not reset from inside its own tick: the timer is stopped and dropped with the next note or the
    // presenter.
    if (noteTimer_) {
        noteTimer_->stop();
    }
}

} // namespace game
