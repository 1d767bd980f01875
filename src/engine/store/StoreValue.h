#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One value of a key-value store: a number, a boolean, a text, or a record. A record has named fields whose
// values may again be records or arrays of values; on disk records are kept as JSON text.
class StoreValue {
public:
    struct Field;
    using Array = std::vector<StoreValue>;
    using Record = std::vector<Field>;
    enum class Kind { Number, Boolean, Text, Array, Record };

    // Defined below, once Field is complete: building the value's variant needs every alternative whole.
    StoreValue(double number);
    template <std::integral Int>
    requires(!std::same_as<Int, bool>) StoreValue(Int number);
    StoreValue(bool flag);
    StoreValue(std::string text);
    StoreValue(const char* text);
    StoreValue(Array items);
    StoreValue(Record fields);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    // Each accessor gives the value when it is of that kind, else nothing.
    const double* number() const { return std::get_if<double>(&data_); }
    const bool* boolean() const { return std::get_if<bool>(&data_); }
    const std::string* text() const { return std::get_if<std::string>(&data_); }
    const Array* array() const { return std::get_if<Array>(&data_); }
    const Record* record() const { return std::get_if<Record>(&data_); }
    // The first field of that name of a record; nothing for a missing field or a value that is no record.
    const StoreValue* field(std::string_view name) const;

    // JSON text of the value. Numbers keep 17 significant digits, so they read back exactly; NaN and the
    // infinities are written as NaN, Infinity and -Infinity.
    std::string toJson() const;
    // Reads what toJson writes (and any plain JSON without null); nothing for malformed text.
    static std::optional<StoreValue> fromJson(std::string_view json);

    // The saved game keeps each value as a kind and a text, the same wherever it is kept: the kind is
    // "number", "boolean", "text" or "record" (an array counts as a record), the text is a text as it is and
    // any other value as its JSON.
    std::string_view storedKind() const;
    std::string storedText() const;
    // The value kept under that kind and text; nothing when the text does not read as that kind.
    static std::optional<StoreValue> fromStored(std::string_view kind, std::string_view text);

    // Same kind and same contents (NaN equals nothing, as for doubles).
    friend bool operator==(const StoreValue& a, const StoreValue& b);

private:
    // In the order of Kind.
    std::variant<double, bool, std::string, Array, Record> data_;
};

struct StoreValue::Field {
    std::string name;
    StoreValue value;
    friend bool operator==(const Field& a, const Field& b) = default;
};

inline StoreValue::StoreValue(double number) : data_(number) {}
template <std::integral Int>
requires(!std::same_as<Int, bool>) inline StoreValue::StoreValue(Int number)
    : data_(static_cast<double>(number)) {}
inline StoreValue::StoreValue(bool flag) : data_(flag) {}
inline StoreValue::StoreValue(std::string text) : data_(std::move(text)) {}
inline StoreValue::StoreValue(const char* text) : data_(std::string(text)) {}

} // namespace engine
