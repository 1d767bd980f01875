#include "app/web/PageSettings.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace {

// 1 or 0 as kept; 0 where nothing is kept or storage cannot be read.
EM_JS(int, tn_page_sound_muted, (), {
    try {
        return window.localStorage.getItem('tumbloq-ninja.sound-muted') == '1' ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

// 1 when kept, 0 when the browser refused.
EM_JS(int, tn_page_keep_sound_muted, (int muted), {
    try {
        window.localStorage.setItem('tumbloq-ninja.sound-muted', muted ? '1' : '0');
        return 1;
    } catch (error) {
        return 0;
    }
});

} // namespace

namespace app {

PageSettings::PageSettings(engine::Log& log) : log_(log), muted_(tn_page_sound_muted() != 0) {}

void PageSettings::setSoundMuted(bool muted) {
    muted_ = muted;
    if (tn_page_keep_sound_muted(muted ? 1 : 0) == 0) {
        log_.diagnostic(
            "the browser keeps no settings for this page: the sound switch is forgotten when it closes");
    }
}

} // namespace app
