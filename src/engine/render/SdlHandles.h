#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// Gives an SDL handle back with SDL's own function for its kind.
struct SdlFree {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
    void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};

// An SDL handle with one owner, given back when the owner goes (SdlOwned<SDL_Texture>). A texture must go
// before the renderer that made it, and a renderer before its window: where one object holds several, it
// lets them go in that order itself rather than by the order of its members.
template <class Handle> using SdlOwned = std::unique_ptr<Handle, SdlFree>;

} // namespace engine
