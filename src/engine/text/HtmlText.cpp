#include "engine/text/HtmlText.h"

#include "engine/core/DoubleChars.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Larger font sizes are lowered to this limit rather than refused.
constexpr double MAX_SIZE = 400;

// Bytes of UTF-8 text can be negative where char is signed, and the ctype functions are undefined
// for such values, hence the cast here and in the functions below.
bool isAsciiLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return out;
}

// "#rrggbb" or "#rgb".
std::optional<std::uint32_t> parseColor(std::string_view v) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 4)) {
        return std::nullopt;
    }
    unsigned value = 0;
    // Parsing may stop early without an error: "#12g" stops at the g, and comparing ptr with the
    // end is what refuses it.
    const auto [ptr, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    if (ec != std::errc() || ptr != v.data() + v.size()) {
        return std::nullopt;
    }
    // Each digit is doubled, as in CSS: "#f80" becomes 0xff8800.
    if (v.size() == 4) {
        const unsigned r = (value >> 8) & 0xf, g = (value >> 4) & 0xf, b = value & 0xf;
        value = (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
    }
    return value;
}

// An absolute size, or one relative to `enclosing` when it starts with a sign.
std::optional<double> parseSize(std::string_view v, double enclosing) {
    if (v.empty()) {
        return std::nullopt;
    }
    const bool relative = v[0] == '+' || v[0] == '-';
    const std::string_view digits = relative ? v.substr(1) : v;
    double amount = 0;
    const auto [ptr, ec] = doubleFromChars(digits.data(), digits.data() + digits.size(), amount);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(amount)) {
        return std::nullopt;
    }
    double size = amount;
    if (relative) {
        if (!(enclosing > 0)) {
            return std::nullopt;
        }
        size = v[0] == '+' ? enclosing + amount : enclosing - amount;
    }
    if (!(size > 0)) {
        return std::nullopt;
    }
    return std::min(size, MAX_SIZE);
}

struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes; // names in lower case
};

// Reads the tag that starts at html[start] == '<'; returns the index after its '>' or 0 if no tag starts
// there.
std::size_t readTag(std::string_view html, std::size_t start, Tag& tag) {
    // The tag may be partly filled when 0 is returned, so the caller passes a fresh one and
    // ignores it on failure.
    std::size_t i = start + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow '<' or "</", which keeps the sign in "a < b" as text.
    if (i >= html.size() || !isAsciiLetter(html[i])) {
        return 0;
    }
    const std::size_t nameStart = i;
    while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) != 0 || html[i] == '-')) {
        ++i;
    }
    tag.name = lower(html.substr(nameStart, i - nameStart));
    while (i < html.size()) {
        // Slashes are skipped like blanks, so "<br/>" and "<br />" read the same as "<br>".
        while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) {
            ++i;
        }
        if (i >= html.size()) {
            return 0;
        }
        if (html[i] == '>') {
            return i + 1;
        }
        // A stray '=' gives an empty name here but is consumed as the start of a value below, so
        // the loop still advances; the nameless attribute is then dropped.
        const std::size_t attrStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') {
            ++i;
        }
        std::string name = lower(html.substr(attrStart, i - attrStart));
        while (i < html.size() && isSpace(html[i])) {
            ++i;
        }
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && isSpace(html[i])) {
                ++i;
            }
            // A quoted value runs to the next quote of the same kind and may contain blanks or
            // '>'. Without that closing quote the whole thing is not a tag.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i];
                const std::size_t close = html.find(quote, i + 1);
                if (close == std::string_view::npos) {
                    return 0;
                }
                value = std::string(html.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') {
                    ++i;
                }
                value = std::string(html.substr(valueStart, i - valueStart));
            }
        }
        if (!name.empty()) {
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }
    // The input ended before a '>', so the '<' is plain text.
    return 0;
}

// Decodes the entity that starts at html[start] == '&' into out; returns the index after its ';' or 0 if
// it is not one we know.
std::size_t readEntity(std::string_view html, std::size_t start, std::string& out) {
    constexpr std::size_t LONGEST = 12;
    const std::size_t semi = html.find(';', start + 1);
    // The limit stops a lone '&' from pairing with a semicolon far along in the text; it leaves
    // room for 11 characters between the two.
    if (semi == std::string_view::npos || semi - start > LONGEST) {
        return 0;
    }
    const std::string_view name = html.substr(start + 1, semi - start - 1);
    static constexpr std::pair<std::string_view, char32_t> NAMED[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xa0}};
    // Names are compared exactly, so "&AMP;" stays as written.
    for (const auto& [n, cp] : NAMED) {
        if (name == n) {
            utf8::append(out, cp);
            return semi + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return 0;
    }
    // "&#x41;" and "&#65;" both give 65.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // "&#x;" has no digits, yet ptr equals the end, so emptiness needs its own test. On overflow
    // from_chars still passes over the digits, so "&#9999999999;" gets through here and becomes
    // the replacement character below.
    if (digits.empty() || ptr != digits.data() + digits.size()) {
        return 0;
    }
    utf8::append(out, ec != std::errc() || value == 0 ? utf8::REPLACEMENT : static_cast<char32_t>(value));
    return semi + 1;
}

} // namespace

// A run's size is 0 where no font tag has set one. baseSize serves as the starting point for
// signed sizes in that case and is not copied into the runs.
std::vector<HtmlText::Run> HtmlText::parse(std::string_view html, double baseSize) {
    struct Font {
        std::optional<std::uint32_t> color;
        double size = 0;
    };
    std::vector<Run> runs;
    // The first entry is the unstyled font and is never popped, so fonts.back() stays valid even
    // with surplus closing tags.
    std::vector<Font> fonts{Font{}};
    // Depths rather than flags: in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0, underline = 0;
    std::string text;
    const auto flush = [&] {
        if (!text.empty()) {
            runs.push_back({std::move(text), false, bold > 0, italic > 0, underline > 0, fonts.back().color,
                            fonts.back().size});
            // A moved-from string has an unspecified value, so it is cleared before it is filled
            // again.
            text.clear();
        }
    };
    const auto lineBreak = [&] {
        flush();
        Run r;
        r.lineBreak = true;
        runs.push_back(std::move(r));
    };
    const auto count = [&](int& counter, bool closing) {
        flush();
        // A closing tag without an opening one leaves the depth at 0, so it cannot cancel a later
        // opening tag.
        counter = closing ? std::max(0, counter - 1) : counter + 1;
    };

    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                // A comment that is not closed swallows the rest of the input.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            Tag tag;
            const std::size_t after = readTag(html, i, tag);
            if (after == 0) {
                text += c;
                ++i;
                continue;
            }
            i = after;
            if (tag.name == "b" || tag.name == "strong") {
                count(bold, tag.closing);
            } else if (tag.name == "i" || tag.name == "em") {
                count(italic, tag.closing);
            } else if (tag.name == "u") {
                count(underline, tag.closing);
            } else if (tag.name == "br") {
                // "</br>" is dropped without a break.
                if (!tag.closing) {
                    lineBreak();
                }
            } else if (tag.name == "font") {
                flush();
                if (tag.closing) {
                    if (fonts.size() > 1) {
                        fonts.pop_back();
                    }
                } else {
                    // Starting from a copy lets a tag that sets just the colour keep the enclosing
                    // size, and the other way round.
                    Font f = fonts.back();
                    for (const auto& [name, value] : tag.attributes) {
                        if (name == "color") {
                            if (const auto color = parseColor(value)) {
                                f.color = color;
                            }
                        } else if (name == "size") {
                            // Relative sizes add up through nesting: with a base of 20, "+4" gives
                            // 24 and another "+4" inside it gives 28.
                            const double enclosing = f.size > 0 ? f.size : baseSize;
                            if (const auto size = parseSize(value, enclosing)) {
                                f.size = *size;
                            }
                        }
                    }
                    // Pushed even if no attribute was usable, so that the matching closing tag
                    // removes this entry and not its parent.
                    fonts.push_back(f);
                }
            }
            // Any other tag is dropped.
            continue;
        }
        if (c == '&') {
            // The decoded character goes straight into the buffer and is not scanned again, so
            // "&lt;b&gt;" shows as "<b>" and starts no tag.
            const std::size_t after = readEntity(html, i, text);
            if (after == 0) {
                text += c;
                ++i;
            } else {
                i = after;
            }
            continue;
        }
        // Unlike in browsers, a newline in the source breaks the line; '\r' is dropped, so "\r\n"
        // gives one break.
        if (c == '\n') {
            lineBreak();
        } else if (c != '\r') {
            text += c;
        }
        ++i;
    }
    // Text after the last tag has nothing behind it to flush it.
    flush();
    return runs;
}

// Entities were decoded by parse(), so the result holds the characters themselves, with "\n" for
// each line break.
std::string HtmlText::plainText(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& r : runs) {
        out += r.lineBreak ? std::string("\n") : r.text;
    }
    return out;
}

} // namespace engine
