#include "engine/store/SqliteStore.h"
#include "support/RawDatabase.h"
#include "support/SyncHookVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::StoreValue;
using testsupport::RawDatabase;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

class SqliteStore : public ::testing::Test {
protected:
    SqliteStore() {
        fs::remove_all(root);
        log.setKeepLines(true);
    }
    ~SqliteStore() override { fs::remove_all(root); }

    std::vector<std::string> diagnostics() const {
        std::vector<std::string> result;
        for (const std::string& line : log.lines()) {
            if (line.find("diagnostic") != std::string::npos) {
                result.push_back(line);
            }
        }
        return result;
    }

    fs::path root =
        fs::temp_directory_path() / ("tn-store-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Log log;
    engine::SqliteStoreProvider provider{(root / "save" / "nested").string(), log};
    std::string path = provider.pathOf("AppData");
};

// Same value, where NaN counts as equal to NaN.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.number() != nullptr && b.number() != nullptr && std::isnan(*a.number())) {
        return std::isnan(*b.number());
    }
    return a == b;
}

const StoreValue NESTED_RECORD = StoreValue::Record{
    {"data", StoreValue::Array{"HERO_ID_START_HERO", "HERO_ID_IMP", "HERO_ID_START_HERO"}},
    {"count", 3},
    {"inner", StoreValue::Record{{"flag", true}, {"ratio", 0.1}, {"empty", StoreValue::Array{}}}},
    {"text \"quoted\"", "line\nbreak\ttab\\ \x01 \xc3\xa9"},
};

TEST_F(SqliteStore, KeepsEveryKindOfValueExactlyAcrossAReopen) {
    struct Case {
        std::string key;
        StoreValue value;
        const char* kind;
    };
    const Case cases[] = {
        {"zero", 0, "number"},
        {"fraction", 0.1, "number"},
        {"time", 1.8e12 + 0.25, "number"},
        {"beyond 2^53", 9007199254740993.0, "number"},
        {"tiny", 5e-324, "number"},
        {"huge negative", -1.7976931348623157e308, "number"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "number"},
        {"infinity", -std::numeric_limits<double>::infinity(), "number"},
        {"yes", true, "boolean"},
        {"no", false, "boolean"},
        {"empty text", "", "text"},
        {"text", "HERO_ID_BLUE_HERO", "text"},
        {"odd text", std::string("{\"not json\"\0 after a zero byte", 30), "text"},
        {"record", NESTED_RECORD, "record"},
        {"array", StoreValue::Array{1, "two", false}, "record"},
        {"'); DROP TABLE entries; --", "keys are never part of the SQL", "text"},
    };
    {
        auto store = provider.open("AppData");
        EXPECT_TRUE(store->keys().empty());
        for (const Case& c : cases) {
            store->set(c.key, c.value);
        }
        ASSERT_TRUE(store->flush());
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    auto store = provider.open("AppData");
    for (const Case& c : cases) {
        const std::optional<StoreValue> value = store->get(c.key);
        ASSERT_TRUE(value.has_value()) << c.key;
        EXPECT_TRUE(sameValue(*value, c.value)) << c.key << ": " << value->toJson();
        EXPECT_EQ(raw.rows("SELECT kind FROM entries WHERE key = ?1", c.key).at(0), c.kind) << c.key;
    }
    EXPECT_EQ(store->keys().size(), std::size(cases));
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(SqliteStore, RemovedKeysAndUnflushedChangesAreNotOnDisk) {
    {
        auto store = provider.open("AppData");
        store->set("gold", 5);
        store->set("grapes", 7);
        ASSERT_TRUE(store->flush());
        store->remove("gold");
        EXPECT_FALSE(store->get("gold").has_value());
        ASSERT_TRUE(store->flush());
        store->set("grapes", 8);
        RawDatabase raw(path);
        EXPECT_EQ(raw.rows("SELECT key, value FROM entries"), std::vector<std::string>{"grapes|7"});
        EXPECT_EQ(store->get("grapes"), StoreValue(8));
        ASSERT_TRUE(store->flush());
    }
    auto store = provider.open("AppData");
    EXPECT_EQ(store->keys(), std::vector<std::string>{"grapes"});
    EXPECT_EQ(store->get("grapes"), StoreValue(8));
}

TEST_F(SqliteStore, AFlushIsOneTransactionAndAFailedOneIsRetriedWhole) {
    auto store = provider.open("AppData");
    store->set("gold", 1);
    store->set("grapes", 1);
    ASSERT_TRUE(store->flush());

    // Another program makes every write of "grapes" fail; "gold" sorts before it and is written first.
    RawDatabase raw(path);
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'grapes' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store->set("gold", 2);
    store->set("grapes", 2);
    EXPECT_FALSE(store->flush());
    store->set("gold", 3);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(raw.rows("SELECT key, value FROM entries ORDER BY key"),
              (std::vector<std::string>{"gold|1", "grapes|1"}));
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_EQ(diagnostics().size(), 1u); // one line for the whole run of failures, not one per flush
    EXPECT_NE(diagnostics()[0].find(path), std::string::npos) << diagnostics()[0];

    raw.exec("DROP TRIGGER refuse");
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(raw.rows("SELECT key, value FROM entries ORDER BY key"),
              (std::vector<std::string>{"gold|3", "grapes|2"}));
    EXPECT_EQ(diagnostics().size(), 2u); // and one when saving works again
}

TEST_F(SqliteStore, AFlushedChangeSurvivesTheProgramDyingWithTheConnectionOpen) {
    auto store = provider.open("AppData");
    store->set("gold", 41);
    store->set("ownSkinList", NESTED_RECORD);
    ASSERT_TRUE(store->flush());
    store->set("grapes", 9); // never flushed

    // The files as a sudden death leaves them: the connection is still open, nothing was checkpointed.
    const fs::path crashed = root / "crashed";
    fs::create_directories(crashed);
    for (const char* ending : {"", "-wal", "-shm"}) {
        if (fs::exists(path + ending)) {
            fs::copy_file(path + ending, crashed / (std::string("AppData.sqlite") + ending));
        }
    }
    engine::SqliteStoreProvider afterCrash(crashed.string(), log);
    auto reopened = afterCrash.open("AppData");
    EXPECT_EQ(reopened->get("gold"), StoreValue(41));
    EXPECT_EQ(reopened->get("ownSkinList"), NESTED_RECORD);
    EXPECT_FALSE(reopened->get("grapes").has_value());
    EXPECT_TRUE(diagnostics().empty());
}

// A real database of several pages with one row per key.
void writeBigDatabase(const std::string& path) {
    RawDatabase raw(path);
    raw.exec("PRAGMA journal_mode=DELETE");
    raw.exec("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL)");
    for (int i = 0; i < 200; ++i) {
        raw.exec("INSERT INTO entries VALUES ('key" + std::to_string(i) + "', 'text', '" +
                 std::string(500, 'x') + "')");
    }
}

TEST_F(SqliteStore, AnUnreadableDatabaseIsMovedAsideNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"random bytes",
         [&] {
             std::string bytes;
             for (int i = 0; i < 8192; ++i) {
                 bytes += static_cast<char>((i * 7919 + 13) % 251);
             }
             writeFile(path, bytes);
         }},
        {"plain text", [&] { writeFile(path, "gold=100\ngrapes=5\n"); }},
        {"a truncated database",
         [&] {
             writeBigDatabase(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"a database of another shape",
         [&] {
             RawDatabase raw(path);
             raw.exec("CREATE TABLE entries (name TEXT, amount INTEGER)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(provider.folder());
        fs::create_directories(provider.folder());
        const std::size_t seen = diagnostics().size();
        c.damage();
        const std::string before = readFile(path);

        auto store = provider.open("AppData");
        EXPECT_TRUE(store->keys().empty());
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(provider.folder())) {
            if (entry.path().filename().string().starts_with("AppData.sqlite.unreadable-")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readFile(aside[0]) == before) << "the file moved aside differs from the one found";
        ASSERT_EQ(diagnostics().size(), seen + 1);
        const std::string line = diagnostics().back();
        EXPECT_NE(line.find(path + " "), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

        store->set("gold", 1);
        EXPECT_TRUE(store->flush());
        store.reset();
        EXPECT_EQ(provider.open("AppData")->get("gold"), StoreValue(1));
        EXPECT_TRUE(readFile(aside[0]) == before) << "the file moved aside was changed later";
    }
}

// Something other than a file where the saved game belongs (a folder, a pipe that would hold the start up
// forever, a link to a folder) would block every save: it is moved aside as an unreadable file is. In the
// place of a journal it holds no journal at all, and goes aside alone.
TEST_F(SqliteStore, NoFileWhereTheSavedGameOrItsJournalBelongsIsMovedAsideAndNeverBlocksASave) {
    struct Case {
        const char* what;
        const char* ending; // of the path where it stands
        std::function<void(const fs::path&)> make;
        const char* kind; // what the diagnostic calls it
        fs::file_type aside;
    };
    const auto folder = [](const fs::path& p) {
        fs::create_directories(p);
        writeFile(p / "inside.txt", "kept");
    };
    const std::vector<Case> cases = {
        {"a folder", "", folder, "a folder", fs::file_type::directory},
        {"a named pipe", "", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a file",
         fs::file_type::fifo},
        {"a link to a folder", "",
         [this](const fs::path& p) {
             fs::create_directories(root / "elsewhere");
             fs::create_directory_symlink(root / "elsewhere", p);
         },
         "a folder", fs::file_type::symlink},
        {"a folder for the write-ahead journal", "-wal", folder, "a folder", fs::file_type::directory},
        {"a folder for the journal's shared index", "-shm", folder, "a folder", fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(provider.folder());
        const bool journal = std::string_view(c.ending) != "";
        if (journal) {
            auto store = provider.open("AppData");
            store->set("gold", 2);
            ASSERT_TRUE(store->flush());
        }
        fs::create_directories(provider.folder());
        const fs::path blocking = path + c.ending;
        c.make(blocking);
        const std::size_t seen = diagnostics().size();
        {
            auto store = provider.open("AppData");
            EXPECT_EQ(store->get("gold"), journal ? std::optional<StoreValue>(2) : std::nullopt);
            store->set("grapes", 3);
            EXPECT_TRUE(store->flush());
        }
        ASSERT_EQ(diagnostics().size(), seen + 1);
        const std::string line = diagnostics().back();
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(provider.folder())) {
            if (entry.path().filename().string().starts_with(blocking.filename().string() + ".unreadable-")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u) << line;
        EXPECT_NE(line.find((journal ? "the saved game's journal " : "the saved game ") + blocking.string() +
                            " cannot be read (it is " + c.kind),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("it is kept as " + aside[0].string()), std::string::npos) << line;
        if (!journal) {
            EXPECT_NE(line.find("and a new saved game starts"), std::string::npos) << line;
        }
        // Moved as it stood: the folder with what it holds, the pipe, the link itself.
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.aside);
        if (c.aside == fs::file_type::directory) {
            EXPECT_EQ(readFile(aside[0] / "inside.txt"), "kept");
        }
        auto store = provider.open("AppData");
        EXPECT_EQ(store->get("grapes"), StoreValue(3));
        EXPECT_EQ(diagnostics().size(), seen + 1);
    }
}

TEST_F(SqliteStore, ARowThatCannotBeReadCountsAsMissingAndStaysInTheFile) {
    provider.open("AppData").reset();
    {
        RawDatabase raw(path);
        raw.exec("INSERT INTO entries VALUES ('good', 'number', '12'), ('bad number', 'number', 'twelve'), "
                 "('no kind', 'colour', 'red'), ('number as record', 'record', '12'), "
                 "('broken record', 'record', '{\"data\":[')");
    }
    auto store = provider.open("AppData");
    EXPECT_EQ(store->keys(), std::vector<std::string>{"good"});
    EXPECT_EQ(diagnostics().size(), 4u);
    RawDatabase raw(path);
    EXPECT_EQ(raw.rows("SELECT count(*) FROM entries"), std::vector<std::string>{"5"});
}

TEST(StoreValueJson, ReadsPlainJsonAndRefusesWhatIsNot) {
    const auto parsed =
        StoreValue::fromJson(" { \"data\" : [ \"a\\u00e9\\ud83d\\ude00\", -1.5e2, true ] ,\"n\":{} } ");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, StoreValue(StoreValue::Record{
                           {"data", StoreValue::Array{"a\xc3\xa9\xf0\x9f\x98\x80", -150, true}},
                           {"n", StoreValue::Record{}}}));
    EXPECT_EQ(parsed->toJson(), "{\"data\":[\"a\xc3\xa9\xf0\x9f\x98\x80\",-150,true],\"n\":{}}");
    for (const char* bad : {"", "{", "[1,]", "{\"a\"}", "{\"a\":1,}", "01", "1.", "-", "+1", "\"\\x\"",
                            "\"\\ud800\"", "\"open", "null", "[1] 2", "{a:1}", "'text'", "1e999"}) {
        EXPECT_FALSE(StoreValue::fromJson(bad).has_value()) << bad;
    }
    EXPECT_FALSE(StoreValue::fromJson(std::string(100000, '[') + std::string(100000, ']')).has_value());
}

} // namespace

namespace {

// Every value the store holds.
std::map<std::string, StoreValue> contents(const engine::KeyValueStore& store) {
    std::map<std::string, StoreValue> values;
    for (const std::string& key : store.keys()) {
        values.emplace(key, *store.get(key));
    }
    return values;
}

std::vector<fs::path> filesAside(const std::string& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("AppData.sqlite.unreadable-")) {
            aside.push_back(entry.path());
        }
    }
    return aside;
}

const std::map<std::string, StoreValue> PROGRESS = {
    {"gold", 1234}, {"grapes", 56}, {"monsterKilled", 17}, {"damage_lvl", 9}, {"heroSkin_Id", "HERO_ID_IMP"}};

TEST_F(SqliteStore, AStoreWithABadIndexIsMovedAsideAndEveryValueGoesIntoANewOne) {
    {
        auto store = provider.open("AppData");
        for (const auto& [key, value] : PROGRESS) {
            store->set(key, value);
        }
        ASSERT_TRUE(store->flush());
    }
    // One key of the table's index is changed on disk: the pages stay well formed (a quick check passes),
    // but the index no longer matches its table.
    std::size_t indexPage = 0;
    std::size_t pageSize = 0;
    {
        RawDatabase raw(path);
        indexPage = std::stoul(
            raw.rows("SELECT rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex%'").at(0));
        pageSize = std::stoul(raw.rows("PRAGMA page_size").at(0));
        EXPECT_EQ(raw.rows("PRAGMA quick_check"), std::vector<std::string>{"ok"});
    }
    std::string bytes = readFile(path);
    const std::size_t page = (indexPage - 1) * pageSize;
    const std::size_t at = bytes.find("grapes", page);
    ASSERT_LT(at, page + pageSize);
    bytes[at + 5] = 'z';
    writeFile(path, bytes);
    {
        RawDatabase raw(path);
        EXPECT_EQ(raw.rows("PRAGMA quick_check"), std::vector<std::string>{"ok"});
        EXPECT_NE(raw.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }

    auto store = provider.open("AppData");
    EXPECT_EQ(contents(*store), PROGRESS);
    const auto aside = filesAside(provider.folder());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == bytes);
    ASSERT_EQ(diagnostics().size(), 1u);
    EXPECT_NE(diagnostics()[0].find("the 5 values that could be read go into a new saved game"),
              std::string::npos)
        << diagnostics()[0];
    store->set("gold", 1235);
    EXPECT_TRUE(store->flush());
    store.reset();
    RawDatabase raw(path);
    EXPECT_EQ(raw.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    std::map<std::string, StoreValue> expected = PROGRESS;
    expected.insert_or_assign("gold", 1235);
    EXPECT_EQ(contents(*provider.open("AppData")), expected);
}

TEST_F(SqliteStore, ADatabaseThatGoesBadWhileTheGameRunsIsMovedAsideAndRewrittenWhole) {
    auto store = provider.open("AppData");
    for (const auto& [key, value] : PROGRESS) {
        store->set(key, value);
    }
    ASSERT_TRUE(store->flush());
    {
        // Another program breaks the schema under the running game: every later write is "malformed".
        RawDatabase raw(path);
        const int version = std::stoi(raw.rows("PRAGMA schema_version").at(0));
        raw.exec("PRAGMA writable_schema=ON");
        raw.exec("UPDATE sqlite_master SET rootpage = 1 WHERE name LIKE 'sqlite_autoindex%'");
        raw.exec("PRAGMA schema_version=" + std::to_string(version + 1));
    }
    store->set("gold", 2000);
    EXPECT_TRUE(store->flush());
    ASSERT_EQ(filesAside(provider.folder()).size(), 1u);
    ASSERT_EQ(diagnostics().size(), 1u);
    EXPECT_NE(diagnostics()[0].find("is damaged ("), std::string::npos) << diagnostics()[0];
    store->set("grapes", 57);
    EXPECT_TRUE(store->flush());
    store.reset();
    std::map<std::string, StoreValue> expected = PROGRESS;
    expected.insert_or_assign("gold", 2000);
    expected.insert_or_assign("grapes", 57);
    EXPECT_EQ(contents(*provider.open("AppData")), expected);
    EXPECT_EQ(diagnostics().size(), 1u);
}

TEST_F(SqliteStore, TheTableIsFoundByReadingItAndAStoreWithoutItIsMovedAside) {
    {
        auto store = provider.open("AppData");
        for (const auto& [key, value] : PROGRESS) {
            store->set(key, value);
        }
        ASSERT_TRUE(store->flush());
    }
    {
        // The table's schema row names it with a BLOB rather than a text.
        RawDatabase raw(path);
        raw.exec("PRAGMA writable_schema=ON");
        raw.exec("UPDATE sqlite_master SET name = CAST('entries' AS BLOB) WHERE name = 'entries'");
        EXPECT_EQ(raw.rows("SELECT count(*) FROM sqlite_master WHERE name = 'entries'"),
                  std::vector<std::string>{"0"});
    }
    {
        auto store = provider.open("AppData");
        EXPECT_EQ(contents(*store), PROGRESS);
        store->set("gold", 1);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_TRUE(diagnostics().empty());
    EXPECT_TRUE(filesAside(provider.folder()).empty());
    EXPECT_EQ(provider.open("AppData")->get("gold"), StoreValue(1));

    // A valid database holding something else is never written over.
    fs::remove_all(provider.folder());
    fs::create_directories(provider.folder());
    {
        RawDatabase raw(path);
        raw.exec("CREATE TABLE scores (name TEXT, amount INTEGER); INSERT INTO scores VALUES ('me', 7)");
    }
    const std::string before = readFile(path);
    auto store = provider.open("AppData");
    EXPECT_TRUE(store->keys().empty());
    const auto aside = filesAside(provider.folder());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == before);
}

// Makes a file or folder impossible to write, also for root (through the immutable attribute, where the
// file system has it); false when neither works here.
bool makeReadOnly(const fs::path& p) {
    if (::geteuid() != 0) {
        std::error_code ec;
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        return !ec;
    }
    const std::string command = "chattr +i '" + p.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

void makeWritable(const fs::path& p) {
    if (::geteuid() != 0) {
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        return;
    }
    const std::string command = "chattr -i '" + p.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(SqliteStore, AStoreThatCanBeReadButNotWrittenKeepsItsValuesAndRetriesEverySave) {
    struct Case {
        const char* what;
        bool folder;
    };
    for (const Case c : {Case{"a read-only file", false}, Case{"a read-only save folder", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(provider.folder());
        const std::size_t seen = diagnostics().size();
        {
            auto store = provider.open("AppData");
            for (const auto& [key, value] : PROGRESS) {
                store->set(key, value);
            }
            ASSERT_TRUE(store->flush());
        }
        const fs::path locked = c.folder ? fs::path(provider.folder()) : fs::path(path);
        if (!makeReadOnly(locked)) {
            GTEST_SKIP() << "cannot make " << locked << " read-only here (root without chattr)";
        }
        const std::string before = readFile(path);
        auto store = provider.open("AppData");
        EXPECT_EQ(contents(*store), PROGRESS);
        store->set("gold", 1300);
        EXPECT_FALSE(store->flush());
        store->set("grapes", 60);
        EXPECT_FALSE(store->flush());
        ASSERT_EQ(diagnostics().size(), seen + 1) << "one line for the whole run of failures";
        EXPECT_NE(diagnostics().back().find("can be read but not written"), std::string::npos)
            << diagnostics().back();
        EXPECT_TRUE(filesAside(provider.folder()).empty());
        EXPECT_TRUE(readFile(path) == before);

        makeWritable(locked);
        store->set("monsterKilled", 18);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(diagnostics().size(), seen + 2); // saving works again
        store.reset();
        std::map<std::string, StoreValue> expected = PROGRESS;
        expected.insert_or_assign("gold", 1300);
        expected.insert_or_assign("grapes", 60);
        expected.insert_or_assign("monsterKilled", 18);
        EXPECT_EQ(contents(*provider.open("AppData")), expected);
    }
}

TEST_F(SqliteStore, TheStoreAndItsJournalsStaySmallOverManySaves) {
    auto store = provider.open("AppData");
    std::uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        store->set("gold", i);
        store->set("ownSkinList", NESTED_RECORD);
        ASSERT_TRUE(store->flush());
        std::uintmax_t total = 0;
        for (const char* ending : {"", "-wal", "-shm"}) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(path + ending, ec);
            total += ec ? 0 : size;
        }
        largest = std::max(largest, total);
    }
    EXPECT_LT(largest, 256u * 1024u);
}

} // namespace

namespace {

// A board's entries as "score@time" texts, best first.
std::vector<std::string> boardTexts(const engine::KeyValueStore& store, const std::string& board) {
    std::vector<std::string> texts;
    for (const engine::ScoreEntry& entry : store.scores(board)) {
        std::ostringstream text;
        text << entry.score << "@" << entry.timeMs;
        texts.push_back(text.str());
    }
    return texts;
}

} // namespace

TEST_F(SqliteStore, ScoreBoardsKeepTheirBestEntriesInOrderWithTiesInDateOrderAcrossReopening) {
    {
        auto store = provider.open("AppData");
        store->set("gold", 5);
        // Twelve distances over twelve days, three of them 7; and a damage board beside them.
        const std::int64_t distances[] = {7, 3, 12, 7, 1, 30, 2, 7, 9, 4, 30, 5};
        for (int day = 0; day < 12; ++day) {
            store->addScore("distance", distances[day], 1000.0 * day, 10);
        }
        EXPECT_FALSE(store->addScore("distance", 1, 99000, 10)) << "below the tenth entry";
        EXPECT_TRUE(store->addScore("damage", 450, 5000, 10));
        ASSERT_TRUE(store->flush());
    }
    auto store = provider.open("AppData");
    EXPECT_EQ(boardTexts(*store, "distance"),
              (std::vector<std::string>{"30@5000", "30@10000", "12@2000", "9@8000", "7@0", "7@3000", "7@7000",
                                        "5@11000", "4@9000", "3@1000"}));
    EXPECT_EQ(boardTexts(*store, "damage"), std::vector<std::string>{"450@5000"});
    EXPECT_TRUE(store->scores("nothing").empty());
    EXPECT_EQ(store->get("gold"), StoreValue(5));
    // A later entry continues the order in which they came, after a reopen too.
    const auto added = store->addScore("damage", 450, 5000, 10);
    ASSERT_TRUE(added);
    EXPECT_GT(added->sequence, store->scores("damage").front().sequence);
    EXPECT_EQ(store->scores("damage").back(), *added);
}

TEST_F(SqliteStore, AnOlderStoreWithoutTheScoresTableOpensAndGainsItAndStaysReadableByOlderBuilds) {
    fs::create_directories(provider.folder());
    {
        RawDatabase older(path);
        older.exec("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL)");
        older.exec(
            "INSERT INTO entries VALUES ('gold', 'number', '120'), ('heroSkin_Id', 'text', 'HERO_ID_IMP')");
    }
    {
        auto store = provider.open("AppData");
        EXPECT_EQ(store->get("gold"), StoreValue(120));
        EXPECT_TRUE(store->boardNames().empty());
        store->addScore("distance", 14, 1.8e12, 10);
        ASSERT_TRUE(store->flush());
    }
    EXPECT_TRUE(diagnostics().empty());
    RawDatabase reader(path);
    EXPECT_EQ(reader.rows("SELECT board, score, sequence FROM scores"),
              std::vector<std::string>{"distance|14|1"});
    // What an older build reads is untouched.
    EXPECT_EQ(reader.rows("SELECT key, kind, value FROM entries ORDER BY key"),
              (std::vector<std::string>{"gold|number|120", "heroSkin_Id|text|HERO_ID_IMP"}));
    EXPECT_EQ(reader.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(SqliteStore, ScoresFollowTheValuesThroughAReadOnlyFileAndADamagedOne) {
    {
        auto store = provider.open("AppData");
        store->set("gold", 9);
        store->addScore("distance", 21, 100, 10);
        ASSERT_TRUE(store->flush());
    }
    // A bad score row is reported and left out; the rest is read.
    {
        RawDatabase raw(path);
        raw.exec("INSERT INTO scores VALUES ('distance', 'many', 200, 2)");
    }
    {
        auto store = provider.open("AppData");
        EXPECT_EQ(boardTexts(*store, "distance"), std::vector<std::string>{"21@100"});
        ASSERT_EQ(diagnostics().size(), 1u);
        EXPECT_NE(diagnostics()[0].find("unreadable score on the board \"distance\""), std::string::npos);
    }
    if (makeReadOnly(path)) {
        auto store = provider.open("AppData");
        EXPECT_EQ(boardTexts(*store, "distance"), std::vector<std::string>{"21@100"});
        store->addScore("distance", 40, 300, 10);
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(boardTexts(*store, "distance"), (std::vector<std::string>{"40@300", "21@100"}));
        makeWritable(path);
        EXPECT_TRUE(store->flush()) << "kept in memory and written once the file can be written";
        store.reset();
        EXPECT_EQ(boardTexts(*provider.open("AppData"), "distance"),
                  (std::vector<std::string>{"40@300", "21@100"}));
    }
    // A damaged file (an index that no longer matches its table) is moved aside, and its scores go into the
    // new saved game with its values.
    int indexPage = 0;
    std::size_t pageSize = 0;
    {
        RawDatabase raw(path);
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        indexPage = std::stoi(
            raw.rows("SELECT rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex%'").at(0));
        pageSize = std::stoul(raw.rows("PRAGMA page_size").at(0));
    }
    std::string bytes = readFile(path);
    const std::size_t page = static_cast<std::size_t>(indexPage - 1) * pageSize;
    const std::size_t at = bytes.find("gold", page);
    ASSERT_LT(at, page + pageSize);
    bytes[at + 3] = 'z';
    writeFile(path, bytes);
    auto store = provider.open("AppData");
    EXPECT_EQ(filesAside(provider.folder()).size(), 1u);
    EXPECT_NE(diagnostics().back().find("values and "), std::string::npos) << diagnostics().back();
    EXPECT_EQ(store->get("gold"), StoreValue(9));
    store.reset();
    EXPECT_FALSE(provider.open("AppData")->scores("distance").empty());
}

namespace {

// Holds the writer in the middle of the sync of its write-ahead journal for as long as a test wants, and
// counts the journal's syncs (one per transaction).
class JournalSyncGate {
public:
    JournalSyncGate()
        : vfs_([this](std::string_view path) {
              if (!path.ends_with("-wal")) {
                  return;
              }
              std::unique_lock<std::mutex> lock(mutex_);
              ++syncs_;
              inSync_ = true;
              changed_.notify_all();
              changed_.wait(lock, [this] { return !holding_; });
              inSync_ = false;
          }) {}

    void hold() {
        const std::lock_guard<std::mutex> lock(mutex_);
        holding_ = true;
    }
    // Until a write has come to its sync and waits there.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return inSync_; });
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    int syncs() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return syncs_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool inSync_ = false;
    int syncs_ = 0;
    testsupport::SyncHookVfs vfs_; // last: it calls into the members above until it goes
};

} // namespace

// Each save's changes go into the nodes of changes already written: a reused node must carry nothing of the
// key or value it held before, whatever their length and kind, nor turn a removal into a value.
TEST_F(SqliteStore, ChangesWrittenInReusedNodesCarryNothingOfTheirEarlierKeysOrValues) {
    const std::string longKey = "a key far longer than the room a short text has inside it";
    struct Change {
        std::string key;
        std::optional<StoreValue> value; // nothing: removed
    };
    const std::vector<std::vector<Change>> rounds = {
        {{longKey, NESTED_RECORD}, {"b", 1}, {"c", "text"}},
        {{longKey, std::nullopt}, {"d", true}, {"b", 2}},
        {{longKey + " again", 0.5}, {"c", std::nullopt}, {"e", StoreValue::Array{1}}},
        {{"c", "back"}, {"d", std::nullopt}, {"f", false}, {"g", 7}},
    };
    auto store = provider.open("AppData");
    RawDatabase raw(path);
    std::map<std::string, std::string> expected; // key -> "kind|value"
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        for (const Change& change : rounds[round]) {
            if (change.value) {
                store->set(change.key, *change.value);
                const StoreValue& v = *change.value;
                const char* kind = v.number()    ? "number"
                                   : v.boolean() ? "boolean"
                                   : v.text()    ? "text"
                                                 : "record";
                expected[change.key] = std::string(kind) + "|" + (v.text() ? *v.text() : v.toJson());
            } else {
                store->remove(change.key);
                expected.erase(change.key);
            }
        }
        ASSERT_TRUE(store->flush());
        std::vector<std::string> rows;
        for (const auto& [key, row] : expected) {
            rows.push_back(key + "|" + row);
        }
        EXPECT_EQ(raw.rows("SELECT key, kind, value FROM entries ORDER BY key"), rows) << "round " << round;
    }
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(SqliteStore, SavesMadeWhileAWriteIsInFlightAreReadAtOnceAndWrittenTogetherInTheirOrder) {
    JournalSyncGate gate;
    {
        auto store = provider.open("AppData");
        store->set("gold", 0);
        store->set("old", "gone soon");
        ASSERT_TRUE(store->flush());

        gate.hold();
        store->set("gold", 1);
        store->save();
        gate.waitUntilHeld(); // the writer is inside the sync of the transaction that carries gold 1
        const int syncsBefore = gate.syncs();
        for (int i = 2; i <= 100; ++i) {
            store->set("gold", i);
            store->set("coin " + std::to_string(i), i);
            store->addScore("distance", i, i, 10);
            store->save();
            EXPECT_EQ(store->get("gold"), StoreValue(i)) << "reads see the newest value while it waits";
        }
        store->remove("old");
        store->save();
        EXPECT_FALSE(store->get("old").has_value());
        EXPECT_TRUE(store->hasPendingChanges());
        EXPECT_EQ(RawDatabase(path).rows("SELECT value FROM entries WHERE key = 'gold'"),
                  std::vector<std::string>{"0"});

        gate.release();
        ASSERT_TRUE(store->flush());
        EXPECT_FALSE(store->hasPendingChanges());
        // The held write, then one more for all the saves that waited behind it.
        EXPECT_EQ(gate.syncs() - syncsBefore, 1);
    }
    // The next start reads the last value of every key.
    engine::SqliteStoreProvider nextStart(provider.folder(), log);
    auto store = nextStart.open("AppData");
    EXPECT_EQ(store->get("gold"), StoreValue(100));
    EXPECT_EQ(store->get("coin 2"), StoreValue(2));
    EXPECT_EQ(store->get("coin 100"), StoreValue(100));
    EXPECT_FALSE(store->get("old").has_value());
    EXPECT_EQ(store->keys().size(), 100u); // gold and 99 coins
    EXPECT_EQ(store->scores("distance").front().score, 100);
    EXPECT_EQ(store->scores("distance").size(), 10u);
    EXPECT_TRUE(diagnostics().empty());
}

// A save is written without anyone waiting for it: the first after a quiet spell wakes the writer, and the
// ones right after it, which only join the queue, are found by the writer looking by itself.
TEST_F(SqliteStore, SavesReachTheDiskWithoutAFlushWhetherTheWriterSleptOrWasBusy) {
    auto store = provider.open("AppData");
    provider.waitForWrites(); // the writer makes a new saved game's file and tables first
    RawDatabase other(path);
    const auto goldOnDisk = [&] { return other.rows("SELECT value FROM entries WHERE key = 'gold'"); };
    const auto waitForGoldOnDisk = [&](const std::string& gold) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (goldOnDisk() != std::vector<std::string>{gold} && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return goldOnDisk();
    };
    for (int gold = 1; gold <= 3; ++gold) {
        store->set("gold", gold);
        store->save();
        EXPECT_EQ(waitForGoldOnDisk(std::to_string(gold)), std::vector<std::string>{std::to_string(gold)});
    }
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(SqliteStore, AStoreThatClosesOnASlowDiskWritesEverySaveFirstAlsoAfterItsProvider) {
    testsupport::SyncHookVfs slowDisk(
        [](std::string_view) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    std::unique_ptr<engine::KeyValueStore> outliving;
    {
        auto store = provider.open("AppData");
        // A store of a provider that goes first, as a store held by the game's hub at the program's exit.
        auto early = std::make_unique<engine::SqliteStoreProvider>((root / "early").string(), log);
        outliving = early->open("AppData");
        early.reset();
        for (int i = 0; i < 200; ++i) {
            store->set("save " + std::to_string(i), i);
            store->set("last", i);
            store->save();
            outliving->set("gold", i);
            outliving->save();
        }
        // Closed at once: the saves still queued are written before it goes.
    }
    outliving.reset();
    engine::SqliteStoreProvider nextStart(provider.folder(), log);
    auto store = nextStart.open("AppData");
    EXPECT_EQ(store->keys().size(), 201u);
    EXPECT_EQ(store->get("save 0"), StoreValue(0));
    EXPECT_EQ(store->get("save 199"), StoreValue(199));
    EXPECT_EQ(store->get("last"), StoreValue(199));
    engine::SqliteStoreProvider early((root / "early").string(), log);
    EXPECT_EQ(early.open("AppData")->get("gold"), StoreValue(199));
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(SqliteStore, AWriteThatFailsBehindTheGameIsReportedOnceAndItsChangesGoWithTheNextSave) {
    auto store = provider.open("AppData");
    store->set("gold", 1);
    ASSERT_TRUE(store->flush());
    {
        RawDatabase raw(path);
        raw.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        store->set("gold", 2);
        store->save();
        store->set("grapes", 3);
        store->save();
        provider.waitForWrites();
        ASSERT_EQ(diagnostics().size(), 1u);
        EXPECT_NE(diagnostics()[0].find("cannot save the game to " + path + ": disk full"), std::string::npos)
            << diagnostics()[0];
        EXPECT_EQ(store->get("gold"), StoreValue(2));
        EXPECT_TRUE(store->hasPendingChanges());
        raw.exec("DROP TRIGGER refuse");
    }
    store->set("coins", 4);
    store->save();
    provider.waitForWrites();
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(RawDatabase(path).rows("SELECT key, value FROM entries ORDER BY key"),
              (std::vector<std::string>{"coins|4", "gold|2", "grapes|3"}));
    EXPECT_EQ(diagnostics().size(), 2u); // and one when saving works again

    // Closing the store tries once more what it could not write; and a write that fails as the store
    // closes is still reported, by the provider.
    const std::string refuse =
        "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    RawDatabase(path).exec(refuse);
    store->set("gold", 5);
    store->save();
    provider.waitForWrites();
    EXPECT_EQ(diagnostics().size(), 3u);
    RawDatabase(path).exec("DROP TRIGGER refuse");
    store.reset();
    EXPECT_EQ(RawDatabase(path).rows("SELECT value FROM entries WHERE key = 'gold'"),
              std::vector<std::string>{"5"});
    provider.waitForWrites();
    EXPECT_EQ(diagnostics().size(), 4u);

    store = provider.open("AppData");
    RawDatabase(path).exec(refuse);
    store->set("gold", 6);
    store->save();
    store.reset();
    provider.waitForWrites();
    ASSERT_EQ(diagnostics().size(), 5u);
    EXPECT_NE(diagnostics()[4].find("cannot save the game"), std::string::npos) << diagnostics()[4];
}

// What a store could not write when it closed is lost with the program: the provider names it, with how many
// values and boards and why, for the program's last word.
TEST_F(SqliteStore, AStoreThatClosesWithChangesItCouldNotWriteIsNamedWithTheirCountAndWhy) {
    auto store = provider.open("AppData");
    store->set("gold", 1);
    ASSERT_TRUE(store->flush());
    RawDatabase(path).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    store->set("gold", 2);
    store->set("grapes", 3);
    store->addScore("distance", 40, 1, 10);
    store->save();
    EXPECT_TRUE(provider.unsavedAtClose().empty()) << "only stores that closed";
    store.reset();
    const std::vector<engine::UnsavedChanges> unsaved = provider.unsavedAtClose();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(unsaved[0].where, path);
    EXPECT_EQ(unsaved[0].values, 2u);
    EXPECT_EQ(unsaved[0].boards, 1u);
    EXPECT_EQ(unsaved[0].why, "disk full");

    // A store that writes everything before it closes adds nothing.
    RawDatabase(path).exec("DROP TRIGGER refuse");
    store = provider.open("AppData");
    store->set("gold", 4);
    store.reset();
    EXPECT_EQ(provider.unsavedAtClose().size(), 1u);
}

// A new player's start reads nothing and waits for no disk: the file, its journal and its tables are made by
// the writer, and the saves made meanwhile are written into it in their order.
TEST_F(SqliteStore, ANewSavedGameOpensAtOnceAndItsFileIsMadeBehindTheGame) {
    JournalSyncGate gate;
    gate.hold();
    {
        auto store = provider.open("AppData"); // would wait at the gate if it made the file itself
        EXPECT_TRUE(store->keys().empty());
        store->set("gold", 5);
        store->save();
        store->addScore("distance", 30, 1.0, 10);
        store->set("gold", 6);
        store->save();
        EXPECT_EQ(store->get("gold"), StoreValue(6));
        gate.waitUntilHeld(); // the writer is making the tables
        EXPECT_TRUE(store->hasPendingChanges());
        gate.release();
        ASSERT_TRUE(store->flush());
        EXPECT_FALSE(store->hasPendingChanges());
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("PRAGMA page_size"), std::vector<std::string>{"1024"});
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"entries", "scores"}));
    auto store = provider.open("AppData");
    EXPECT_EQ(store->get("gold"), StoreValue(6));
    EXPECT_EQ(store->scores("distance").size(), 1u);
    EXPECT_TRUE(diagnostics().empty());
}

// A new saved game that cannot be made (a save folder that cannot be written) is one diagnostic; the game
// goes on with what it holds, every save tries again, and the first that can writes everything.
TEST_F(SqliteStore, ANewSavedGameThatCannotBeMadeIsReportedOnceAndMadeByTheFirstSaveThatCan) {
    fs::create_directories(provider.folder());
    if (!makeReadOnly(provider.folder())) {
        GTEST_SKIP() << "cannot make the save folder read-only here (root without chattr)";
    }
    auto store = provider.open("AppData");
    store->set("gold", 1);
    EXPECT_FALSE(store->flush());
    store->set("grapes", 2);
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(diagnostics().size(), 1u);
    EXPECT_NE(diagnostics()[0].find("cannot open the saved game " + path), std::string::npos)
        << diagnostics()[0];
    EXPECT_NE(diagnostics()[0].find("every save tries again"), std::string::npos) << diagnostics()[0];
    EXPECT_FALSE(fs::exists(path));

    makeWritable(provider.folder());
    store->set("monsterKilled", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(diagnostics().size(), 2u); // saving works again
    store.reset();
    EXPECT_EQ(contents(*provider.open("AppData")),
              (std::map<std::string, StoreValue>{{"gold", 1}, {"grapes", 2}, {"monsterKilled", 3}}));
}

// The program killed at any moment of making a new saved game (before each sync of it, and of the first save
// that follows) leaves no file or one that the next start opens without a word: nothing of it, or the save
// whole; and the saved game goes on in that file.
TEST_F(SqliteStore, KilledWhileANewSavedGameIsMadeTheNextStartOpensWhatItLeft) {
    // The child's part, in a process of its own started by this test: a new saved game in that folder and
    // one save, killed before the sync numbered TN_KILL_AT (never with 0); the exit code is the number of
    // syncs made.
    if (const char* folder = std::getenv("TN_NEW_SAVE_FOLDER")) {
        const int killAt = std::atoi(std::getenv("TN_KILL_AT"));
        int syncs = 0;
        testsupport::SyncHookVfs dying([&](std::string_view) {
            if (++syncs == killAt) {
                ::_exit(100);
            }
        });
        engine::Log quiet;
        engine::SqliteStoreProvider stores(folder, quiet);
        auto store = stores.open("AppData");
        store->set("gold", 7);
        store->addScore("distance", 40, 1.0, 10);
        store->flush();
        ::_exit(syncs);
    }
    // A fresh process (this test program running only this test), not a bare fork: a fork copies the locks
    // that the other threads of this one hold at that moment.
    const auto makeAndSave = [&](int killAt) {
        const std::string filter = std::string("--gtest_filter=SqliteStore.") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string folderVar = "TN_NEW_SAVE_FOLDER=" + provider.folder();
        const std::string killVar = "TN_KILL_AT=" + std::to_string(killAt);
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.push_back(*e);
        }
        env.push_back(const_cast<char*>(folderVar.c_str()));
        env.push_back(const_cast<char*>(killVar.c_str()));
        env.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::execle("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr),
                     env.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WEXITSTATUS(status);
    };
    const int syncs = makeAndSave(0);
    ASSERT_GT(syncs, 0);
    ASSERT_LT(syncs, 100);
    int whole = 0;
    for (int killAt = 1; killAt <= syncs; ++killAt) {
        SCOPED_TRACE("killed before sync " + std::to_string(killAt) + " of " + std::to_string(syncs));
        fs::remove_all(root);
        ASSERT_EQ(makeAndSave(killAt), 100);
        const std::size_t seen = log.lines().size();
        {
            auto store = provider.open("AppData");
            EXPECT_EQ(log.lines().size(), seen) << log.lines().back();
            const std::map<std::string, StoreValue> held = contents(*store);
            if (!held.empty()) {
                EXPECT_EQ(held, (std::map<std::string, StoreValue>{{"gold", 7}}));
                EXPECT_EQ(store->scores("distance").size(), 1u);
                ++whole;
            }
            store->set("grapes", 8);
            EXPECT_TRUE(store->flush());
        }
        EXPECT_EQ(provider.open("AppData")->get("grapes"), StoreValue(8));
        EXPECT_TRUE(filesAside(provider.folder()).empty());
        EXPECT_TRUE(diagnostics().empty());
    }
    EXPECT_LT(whole, syncs) << "some kill should come before the save is whole";
}
