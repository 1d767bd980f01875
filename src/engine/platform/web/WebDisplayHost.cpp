#include "engine/platform/web/WebDisplayHost.h"

#include <emscripten.h>

namespace {

EM_JS(int, tn_page_is_fullscreen, (),
      { return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0; });

EM_JS(void, tn_page_set_fullscreen, (int on), {
    var root = document.documentElement;
    if (on) {
        var request = root.requestFullscreen || root.webkitRequestFullscreen;
        var asked = request ? request.call(root, {navigationUI : 'hide'}) : null;
        if (asked && asked.catch) {
            asked.catch(function(error) { console.warn('fullscreen refused: ' + error.message); });
        }
    } else if (document.fullscreenElement || document.webkitFullscreenElement) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    }
});

} // namespace

namespace engine {

void WebDisplayHost::setFullscreen(bool fullscreen) {
    if (fullscreen != isFullscreen()) {
        tn_page_set_fullscreen(fullscreen ? 1 : 0);
    }
}

bool WebDisplayHost::isFullscreen() const {
    return tn_page_is_fullscreen() != 0;
}

} // namespace engine
