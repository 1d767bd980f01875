#pragma once

#include "engine/mvc/Mediator.h"
#include "game/AppConstants.h"

#include <cstdint>
#include <string>

#include "engine/render/Bitmap.h"

#include <memory>

namespace engine {
class SharingService;
class Timer;
} // namespace engine

namespace game {

class GameData;

// Shares the high score through the device's sharing service: a fixed message with both records and the
// store links, and the worn skin's frame picture. Registered at start-up with the device's full-screen
// size in pixels, a quarter of which goes with every share. Where the device cannot share it says so once
// at registration and ignores everything afterwards.
class ShareMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "ShareMediator";
    static constexpr const char* UNSUPPORTED_MESSAGE = "Sharing only works on mobile devices.";
    static constexpr const char* SUBJECT = "Highscore:";

    ShareMediator(int fullScreenWidth, int fullScreenHeight);
    ~ShareMediator() override;

    int fullScreenWidth() const { return fullScreenWidth_; }
    int fullScreenHeight() const { return fullScreenHeight_; }

    // The shared text for these records, naming the store pages that are set; without either store page
    // the line introducing them is left out too.
    static std::string shareMessage(std::int32_t highScoreDistance, std::int32_t highScoreDamage,
                                    const WebLinks& links);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

    // The shared picture: the frame drawn with the records on it as the high score pop-up shows them (the
    // distance and damage badges at the top corners, the level badge at the bottom); the bare frame where
    // the badges or the font are not there yet, and nothing before the frame is drawn.
    static engine::Bitmap recordsPicture(const GameData& data);
    // Whether recordsPicture can draw its picture now: where the pictures cannot be waited for (a web page),
    // once they are drawn for it, which this begins.
    static bool recordsPictureReady(const GameData& data);

private:
    // Shares once the picture can be drawn without waiting: at once on a computer, a tick or a few later
    // on a web page (one share at a time; a press meanwhile is the same share).
    void share();
    void shareNow();

    // Polls, a tick at a time, for the picture's drawings while a share waits for them.
    std::unique_ptr<engine::Timer> waitForPicture_;

    int fullScreenWidth_;
    int fullScreenHeight_;
    engine::SharingService* service_ = nullptr;
};

} // namespace game
