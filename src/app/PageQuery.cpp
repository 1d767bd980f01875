#include "app/PageQuery.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace app {

namespace {

constexpr std::array<std::string_view, 4> VALUED = {"seed", "frames", "size", "raster-shuffle"};
constexpr std::string_view FLAG = "autoplay";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A query's key or value as the browser encodes it in an address; a % not followed by two hex digits stays.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

std::vector<std::string> argumentsOfPageQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    std::vector<std::string> args;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        const std::string key = decoded(pair.substr(0, eq));
        const bool hasValue = eq != std::string_view::npos;
        const std::string value = hasValue ? decoded(pair.substr(eq + 1)) : std::string();
        if (key == FLAG) {
            if (value == "1" || !hasValue || value.empty()) {
                args.push_back("--" + key);
            } else if (value != "0") {
                throw std::invalid_argument(key + " is 1 or 0, not \"" + value + "\"");
            }
        } else if (std::find(VALUED.begin(), VALUED.end(), key) != VALUED.end()) {
            if (!hasValue) {
                throw std::invalid_argument(key + " needs a value (" + key + "=...)");
            }
            args.push_back("--" + key);
            args.push_back(value);
        } else {
            throw std::invalid_argument(
                "the page takes seed, frames, size, raster-shuffle and autoplay in its "
                "address, not \"" +
                key + "\"");
        }
    }
    return args;
}

} // namespace app
