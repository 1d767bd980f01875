#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(InputScript, ParsesLinesAndGroupsThemByFrame) {
    const InputScript s = InputScript::parse("# a tap, a drag and a key\n"
                                             "120 tap 320 480\n"
                                             "\n"
                                             "30 began 10 20 2\n"
                                             "31 moved 15.5 20 2\n"
                                             "32 ended 15.5 20 2\n"
                                             "120 key\n");
    ASSERT_EQ(s.entries().size(), 5u);
    EXPECT_EQ(s.entries()[0].frame, 30u); // sorted by frame
    const auto at120 = s.entriesFor(120);
    ASSERT_EQ(at120.size(), 2u);
    EXPECT_EQ(at120[0].kind, InputScriptEntry::Kind::Tap);
    EXPECT_EQ(at120[0].x, 320);
    EXPECT_EQ(at120[1].kind, InputScriptEntry::Kind::Key);
    const auto at31 = s.entriesFor(31);
    ASSERT_EQ(at31.size(), 1u);
    EXPECT_EQ(at31[0].x, 15.5);
    EXPECT_EQ(at31[0].id, 2);
    EXPECT_TRUE(s.entriesFor(5).empty());
}

TEST(InputScript, NamesTheLineThatIsWrong) {
    for (const char* bad : {"12 poke 1 2", "x tap 1 2", "12 tap 1", "-3 tap 1 2"}) {
        try {
            InputScript::parse(std::string("1 tap 0 0\n") + bad + "\n");
            FAIL() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), std::runtime_error);
}

} // namespace
