/*
 * Copies SDL's base path into a string and frees SDL's buffer on return; null gives an empty
 * string.
 */
#include "engine/platform/ProgramFolder.h"

#include <SDL.h>

#include <memory>

namespace engine {

std::string programFolder() {
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    return base ? std::string(base.get()) : std::string();
}

} // namespace engine
