#pragma once

#include "engine/mvc/Facade.h"
#include "engine/platform/Services.h"
#include "game/AppConstants.h"

#include <memory>

namespace game {

class TumbloqNinja;

// The game's notification hub, one per run, and the names of every notification that travels through it.
class ApplicationFacade : public engine::Facade {
public:
    // The one hub, created on first use; creating it registers the start-up command.
    static ApplicationFacade& getInstance();
    // Drops the hub so that a test can start a fresh game; the program never calls it.
    static void resetInstance();

    // Posts STARTUP with the root object as body.
    void startup(TumbloqNinja& root);

    // The outside world as the program (or a test) handed it over; set before start-up.
    void setServices(engine::Services* services) { services_ = services; }
    engine::Services& services() const;

    // The web addresses this run offers; the build's settings unless a test gives others.
    const WebLinks& webLinks() const { return webLinks_; }
    void setWebLinks(WebLinks links) { webLinks_ = std::move(links); }
    // Shows the page in the system browser; when that fails (or there is no browser) one diagnostic line
    // names the address. Returns whether the page was opened.
    bool openWebPage(const std::string& url) const;

    // Start-up
    static constexpr const char* STARTUP = "ApplicationFacadeStartUp";
    static constexpr const char* MEDIATE_VIEW = "ApplicationFacadeMediateView";
    static constexpr const char* GET_PERSISTANCE_DATA = "GET_PERSISTANCE_DATA";
    static constexpr const char* GET_PERSISTANCE_DATA_REPLAY = "GET_PERSISTANCE_DATA_REPLAY";
    static constexpr const char* SIGN_IN_TO_GAME_CENTER = "SIGN_IN_TO_GAME_CENTER";
    static constexpr const char* SHOW_LOADING_POP_UP = "SHOW_LOADING_POP_UP";
    static constexpr const char* UPDATE_LOADING_POP_UP_STATUS = "UPDATE_LOADING_POP_UP_STATUS";
    static constexpr const char* CLOSE_LOADING_POP_UP = "CLOSE_LOADING_POP_UP";
    static constexpr const char* TEXTURES_LOADED = "TEXTURES_LOADED";

    // Screens and the game's flow
    static constexpr const char* SHOW_SCREEN = "SHOW_SCREEN";
    static constexpr const char* START_GAME = "START_GAME";
    static constexpr const char* START_ARENA = "START_ARENA";
    static constexpr const char* RESTART_IN_GAME_SCENARIO = "RESTART_IN_GAME_SCENARIO";
    static constexpr const char* UPDATE_RESOURCES_HEADER = "UPDATE_RESOURCES_HEADER";

    // Resources and potions
    static constexpr const char* ADD_COINS_AMOUNT = "ADD_COINS_AMOUNT";
    static constexpr const char* ADD_GRAPES_AMOUNT = "ADD_GRAPES_AMOUNT";
    static constexpr const char* APPLAY_RED_POTION = "APPLAY_RED_POTION";
    static constexpr const char* APPLAY_GOLD_POTION = "APPLAY_GOLD_POTION";
    static constexpr const char* APPLAY_BLUE_POTION = "APPLAY_BLUE_POTION";
    static constexpr const char* APPLAY_GREEN_POTION = "APPLAY_GREEN_POTION";
    static constexpr const char* APPLAY_JUCE_POTION = "APPLAY_JUCE_POTION";

    // Saving
    static constexpr const char* SAVE_GOLD_VALUE = "SAVE_GOLD_VALUE";
    static constexpr const char* SAVE_GRAPES_VALUE = "SAVE_GRAPES_VALUE";
    static constexpr const char* SAVE_OWN_SKIN_LIST = "SAVE_OWN_SKIN_LIST";
    static constexpr const char* SAVE_ACTUAL_SKIN = "SAVE_ACTUAL_SKIN";
    static constexpr const char* SAVE_SHURIKEN_DATA = "SAVE_SHURIKEN_DATA";
    static constexpr const char* SAVE_CONSUMABLE_ITEMS_DATA = "SAVE_CONSUMABLE_ITEMS_DATA";
    static constexpr const char* SAVE_MONSTER_KILLED_VALUE = "SAVE_MONSTER_KILLED_VALUE";
    static constexpr const char* SAVE_HIGHSCORE = "SAVE_HIGHSCORE";
    static constexpr const char* SAVE_ACTUAL_MONSTER_ID = "SAVE_ACTUAL_MONSTER_ID";
    static constexpr const char* SAVE_STATISTIC = "SAVE_STATISTIC";
    static constexpr const char* SAVE_ALREADY_SINGED_IN_GAME_CENTER = "SAVE_ALREADY_SINGED_IN_GAME_CENTER";
    static constexpr const char* SAVE_RATING_QUEST_STATE = "SAVE_RATING_QUEST_STATE";
    static constexpr const char* SAVE_ALL = "SAVE_ALL";

    // Pop-ups
    static constexpr const char* SHOW_POP_UP = "SHOW_POP_UP";
    static constexpr const char* CLOSE_THIS_POP_UP = "CLOSE_THIS_POP_UP";
    static constexpr const char* CREATE_AND_SHOW_HIGH_SCORE_POP_UP = "CREATE_AND_SHOW_HIGH_SCORE_POP_UP";
    // The local leaderboards (body: the LeaderboardPopUp), laid over whatever pop-up is open, and their
    // closing (no body).
    static constexpr const char* SHOW_LEADERBOARD_POP_UP = "SHOW_LEADERBOARD_POP_UP";
    static constexpr const char* CLOSE_LEADERBOARD_POP_UP = "CLOSE_LEADERBOARD_POP_UP";
    // A short note on screen for a few seconds (body: its text).
    static constexpr const char* SHOW_NOTE = "SHOW_NOTE";

    // The device's own buttons, sent by the program around the game: Back (Escape, a phone's back
    // button, a gamepad's B), Enter (the default button of what is shown) and the Left and Right keys
    static constexpr const char* DEVICE_BACK = "DEVICE_BACK";
    static constexpr const char* DEVICE_CONFIRM = "DEVICE_CONFIRM";
    static constexpr const char* DEVICE_PAGE_LEFT = "DEVICE_PAGE_LEFT";
    static constexpr const char* DEVICE_PAGE_RIGHT = "DEVICE_PAGE_RIGHT";
    // The mouse wheel (body: int, the notches turned, positive down or right).
    static constexpr const char* DEVICE_SCROLL = "DEVICE_SCROLL";

    // Platform services
    static constexpr const char* SHARE_CONTENT = "SHARE_CONTENT";
    static constexpr const char* GET_ONLINE_LEADER_BOARD = "GET_ONLINE_LEADER_BOARD";
    static constexpr const char* UPDATE_ONLINE_LEADER_BOARD_SCORE = "SET_ONLINE_LEADER_BOARD_SCORE";
    static constexpr const char* CHECK_VIDEO_AD_AVAILABLE_STATUS = "CHECK_VIDEO_AD_AVAILABLE_STATUS";
    static constexpr const char* SHOW_INTERSTITIAL = "SHOW_INTERSTITIAL";

    // Analytics
    static constexpr const char* TRACK_LEVEL_UP_EVENT = "TRACK_LEVEL_UP_EVENT";
    static constexpr const char* TRACK_SHURIKEN_UPGRADE_EVENT = "TRACK_SHURIKEN_UPGRADE_EVENT";
    static constexpr const char* TRACK_SKIN_UNLOCK_EVENT = "TRACK_SKIN_UNLOCK_EVENT";
    static constexpr const char* TRACK_POTION_BUY_EVENT = "TRACK_POTION_BUY_EVENT";
    static constexpr const char* TRACK_DIGGING_EVENT = "TRACK_DIGGING_EVENT";
    static constexpr const char* TRACK_BUTTON_CLICKED_EVENT = "TRACK_BUTTON_CLICKED_EVENT";

    // Names the hub knows that nothing in this edition posts and nothing acts on.
    static constexpr const char* SHOW_VIDEO_AD = "SHOW_VIDEO_AD";
    static constexpr const char* VIDEO_AD_AVAILABLE_STATUS_CHANGED = "VIDEO_AD_AVAILABLE_STATUS_CHANGED";
    static constexpr const char* START_DIGGING_ANIMATION = "START_DIGGING_ANIMATION";
    static constexpr const char* NO_VIDEO_AVAILABEL = "NO_VIDEO_AVAILABEL";
    static constexpr const char* CHECK_VIDEO_AVAILABILITY = "CHECK_VIDEO_AVAILABILITY";
    static constexpr const char* RESET_INTERSTITIAL_WAITING_TIME = "RESET_INTERSTITIAL_WAITING_TIME";
    static constexpr const char* SHOW_V4VC_VIDEO_AD = "SHOW_V4VC_VIDEO_AD";
    static constexpr const char* TRACK_VIDEO_AVAILABILITY_EVENT = "TRACK_VIDEO_AVAILABILITY_EVENT";
    static constexpr const char* TRACK_ADMOB_EVENT = "TRACK_ADMOB_EVENT";
    static constexpr const char* TRACK_IAD_EVENT = "TRACK_IAD_EVENT";
    static constexpr const char* TRACK_VUNGLE_EVENT = "TRACK_VUNGLE_EVENT";
    static constexpr const char* TRACK_CHARTBOOST_EVENT = "TRACK_CHARTBOOST_EVENT";

private:
    ApplicationFacade();
    engine::Services* services_ = nullptr;
    WebLinks webLinks_ = WebLinks::ofBuild();
};

} // namespace game
