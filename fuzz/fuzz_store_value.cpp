// The saved game's records are JSON text read back from the file: any text either reads into a value whose
// JSON reads back to the same text, or is refused.
#include "engine/store/StoreValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::StoreValue> value = engine::StoreValue::fromJson(text);
    if (!value) {
        return 0;
    }
    const std::string json = value->toJson();
    const std::optional<engine::StoreValue> again = engine::StoreValue::fromJson(json);
    if (!again || again->toJson() != json) {
        std::abort();
    }
    return 0;
}
