#pragma once

#include <optional>
#include <string>

namespace engine {
class Log;
}

namespace app {

// Where shared pictures go: XDG_PICTURES_DIR from the environment, else (with a window) the pictures folder
// named in the user's "user-dirs.dirs" (under XDG_CONFIG_HOME or ~/.config), else the save folder. Only an
// absolute folder counts. A "user-dirs.dirs" that is no regular file or larger than
// SmallFile::SETTINGS_LIMIT is not read: one diagnostic, and the save folder is used.
std::string picturesFolder(bool readUserDirs, const std::string& saveFolder, engine::Log& log);

// The pictures folder that a "user-dirs.dirs" text names ($HOME replaced by `home`), or none.
std::optional<std::string> picturesFolderOfUserDirs(const std::string& text, const std::string& home);

} // namespace app
