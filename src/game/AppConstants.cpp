#include "game/AppConstants.h"

// The build passes the four addresses as string literals (CMakeLists.txt); a build without them offers no
// links.
#ifndef TN_FAVEBOOK_URL
#define TN_FAVEBOOK_URL ""
#endif
#ifndef TN_RATING_URL
#define TN_RATING_URL ""
#endif
#ifndef TN_IOS_DOWNLOAD_URL
#define TN_IOS_DOWNLOAD_URL ""
#endif
#ifndef TN_ANDROID_DOWNLOAD_URL
#define TN_ANDROID_DOWNLOAD_URL ""
#endif

namespace game {

const char* const AppConstants::FAVEBOOK_URL = TN_FAVEBOOK_URL;
const char* const AppConstants::IOS_DOWNLOAD_URL = TN_IOS_DOWNLOAD_URL;
const char* const AppConstants::ANDROID_DOWNLOAD_URL = TN_ANDROID_DOWNLOAD_URL;
const char* const AppConstants::RATING_URL = TN_RATING_URL;

WebLinks WebLinks::ofBuild() {
    return {AppConstants::FAVEBOOK_URL, AppConstants::RATING_URL, AppConstants::IOS_DOWNLOAD_URL,
            AppConstants::ANDROID_DOWNLOAD_URL};
}

} // namespace game
