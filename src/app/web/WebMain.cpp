// The game on a web page: the options come from the page's address (as the command line's), the game is built
// once and stepped from the page's animation frames, one FrameStep::step() each, and nothing ever blocks.
// The page's shell (web/shell.js) gives the canvas, the fullscreen button and keys, hands over the browser's
// back, and hears the end.
#include "app/AppOptions.h"
#include "app/FrameStep.h"
#include "app/GameRunner.h"
#include "app/PageQuery.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The address's query ("?seed=7&autoplay=1").
EM_JS(char*, tn_page_query, (), { return allocateUTF8(window.location.search || ""); });

// Tells the page's shell that the game has ended, with the command line's exit status and why: "quit" (the
// player chose Quit), "frames" (the frames the address asked for have run), or what kept it from running.
EM_JS(void, tn_page_game_ended, (int status, const char* why), {
    if (Module.onGameEnded) {
        Module.onGameEnded(status, UTF8ToString(why));
    }
});

// The game and the step that runs it, for as long as the page runs it.
struct PageGame {
    explicit PageGame(app::AppOptions options) : runner(std::move(options)), step(runner) {}
    app::GameRunner runner;
    app::FrameStep step;
};

std::unique_ptr<PageGame> pageGame;
// The frames the address asked for (0: none), to tell an end after them from the player's Quit.
std::uint64_t framesAsked = 0;
// While paused, the step lets its driver rest until an event comes or this time (performance.now() ms) has
// passed: the paused picture is drawn again only then, not at every animation frame.
double restUntilMs = 0;

void endGame(int status, const std::string& why) {
    emscripten_cancel_main_loop();
    pageGame.reset(); // the game's saves are all handed over before it goes
    tn_page_game_ended(status, why.c_str());
}

void animationFrame() {
    if (!pageGame) {
        return;
    }
    if (restUntilMs > 0 && emscripten_get_now() < restUntilMs &&
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
        return;
    }
    restUntilMs = 0;
    try {
        const app::FrameStep::Result result = pageGame->step.step();
        if (result.next == app::FrameStep::Result::Next::Done) {
            const bool afterFrames = framesAsked != 0 && pageGame->runner.frames().frame() >= framesAsked;
            endGame(pageGame->step.exitStatus(), afterFrames ? "frames" : "quit");
            return;
        }
        if (result.next == app::FrameStep::Result::Next::Wait) {
            restUntilMs = emscripten_get_now() + result.waitMs;
        }
        // Step and Pace alike wait for the next animation frame: the browser paces the page to the display.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        endGame(1, e.what());
    }
}

// A page that is hidden (another tab, a minimized window, a phone's home screen) pauses at once, as a
// minimized window does; shown again, it shows the paused game until a press goes on.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (pageGame && event->hidden) {
        pageGame->step.pause(app::PauseReason::Hidden);
    }
    return EM_FALSE;
}

} // namespace

// The browser's back (a phone's back gesture, the back button), which the page's shell hands over while the
// game runs: the system's Back, as a phone's back key gives it, doing what Escape does.
extern "C" EMSCRIPTEN_KEEPALIVE void tn_page_back() {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    press.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&press);
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    SDL_PushEvent(&release);
}

int main() {
    app::AppOptions options;
    try {
        char* query = tn_page_query();
        const std::string text = query != nullptr ? query : "";
        std::free(query);
        options = app::AppOptions::parse(app::argumentsOfPageQuery(text));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        tn_page_game_ended(2, e.what());
        return 2;
    }
    framesAsked = options.frames;
    try {
        pageGame = std::make_unique<PageGame>(std::move(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        tn_page_game_ended(1, e.what());
        return 1;
    }
    if (!pageGame->runner.ready()) {
        endGame(1, "the game cannot start");
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    // One step per animation frame; main does not return, and the game lives on in `pageGame`.
    emscripten_set_main_loop(animationFrame, 0, 1);
    return 0;
}
