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
    // Seven lines give five entries, since the comment and the empty line count for nothing.
    ASSERT_EQ(s.entries().size(), 5u);
    EXPECT_EQ(s.entries()[0].frame, 30u); // sorted by frame
    const auto at120 = s.entriesFor(120);
    ASSERT_EQ(at120.size(), 2u);
    // Entries of one frame keep the order of the script: the tap stands before the key there.
    EXPECT_EQ(at120[0].kind, InputScriptEntry::Kind::Tap);
    EXPECT_EQ(at120[0].x, 320);
    EXPECT_EQ(at120[1].kind, InputScriptEntry::Kind::Key);
    const auto at31 = s.entriesFor(31);
    ASSERT_EQ(at31.size(), 1u);
    EXPECT_EQ(at31[0].x, 15.5);
    EXPECT_EQ(at31[0].id, 2);
    EXPECT_TRUE(s.entriesFor(5).empty());
}

TEST(InputScript, ReadsNamedKeysPausesPointersAndWheels) {
    const InputScript s = InputScript::parse("5 key\n6 key escape\n7 key f11\n8 pause 10\n9 pause 0.25\n10 "
                                             "pointer 320 480.5\n11 wheel -3\n12 wheel 100\n");
    ASSERT_EQ(s.entries().size(), 8u);
    EXPECT_EQ(s.entries()[0].key, "space");
    EXPECT_EQ(s.entries()[1].key, "escape");
    EXPECT_EQ(s.entries()[2].key, "f11");
    EXPECT_EQ(s.entries()[3].kind, InputScriptEntry::Kind::Pause);
    EXPECT_EQ(s.entries()[3].seconds, 10);
    EXPECT_EQ(s.entries()[4].seconds, 0.25);
    EXPECT_EQ(s.entries()[5].kind, InputScriptEntry::Kind::Pointer);
    EXPECT_EQ(s.entries()[5].x, 320);
    EXPECT_EQ(s.entries()[5].y, 480.5);
    EXPECT_EQ(s.entries()[6].kind, InputScriptEntry::Kind::Wheel);
    EXPECT_EQ(s.entries()[6].notches, -3);
    EXPECT_EQ(s.entries()[7].notches, 100);
}

TEST(InputScript, NamesTheSourceTheLineAndTheFieldThatIsWrong) {
    const struct {
        const char* line;
        const char* field;
    } cases[] = {
        {"12 poke 1 2", "phase"},   {"x tap 1 2", "FRAME"},
        {"-3 tap 1 2", "FRAME"},    {"99999999999999999999 tap 1 2", "FRAME"},
        {"12 tap 1", "X Y"},        {"5 tap 320 480 2147483647", "ID"},
        {"5 tap 320 480 -1", "ID"}, {"5 tap 320 480 1.5", "ID"},
        {"5 tap nan 480", "X"},     {"5 tap 320 inf", "Y"},
        {"5 tap 1e300 480", "X"},   {"5 tap 320 480 1 extra", "extra"},
        {"5 key menu", "key"},      {"5 pause", "SECONDS"},
        {"5 pause -1", "SECONDS"},  {"5 pause 1e9", "SECONDS"},
        {"5 pointer 1", "X Y"},     {"5 pointer 1 2 3", "3"},
        {"5 wheel", "N"},           {"5 wheel 0", "N"},
        {"5 wheel 101", "N"},       {"5 wheel 1.5", "N"},
        {"5 wheel down", "N"},      {"5 wheel 1 2", "2"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::parse(std::string("1 tap 0 0\n") + c.line + "\n", "replay.txt");
            FAIL() << c.line;
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("replay.txt line 2"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << c.line << ": " << what;
        }
    }
    EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), std::runtime_error);
}

} // namespace
