#include "app/PageQuery.h"
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(PageQuery, TurnsThePageAddressIntoTheCommandLinesArguments) {
    const struct {
        const char* query;
        Args arguments;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?seed=7&autoplay=1&frames=600&size=540x960",
         {"--seed", "7", "--autoplay", "--frames", "600", "--size", "540x960"}},
        {"?autoplay", {"--autoplay"}},
        {"?autoplay=", {"--autoplay"}},
        {"?autoplay=0&seed=3", {"--seed", "3"}},
        {"?&&seed=3&", {"--seed", "3"}},
        {"?seed=%34%32", {"--seed", "42"}},
        {"?raster-shuffle=5", {"--raster-shuffle", "5"}},
        // Left for AppOptions to refuse with the command line's own message.
        {"?seed=a+b%zz", {"--seed", "a b%zz"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::argumentsOfPageQuery(c.query), c.arguments) << c.query;
    }
    const app::AppOptions options = app::AppOptions::parse(app::argumentsOfPageQuery(cases[2].query));
    EXPECT_EQ(options.seed, 7u);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.frames, 600u);
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
}

TEST(PageQuery, RefusesWhatThePageDoesNotTake) {
    // Files, the headless mode and whatever is unknown have no place on a page; a flag is 1 or 0.
    for (const char* query : {"?headless=1", "?log=run.log", "?save-dir=/tmp", "?input=a.txt", "?help",
                              "?Seed=1", "?autoplay=yes", "?seed", "?frames"}) {
        EXPECT_THROW(app::argumentsOfPageQuery(query), std::invalid_argument) << query;
    }
}

} // namespace
