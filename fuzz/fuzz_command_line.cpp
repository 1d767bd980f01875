// The command line: any arguments (one per line of the input) either parse into options or are refused with
// std::invalid_argument and a message for the user.
#include "app/AppOptions.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    try {
        const app::AppOptions options = app::AppOptions::parse(args);
        (void)options;
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
