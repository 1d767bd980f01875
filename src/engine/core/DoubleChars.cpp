#include "engine/core/DoubleChars.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

// The most significant digits a double needs to read back as itself.
constexpr int MAX_DIGITS = 17;

// printf and strtod use the decimal point of the C locale; these texts always use '.'.
char localePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && point[0] != '\0' ? point[0] : '.';
}

// A positive finite number as decimal digits: 0.d1 d2 ... dn × 10^(exponent + 1), the first digit not 0.
struct Digits {
    char digits[MAX_DIGITS + 2] = {};
    int count = 0;
    int exponent = 0; // of the first digit
};

// Reads printf's "%e" form ("1.25e+03", any decimal point) into digits.
Digits digitsOf(const char* text) {
    Digits d;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && d.count < MAX_DIGITS + 1) {
            d.digits[d.count++] = *p;
        }
    }
    d.exponent = std::atoi(p + 1);
    return d;
}

// The digits without the zeros they end in.
Digits trimmed(Digits d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    return d;
}

// Writes the digits in printf's %e form with the C locale's point, for strtod.
void writeForStrtod(const Digits& d, char point, char* out) {
    int n = 0;
    out[n++] = d.digits[0];
    if (d.count > 1) {
        out[n++] = point;
        for (int i = 1; i < d.count; ++i) {
            out[n++] = d.digits[i];
        }
    }
    std::snprintf(out + n, 8, "e%d", d.exponent);
}

// One unit more in the last of the digits, carrying into a new first digit: 1.99 → 2, 9.9 → 1e1.
Digits nextUp(Digits d) {
    int i = d.count - 1;
    while (i >= 0 && d.digits[i] == '9') {
        --i;
    }
    if (i < 0) {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
        return d;
    }
    ++d.digits[i];
    d.count = i + 1;
    return d;
}

// Below a power of two the neighbouring double is half as far as above it, so the digits nearest the number
// can miss while the next ones up still read back as it.
bool hasNarrowerGapBelow(double magnitude) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t exponent = bits >> 52 & 0x7ff;
    return fraction == 0 && exponent > 1;
}

// The fewest digits that read back as `magnitude` (positive, finite), the nearest such digits among them:
// the digits std::to_chars writes.
Digits shortestDigits(double magnitude) {
    const char point = localePoint();
    char text[64];
    for (int count = 1; count < MAX_DIGITS; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
        const Digits nearest = digitsOf(text);
        const double nearestRead = std::strtod(text, nullptr);
        if (nearestRead == magnitude) {
            return trimmed(nearest);
        }
        if (nearestRead < magnitude && hasNarrowerGapBelow(magnitude)) {
            const Digits above = nextUp(nearest);
            writeForStrtod(above, point, text);
            if (std::strtod(text, nullptr) == magnitude) {
                return trimmed(above);
            }
        }
    }
    std::snprintf(text, sizeof text, "%.*e", MAX_DIGITS - 1, magnitude);
    return trimmed(digitsOf(text));
}

// Appends what is built to [first, last); a text that does not fit gives errc::value_too_large.
class Output {
public:
    Output(char* first, char* last) : next_(first), last_(last) {}
    void put(char c) {
        if (next_ < last_) {
            *next_++ = c;
        } else {
            full_ = true;
        }
    }
    void put(const char* text) {
        for (; *text != '\0'; ++text) {
            put(*text);
        }
    }
    void zeros(int n) {
        for (int i = 0; i < n; ++i) {
            put('0');
        }
    }
    std::to_chars_result result() const {
        return full_ ? std::to_chars_result{last_, std::errc::value_too_large}
                     : std::to_chars_result{next_, {}};
    }

private:
    char* next_;
    char* last_;
    bool full_ = false;
};

void writeScientific(const Digits& d, Output& out) {
    out.put(d.digits[0]);
    if (d.count > 1) {
        out.put('.');
        for (int i = 1; i < d.count; ++i) {
            out.put(d.digits[i]);
        }
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out.put(exponent);
}

// In the fixed form every text of a whole number has as many characters as its integer digits, so the
// nearest of them is chosen: the number's exact value ("36028797018963968", not "36028797018963970").
void writeFixed(double magnitude, const Digits& d, Output& out) {
    if (d.exponent < 0) {
        out.put("0.");
        out.zeros(-d.exponent - 1);
        for (int i = 0; i < d.count; ++i) {
            out.put(d.digits[i]);
        }
        return;
    }
    if (d.count <= d.exponent + 1) {
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", magnitude);
        out.put(exact);
        return;
    }
    for (int i = 0; i < d.count; ++i) {
        if (i == d.exponent + 1) {
            out.put('.');
        }
        out.put(d.digits[i]);
    }
}

int scientificLength(const Digits& d) {
    const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
    return d.count + (d.count > 1 ? 1 : 0) + 2 + exponentDigits;
}

int fixedLength(const Digits& d) {
    if (d.exponent < 0) {
        return 2 + (-d.exponent - 1) + d.count;
    }
    return std::max(d.count, d.exponent + 1) + (d.count > d.exponent + 1 ? 1 : 0);
}

// Infinity, NaN and zero, as std::to_chars writes them; false for any other number.
bool writeSpecial(double value, Output& out) {
    if (std::signbit(value)) {
        out.put('-');
    }
    if (std::isnan(value)) {
        out.put("nan");
    } else if (std::isinf(value)) {
        out.put("inf");
    } else if (value == 0) {
        out.put('0');
    } else {
        return false;
    }
    return true;
}

// The forms the shortest digits can take.
enum class Form { Plain, Scientific, Fixed, General };

std::to_chars_result writeShortest(char* first, char* last, double value, Form form) {
    Output out(first, last);
    if (writeSpecial(value, out)) {
        if (value == 0 && form == Form::Scientific) {
            out.put("e+00");
        }
        return out.result();
    }
    const double magnitude = std::fabs(value);
    const Digits d = shortestDigits(magnitude);
    bool scientific = false;
    switch (form) {
    case Form::Plain:
        scientific = scientificLength(d) < fixedLength(d);
        break;
    case Form::Scientific:
        scientific = true;
        break;
    case Form::Fixed:
        break;
    case Form::General:
        scientific = d.exponent < -4 || d.exponent >= 6;
        break;
    }
    if (scientific) {
        writeScientific(d, out);
    } else {
        writeFixed(magnitude, d, out);
    }
    return out.result();
}

} // namespace

std::to_chars_result doubleToChars(char* first, char* last, double value) {
    return writeShortest(first, last, value, Form::Plain);
}

std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format) {
    switch (format) {
    case std::chars_format::scientific:
        return writeShortest(first, last, value, Form::Scientific);
    case std::chars_format::fixed:
        return writeShortest(first, last, value, Form::Fixed);
    case std::chars_format::general:
        return writeShortest(first, last, value, Form::General);
    default:
        return writeShortest(first, last, value, Form::Plain);
    }
}

std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format,
                                   int precision) {
    if (precision < 0) {
        return doubleToChars(first, last, value, format);
    }
    const char* conversion = format == std::chars_format::scientific ? "%.*e"
                             : format == std::chars_format::fixed    ? "%.*f"
                                                                     : "%.*g";
    const int length = std::snprintf(nullptr, 0, conversion, precision, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, value);
    text.pop_back();
    // printf writes "-nan" and "nan" as std::to_chars does, and the point of the C locale.
    const char point = localePoint();
    Output out(first, last);
    for (const char c : text) {
        out.put(c == point ? '.' : c);
    }
    return out.result();
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) begins with `word` in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] - 'A' + 'a') : p[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// inf, infinity, nan and nan(letters, digits and _), after the sign at `p`; none: nullptr.
const char* readSpecial(const char* p, const char* last, bool negative, double& value) {
    if (startsWithWord(p, last, "inf")) {
        const char* end = startsWithWord(p, last, "infinity") ? p + 8 : p + 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return end;
    }
    if (startsWithWord(p, last, "nan")) {
        const char* end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last &&
                   (isDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) {
                ++q;
            }
            if (q < last && *q == ')') {
                end = q + 1;
            }
        }
        value = negative ? -std::nan("") : std::nan("");
        return end;
    }
    return nullptr;
}

} // namespace

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value,
                                       std::chars_format format) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) {
        ++p;
    }
    if (const char* end = readSpecial(p, last, negative, value)) {
        return {end, {}};
    }

    // The digits and the point.
    const char* mantissa = p;
    bool anyDigit = false;
    bool nonZeroDigit = false;
    for (; p < last && isDigit(*p); ++p) {
        anyDigit = true;
        nonZeroDigit = nonZeroDigit || *p != '0';
    }
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && isDigit(*p); ++p) {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || *p != '0';
        }
    }
    if (!anyDigit) {
        return {first, std::errc::invalid_argument};
    }
    const char* mantissaEnd = p;

    // The exponent, where the format allows it: read only when digits follow the 'e' and its sign.
    const char* exponentEnd = mantissaEnd;
    if (format != std::chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q < last && isDigit(*q)) {
            while (q < last && isDigit(*q)) {
                ++q;
            }
            exponentEnd = q;
        }
    }
    if (format == std::chars_format::scientific && exponentEnd == mantissaEnd) {
        return {first, std::errc::invalid_argument};
    }

    std::string text(first, exponentEnd);
    const char point = localePoint();
    std::replace(text.begin() + (mantissa - first), text.begin() + (mantissaEnd - first), '.', point);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // strtod also reports a number that only loses precision among the smallest doubles; a number out of
    // range is one that became infinite, or zero from digits that were not all zeros.
    if (errno == ERANGE && (std::isinf(read) || (read == 0 && nonZeroDigit))) {
        return {exponentEnd, std::errc::result_out_of_range};
    }
    value = read;
    return {exponentEnd, {}};
}

} // namespace engine
