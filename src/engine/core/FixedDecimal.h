#pragma once

#include <string>

namespace engine {

constexpr int FIXED_DECIMAL_MAX_DIGITS = 20;

// Formats value with exactly `digits` decimals the way ECMAScript's Number.prototype.toFixed does,
// working on the exact binary value of the double: an exact half goes to the larger magnitude, so
// 1.25 gives "1.3" while 1.005 (really 1.00499999...) gives "1.00". NaN gives "NaN"; from 1e21 on
// the result is the number's shortest round-trip text ("1e+21"). The sign is taken first, so -0
// gives "0.00" and -0.001 gives "-0.00". Throws std::invalid_argument unless 0 <= digits <= 20.
std::string toFixed(double value, int digits);

} // namespace engine
