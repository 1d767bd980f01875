#include "engine/store/SavedGameFile.h"

#include "engine/store/BrowserStore.h"
#include "engine/store/StoreValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace file = engine::saved_game_file;
using engine::StoreValue;

namespace {

// A file as the page exports it, with `stores` in place of its stores.
std::string fileWith(const std::string& stores,
                     const std::string& head = R"("format":"tumbloq-ninja-saved-game","version":1)") {
    return "{" + head + R"(,"exported":"2027-01-04T06:28:08.123Z","stores":)" + stores + "}";
}

// A page's storage that hands over one snapshot and keeps nothing.
class Snapshot : public engine::BrowserStorage {
public:
    explicit Snapshot(std::string text) : text_(std::move(text)) {}
    std::string snapshot() override { return text_; }
    void startWrite(std::uint64_t, const std::string&) override {}
    void showNote(std::string_view) override {}

private:
    std::string text_;
};

} // namespace

// Whatever the check lets through, a page starting on it reads whole: every value and every score, and not
// one line about something it could not read.
TEST(SavedGameFile, AFileThatPassesIsReadByThePageWithEveryValueAndScore) {
    const std::string stores =
        R"({"AppData":{"entries":[["gold","number","120"],["muted","boolean","true"],["name","text","Pip \"the\" ninja\n"],)"
        R"(["skin","record","{\"id\":3,\"worn\":[1,2]}"]],)"
        R"("scores":[["distance","9223372036854775807","1712345678901","3"],["damage","140","1712345678902.5","4"],)"
        R"(["distance","0012","-1","-7"]]},"Other":{"entries":[],"scores":[]}})";
    const file::Checked checked = file::check(fileWith(stores));
    ASSERT_FALSE(checked.refusal) << *checked.refusal;

    engine::Log log;
    log.setKeepLines(true);
    engine::BrowserStoreProvider provider(
        std::make_shared<Snapshot>(R"({"database":"TumbloqNinja","stores":)" + checked.stores + "}"), log);
    const std::unique_ptr<engine::KeyValueStore> store = provider.open("AppData");
    EXPECT_EQ(store->get("gold"), StoreValue(120));
    EXPECT_EQ(store->get("muted"), StoreValue(true));
    EXPECT_EQ(store->get("name"), StoreValue("Pip \"the\" ninja\n"));
    ASSERT_TRUE(store->get("skin") && store->get("skin")->field("id"));
    EXPECT_EQ(*store->get("skin")->field("id"), StoreValue(3));
    // A board keeps its rows in the file's order, each number as the saved game writes it.
    ASSERT_EQ(store->scores("distance").size(), 2u);
    EXPECT_EQ(store->scores("distance")[0].score, 9223372036854775807);
    EXPECT_EQ(store->scores("distance")[1].score, 12);
    EXPECT_EQ(store->scores("distance")[1].sequence, -7);
    ASSERT_EQ(store->scores("damage").size(), 1u);
    EXPECT_EQ(store->scores("damage")[0].timeMs, 1712345678902.5);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_NE(checked.stores.find(R"("Other":{"entries":[],"scores":[]})"), std::string::npos)
        << checked.stores;
}

// One record the game could not read refuses the whole file, and the reason names it.
TEST(SavedGameFile, AFileWithOneRecordTheGameCannotReadIsRefusedSayingWhich) {
    const std::string good = R"(["gold","number","120"])";
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "its text is not JSON"},
        {"{\"format\":\"tumbloq-ninja-saved-game\",", "its text is not JSON"},
        {"[1,2]", "no format \"tumbloq-ninja-saved-game\""},
        {fileWith("{}", R"("format":"another-game","version":1)"), "no format"},
        {fileWith("{}", R"("format":"tumbloq-ninja-saved-game")"), "does not say which version"},
        {fileWith("{}", R"("format":"tumbloq-ninja-saved-game","version":"1")"),
         "does not say which version"},
        {fileWith("{}", R"("format":"tumbloq-ninja-saved-game","version":1.5)"),
         "does not say which version"},
        {fileWith("{}", R"("format":"tumbloq-ninja-saved-game","version":2)"),
         "a saved game of version 2, which this game does not read (it reads version 1)"},
        {fileWith("[]"), "it holds no stores"},
        {fileWith(R"({"AppData":{"entries":[]}})"),
         "the store \"AppData\" has no list of entries and of scores"},
        {fileWith(R"({"AppData":{"entries":[)" + good + R"(,["gold","number"]],"scores":[]}})"),
         "the store \"AppData\" holds an entry that cannot be read (entry 2)"},
        {fileWith(R"({"AppData":{"entries":[["gold","number",120]],"scores":[]}})"), "entry 1"},
        {fileWith(R"({"AppData":{"entries":[["gold","number","12x"]],"scores":[]}})"),
         "the store \"AppData\" holds an unreadable value under \"gold\""},
        {fileWith(R"({"AppData":{"entries":[["muted","boolean","yes"]],"scores":[]}})"), "under \"muted\""},
        {fileWith(R"({"AppData":{"entries":[["skin","record","{\"id\":"]],"scores":[]}})"), "under \"skin\""},
        {fileWith(R"({"AppData":{"entries":[["x","colour","red"]],"scores":[]}})"), "under \"x\""},
        {fileWith(R"({"AppData":{"entries":[)" + good + "," + good + R"(],"scores":[]}})"),
         "holds the key \"gold\" twice"},
        {fileWith(R"({"AppData":{"entries":[],"scores":[]},"AppData":{"entries":[],"scores":[]}})"),
         "it names the store \"AppData\" twice"},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","140","1712345678901"]]}})"),
         "holds a score that cannot be read (score 1)"},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","9223372036854775808","1","3"]]}})"),
         "holds an unreadable score on the board \"distance\""},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","+5","1","3"]]}})"),
         "board \"distance\""},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","5","NaN","3"]]}})"),
         "board \"distance\""},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","5","Infinity","3"]]}})"),
         "board \"distance\""},
        {fileWith(R"({"AppData":{"entries":[],"scores":[["distance","5","1",""]]}})"), "board \"distance\""},
        {std::string(file::MAX_BYTES + 1, ' '), "it is larger than 4 MB"},
    };
    for (const auto& c : cases) {
        const file::Checked checked = file::check(c.text);
        ASSERT_TRUE(checked.refusal) << c.text.substr(0, 200);
        EXPECT_NE(checked.refusal->find(c.why), std::string::npos)
            << c.text.substr(0, 200) << "\n  refused: " << *checked.refusal << "\n  expected: " << c.why;
        EXPECT_TRUE(checked.stores.empty());
    }
}

// A key as long as a text can be is named in the message cut short, never in the middle of a character.
TEST(SavedGameFile, ALongNameIsCutShortInTheMessage) {
    std::string key;
    for (int i = 0; i < 100; ++i) {
        key += "\u00e9";
    }
    const file::Checked checked =
        file::check(fileWith(R"({"AppData":{"entries":[[")" + key + R"(","number","x"]],"scores":[]}})"));
    ASSERT_TRUE(checked.refusal);
    EXPECT_NE(checked.refusal->find("\"" + key.substr(0, 40) + "\u2026\""), std::string::npos)
        << *checked.refusal;
}
