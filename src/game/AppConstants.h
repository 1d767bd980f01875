#pragma once

namespace game {

// Program-wide values. The web addresses are settings of this build: change them here for a release.
struct AppConstants {
    // Hours per step of the rating request's schedule.
    static constexpr int RATING_QUEST_POPUP_HOUR_OFFSET = 24;
    // This build is the HD edition: treasure digging is free and no advertising is shown.
    static constexpr bool IS_HD_VERSION = true;
    // The maker's community page, opened from the main menu and the community present pop-up.
    static constexpr const char* FAVEBOOK_URL = "https://community.example.com/tumbloq-ninja";
    // The game's pages in the two app stores, written into the shared high score.
    static constexpr const char* IOS_DOWNLOAD_URL = "https://apps.example.com/ios/tumbloq-ninja";
    static constexpr const char* ANDROID_DOWNLOAD_URL = "https://apps.example.com/android/tumbloq-ninja";
    // The HD edition's page in the Android app store, opened by the rating request.
    static constexpr const char* RATING_URL = "https://apps.example.com/android/tumbloq-ninja-hd/rate";
    // The analytics property that receives the screen views and events.
    static constexpr const char* GA_TRACKING_ID = "UA-00000000-1";
    // The online leaderboards (18-character ids issued by the games service): most gates passed in one run,
    // most damage dealt in one fight.
    static constexpr const char* DISTANCE_LEADERBOARD_ID = "EXAMPLE_DISTANCE_1";
    static constexpr const char* DAMAGE_LEADERBOARD_ID = "EXAMPLE_DAMAGE_001";
};

} // namespace game
