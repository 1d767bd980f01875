#include "app/AppOptions.h"
#include "app/ContactSheet.h"
#include "app/GameRunner.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    app::AppOptions options;
    try {
        options = app::AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n%s", e.what(), app::AppOptions::usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(app::AppOptions::usage(), stdout);
        return 0;
    }
    try {
        if (!options.contactSheet.empty()) {
            const int n = app::writeContactSheet(options.contactSheet, options.contactSheetFolder,
                                                 options.contactSheetScale);
            std::printf("%d pictures written to %s\n", n, options.contactSheet.c_str());
            return 0;
        }
        return app::GameRunner(options).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        return 1;
    }
}
