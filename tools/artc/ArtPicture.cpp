/*
 * Turns the bytes of one SVG file into a Picture, or refuses it with an exception whose message
 * starts with the file's path. readPicture goes from cheap checks to costly ones: path and name,
 * well-formed XML, size, viewBox, and last a walk over all elements below the root for forbidden
 * tags and references out of the file. The name must pass isUsableClassName because generated code
 * uses it as a class name. The functions keep no state between calls, and the first problem found
 * ends the work.
 */
#include "ArtPicture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace artc {

namespace {

// Never returns, so callers need no else branch and may rely on the checked condition afterwards.
[[noreturn]] void fail(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

// Accepts the text only if strtod consumes it to the end: "64" and "1e2" pass, while "64px" stops
// at the p and fails. Zero, negative, infinite and NaN values fail as well. Except for empty text,
// `value` is overwritten even when the result is false.
bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value > 0;
}

bool isIdentifier(const std::string& s) {
    // The cast is needed because the <cctype> functions are undefined for negative values, which a
    // plain char holds for non-ASCII bytes.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) {
        return false;
    }
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Looks at every url( in the value, so "url(#a) url(b.png)" is caught at its second one. A value
// without url( gives false, which is why checkElement tests href by itself.
bool refersOutside(const std::string& value) {
    // url(#id) and #id stay inside the file; anything else (a path, http:, data:) does not.
    std::size_t pos = 0;
    while ((pos = value.find("url(", pos)) != std::string::npos) {
        std::size_t start = pos + 4;
        // Skips blanks and quotes, so that url('#a') counts as inside just like url(#a).
        while (start < value.size() && (value[start] == ' ' || value[start] == '\'' || value[start] == '"')) {
            ++start;
        }
        // A url( with nothing after it counts as outside.
        if (start >= value.size() || value[start] != '#') {
            return true;
        }
        pos = start;
    }
    return false;
}

// Checks one element (not its children).
void checkElement(const pugi::xml_node& child, const std::string& file) {
    const std::string name = child.name();
    for (const char* forbidden : {"text", "image", "script", "foreignObject", "feImage"}) {
        if (name == forbidden) {
            fail(file, std::string("<") + forbidden + "> is not allowed in the game's art");
        }
    }
    // All attributes are checked, because url() can stand in many of them, such as fill, filter or
    // style.
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
        const std::string an = a.name();
        const std::string av = a.value();
        // An empty reference is refused as well.
        if ((an == "href" || an == "xlink:href") && (av.empty() || av[0] != '#')) {
            fail(file, "<" + name + "> refers to \"" + av + "\" outside the file");
        }
        if (refersOutside(av)) {
            fail(file, "attribute " + an + " of <" + name + "> refers outside the file");
        }
    }
    // A style sheet is text inside the element, so the loop over the attributes does not see it.
    if (name == "style" && refersOutside(child.child_value())) {
        fail(file, "a <style> rule refers outside the file");
    }
}

// Every element below the root, walked without recursion so that deep nesting cannot exhaust the stack.
void checkNode(const pugi::xml_node& root, const std::string& file) {
    // Goes depth first: down to the first child, else on to the next sibling, else up until an
    // ancestor has one. With <g><path/></g><rect/> below the root it visits g and path, climbs
    // back to g, steps to rect, then climbs to the root and ends.
    pugi::xml_node node = root.first_child();
    while (node && node != root) {
        // Text and comments are not checked, but the walk still passes over them to reach their
        // siblings.
        if (node.type() == pugi::node_element) {
            checkElement(node, file);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        // Has to stop at the root, or the walk would go on to whatever follows it in the document.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
        }
        if (node && node != root) {
            node = node.next_sibling();
        }
    }
}

// Names the generated code declares itself in game::art (or uses from it), and macros that the headers it
// includes may define.
constexpr std::array<std::string_view, 14> TAKEN_NAMES = {"all",    "byName",   "ArtClass", "ALL", "art",
                                                          "game",   "std",      "NULL",     "EOF", "errno",
                                                          "assert", "offsetof", "linux",    "unix"};

// The keywords and alternative tokens of C++20.
constexpr std::array<std::string_view, 95> KEYWORDS = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",      "final",     "override",   "import"};

// The length is compared first, since the unsigned subtraction would wrap around for a shorter `s`
// and substr would throw.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

} // namespace

// Sets `why` only when it returns false. The first rule broken gives the reason, so "_a_svg" is
// reported as reserved and not for its ending.
bool isUsableClassName(const std::string& name, std::string& why) {
    if (!isIdentifier(name)) {
        why = "a class name has only letters, digits and _, and does not start with a digit";
        return false;
    }
    if (std::find(KEYWORDS.begin(), KEYWORDS.end(), name) != KEYWORDS.end()) {
        why = "it is a C++ keyword";
        return false;
    }
    // name[0] exists here, as isIdentifier has already refused an empty name.
    if (name[0] == '_' || name.find("__") != std::string::npos) {
        why = "names starting with _ or holding __ are reserved in C++";
        return false;
    }
    if (std::find(TAKEN_NAMES.begin(), TAKEN_NAMES.end(), name) != TAKEN_NAMES.end()) {
        why = "the generated code already uses this name";
        return false;
    }
    // The generated code keeps each picture's bytes in an array named <class>_svg.
    if (endsWith(name, "_svg")) {
        why = "names ending in _svg are taken by the generated arrays of bytes";
        return false;
    }
    // Limits and constant macros of the standard headers (INT32_MAX, SIZE_MAX, UINT8_C ...).
    const bool upper = std::none_of(name.begin(), name.end(),
                                    [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    // Only names without any lower-case letter are refused: INT32_MAX is, Speed_MAX is not.
    if (upper && (endsWith(name, "_MAX") || endsWith(name, "_MIN") || endsWith(name, "_C") ||
                  endsWith(name, "_WIDTH"))) {
        why = "the standard headers define this name as a macro";
        return false;
    }
    return true;
}

// Takes over the bytes and keeps them unchanged in the Picture. Throws through fail() on the first
// rule the file breaks.
Picture readPicture(const std::string& relative, std::vector<unsigned char> bytes) {
    Picture p;
    p.bytes = std::move(bytes);
    const fs::path rel(relative);
    // "assets/ui/Hero.svg" gives the name "Hero" and the folder "assets/ui".
    p.name = rel.stem().string();
    p.folder = rel.parent_path().generic_string();
    if (rel.extension() != ".svg" || p.folder.rfind("assets", 0) != 0) {
        fail(relative, "pictures are .svg files under assets/");
    }
    if (std::string why; !isUsableClassName(p.name, why)) {
        fail(relative, "the file name \"" + p.name + "\" cannot be the picture's class name: " + why);
    }
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so p.bytes still holds the file as it was read.
    const pugi::xml_parse_result parsed = doc.load_buffer(p.bytes.data(), p.bytes.size());
    if (!parsed) {
        fail(relative, std::string("is not well-formed XML: ") + parsed.description());
    }
    const pugi::xml_node svg = doc.document_element();
    if (std::string(svg.name()) != "svg") {
        fail(relative, "the root element is not <svg>");
    }
    // A missing attribute reads as an empty string, which parseNumber refuses. The texts are kept
    // as written, beside the parsed numbers used for comparing.
    p.widthText = svg.attribute("width").value();
    p.heightText = svg.attribute("height").value();
    double w = 0, h = 0;
    if (!parseNumber(p.widthText, w) || !parseNumber(p.heightText, h)) {
        fail(relative,
             "the root element needs width and height as plain numbers (logical units), got width=\"" +
                 p.widthText + "\" height=\"" + p.heightText + "\"");
    }
    const std::string viewBox = svg.attribute("viewBox").value();
    std::istringstream vb(viewBox);
    double vx = -1, vy = -1, vw = -1, vh = -1;
    std::string rest;
    vb >> vx >> vy >> vw >> vh;
    // For width 64 and height 32 only the numbers 0 0 64 32 pass. !vb catches a missing viewBox,
    // too few numbers or commas between them, and reading `rest` catches anything left over. !vb
    // must come first, because that extra read fails on a correct viewBox. The tolerance absorbs
    // rounding, and "64.0" matches "64".
    if (!vb || (vb >> rest) || vx != 0 || vy != 0 || std::abs(vw - w) > 1e-9 || std::abs(vh - h) > 1e-9) {
        fail(relative,
             "viewBox \"" + viewBox + "\" must be \"0 0 " + p.widthText + " " + p.heightText + "\"");
    }
    checkNode(svg, relative);
    return p;
}

} // namespace artc
