#pragma once

#include <future>

namespace engine {

// How work beside the game's own (decoding the fonts' atlases at start, say) is started with std::async on
// this platform: on a thread of its own where there are threads (a computer), else deferred until its
// result is asked for and done then on the game's thread (a web page has that one thread only).
std::launch asideWork();

} // namespace engine
