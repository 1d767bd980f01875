#pragma once

#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"

#include <memory>
#include <span>
#include <string>

namespace texttest {

// A bitmap font with round numbers: line height and size 20, atlas 200 × 100; every letter a-z and "?"
// is 8 wide and 14 high at x offset 1 and y offset 2 and advances 10; the space advances 10 and draws
// nothing; "a" followed by "v" kerns by -2. Letter n (a = 0) sits at (10 n, 0) in the atlas.
inline std::string fixtureFontXml() {
    std::string xml =
        R"(<?xml version="1.0"?><font><info face="Fixture" size="20"/>)"
        R"(<common lineHeight="20" base="16" scaleW="200" scaleH="100" pages="1"/>)"
        R"(<pages><page id="0" file="fixture.png"/></pages><chars count="28">)"
        R"(<char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="10"/>)";
    const std::string letters = "abcdefghijklmnopqrstuvwxyz?";
    for (std::size_t n = 0; n < letters.size(); ++n) {
        xml += "<char id=\"" + std::to_string(static_cast<int>(letters[n])) + "\" x=\"" +
               std::to_string(n * 10 % 200) + "\" y=\"" + std::to_string(n * 10 / 200 * 20) +
               "\" width=\"8\" height=\"14\" xoffset=\"1\" yoffset=\"2\" xadvance=\"10\"/>";
    }
    xml += R"(</chars><kernings count="1"><kerning first="97" second="118" amount="-2"/></kernings></font>)";
    return xml;
}

inline std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::shared_ptr<engine::BitmapFont> fixtureFont() {
    static const std::string XML = fixtureFontXml();
    return std::make_shared<engine::BitmapFont>(bytes(XML), std::make_shared<engine::Texture>(200, 100));
}

} // namespace texttest
