// Turns a line of text into SVG path outlines drawn from the game's font, for letters inside pictures
// (the rasterizer draws no SVG <text>).
//
//   textpath [--font FILE] [--size EM] [--x X] [--y BASELINE] [--anchor start|middle|end] [--spacing U] TEXT
//
// Prints one `d` attribute value (absolute commands, in the picture's units) on the first line, and the
// text's advance width, ascent and descent on the second, e.g.
//   textpath --size 30 --x 100 --y 40 --anchor middle "Try again"
// Put the result into the picture as <path d="..."/> with its fill and stroke.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects the path text while FreeType walks the glyph outlines. One instance serves the whole
// line: d keeps growing, while main resets the origin before each glyph, so each outline lands at
// its own place.
struct Pen {
    std::ostringstream d;
    double scale = 1;
    double originX = 0;
    double originY = 0;

    // Outline coordinates are in font units, so they are scaled first and then shifted to the
    // glyph's origin. At scale 0.03, a point 600 units right of an origin at 100 lands at 118.
    double px(FT_Pos x) const { return originX + static_cast<double>(x) * scale; }
    // Subtracts because font y grows upward from the baseline and SVG y grows downward. With the
    // baseline at 40 and scale 0.03, a height of 700 units gives 19.
    double py(FT_Pos y) const { return originY - static_cast<double>(y) * scale; }
    void point(const FT_Vector* v) { d << ' ' << round2(px(v->x)) << ' ' << round2(py(v->y)); }
    // The cast truncates toward zero, so half a unit is added away from zero first: -1.237 becomes
    // -123.7, then -124.2, then -124, giving -1.24.
    static double round2(double v) {
        return static_cast<double>(static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100;
    }
};

// The four callbacks share the signatures FT_Outline_Funcs requires, and user is the Pen handed to
// FT_Outline_Decompose. Returning 0 continues the walk; any other value would stop it.
int moveTo(const FT_Vector* to, void* user) {
    auto* pen = static_cast<Pen*>(user);
    pen->d << 'M';
    pen->point(to);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* pen = static_cast<Pen*>(user);
    pen->d << 'L';
    pen->point(to);
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* pen = static_cast<Pen*>(user);
    pen->d << 'Q';
    pen->point(control);
    pen->point(to);
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* pen = static_cast<Pen*>(user);
    pen->d << 'C';
    pen->point(c1);
    pen->point(c2);
    pen->point(to);
    return 0;
}

// The lead byte gives the sequence length and its payload bits, and each following byte adds six
// more. For the bytes C3 A9, the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9. A byte that
// matches no lead pattern passes through as its own value.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string font = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    double size = 32, x = 0, y = 0, spacing = 0;
    std::string anchor = "start", text;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances the loop's own i, so the value is consumed here and not read again as an option
        // or as the text.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "textpath: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--font") {
            font = next();
        } else if (a == "--size") {
            size = std::atof(next().c_str());
        } else if (a == "--x") {
            x = std::atof(next().c_str());
        } else if (a == "--y") {
            y = std::atof(next().c_str());
        } else if (a == "--anchor") {
            anchor = next();
        } else if (a == "--spacing") {
            spacing = std::atof(next().c_str());
        } else {
            // Whatever matches no option becomes the text, and a later one replaces an earlier
            // one.
            text = a;
        }
    }
    // atof yields 0 for input that isn't a number, so a malformed size is rejected here too.
    if (text.empty() || size <= 0 || (anchor != "start" && anchor != "middle" && anchor != "end")) {
        std::fprintf(stderr, "usage: textpath [--font FILE] [--size EM] [--x X] [--y BASELINE] "
                             "[--anchor start|middle|end] [--spacing U] TEXT\n");
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "textpath: cannot read the font %s\n", font.c_str());
        return 1;
    }
    // Picture units per font unit: size 30 on a 1000-unit em gives 0.03.
    const double scale = size / face->units_per_EM;
    const std::vector<char32_t> chars = decodeUtf8(text);

    // First the advance of the whole line, for the anchor.
    double advance = 0;
    // Glyph index 0 means the font lacks the character. Here it also stands for no left neighbour,
    // so neither the first glyph nor one after a missing character is kerned.
    FT_UInt previous = 0;
    std::vector<FT_UInt> glyphs;
    for (char32_t c : chars) {
        const FT_UInt g = FT_Get_Char_Index(face, c);
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, g, FT_KERNING_UNSCALED, &k);
            advance += static_cast<double>(k.x) * scale;
        }
        // Unscaled loading gives advances and outlines in font units, so no pixel size has to be
        // set on the face.
        FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        advance += static_cast<double>(face->glyph->advance.x) * scale + spacing;
        glyphs.push_back(g);
        previous = g;
    }
    if (!glyphs.empty()) {
        // Spacing belongs between glyphs only, so the one added after the last is removed: three
        // glyphs with spacing 2 gain 4.
        advance -= spacing;
    }
    // With x at 100 and an advance of 120, the line starts at 100, 40 or -20 for start, middle and
    // end.
    double penX = anchor == "start" ? x : anchor == "middle" ? x - advance / 2 : x - advance;

    Pen pen;
    pen.scale = scale;
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    previous = 0;
    // Kerning, advance and spacing must stay the same as in the measuring loop, or the drawn line
    // would no longer fit its anchor and the printed advance.
    for (FT_UInt g : glyphs) {
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, g, FT_KERNING_UNSCALED, &k);
            penX += static_cast<double>(k.x) * scale;
        }
        // Loaded again because the face has a single glyph slot, which each load overwrites.
        FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        pen.originX = penX;
        pen.originY = y;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &pen);
            pen.d << 'Z';
        }
        penX += static_cast<double>(face->glyph->advance.x) * scale + spacing;
        previous = g;
    }
    std::printf("%s\n", pen.d.str().c_str());
    // The descender is normally negative in font units, so the sign is flipped to print a depth
    // below the baseline.
    std::printf("advance %.2f ascent %.2f descent %.2f\n", advance, face->ascender * scale,
                -face->descender * scale);
    // The face goes first because it belongs to the library, which frees any faces still open.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
