#pragma once

#include "engine/core/RandomSource.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "game/model/SkinData.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/effects/DestroyCloudEffect.h"
#include "game/view/components/ingame/BobbletInGame.h"
#include "game/view/components/ingame/GatePart.h"
#include "game/view/components/ingame/HeroTailParticel.h"
#include "game/view/screens/BaseScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The gate run: the hero hangs at a quarter of the screen's width, each tap makes it jump, gravity pulls it
// down, and pairs of black gates scroll in from the right. A run waits for its first tap (the tap tutorial
// shows), runs, and ends when the hero leaves the screen's bounds or touches a gate. The screen tells its
// controller only two things: a gate pair was passed ("GatePassTrigger") and the run ended ("GameOver").
class ScreenInGame : public BaseScreen {
public:
    static constexpr const char* GATE_PASS_TRIGGER = "GatePassTrigger";
    static constexpr const char* GAME_OVER = "GameOver";

    static constexpr int GATE_WIDTH = 30;
    static constexpr int GATE_MAX_WIDTH = 100;
    static constexpr double GATE_HEIGHT_IN_PERCENT = 0.15;
    static constexpr std::uint32_t GATE_COLOR = GatePart::GATE_COLOR;
    static constexpr double GRAVITY_SPEED = 0.25;
    static constexpr double RACER_JUMP_SPEED = -5;
    static constexpr double RACER_SECOND_JUMP_SPEED = -5;
    static constexpr int HERO_TAIL_LENGHT = 40;
    static constexpr int GATE_FRAMES_OFFSET = 95;
    static constexpr double GATE_SPEED = 4;

    // The gap keeps this far from the screen's top and bottom edges: wide for the first pairs of a screen
    // object, narrower from then on.
    static constexpr int FIRST_GATES_MARGIN = 240;
    static constexpr int GATE_MARGIN = 110;
    // gatesNumber below this value still uses FIRST_GATES_MARGIN.
    static constexpr int FIRST_GATES_LIMIT = 4;
    // The run ends when the hero's centre is this close to the bottom edge, or above TOP_BOUND.
    static constexpr double BOTTOM_BOUND_OFFSET = 20;
    static constexpr double TOP_BOUND = 5;
    // A passed part fades by this much a frame.
    static constexpr double PASSED_GATE_FADE = 0.01;
    // A part whose x is at or left of this value has left the screen.
    static constexpr double GATE_LEAVE_X = -110;
    // The hero's start: a quarter of the width across, the height divided by this value down.
    static constexpr double HERO_START_Y_DIVISOR = 3.5;
    // The hero's tilt is this many radians times the sine of (speed × pi ÷ 360).
    static constexpr double HERO_TILT = 8;
    // A tail particle shrinks by up to this much a frame.
    static constexpr double TAIL_SHRINK_SPEED = 0.05;
    // The crash's cloud burst is drawn this many times its clouds' size (their drift and scatter grow with
    // it): large enough to read against the dark ground, small enough for its pictures to stay crisp. It
    // starts at the hero's lower right corner and is moved in from the edges until it is wholly on the
    // screen while it shows, so a crash on the floor bursts just above the ground.
    static constexpr double CRASH_BURST_SCALE = 3;
    static constexpr double TUTORIAL_ALPHA = 0.6;
    static constexpr double TAP_LABEL_WIDTH = 450;
    static constexpr double TAP_LABEL_HEIGHT = 200;
    static constexpr double TAP_LABEL_GAP = 10;
    static constexpr const char* TAP_TEXT = "TAP ... TAP ... TAP";
    // Only a few pairs are on the screen at once (one lives about (W + 110) / 4 frames and a new one comes
    // every 95): room for this many parts is made once.
    static constexpr std::size_t GATE_PARTS_ROOM = 16;

    ScreenInGame();
    ~ScreenInGame() override;

    // Back pauses the run.
    BackAction backAction() const override { return BackAction::PauseGame; }

    // Builds the hero and its tail for the skin, keeps its jump sound, attaches the per-frame handler and
    // prepares a race. Called once the screen is on the stage (its controller registers after the show).
    void setUpForSkin(const SkinData& skinData);
    // Prepares a race, listens to touches on the whole stage, makes sure the per-frame handler runs and
    // clears the game-over state: a new run waits for its first tap.
    void startMainLoop();

    double hero_y_speed() const { return heroYSpeed_; }
    bool isGameStarted() const { return isGameStarted_; }
    bool isGameOver() const { return isGameOver_; }
    int frameCounterForGates() const { return frameCounterForGates_; }
    int gatesNumber() const { return gatesNumber_; }
    const std::vector<std::shared_ptr<GatePart>>& gatesArray() const { return gatesArray_; }
    const std::vector<std::shared_ptr<HeroTailParticel>>& heroTailArray() const { return heroTailArray_; }
    double currentTailXSpeed() const { return currentTailXSpeed_; }
    const std::string& jumpSoundId() const { return jumpSoundId_; }
    int tailXOffset() const { return tailXOffset_; }
    int tailYOffset() const { return tailYOffset_; }
    // The gap's height on this screen.
    int gateGapHeight() const;
    // The hero's collision box on the screen: its mask around its centre, rotation ignored.
    engine::Rectangle heroBox() const;
    bool isListeningToTouches() const { return touchListener_ != 0; }

    const std::shared_ptr<BobbletInGame>& hero() const { return hero_; }
    const std::shared_ptr<engine::Image>& tapIcon() const { return tapIcon_; }
    const std::shared_ptr<engine::Label>& tapLabel() const { return tapLabel_; }
    const std::shared_ptr<engine::Sprite>& gatesLayer() const { return gatesLayer_; }
    // The burst kept ready for the next crash (after a crash, the one playing until the next race).
    const std::shared_ptr<DestroyCloudEffect>& cloudEffect() const { return cloudEffect_; }
    // Moves the crash's burst, while it plays, from the screen to the top of the stage at the same place, so
    // that the dimming of a pop-up opened at the crash does not hide it; it takes itself off when it is over.
    void raiseCloudBurstAboveDimming();

protected:
    void initialize() override;

private:
    void setUpRace();
    void attachFrameHandler();
    void listenToTouches();
    void stopListeningToTouches();
    void onTap();
    void onEnterFrame();
    // Returns false when the race was set up anew by a listener of the pass event.
    bool moveGates();
    void createGatePair(engine::RandomSource& random);
    bool isOutOfBounds() const;
    bool hitsGate() const;
    void gameOver();
    void keepCloudBurstOnScreen();
    void updateTail(engine::RandomSource& random);

    double heroYSpeed_ = 0;
    bool isGameStarted_ = false;
    bool isGameOver_ = false;
    int frameCounterForGates_ = 0;
    int gatesNumber_ = 0;
    double currentTailXSpeed_ = GATE_SPEED / 2;
    std::string jumpSoundId_;
    int tailXOffset_ = 0;
    int tailYOffset_ = 0;
    // Counts races set up, so that a frame can tell when a listener started a new one under it.
    std::uint64_t raceSerial_ = 0;

    std::shared_ptr<engine::Sprite> gatesLayer_;
    std::shared_ptr<engine::Image> tapIcon_;
    std::shared_ptr<engine::Label> tapLabel_;
    std::shared_ptr<BobbletInGame> hero_;
    std::vector<std::shared_ptr<GatePart>> gatesArray_;
    std::vector<std::shared_ptr<HeroTailParticel>> heroTailArray_;
    std::shared_ptr<DestroyCloudEffect> cloudEffect_;

    FrameHandler frameHandler_{*this, [this] { onEnterFrame(); }};
    engine::ListenerId touchListener_ = 0;
    std::weak_ptr<engine::DisplayObject> touchStage_;
};

} // namespace game
