// webicon: draws the game's icon into the PNG files of the page's web app manifest.
//
// Usage: webicon ICON.svg SIZE OUT.png [--maskable COLOUR ART]
//
// SIZE is the side in pixels (16 to 4096). Plain, the icon fills the square as it is drawn. With --maskable,
// the square is filled with COLOUR (#rrggbb) and the icon drawn in its middle at ART per cent of the side, so
// that a launcher may cut any shape out of the inner circle (80 % of the side) without cutting into the icon.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

int parseNumber(const std::string& text, int low, int high, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) {
        throw std::runtime_error(std::string(what) + " is a whole number from " + std::to_string(low) +
                                 " to " + std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

struct Colour {
    double r, g, b;
};

Colour parseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        throw std::runtime_error("a colour is #rrggbb, not \"" + text + "\"");
    }
    const auto part = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return {part(1), part(3), part(5)};
}

} // namespace

int main(int argc, char** argv) {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    RsvgHandle* handle = nullptr;
    int status = 0;
    try {
        if (argc != 4 && argc != 7) {
            std::fputs("usage: webicon ICON.svg SIZE OUT.png [--maskable COLOUR ART]\n", stderr);
            return 2;
        }
        const std::string svgPath = argv[1];
        const int side = parseNumber(argv[2], 16, 4096, "a size");
        const std::string outPath = argv[3];
        const bool maskable = argc == 7;
        if (maskable && std::string(argv[4]) != "--maskable") {
            throw std::runtime_error(std::string("unknown option ") + argv[4]);
        }

        GError* error = nullptr;
        handle = rsvg_handle_new_from_file(svgPath.c_str(), &error);
        if (handle == nullptr) {
            const std::string why = error != nullptr ? error->message : "unknown error";
            g_clear_error(&error);
            throw std::runtime_error("cannot read " + svgPath + ": " + why);
        }
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cr = cairo_create(surface);
        RsvgRectangle viewport{0, 0, double(side), double(side)};
        if (maskable) {
            const Colour colour = parseColour(argv[5]);
            const int art = parseNumber(argv[6], 10, 80, "the icon's share of the side");
            cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
            cairo_paint(cr);
            const double inner = side * art / 100.0;
            viewport = {(side - inner) / 2, (side - inner) / 2, inner, inner};
        }
        if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
            const std::string why = error != nullptr ? error->message : "unknown error";
            g_clear_error(&error);
            throw std::runtime_error("cannot draw " + svgPath + ": " + why);
        }
        cairo_surface_flush(surface);
        if (cairo_surface_write_to_png(surface, outPath.c_str()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + outPath);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "webicon: %s\n", e.what());
        std::remove(argv[3]);
        status = 1;
    }
    if (cr != nullptr) {
        cairo_destroy(cr);
    }
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
    }
    if (handle != nullptr) {
        g_object_unref(handle);
    }
    return status;
}
