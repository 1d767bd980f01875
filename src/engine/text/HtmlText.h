#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads the small HTML subset of the TrueType labels into runs of text that share one look:
// <b>, <i>, <u>, <br> (also "\n"), <font color="#rrggbb" size="N"> (size absolute or "+N"/"-N" relative
// to the enclosing size), and the entities &amp; &lt; &gt; &quot; &apos; &nbsp; &#N; &#xN;. Any other tag
// (and a comment) is dropped without being shown, its content kept; an unknown entity and a "<" that
// opens no tag are shown as they stand. Whitespace is kept as written.
class HtmlText {
public:
    struct Run {
        std::string text; // UTF-8; empty for a line break
        bool lineBreak = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        std::optional<std::uint32_t> color; // 0xRRGGBB; none: the label's colour
        double size = 0;                    // 0: the label's size
    };

    static std::vector<Run> parse(std::string_view html, double baseSize = 0);
    // The text of the runs without markup, line breaks as "\n".
    static std::string plainText(const std::vector<Run>& runs);
};

} // namespace engine
