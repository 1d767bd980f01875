/*
 * Checks two decisions about drawing: whether an OpenGL renderer's name means drawing on the
 * processor, and whether a device folder shows a graphics device. Both run through tables of
 * cases. The second builds a small device folder of plain files under the temporary folder, so the
 * result does not depend on the machine's own devices.
 */
#include "engine/platform/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using engine::GraphicsDevice;

namespace {

TEST(GraphicsDevice, OnlyRasterizersOnTheProcessorCountAsSoftware) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The text LLVM alone decides nothing: it is in the llvmpipe name, which counts as software,
    // and in the Radeon name, which does not.
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        // GPU drivers, one of them built with LLVM too
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"D3D12 (NVIDIA GeForce RTX 3070)", false},
        {"", false}, // not an OpenGL renderer at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicsDevice::isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
    }
}

TEST(GraphicsDevice, AGraphicsDeviceIsFoundAmongTheDeviceFiles) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tn-graphics-device-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::vector<std::string> files; // under the device folder
        bool present;
    };
    const std::vector<Case> cases = {
        {"no graphics device", {"null", "tty0", "snd/pcmC0D0p"}, false},
        {"DRM card and render node", {"dri/card0", "dri/renderD128"}, true},
        {"render node only", {"dri/renderD128"}, true},
        {"an empty dri folder", {"dri/by-path/x"}, false},
        {"NVIDIA without its DRM module", {"nvidiactl", "nvidia0"}, true},
        {"Windows' Linux subsystem", {"dxg"}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing, or the dri/card0 of one case would still be there for a
        // later one.
        std::filesystem::remove_all(root);
        for (const std::string& file : c.files) {
            // Names such as dri/card0 need their folder first; an ofstream does not make it.
            std::filesystem::create_directories((root / file).parent_path());
            std::ofstream(root / file).put('\0');
        }
        EXPECT_EQ(GraphicsDevice::presentIn(root), c.present) << c.name;
    }
    std::filesystem::remove_all(root);
    // No device folder at all: nothing to go by, so OpenGL is tried as SDL would.
    EXPECT_TRUE(GraphicsDevice::presentIn(root));
}

} // namespace
