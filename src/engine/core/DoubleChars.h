#pragma once

#include <charconv>

namespace engine {

// Doubles to text and back, as std::to_chars and std::from_chars convert them, for every platform the game
// runs on (some C++ libraries have these conversions only for whole numbers). Built on the C library's
// correctly rounded printf and strtod, and independent of the C locale as the std forms are. The saved
// game, the replays and the log write numbers through here, so the same number gives the same text
// everywhere.

// The shortest text that reads back as the same double, in the form of printf's %f or %e, whichever is
// shorter (%f on a tie): "0.1", "10000", "1e+05", "-0", "inf", "nan". As std::to_chars(first, last, value).
std::to_chars_result doubleToChars(char* first, char* last, double value);
// The shortest text that reads back as the same double, always in one form: scientific ("1e+21",
// "1.2345678901234568e+23"), fixed ("100000") or general (printf's %g choice for those digits). As
// std::to_chars(first, last, value, format).
std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format);
// `precision` digits as printf's %.*e, %.*f or %.*g writes them. As std::to_chars(first, last, value, format,
// precision).
std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format,
                                   int precision);

// Reads a number as std::from_chars(first, last, value, format) does: an optional '-', digits with an
// optional
// '.' and fraction, an exponent where the format allows one ("1e5", "2.5E-3"), or inf, infinity, nan (any
// case); no '+', no leading spaces, no hexadecimal. The value read is correctly rounded; `ptr` is the end of
// what was read. Nothing readable: errc::invalid_argument, `ptr` at first; a number too large or too small
// for a double: errc::result_out_of_range, `ptr` past it. In both cases `value` is left as it was.
std::from_chars_result doubleFromChars(const char* first, const char* last, double& value,
                                       std::chars_format format = std::chars_format::general);

} // namespace engine
