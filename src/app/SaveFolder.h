#pragma once

#include "app/AppOptions.h"

#include <string>

namespace app {

// The folder of the saved game, and the files in it that the player's progress lives in: the store
// (AppData.sqlite), its journals (-wal, -shm) and the copies of a damaged one moved aside
// (AppData.sqlite.unreadable-<ms>), and the window's settings (window.ini).
struct SaveFolder {
    // --save-dir, else the user's data folder (SDL makes it if need be); without one "./save", with
    // SDL's reason in `problem`.
    static std::string of(const AppOptions& options, std::string& problem);

    // Whether a file of this name in the save folder is one of the files above.
    static bool holdsProgress(const std::string& fileName);

    // Throws std::invalid_argument with a message naming the option when a file the command line asks to
    // write (--log, --record, --screenshot, --contact-sheet) is one of those files: the same file (by
    // device and inode, through links and other names), or, where nothing is yet, a path that would make one
    // by its name in the save folder. Nothing is opened or written.
    static void refuseOutputsOnto(const AppOptions& options, const std::string& folder);
};

} // namespace app
