// Compiles the game's SVG pictures into the program: one ArtClass constant per file, named after the file,
// with its folder, its nominal size (the root element's width and height) and its bytes.
//
//   artc OUT_DIR ASSETS_PARENT FILE.svg...
//
// FILE paths are relative to ASSETS_PARENT and start with "assets/". The build stops with a message naming
// the file when a picture has no size, when its viewBox is not "0 0 width height", or when it uses what the
// game's rasterizer must not see: <text>, <image>, <script>, <foreignObject>, or a reference outside the file.

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::string name;
    std::string folder;
    std::string widthText;
    std::string heightText;
    std::vector<unsigned char> bytes;
};

[[noreturn]] void fail(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value > 0;
}

bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool refersOutside(const std::string& value) {
    // url(#id) and #id stay inside the file; anything else (a path, http:, data:) does not.
    std::size_t pos = 0;
    while ((pos = value.find("url(", pos)) != std::string::npos) {
        std::size_t start = pos + 4;
        while (start < value.size() && (value[start] == ' ' || value[start] == '\'' || value[start] == '"')) {
            ++start;
        }
        if (start >= value.size() || value[start] != '#') {
            return true;
        }
        pos = start;
    }
    return false;
}

void checkNode(const pugi::xml_node& node, const std::string& file) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string name = child.name();
        for (const char* forbidden : {"text", "image", "script", "foreignObject", "feImage"}) {
            if (name == forbidden) {
                fail(file, std::string("<") + forbidden + "> is not allowed in the game's art");
            }
        }
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
            const std::string an = a.name();
            const std::string av = a.value();
            if ((an == "href" || an == "xlink:href") && (av.empty() || av[0] != '#')) {
                fail(file, "<" + name + "> refers to \"" + av + "\" outside the file");
            }
            if (refersOutside(av)) {
                fail(file, "attribute " + an + " of <" + name + "> refers outside the file");
            }
        }
        if (name == "style" && refersOutside(child.child_value())) {
            fail(file, "a <style> rule refers outside the file");
        }
        checkNode(child, file);
    }
}

Picture readPicture(const fs::path& parent, const std::string& relative) {
    const fs::path path = parent / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(relative, "cannot be read");
    }
    Picture p;
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const fs::path rel(relative);
    p.name = rel.stem().string();
    p.folder = rel.parent_path().generic_string();
    if (rel.extension() != ".svg" || p.folder.rfind("assets", 0) != 0) {
        fail(relative, "pictures are .svg files under assets/");
    }
    if (!isIdentifier(p.name)) {
        fail(relative, "the file name must be the picture's class name (letters, digits, _)");
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(p.bytes.data(), p.bytes.size());
    if (!parsed) {
        fail(relative, std::string("is not well-formed XML: ") + parsed.description());
    }
    const pugi::xml_node svg = doc.document_element();
    if (std::string(svg.name()) != "svg") {
        fail(relative, "the root element is not <svg>");
    }
    p.widthText = svg.attribute("width").value();
    p.heightText = svg.attribute("height").value();
    double w = 0, h = 0;
    if (!parseNumber(p.widthText, w) || !parseNumber(p.heightText, h)) {
        fail(relative, "the root element needs width and height as plain numbers (logical units), got width=\"" +
                           p.widthText + "\" height=\"" + p.heightText + "\"");
    }
    const std::string viewBox = svg.attribute("viewBox").value();
    std::istringstream vb(viewBox);
    double vx = -1, vy = -1, vw = -1, vh = -1;
    std::string rest;
    vb >> vx >> vy >> vw >> vh;
    if (!vb || (vb >> rest) || vx != 0 || vy != 0 || std::abs(vw - w) > 1e-9 || std::abs(vh - h) > 1e-9) {
        fail(relative, "viewBox \"" + viewBox + "\" must be \"0 0 " + p.widthText + " " + p.heightText + "\"");
    }
    checkNode(svg, relative);
    return p;
}

void writeIfChanged(const fs::path& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        const std::string current((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (current == text) {
            return;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artc OUT_DIR ASSETS_PARENT FILE.svg...\n");
        return 2;
    }
    try {
        const fs::path outDir = argv[1];
        const fs::path parent = argv[2];
        std::vector<Picture> pictures;
        for (int i = 3; i < argc; ++i) {
            pictures.push_back(readPicture(parent, argv[i]));
        }
        std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            if (pictures[i].name == pictures[i - 1].name) {
                fail(pictures[i].folder + "/" + pictures[i].name + ".svg", "a picture of this name exists twice");
            }
        }

        std::ostringstream h;
        h << "// Generated by tools/artc from assets/. Do not edit.\n#pragma once\n\n#include \"game/ArtClass.h\"\n\n"
          << "#include <span>\n#include <string_view>\n\nnamespace game::art {\n\n";
        for (const Picture& p : pictures) {
            h << "extern const ArtClass " << p.name << "; // " << p.folder << ", " << p.widthText << " x "
              << p.heightText << "\n";
        }
        h << "\n// Every picture, ordered by class name.\nstd::span<const ArtClass* const> all();\n"
          << "// The picture of this class name, or none.\nconst ArtClass* byName(std::string_view name);\n\n"
          << "} // namespace game::art\n";

        std::ostringstream c;
        c << "// Generated by tools/artc from assets/. Do not edit.\n#include \"art/ArtClasses.h\"\n\n"
          << "#include <algorithm>\n#include <array>\n#include <cstdint>\n\nnamespace game::art {\n\nnamespace {\n";
        for (const Picture& p : pictures) {
            c << "constexpr std::uint8_t " << p.name << "_svg[] = {";
            for (std::size_t i = 0; i < p.bytes.size(); ++i) {
                if (i % 24 == 0) {
                    c << "\n    ";
                }
                c << static_cast<unsigned>(p.bytes[i]) << ",";
            }
            c << "\n};\n";
        }
        c << "} // namespace\n\n";
        for (const Picture& p : pictures) {
            c << "const ArtClass " << p.name << "{\"" << p.name << "\", \"" << p.folder << "\", " << p.widthText << ", "
              << p.heightText << ", {" << p.name << "_svg, sizeof(" << p.name << "_svg)}};\n";
        }
        c << "\nnamespace {\nconst std::array<const ArtClass*, " << pictures.size() << "> ALL{";
        for (const Picture& p : pictures) {
            c << "\n    &" << p.name << ",";
        }
        c << "\n};\n} // namespace\n\nstd::span<const ArtClass* const> all() {\n    return ALL;\n}\n\n"
          << "const ArtClass* byName(std::string_view name) {\n"
          << "    const auto it = std::lower_bound(ALL.begin(), ALL.end(), name,\n"
          << "                                     [](const ArtClass* a, std::string_view n) { return a->name < n; });\n"
          << "    return it != ALL.end() && (*it)->name == name ? *it : nullptr;\n}\n\n} // namespace game::art\n";

        fs::create_directories(outDir / "art");
        writeIfChanged(outDir / "art" / "ArtClasses.h", h.str());
        writeIfChanged(outDir / "art" / "ArtClasses.cpp", c.str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artc: %s\n", e.what());
        return 1;
    }
}
