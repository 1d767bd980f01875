#pragma once

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <memory>

namespace engine {

// The saved game's stores of the page: BrowserStoreProvider on the page's IndexedDB, which PageStorage.js (an
// Emscripten --js-library) opens and reads before the program starts. From the provider's making on, the
// storage's answers reach its stores between frames, and a page that is hidden or closed starts every write
// they still have to make. One at a time: the page has one saved game.
std::unique_ptr<StoreProvider> openPageStores(Log& log);

} // namespace engine
