#pragma once

#include <string>

namespace game {

// Program-wide values. The four web addresses are settings of the build (the CMake cache variables
// TN_FAVEBOOK_URL, TN_RATING_URL, TN_IOS_DOWNLOAD_URL and TN_ANDROID_DOWNLOAD_URL); each is empty unless the
// build sets it, and an empty address is a link the game does not offer.
struct AppConstants {
    // Hours per step of the rating request's schedule.
    static constexpr int RATING_QUEST_POPUP_HOUR_OFFSET = 24;
    // This build is the HD edition: treasure digging is free and no advertising is shown.
    static constexpr bool IS_HD_VERSION = true;
    // The maker's community page, opened from the main menu and the community present pop-up.
    static const char* const FAVEBOOK_URL;
    // The game's pages in the two app stores, written into the shared high score.
    static const char* const IOS_DOWNLOAD_URL;
    static const char* const ANDROID_DOWNLOAD_URL;
    // The HD edition's page in the Android app store, opened by the rating request.
    static const char* const RATING_URL;
    // The analytics property that receives the screen views and events.
    static constexpr const char* GA_TRACKING_ID = "UA-00000000-1";
    // The online leaderboards (18-character ids issued by the games service): most gates passed in one run,
    // most damage dealt in one fight.
    static constexpr const char* DISTANCE_LEADERBOARD_ID = "EXAMPLE_DISTANCE_1";
    static constexpr const char* DAMAGE_LEADERBOARD_ID = "EXAMPLE_DAMAGE_001";
};

// The web addresses this run offers: the build's settings, or others a test gives the hub.
struct WebLinks {
    std::string favebookUrl;
    std::string ratingUrl;
    std::string iosDownloadUrl;
    std::string androidDownloadUrl;

    // The addresses compiled into AppConstants.
    static WebLinks ofBuild();
};

} // namespace game
