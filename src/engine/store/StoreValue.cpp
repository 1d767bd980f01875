#include "engine/store/StoreValue.h"

#include "engine/core/DoubleChars.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Deeper nesting than this is taken as a damaged text rather than read at the cost of the stack.
constexpr int MAX_JSON_DEPTH = 64;

constexpr std::string_view KIND_NUMBER = "number";
constexpr std::string_view KIND_BOOLEAN = "boolean";
constexpr std::string_view KIND_TEXT = "text";
constexpr std::string_view KIND_RECORD = "record";

void writeJsonNumber(double v, std::string& out) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char buffer[40];
    const auto result = doubleToChars(buffer, buffer + sizeof(buffer), v, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

void writeJsonText(const std::string& text, std::string& out) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += HEX[byte >> 4];
                out += HEX[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeJson(const StoreValue& value, std::string& out) {
    switch (value.kind()) {
    case StoreValue::Kind::Number:
        writeJsonNumber(*value.number(), out);
        break;
    case StoreValue::Kind::Boolean:
        out += *value.boolean() ? "true" : "false";
        break;
    case StoreValue::Kind::Text:
        writeJsonText(*value.text(), out);
        break;
    case StoreValue::Kind::Array: {
        out += '[';
        bool first = true;
        for (const StoreValue& item : *value.array()) {
            if (!first) {
                out += ',';
            }
            first = false;
            writeJson(item, out);
        }
        out += ']';
        break;
    }
    case StoreValue::Kind::Record: {
        out += '{';
        bool first = true;
        for (const StoreValue::Field& f : *value.record()) {
            if (!first) {
                out += ',';
            }
            first = false;
            writeJsonText(f.name, out);
            out += ':';
            writeJson(f.value, out);
        }
        out += '}';
        break;
    }
    }
}

void appendUtf8(std::uint32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A strict reader of one JSON value: every helper returns nothing at the first fault.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    std::optional<StoreValue> readDocument() {
        std::optional<StoreValue> value = readValue(0);
        skipSpace();
        if (!value || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool takeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        return false;
    }
    bool digitAt(std::size_t i) const { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; }

    std::optional<StoreValue> readValue(int depth) {
        if (depth > MAX_JSON_DEPTH) {
            return std::nullopt;
        }
        skipSpace();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const char c = text_[pos_];
        if (c == '{') {
            return readRecord(depth);
        }
        if (c == '[') {
            return readArray(depth);
        }
        if (c == '"') {
            std::optional<std::string> text = readText();
            if (!text) {
                return std::nullopt;
            }
            return StoreValue(std::move(*text));
        }
        if (takeWord("true")) {
            return StoreValue(true);
        }
        if (takeWord("false")) {
            return StoreValue(false);
        }
        if (takeWord("NaN")) {
            return StoreValue(std::nan(""));
        }
        if (takeWord("Infinity")) {
            return StoreValue(HUGE_VAL);
        }
        if (takeWord("-Infinity")) {
            return StoreValue(-HUGE_VAL);
        }
        return readNumber();
    }

    std::optional<StoreValue> readNumber() {
        const std::size_t start = pos_;
        std::size_t i = pos_;
        if (i < text_.size() && text_[i] == '-') {
            ++i;
        }
        if (!digitAt(i)) {
            return std::nullopt;
        }
        if (text_[i] == '0') {
            ++i;
        } else {
            while (digitAt(i)) {
                ++i;
            }
        }
        if (i < text_.size() && text_[i] == '.') {
            ++i;
            if (!digitAt(i)) {
                return std::nullopt;
            }
            while (digitAt(i)) {
                ++i;
            }
        }
        if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
            ++i;
            if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) {
                ++i;
            }
            if (!digitAt(i)) {
                return std::nullopt;
            }
            while (digitAt(i)) {
                ++i;
            }
        }
        double v = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + i;
        const auto result = doubleFromChars(first, last, v, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != last) {
            return std::nullopt;
        }
        pos_ = i;
        return StoreValue(v);
    }

    std::optional<std::uint32_t> readHex4() {
        if (pos_ + 4 > text_.size()) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        const auto result = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, v, 16);
        if (result.ec != std::errc() || result.ptr != text_.data() + pos_ + 4) {
            return std::nullopt;
        }
        pos_ += 4;
        return v;
    }

    std::optional<std::string> readText() {
        if (!take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                return std::nullopt;
            }
            switch (text_[pos_++]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::optional<std::uint32_t> unit = readHex4();
                if (!unit) {
                    return std::nullopt;
                }
                std::uint32_t codePoint = *unit;
                if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                    return std::nullopt;
                }
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    if (!take('\\') || !take('u')) {
                        return std::nullopt;
                    }
                    std::optional<std::uint32_t> low = readHex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                }
                appendUtf8(codePoint, out);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<StoreValue> readArray(int depth) {
        take('[');
        StoreValue::Array items;
        skipSpace();
        if (take(']')) {
            return StoreValue(std::move(items));
        }
        while (true) {
            std::optional<StoreValue> item = readValue(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
            skipSpace();
            if (take(']')) {
                return StoreValue(std::move(items));
            }
            if (!take(',')) {
                return std::nullopt;
            }
        }
    }

    std::optional<StoreValue> readRecord(int depth) {
        take('{');
        StoreValue::Record fields;
        skipSpace();
        if (take('}')) {
            return StoreValue(std::move(fields));
        }
        while (true) {
            skipSpace();
            std::optional<std::string> name = readText();
            skipSpace();
            if (!name || !take(':')) {
                return std::nullopt;
            }
            std::optional<StoreValue> value = readValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            fields.push_back({std::move(*name), std::move(*value)});
            skipSpace();
            if (take('}')) {
                return StoreValue(std::move(fields));
            }
            if (!take(',')) {
                return std::nullopt;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

StoreValue::StoreValue(Array items) : data_(std::move(items)) {}

StoreValue::StoreValue(Record fields) : data_(std::move(fields)) {}

const StoreValue* StoreValue::field(std::string_view name) const {
    if (const Record* fields = record()) {
        for (const Field& f : *fields) {
            if (f.name == name) {
                return &f.value;
            }
        }
    }
    return nullptr;
}

std::string StoreValue::toJson() const {
    std::string out;
    writeJson(*this, out);
    return out;
}

std::optional<StoreValue> StoreValue::fromJson(std::string_view json) {
    return JsonReader(json).readDocument();
}

std::string_view StoreValue::storedKind() const {
    switch (kind()) {
    case Kind::Number:
        return KIND_NUMBER;
    case Kind::Boolean:
        return KIND_BOOLEAN;
    case Kind::Text:
        return KIND_TEXT;
    case Kind::Array:
    case Kind::Record:
        break;
    }
    return KIND_RECORD;
}

std::string StoreValue::storedText() const {
    if (const std::string* plain = text()) {
        return *plain;
    }
    return toJson();
}

std::optional<StoreValue> StoreValue::fromStored(std::string_view kind, std::string_view text) {
    if (kind == KIND_TEXT) {
        return StoreValue(std::string(text));
    }
    std::optional<StoreValue> value = fromJson(text);
    if (!value) {
        return std::nullopt;
    }
    const Kind k = value->kind();
    const bool fits = (kind == KIND_NUMBER && k == Kind::Number) ||
                      (kind == KIND_BOOLEAN && k == Kind::Boolean) ||
                      (kind == KIND_RECORD && (k == Kind::Record || k == Kind::Array));
    if (!fits) {
        return std::nullopt;
    }
    return value;
}

bool operator==(const StoreValue& a, const StoreValue& b) {
    return a.data_ == b.data_;
}

} // namespace engine
