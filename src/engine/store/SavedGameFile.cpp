#include "engine/store/SavedGameFile.h"

#include "engine/store/StoreValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <system_error>

namespace engine::saved_game_file {

namespace {

// A name from the file as the player reads it in a message: quoted, and cut short when it is long.
std::string quoted(const std::string& name) {
    constexpr std::size_t MAX_SHOWN = 40;
    if (name.size() <= MAX_SHOWN) {
        return "\"" + name + "\"";
    }
    std::size_t cut = MAX_SHOWN;
    // Never in the middle of a character: UTF-8's continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    return "\"" + name.substr(0, cut) + "\u2026\"";
}

std::optional<std::int64_t> integerOf(const std::string& text) {
    std::int64_t result = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, result);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return result;
}

// The texts of a row of exactly `count` texts; nothing for anything else.
std::optional<std::vector<std::string>> textsOf(const StoreValue& row, std::size_t count) {
    const StoreValue::Array* fields = row.array();
    if (fields == nullptr || fields->size() != count) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const StoreValue& field : *fields) {
        if (field.text() == nullptr) {
            return std::nullopt;
        }
        texts.push_back(*field.text());
    }
    return texts;
}

struct Refused {
    std::string why;
};

// One store of the file, checked and written again as the page writes it.
StoreValue storeOf(const std::string& name, const StoreValue& stored) {
    const std::string where = "the store " + quoted(name);
    const StoreValue* entries = stored.field("entries");
    const StoreValue* scores = stored.field("scores");
    if (stored.record() == nullptr || entries == nullptr || entries->array() == nullptr ||
        scores == nullptr || scores->array() == nullptr) {
        throw Refused{where + " has no list of entries and of scores"};
    }

    StoreValue::Array entryRows;
    std::set<std::string> keys;
    std::size_t number = 0;
    for (const StoreValue& row : *entries->array()) {
        ++number;
        const std::optional<std::vector<std::string>> texts = textsOf(row, 3);
        if (!texts) {
            throw Refused{where + " holds an entry that cannot be read (entry " + std::to_string(number) +
                          ")"};
        }
        const std::string& key = (*texts)[0];
        if (!StoreValue::fromStored((*texts)[1], (*texts)[2])) {
            throw Refused{where + " holds an unreadable value under " + quoted(key)};
        }
        if (!keys.insert(key).second) {
            throw Refused{where + " holds the key " + quoted(key) + " twice"};
        }
        entryRows.emplace_back(StoreValue::Array{key, (*texts)[1], (*texts)[2]});
    }

    StoreValue::Array scoreRows;
    number = 0;
    for (const StoreValue& row : *scores->array()) {
        ++number;
        const std::optional<std::vector<std::string>> texts = textsOf(row, 4);
        if (!texts) {
            throw Refused{where + " holds a score that cannot be read (score " + std::to_string(number) +
                          ")"};
        }
        const std::string& board = (*texts)[0];
        const std::optional<std::int64_t> score = integerOf((*texts)[1]);
        const std::optional<std::int64_t> sequence = integerOf((*texts)[3]);
        const std::optional<StoreValue> time = StoreValue::fromStored("number", (*texts)[2]);
        // A score is made at a time: one that is not a number (or endless) cannot be ranked among the others.
        if (!score || !sequence || !time || !std::isfinite(*time->number())) {
            throw Refused{where + " holds an unreadable score on the board " + quoted(board)};
        }
        scoreRows.emplace_back(StoreValue::Array{board, std::to_string(*score),
                                                 StoreValue(*time->number()).storedText(),
                                                 std::to_string(*sequence)});
    }
    return StoreValue::Record{{"entries", std::move(entryRows)}, {"scores", std::move(scoreRows)}};
}

} // namespace

Checked check(std::string_view text) {
    if (text.size() > MAX_BYTES) {
        return {"it is larger than " + std::to_string(MAX_BYTES / (1024 * 1024)) + " MB", {}};
    }
    const std::optional<StoreValue> file = StoreValue::fromJson(text);
    if (!file) {
        return {"it is not a saved game of this game (its text is not JSON)", {}};
    }
    const StoreValue* format = file->field("format");
    if (format == nullptr || format->text() == nullptr || *format->text() != FORMAT) {
        return {"it is not a saved game of this game (no format \"" + std::string(FORMAT) + "\")", {}};
    }
    const StoreValue* version = file->field("version");
    if (version == nullptr || version->number() == nullptr ||
        *version->number() != std::floor(*version->number()) || !std::isfinite(*version->number())) {
        return {"it does not say which version of the saved game it holds", {}};
    }
    if (*version->number() != VERSION) {
        return {"it holds a saved game of version " + StoreValue(*version->number()).storedText() +
                    ", which this game does not read (it reads version " + std::to_string(VERSION) + ")",
                {}};
    }
    const StoreValue* stores = file->field("stores");
    if (stores == nullptr || stores->record() == nullptr) {
        return {"it holds no stores", {}};
    }
    try {
        StoreValue::Record checked;
        std::set<std::string> names;
        for (const StoreValue::Field& store : *stores->record()) {
            if (!names.insert(store.name).second) {
                throw Refused{"it names the store " + quoted(store.name) + " twice"};
            }
            checked.push_back({store.name, storeOf(store.name, store.value)});
        }
        return {std::nullopt, StoreValue(std::move(checked)).toJson()};
    } catch (const Refused& refused) {
        return {refused.why, {}};
    }
}

} // namespace engine::saved_game_file
