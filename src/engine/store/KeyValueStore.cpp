#include "engine/store/KeyValueStore.h"

#include "engine/core/Saturating.h"

#include <algorithm>
#include <utility>

namespace engine {

bool ScoreEntry::ranksBefore(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    if (a.timeMs != b.timeMs) {
        return a.timeMs < b.timeMs;
    }
    return a.sequence < b.sequence;
}

KeyValueStore::KeyValueStore(std::map<std::string, StoreValue> values, ScoreBoards boards)
    : values_(std::move(values)), boards_(std::move(boards)) {
    for (auto& [name, entries] : boards_) {
        std::stable_sort(entries.begin(), entries.end(), ScoreEntry::ranksBefore);
    }
}

std::optional<StoreValue> KeyValueStore::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void KeyValueStore::set(const std::string& key, StoreValue value) {
    values_.insert_or_assign(key, value);
    putChange(key, std::move(value));
}

void KeyValueStore::remove(const std::string& key) {
    values_.erase(key);
    putChange(key, std::nullopt);
}

void KeyValueStore::putChange(const std::string& key, std::optional<StoreValue> change) {
    const auto at = pending_.lower_bound(key);
    if (at != pending_.end() && at->first == key) {
        at->second = std::move(change);
        return;
    }
    if (spare_.empty()) {
        pending_.emplace_hint(at, key, std::move(change));
        return;
    }
    Changes::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key; // within the text's old room for the game's short keys
    node.mapped() = std::move(change);
    pending_.insert(at, std::move(node));
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        result.push_back(key);
    }
    return result;
}

const std::vector<ScoreEntry>& KeyValueStore::scores(const std::string& board) const {
    static const std::vector<ScoreEntry> none;
    const auto it = boards_.find(board);
    return it == boards_.end() ? none : it->second;
}

std::vector<std::string> KeyValueStore::boardNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entries] : boards_) {
        names.push_back(name);
    }
    return names;
}

std::optional<ScoreEntry> KeyValueStore::addScore(const std::string& board, std::int64_t score, double timeMs,
                                                  std::size_t keep) {
    std::vector<ScoreEntry>& entries = boards_[board];
    std::int64_t sequence = 0;
    for (const ScoreEntry& entry : entries) {
        sequence = std::max(sequence, entry.sequence);
    }
    const ScoreEntry added{score, timeMs, saturatingAdd<std::int64_t>(sequence, 1)};
    entries.insert(std::upper_bound(entries.begin(), entries.end(), added, ScoreEntry::ranksBefore), added);
    if (entries.size() > keep) {
        entries.resize(keep);
    }
    pendingBoards_.insert(board);
    if (std::find(entries.begin(), entries.end(), added) == entries.end()) {
        return std::nullopt;
    }
    return added;
}

void KeyValueStore::setScores(const std::string& board, std::vector<ScoreEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), ScoreEntry::ranksBefore);
    boards_.insert_or_assign(board, std::move(entries));
    pendingBoards_.insert(board);
}

void KeyValueStore::save() {
    if (pending_.empty() && pendingBoards_.empty()) {
        return;
    }
    BoardChanges changedBoards;
    for (const std::string& name : pendingBoards_) {
        changedBoards.emplace(name, scores(name));
    }
    pendingBoards_.clear();
    handOver(std::exchange(pending_, {}), std::move(changedBoards));
}

bool KeyValueStore::flush() {
    save();
    return finishWriting();
}

void KeyValueStore::handOver(Changes /*changes*/, BoardChanges /*boards*/) {}

} // namespace engine
