#pragma once

#include <SDL.h>

#include <optional>

namespace engine {
class Log;
class SqliteStoreProvider;
class StoreProvider;
} // namespace engine

// What a run does so that no path loses a player's progress without a word: one game at a time on a save
// folder, and a last word when the end of a run comes with progress that could not be written.
namespace app {

// The exit statuses of these two cases (the README's command-line section lists every status).
constexpr int EXIT_SAVE_FOLDER_IN_USE = 3;
constexpr int EXIT_PROGRESS_NOT_SAVED = 4;

// Claims the save folder for this run before the game opens it. When another game holds it, says so (one
// diagnostic naming the folder and, with a window, a message box) and returns the status to exit with: this
// run opens no game. A folder that cannot be locked is one diagnostic, and the run goes on.
std::optional<int> claimSaveFolder(engine::SqliteStoreProvider& stores, engine::Log& log, bool window);

// Called at the end of a run once the game has let its stores go. When changes could not be written, says how
// many and where (the run's last diagnostic; with a window also a message box over it) and returns
// EXIT_PROGRESS_NOT_SAVED, unless the run failed otherwise; in every other case the run's own status.
int reportUnsavedProgress(engine::StoreProvider& stores, engine::Log& log, bool window, SDL_Window* over,
                          int status);

} // namespace app
