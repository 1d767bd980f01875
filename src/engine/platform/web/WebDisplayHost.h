#pragma once

#include "engine/platform/SdlDisplayHost.h"

namespace engine {

// The game's display on a web page: SDL's window is the page's canvas, which the page lays out (the whole
// page, or what ?size= asks for) and SDL draws at the device's pixel ratio. Fullscreen is the page's own,
// through the browser's Fullscreen API on the whole page, whoever asks for it (the page's button and keys, or
// the game), so the canvas and with it the game's letterbox fill the screen.
class WebDisplayHost : public SdlDisplayHost {
public:
    using SdlDisplayHost::SdlDisplayHost;

    // Asks the browser; it may refuse (no recent press, no Fullscreen API), and the page stays as it is.
    void setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;
};

} // namespace engine
