#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// One picture of the game's vector art: its class name, its folder under assets/, its nominal size in
// logical units and the SVG bytes compiled into the program. Records and views refer to pictures by a
// pointer to their ArtClass constant; the texture registry keys its textures by it.
struct ArtClass {
    std::string_view name;
    std::string_view folder;
    double width = 0;
    double height = 0;
    std::span<const std::uint8_t> svg;
};

} // namespace game
