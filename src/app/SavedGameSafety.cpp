#include "app/SavedGameSafety.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <string>

namespace app {

namespace {

// A message box for the player, over the game's window where there is one. Where none can be shown (no
// display) the diagnostic has said it all.
void tellThePlayer(SDL_Window* over, const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), over);
}

} // namespace

std::optional<int> claimSaveFolder(engine::SqliteStoreProvider& stores, engine::Log& log, bool window) {
    const engine::FolderClaim claim = stores.claimFolder();
    switch (claim.state) {
    case engine::FolderClaim::State::Held:
        return std::nullopt;
    case engine::FolderClaim::State::NotLocked:
        log.diagnostic("cannot lock the save folder " + stores.folder() + " (" + claim.why +
                       "); a second game started on it could write over this one's progress");
        return std::nullopt;
    case engine::FolderClaim::State::InUse:
        break;
    }
    const std::string holder = claim.holder ? " (process " + std::to_string(*claim.holder) + ")" : "";
    log.diagnostic("the save folder " + stores.folder() + " is in use by another game" + holder +
                   "; this one does not start");
    if (window) {
        tellThePlayer(
            nullptr, "Tumbloq Ninja is already running",
            "Tumbloq Ninja is already running" + holder + " with the saved game in\n" + stores.folder() +
                "\n\nTwo games on one saved game would each write over the other's progress, so this "
                "one does not start. Go on playing in the other window, or close it first.");
    }
    return EXIT_SAVE_FOLDER_IN_USE;
}

int reportUnsavedProgress(engine::StoreProvider& stores, engine::Log& log, bool window, SDL_Window* over,
                          int status) {
    std::string lost;
    for (const engine::UnsavedChanges& unsaved : stores.unsavedAtClose()) {
        std::string what = std::to_string(unsaved.values) + " values";
        if (unsaved.boards > 0) {
            what += " and " + std::to_string(unsaved.boards) + " score boards";
        }
        const std::string where = " could not be written to " + unsaved.where + " (" + unsaved.why + ")";
        log.diagnostic("progress not saved: " + what + where + " and are lost as the game ends");
        lost += "\n" + what + where + ".";
    }
    if (lost.empty()) {
        return status;
    }
    // A run that failed otherwise (a screenshot that could not be written) keeps its own status; the
    // diagnostic has said what was lost.
    if (window) {
        tellThePlayer(over, "Tumbloq Ninja could not save your progress",
                      "This game's progress could not be saved:" + lost +
                          "\n\nIt is lost now that the game ends. Make room on that disk (or make the folder "
                          "writable) before you play again.");
    }
    return status != 0 ? status : EXIT_PROGRESS_NOT_SAVED;
}

} // namespace app
