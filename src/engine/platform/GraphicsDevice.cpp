#include "engine/platform/GraphicsDevice.h"

#include <string>
#include <system_error>

namespace engine {

bool GraphicsDevice::presentIn(const std::filesystem::path& devices) {
    std::error_code error;
    if (!std::filesystem::is_directory(devices, error)) {
        return true; // nothing to go by
    }
    // NVIDIA's own driver without its DRM module has no node in dri/; Windows' Linux subsystem hands its
    // GPU to Mesa through dxg.
    for (const char* device : {"nvidiactl", "dxg"}) {
        if (std::filesystem::exists(devices / device, error)) {
            return true;
        }
    }
    std::filesystem::directory_iterator nodes(devices / "dri", error);
    for (; !error && nodes != std::filesystem::directory_iterator(); nodes.increment(error)) {
        const std::string name = nodes->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

bool GraphicsDevice::mayBePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    return presentIn("/dev");
#else
    return true;
#endif
}

bool GraphicsDevice::isSoftwareRasterizer(std::string_view glRenderer) {
    // Mesa's rasterizers on the processor ("llvmpipe (LLVM 15.0.6, 256 bits)", softpipe, the old swrast
    // "Software Rasterizer") and Windows' and macOS's fallbacks. A GPU driver may name LLVM too ("AMD Radeon
    // ... (radeonsi, LLVM 15.0.6, ...)"): only these names count.
    for (std::string_view software :
         {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic", "Apple Software Renderer"}) {
        if (glRenderer.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
