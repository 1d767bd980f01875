/*
 * Picks the folder for pictures by trying sources in order and taking the first absolute path. The
 * environment is asked first, then, if allowed, the user's settings text, whose parsing is kept
 * apart from the file access. The save folder is the fallback and is returned unchecked.
 */
#include "app/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {

namespace {

bool isAbsolute(const std::string& folder) {
    return !folder.empty() && folder.front() == '/';
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::optional<std::string> picturesFolderOfUserDirs(const std::string& text, const std::string& home) {
    static const std::string KEY = "XDG_PICTURES_DIR=";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // The key must start at the first non-blank character, so a line commented out with # is
        // passed over.
        if (start == std::string::npos || line.compare(start, KEY.size(), KEY) != 0) {
            continue;
        }
        std::string value = line.substr(start + KEY.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // With home "/home/me", "$HOME/Pictures" becomes "/home/me/Pictures": the 5 dropped
        // characters are "$HOME".
        if (value.starts_with("$HOME")) {
            if (!isAbsolute(home)) {
                return std::nullopt;
            }
            value = home + value.substr(5);
        }
        if (isAbsolute(value)) {
            return value;
        }
        // The first line with the key decides, even when its folder is relative; later ones are
        // not read.
        return std::nullopt;
    }
    return std::nullopt;
}

std::string picturesFolder(bool readUserDirs, const std::string& saveFolder) {
    if (const std::string set = environment("XDG_PICTURES_DIR"); isAbsolute(set)) {
        return set;
    }
    if (readUserDirs) {
        const std::string home = environment("HOME");
        std::string config = environment("XDG_CONFIG_HOME");
        if (!isAbsolute(config) && isAbsolute(home)) {
            config = home + "/.config";
        }
        if (isAbsolute(config)) {
            // A file that cannot be opened leaves the text empty, which names no folder.
            std::ifstream file(config + "/user-dirs.dirs");
            std::stringstream text;
            text << file.rdbuf();
            if (auto folder = picturesFolderOfUserDirs(text.str(), home)) {
                return *folder;
            }
        }
    }
    return saveFolder;
}

} // namespace app
