#pragma once

namespace app {

// SIGHUP (the terminal that started the game closed, or the session ended) ends the game as SIGTERM and
// SIGINT do: the next step quits, and everything saved is written before the program exits with status 0.
// SDL turns SIGTERM and SIGINT into its quit event itself; SIGHUP it leaves to the program, whose default
// would kill it with saves still queued.
struct HangUpSignal {
    // Catches SIGHUP from now on, unless the program was started with it ignored (nohup), which stays so.
    static void catchIt();
    // A SIGHUP came since catchIt().
    static bool received();
};

} // namespace app
