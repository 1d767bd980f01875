/*
 * Checks how AppOptions::parse turns a list of arguments, given without the program's name, into
 * option fields. One test reads good command lines back field by field; the other expects
 * std::invalid_argument for each bad one.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

using app::AppOptions;

namespace {

TEST(AppOptions, ReadsEveryOption) {
    const AppOptions o = AppOptions::parse({"--headless", "--size", "1080x1920", "--frames", "120", "--seed",
                                            "9", "--save-dir", "/tmp/s", "--input", "in.txt", "--screenshot",
                                            "60:a.png", "--screenshot", "120:b.png", "--log", "run.log"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.inputFile, "in.txt");
    // ASSERT, not EXPECT: the next lines index the second entry, which must exist. A repeated
    // --screenshot adds an entry, and "120:b.png" splits at the colon into frame 120 and path
    // b.png.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 120u);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    EXPECT_EQ(o.logFile, "run.log");
    EXPECT_FALSE(AppOptions::parse({}).headless);
    EXPECT_TRUE(AppOptions::parse({"--help"}).showHelp);
    EXPECT_TRUE(AppOptions::parse({"--version"}).showVersion);
    EXPECT_FALSE(AppOptions::parse({}).showVersion);
}

TEST(AppOptions, RejectsWhatItCannotUse) {
    // Each row breaks one rule: a size without a height, a zero width, a count that is no number,
    // a negative count, a missing value, a screenshot without a frame, one without a path, and an
    // unknown option.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--size", "640"},
                                               {"--size", "0x960"},
                                               {"--frames", "ten"},
                                               {"--frames", "-1"},
                                               {"--frames"},
                                               {"--screenshot", "a.png"},
                                               {"--screenshot", "60:"},
                                               {"--fullscreen"}}) {
        EXPECT_THROW(AppOptions::parse(bad), std::invalid_argument) << bad[0];
    }
}

} // namespace
