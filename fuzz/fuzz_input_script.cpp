// Input scripts come from the command line: any text either parses into touches in frame order or is refused
// with std::invalid_argument.
#include "engine/platform/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::InputScript script = engine::InputScript::parse(text);
        std::uint64_t previous = 0;
        for (const engine::InputScriptEntry& entry : script.entries()) {
            if (entry.frame < previous || script.entriesFor(entry.frame).empty()) {
                std::abort();
            }
            previous = entry.frame;
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
