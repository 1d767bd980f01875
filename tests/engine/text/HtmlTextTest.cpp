/*
 * Checks how a small subset of HTML becomes a list of styled text runs. The first test compares
 * the runs field by field, the second joins them again with plainText() to see which characters
 * survive, and the last feeds in font attributes that cannot be used. Each call passes 16 as the
 * base size for relative sizes, and no font or drawing is involved.
 */
#include "engine/text/HtmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(HtmlText, ReadsStyleTagsIntoRunsAndNestsFonts) {
    const auto runs = HtmlText::parse(
        "a<b>b<i>c</i></b><u>d</u><font color=\"#ff8000\" size=\"20\">e<font size='+4'>f</font>g</font>h",
        16);
    struct Expected {
        std::string text;
        bool bold, italic, underline;
        std::optional<std::uint32_t> color;
        double size;
    };
    // Size 0 and an empty colour mean the markup set none, so "a" reports 0 and not 16. "f" gets
    // 20 + 4 = 24, relative to the enclosing font, and "g" is back at 20 once the inner tag
    // closes.
    const std::vector<Expected> expected = {
        {"a", false, false, false, std::nullopt, 0}, {"b", true, false, false, std::nullopt, 0},
        {"c", true, true, false, std::nullopt, 0},   {"d", false, false, true, std::nullopt, 0},
        {"e", false, false, false, 0xff8000u, 20},   {"f", false, false, false, 0xff8000u, 24},
        {"g", false, false, false, 0xff8000u, 20},   {"h", false, false, false, std::nullopt, 0},
    };
    // Stops the test on a wrong count, because the loop indexes both lists together.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_FALSE(runs[i].lineBreak);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
        EXPECT_EQ(runs[i].italic, expected[i].italic);
        EXPECT_EQ(runs[i].underline, expected[i].underline);
        EXPECT_EQ(runs[i].color, expected[i].color);
        EXPECT_DOUBLE_EQ(runs[i].size, expected[i].size);
    }
}

TEST(HtmlText, ShowsTextWithoutMarkup) {
    struct Case {
        const char* html;
        const char* shown;
    };
    // A <br> and a raw newline both come out as "\n". The literal in the &nbsp; case is split so
    // that the "b" is not read as one more hex digit of \xa0.
    const Case cases[] = {
        {"<blink>Hi</blink> <p class=\"x\">there</p>", "Hi there"}, // unknown tags are dropped
        {"<!-- note -->Hi<!-- unterminated", "Hi"},
        {"<B>Up</B><BR/>case", "Up\ncase"},
        {"one<br>two<br />three\nfour", "one\ntwo\nthree\nfour"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"a&nbsp;b", "a\xc2\xa0"
                     "b"},
        {"&#0;&#xD800;&#9999999999;", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // not characters: U+FFFD
        {"&bogus; & &#; &amp", "&bogus; & &#; &amp"},                          // shown as written
        {"1 < 2 <3 <", "1 < 2 <3 <"},                                          // a "<" that opens no tag
        {"<b unterminated", "<b unterminated"},
        {"</font></b>stray closers", "stray closers"},
        {"<font color=\"red\" size=\"x\">bad attributes</font>", "bad attributes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlText::plainText(HtmlText::parse(c.html, 16)), c.shown) << c.html;
    }
}

TEST(HtmlText, IgnoresColoursAndSizesItCannotRead) {
    // "#12" has too few digits for a colour. "-40" gives no usable size, since 16 - 40 is below
    // zero, so the size stays unset. The short form "#abc" doubles each digit to aabbcc.
    const auto runs =
        HtmlText::parse("<font color=\"#12\" size=\"-40\">x</font><font color=\"#abc\">y</font>", 16);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_DOUBLE_EQ(runs[0].size, 0);
    EXPECT_EQ(runs[1].color, 0xaabbccu);
}

} // namespace
