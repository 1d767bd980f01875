#pragma once

#include <optional>
#include <string>

namespace app {

// Where shared pictures go: XDG_PICTURES_DIR from the environment, else (with a window) the pictures folder
// named in the user's "user-dirs.dirs" (under XDG_CONFIG_HOME or ~/.config), else the save folder. Only an
// absolute folder counts.
std::string picturesFolder(bool readUserDirs, const std::string& saveFolder);

// The pictures folder that a "user-dirs.dirs" text names ($HOME replaced by `home`), or none.
std::optional<std::string> picturesFolderOfUserDirs(const std::string& text, const std::string& home);

} // namespace app
