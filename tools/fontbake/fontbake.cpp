// fontbake: bakes a bitmap font for the game from a TrueType or OpenType font file.
//
// Every glyph is drawn with SDL_ttf: a dark outline (optionally doubled downwards as a drop shadow) under
// a fill of one colour or a vertical gradient (two or three colours, evenly spaced) that runs from the top
// of the capitals to the baseline; optionally a coloured rim between the outline and the fill, and a halo:
// the outline's outermost pixels in a colour of their own (a light edge around the dark one, so that the
// glyph stands out on a dark or a same-coloured background as well as on a light one). The
// glyphs are packed into one atlas, written as a PNG, and described in the BMFont XML format. The font's
// `size` attribute and its `lineHeight` are the same number: the height of one line in atlas pixels, so
// that a label of size S draws the atlas at S ÷ size. The same arguments always give the same files.
//
// Usage:
//   fontbake --font FILE --name NAME --line-height PX --xml OUT.xml --png OUT.png
//            [--fill #rrggbb[,#rrggbb[,#rrggbb]]] [--outline PX] [--outline-color #rrggbb] [--shadow PX]
//            [--rim PX] [--rim-color #rrggbb] [--halo PX] [--halo-color #rrggbb] [--spacing PX] [--bold]
//            [--chars FIRST-LAST]
// A later argument overrides an earlier one of the same name.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
    int r = 255, g = 255, b = 255;
};

struct Options {
    std::string fontPath;
    std::string name;
    int lineHeight = 0;
    int lineAdvance = 0; // rows from one line to the next; 0: the line height
    std::string xmlPath;
    std::string pngPath;
    std::vector<Rgb> fill{Rgb{}}; // top to bottom
    int outline = 0;
    Rgb outlineColor{0x1d, 0x1a, 0x2b};
    int rim = 0; // inside the outline, around the fill
    Rgb rimColor{0x1d, 0x1a, 0x2b};
    int halo = 0; // the outline's outermost pixels, in haloColor
    Rgb haloColor{0xff, 0xff, 0xff};
    int shadow = 0;
    std::optional<int> spacing;
    bool bold = false;
    std::uint32_t firstChar = 32;
    std::uint32_t lastChar = 126;
};

// Straight-alpha RGBA pixels, four floats each, rows top to bottom.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h) * 4, 0.0f) {}
    float* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Lays a colour with the given coverage over the pixel ("over" compositing, straight alpha).
    void blend(int x, int y, const std::array<float, 3>& rgb, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) {
            return;
        }
        float* p = at(x, y);
        const float below = p[3];
        const float out = coverage + below * (1 - coverage);
        if (out <= 0) {
            return;
        }
        for (int c = 0; c < 3; ++c) {
            p[c] = (rgb[static_cast<std::size_t>(c)] * coverage + p[c] * below * (1 - coverage)) / out;
        }
        p[3] = out;
    }
};

struct BakedGlyph {
    std::uint32_t id = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    Canvas image{0, 0};
    int atlasX = 0;
    int atlasY = 0;
};

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

Rgb parseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        fail("colour must be #rrggbb: " + std::string(text));
    }
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    if (ec != std::errc() || ptr != text.data() + 7) {
        fail("colour must be #rrggbb: " + std::string(text));
    }
    return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
            static_cast<int>(value & 0xff)};
}

int parseInt(std::string_view text, const char* what) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        fail(std::string(what) + " must be a whole number: " + std::string(text));
    }
    return value;
}

Options parseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                fail("missing value after " + std::string(arg));
            }
            return argv[++i];
        };
        if (arg == "--font") {
            o.fontPath = value();
        } else if (arg == "--name") {
            o.name = value();
        } else if (arg == "--line-height") {
            o.lineHeight = parseInt(value(), "--line-height");
        } else if (arg == "--line-advance") {
            o.lineAdvance = parseInt(value(), "--line-advance");
        } else if (arg == "--xml") {
            o.xmlPath = value();
        } else if (arg == "--png") {
            o.pngPath = value();
        } else if (arg == "--fill") {
            std::string_view v = value();
            o.fill.clear();
            for (;;) {
                const auto comma = v.find(',');
                o.fill.push_back(parseColor(v.substr(0, comma)));
                if (comma == std::string_view::npos) {
                    break;
                }
                v.remove_prefix(comma + 1);
            }
            if (o.fill.size() > 3) {
                fail("--fill takes one, two or three colours");
            }
        } else if (arg == "--outline") {
            o.outline = parseInt(value(), "--outline");
        } else if (arg == "--outline-color") {
            o.outlineColor = parseColor(value());
        } else if (arg == "--rim") {
            o.rim = parseInt(value(), "--rim");
        } else if (arg == "--rim-color") {
            o.rimColor = parseColor(value());
        } else if (arg == "--halo") {
            o.halo = parseInt(value(), "--halo");
        } else if (arg == "--halo-color") {
            o.haloColor = parseColor(value());
        } else if (arg == "--shadow") {
            o.shadow = parseInt(value(), "--shadow");
        } else if (arg == "--spacing") {
            o.spacing = parseInt(value(), "--spacing");
        } else if (arg == "--bold") {
            o.bold = true;
        } else if (arg == "--chars") {
            const std::string_view v = value();
            const auto dash = v.find('-');
            if (dash == std::string_view::npos) {
                fail("--chars must be FIRST-LAST");
            }
            o.firstChar = static_cast<std::uint32_t>(parseInt(v.substr(0, dash), "--chars"));
            o.lastChar = static_cast<std::uint32_t>(parseInt(v.substr(dash + 1), "--chars"));
        } else {
            fail("unknown argument " + std::string(arg));
        }
    }
    if (o.fontPath.empty() || o.name.empty() || o.lineHeight <= 0 || o.xmlPath.empty() || o.pngPath.empty()) {
        fail(
            "usage: fontbake --font FILE --name NAME --line-height PX --xml OUT.xml --png OUT.png [options]");
    }
    if (o.outline < 0 || o.shadow < 0 || o.rim < 0 || o.halo < 0 || o.rim + o.halo > o.outline ||
        o.firstChar > o.lastChar || o.lastChar > 0x10ffff) {
        fail("outline, shadow, rim, halo and the character range must not be negative or reversed, and the "
             "rim and the halo lie within the outline");
    }
    return o;
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

FontPtr openFont(const Options& o, int pointSize, int outline) {
    FontPtr font(TTF_OpenFont(o.fontPath.c_str(), pointSize));
    if (!font) {
        fail("cannot open " + o.fontPath + ": " + TTF_GetError());
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_SetFontStyle(font.get(), o.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font.get(), outline);
    return font;
}

// The coverage (alpha) of a rendered glyph, one float per pixel.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return alpha[static_cast<std::size_t>(y) * width + x];
    }
};

Coverage renderCoverage(TTF_Font* font, std::uint32_t ch) {
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255}));
    if (!rendered) {
        fail(std::string("cannot draw a glyph: ") + TTF_GetError());
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        fail(std::string("cannot convert a glyph: ") + SDL_GetError());
    }
    Coverage c{rgba->w, rgba->h, std::vector<float>(static_cast<std::size_t>(rgba->w * rgba->h))};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            c.alpha[static_cast<std::size_t>(y) * c.width + x] = row[x * 4 + 3] / 255.0f;
        }
    }
    return c;
}

std::array<float, 3> toFloat(const Rgb& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

// The largest point size whose outlined line (with its shadow) fits the line height.
int choosePointSize(const Options& o) {
    int best = 0;
    for (int pt = 4; pt <= 1000; ++pt) {
        FontPtr font = openFont(o, pt, 0);
        if (TTF_FontHeight(font.get()) + 2 * o.outline + o.shadow > o.lineHeight) {
            break;
        }
        best = pt;
    }
    if (best == 0) {
        fail("the line height is too small for the outline and shadow");
    }
    return best;
}

struct LineGeometry {
    int ascent = 0;     // fill font's ascent in pixels
    int topPadding = 0; // free rows above the outlined line, centring it in the line height
    float gradientTop = 0;
    float gradientBottom = 1;
};

// The fill's colour at t from 0 (top) to 1 (bottom), the colours evenly spaced.
std::array<float, 3> fillAt(const std::vector<Rgb>& stops, float t) {
    if (stops.size() == 1) {
        return toFloat(stops.front());
    }
    const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(along), stops.size() - 2);
    const float u = along - static_cast<float>(i);
    const auto a = toFloat(stops[i]), b = toFloat(stops[i + 1]);
    return {a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, a[2] + (b[2] - a[2]) * u};
}

BakedGlyph bakeGlyph(const Options& o, TTF_Font* fill, TTF_Font* outlined, TTF_Font* rimmed, TTF_Font* inner,
                     std::uint32_t ch, const LineGeometry& line) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(fill, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        fail(std::string("no metrics for a glyph: ") + TTF_GetError());
    }
    BakedGlyph glyph;
    glyph.id = ch;
    glyph.xAdvance = advance + o.spacing.value_or(o.outline);
    if (maxX <= minX || maxY <= minY) {
        return glyph; // a blank glyph such as the space
    }
    const Coverage body = renderCoverage(fill, ch);
    const Coverage rim = o.outline > 0 ? renderCoverage(outlined, ch) : Coverage{};
    // SDL_ttf puts the pen origin at (xStart, line top + yStart) of the glyph's surface; an outlined
    // surface is the plain one grown by the outline on every side.
    const int xStart = std::max(0, -minX);
    const int yStart = std::max(0, maxY - line.ascent);
    const int dx = o.outline > 0 ? (rim.width - body.width) / 2 : 0;
    const int dy = o.outline > 0 ? (rim.height - body.height) / 2 : 0;
    const int w = std::max(body.width + 2 * dx, rim.width);
    const int h = std::max(body.height + 2 * dy, rim.height) + o.shadow;
    Canvas canvas(w, h);
    const auto outlineRgb = toFloat(o.outlineColor);
    // Lays a coverage moved by (ox, oy), once at the shadow's offset below and once in place.
    const auto layWithShadow = [&](const Coverage& c, int ox, int oy, const std::array<float, 3>& rgb) {
        for (int offset : {o.shadow, 0}) {
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    canvas.blend(x + ox, y + oy + offset, rgb, c.at(x, y));
                }
            }
        }
    };
    if (o.halo > 0) {
        // The whole outline in the halo's colour, then all of it but its outer pixels in the outline's.
        layWithShadow(rim, 0, 0, toFloat(o.haloColor));
        const Coverage dark = renderCoverage(inner, ch);
        layWithShadow(dark, (rim.width - dark.width) / 2, (rim.height - dark.height) / 2, outlineRgb);
    } else {
        layWithShadow(rim, 0, 0, outlineRgb);
    }
    if (o.rim > 0) {
        // The rimmed glyph is the plain one grown by the rim on every side, centred on it.
        const Coverage ring = renderCoverage(rimmed, ch);
        const int rx = dx - (ring.width - body.width) / 2;
        const int ry = dy - (ring.height - body.height) / 2;
        const auto rimRgb = toFloat(o.rimColor);
        for (int y = 0; y < ring.height; ++y) {
            for (int x = 0; x < ring.width; ++x) {
                canvas.blend(x + rx, y + ry, rimRgb, ring.at(x, y));
            }
        }
    }
    for (int y = 0; y < body.height; ++y) {
        const float lineY = static_cast<float>(y - yStart);
        const float t = (lineY - line.gradientTop) / std::max(1.0f, line.gradientBottom - line.gradientTop);
        const std::array<float, 3> rgb = fillAt(o.fill, t);
        for (int x = 0; x < body.width; ++x) {
            canvas.blend(x + dx, y + dy, rgb, body.at(x, y));
        }
    }
    // Crop to the drawn pixels.
    int left = w, right = -1, upper = h, lower = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (canvas.at(x, y)[3] * 255.0f >= 0.5f) {
                left = std::min(left, x);
                right = std::max(right, x);
                upper = std::min(upper, y);
                lower = std::max(lower, y);
            }
        }
    }
    if (right < left) {
        return glyph;
    }
    Canvas cropped(right - left + 1, lower - upper + 1);
    for (int y = 0; y < cropped.height; ++y) {
        for (int x = 0; x < cropped.width; ++x) {
            std::copy_n(canvas.at(x + left, y + upper), 4, cropped.at(x, y));
        }
    }
    // Pen origin in the canvas: (dx + xStart, dy + yStart) is the plain glyph's line top. The outline
    // starts `outline` pixels further left and up; the glyph is moved right by the outline so that its
    // outline starts at the pen, and the line's top sits `outline` rows above the plain line top.
    const int penX = dx + xStart - o.outline;
    const int lineTop = dy + yStart - o.outline - line.topPadding;
    glyph.xOffset = left - penX;
    glyph.yOffset = upper - lineTop;
    glyph.image = std::move(cropped);
    return glyph;
}

constexpr int PADDING = 2; // free pixels around each glyph in the atlas, so that smoothing never bleeds

// Shelf packing of the glyphs, tallest first; returns the atlas height for the width, or 0 if a glyph is
// wider than the atlas.
int pack(std::vector<BakedGlyph*>& order, int atlasWidth) {
    int x = PADDING, y = PADDING, shelf = 0;
    for (BakedGlyph* g : order) {
        const int gw = g->image.width, gh = g->image.height;
        if (gw == 0) {
            continue;
        }
        if (gw + 2 * PADDING > atlasWidth) {
            return 0;
        }
        if (x + gw + PADDING > atlasWidth) {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        g->atlasX = x;
        g->atlasY = y;
        x += gw + PADDING;
        shelf = std::max(shelf, gh);
    }
    return y + shelf + PADDING;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) {
        fail("cannot write " + path);
    }
}

int run(const Options& o) {
    const int pointSize = choosePointSize(o);
    FontPtr fill = openFont(o, pointSize, 0);
    FontPtr outlined = openFont(o, pointSize, o.outline);
    FontPtr rimmed = openFont(o, pointSize, o.rim);
    FontPtr inner = openFont(o, pointSize, o.outline - o.halo);

    LineGeometry line;
    line.ascent = TTF_FontAscent(fill.get());
    const int used = TTF_FontHeight(fill.get()) + 2 * o.outline + o.shadow;
    line.topPadding = (o.lineHeight - used) / 2;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(fill.get(), 'H', &minX, &maxX, &minY, &maxY, &advance) == 0) {
        line.gradientTop = static_cast<float>(line.ascent - maxY);
    }
    line.gradientBottom = static_cast<float>(line.ascent);

    std::vector<BakedGlyph> glyphs;
    for (std::uint32_t ch = o.firstChar; ch <= o.lastChar; ++ch) {
        if (TTF_GlyphIsProvided32(fill.get(), ch)) {
            glyphs.push_back(bakeGlyph(o, fill.get(), outlined.get(), rimmed.get(), inner.get(), ch, line));
        }
    }

    std::vector<BakedGlyph*> order;
    for (BakedGlyph& g : glyphs) {
        order.push_back(&g);
    }
    std::stable_sort(order.begin(), order.end(), [](const BakedGlyph* a, const BakedGlyph* b) {
        return a->image.height > b->image.height;
    });
    // The smallest power-of-two atlas, the squarer one on a tie.
    int bestWidth = 0, bestHeight = 0;
    for (int width = 64; width <= 4096; width *= 2) {
        const int height = pack(order, width);
        if (height == 0) {
            continue;
        }
        const int h = nextPowerOfTwo(height);
        const long area = static_cast<long>(width) * h;
        const long bestArea = static_cast<long>(bestWidth) * bestHeight;
        if (bestWidth == 0 || area < bestArea ||
            (area == bestArea && std::abs(width - h) < std::abs(bestWidth - bestHeight))) {
            bestWidth = width;
            bestHeight = h;
        }
    }
    if (bestWidth == 0) {
        fail("the glyphs do not fit an atlas of 4096 pixels");
    }
    pack(order, bestWidth);

    SurfacePtr atlas(SDL_CreateRGBSurfaceWithFormat(0, bestWidth, bestHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!atlas) {
        fail(std::string("cannot make the atlas: ") + SDL_GetError());
    }
    // Empty pixels carry the colour of the glyphs' outer edge (the outline's, or the halo's), so that
    // smoothing at a glyph's edge blends towards it.
    const Rgb& edge = o.halo > 0 ? o.haloColor : o.outlineColor;
    auto* pixels = static_cast<std::uint8_t*>(atlas->pixels);
    for (int y = 0; y < bestHeight; ++y) {
        for (int x = 0; x < bestWidth; ++x) {
            std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * atlas->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(edge.r);
            p[1] = static_cast<std::uint8_t>(edge.g);
            p[2] = static_cast<std::uint8_t>(edge.b);
            p[3] = 0;
        }
    }
    for (const BakedGlyph& g : glyphs) {
        for (int y = 0; y < g.image.height; ++y) {
            for (int x = 0; x < g.image.width; ++x) {
                const float* src = g.image.at(x, y);
                std::uint8_t* p =
                    pixels + static_cast<std::ptrdiff_t>(g.atlasY + y) * atlas->pitch + (g.atlasX + x) * 4;
                const auto byte = [](float v) {
                    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                };
                p[3] = byte(src[3]);
                if (p[3] > 0) {
                    p[0] = byte(src[0]);
                    p[1] = byte(src[1]);
                    p[2] = byte(src[2]);
                }
            }
        }
    }
    if (IMG_SavePNG(atlas.get(), o.pngPath.c_str()) != 0) {
        fail("cannot write " + o.pngPath + ": " + IMG_GetError());
    }

    std::ostringstream xml;
    // A line advance below the drawn line height packs the lines of a text closer (outlines and shadows may
    // then reach into the neighbouring line); the glyphs keep their place in the middle of the line.
    const int lineAdvance = o.lineAdvance > 0 ? std::min(o.lineAdvance, o.lineHeight) : o.lineHeight;
    const int shift = (o.lineHeight - lineAdvance) / 2;
    const int base = line.topPadding + o.outline + line.ascent - shift;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml << "  <info face=\"" << xmlEscape(o.name) << "\" size=\"" << pointSize << "\" bold=\""
        << (o.bold ? 1 : 0)
        << "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\""
        << " padding=\"0,0,0,0\" spacing=\"" << PADDING << "," << PADDING << "\" outline=\"" << o.outline
        << "\"/>\n";
    xml << "  <common lineHeight=\"" << lineAdvance << "\" base=\"" << base << "\" scaleW=\"" << bestWidth
        << "\" scaleH=\"" << bestHeight << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(baseName(o.pngPath)) << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const BakedGlyph& g : glyphs) {
        xml << "    <char id=\"" << g.id << "\" x=\"" << g.atlasX << "\" y=\"" << g.atlasY << "\" width=\""
            << g.image.width << "\" height=\"" << g.image.height << "\" xoffset=\"" << g.xOffset
            << "\" yoffset=\"" << g.yOffset - shift << "\" xadvance=\"" << g.xAdvance
            << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n";
    std::vector<std::array<int, 3>> kernings;
    if (TTF_GetFontKerning(fill.get()) != 0) {
        for (const BakedGlyph& a : glyphs) {
            for (const BakedGlyph& b : glyphs) {
                const int amount = TTF_GetFontKerningSizeGlyphs32(fill.get(), a.id, b.id);
                if (amount != 0) {
                    kernings.push_back({static_cast<int>(a.id), static_cast<int>(b.id), amount});
                }
            }
        }
    }
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const auto& k : kernings) {
        xml << "    <kerning first=\"" << k[0] << "\" second=\"" << k[1] << "\" amount=\"" << k[2]
            << "\"/>\n";
    }
    xml << "  </kernings>\n</font>\n";
    writeFile(o.xmlPath, xml.str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseArguments(argc, argv);
        if (TTF_Init() != 0) {
            fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
        const int status = run(options);
        TTF_Quit();
        return status;
    } catch (const std::exception& e) {
        std::cerr << "fontbake: " << e.what() << "\n";
        return 1;
    }
}
