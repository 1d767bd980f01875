#pragma once

#include <cstdint>
#include <string>

namespace game {

// Amounts as the header and the score badges show them, abbreviated with "k" and "M".
class DamageTextUtil {
public:
    // "9999", "10k", "1000k", "1.13M", "10.0M", "100M"; values up to 9999 (and negative ones) in full.
    static std::string getFormatedNumberValue(std::int32_t value);
};

} // namespace game
