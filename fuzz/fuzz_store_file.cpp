// The saved game opened from any file bytes, then written, flushed and opened again: whatever the first
// opening could read must still be there, next to the value written.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder in memory where there is one, so that the full syncs of every save cost little.
fs::path workFolder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("tn-fuzz-store-" + std::to_string(::getpid()));
}

std::map<std::string, engine::StoreValue> contents(const engine::KeyValueStore& store) {
    std::map<std::string, engine::StoreValue> values;
    for (const std::string& key : store.keys()) {
        values.emplace(key, *store.get(key));
    }
    return values;
}

bool sameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    // NaN equals nothing, not even itself: compare the JSON texts, which spell it out.
    return a.toJson() == b.toJson() && a.kind() == b.kind();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = workFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream file(folder / "AppData.sqlite", std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log;
    engine::SqliteStoreProvider provider(folder.string(), log);
    std::map<std::string, engine::StoreValue> read;
    engine::ScoreBoards boards;
    {
        auto store = provider.open("AppData");
        read = contents(*store);
        for (const std::string& board : store->boardNames()) {
            boards.emplace(board, store->scores(board));
        }
        store->set("fuzzProbe", 42);
        if (!store->flush()) {
            std::abort(); // a folder that can be written always takes a save
        }
    }
    auto store = provider.open("AppData");
    const std::map<std::string, engine::StoreValue> after = contents(*store);
    for (const auto& [key, value] : read) {
        const auto it = after.find(key);
        if (key != "fuzzProbe" && (it == after.end() || !sameValue(it->second, value))) {
            std::abort();
        }
    }
    // The score boards come back whole too.
    for (const auto& [board, entries] : boards) {
        if (store->scores(board) != entries) {
            std::abort();
        }
    }
    const auto probe = after.find("fuzzProbe");
    if (probe == after.end() || !(probe->second == engine::StoreValue(42))) {
        std::abort();
    }
    return 0;
}
