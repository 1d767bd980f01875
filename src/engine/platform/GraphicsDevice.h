#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Whether OpenGL would draw the window on a graphics processor. On a computer without one (a virtual
// machine, a remote desktop, a driver that is missing), SDL's OpenGL renderer still opens, on a rasterizer
// that draws on the processor (Mesa's llvmpipe). There SDL's own software renderer is the better way for this
// game: at 1080x1920 it presents 58-59 frames a second against 50-53, reaches the main menu 300-500 ms
// sooner and holds about 80 MB less (no compiler for shaders, no drawing threads of OpenGL's own).
struct GraphicsDevice {
    // Whether the folder of device files (/dev) holds a graphics device that OpenGL could draw with: a DRM
    // card or render node, NVIDIA's control device, or the GPU of Windows' Linux subsystem. Where the system
    // has no such folder or cannot say, the answer is yes (SDL then chooses as before).
    static bool presentIn(const std::filesystem::path& devices);
    // Whether this computer may have one; always yes but on desktop Linux.
    static bool mayBePresent();
    // Whether OpenGL's renderer string (GL_RENDERER) names a rasterizer that draws on the processor.
    static bool isSoftwareRasterizer(std::string_view glRenderer);
};

} // namespace engine
