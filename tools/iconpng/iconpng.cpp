// iconpng: draws the game's icon into the PNG files of the desktop's icon theme, with the game's own SVG
// rasterizer, so that the menu's icon and the window's icon look alike.
//
// Usage: iconpng ICON.svg SIZE OUT.png [SIZE OUT.png ...]
// ICON.svg is square; its root's width gives its nominal size. Each SIZE is a side in pixels (1 to 4096).

#include "engine/platform/PngFile.h"
#include "engine/platform/SvgRasterizer.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int parseSize(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > 4096) {
        throw std::runtime_error("a size is a whole number of pixels from 1 to 4096, not \"" + text + "\"");
    }
    return value;
}

// The nominal side of the square icon, from its root's width and height.
double nominalSide(const std::vector<std::uint8_t>& svg, const std::string& path) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) {
        throw std::runtime_error(path + " is no XML document");
    }
    const pugi::xml_node root = doc.document_element();
    const double width = root.attribute("width").as_double();
    const double height = root.attribute("height").as_double();
    if (!(width > 0) || width != height) {
        throw std::runtime_error(path + ": the icon must declare equal width and height");
    }
    return width;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 4 || argc % 2 != 0) {
            std::cerr << "usage: iconpng ICON.svg SIZE OUT.png [SIZE OUT.png ...]\n";
            return 2;
        }
        const std::string svgPath = argv[1];
        const std::vector<std::uint8_t> svg = readFile(svgPath);
        const double side = nominalSide(svg, svgPath);
        const engine::RsvgRasterizer rasterizer;
        for (int i = 2; i + 1 < argc; i += 2) {
            const int pixels = parseSize(argv[i]);
            const engine::Bitmap bitmap =
                rasterizer.rasterize(svg, side, side, pixels, pixels, pixels / side, 0, 0);
            if (!engine::savePng(bitmap, argv[i + 1])) {
                throw std::runtime_error(std::string("cannot write ") + argv[i + 1]);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "iconpng: " << e.what() << '\n';
        return 1;
    }
}
