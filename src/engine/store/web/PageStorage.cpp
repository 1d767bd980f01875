#include "engine/store/web/PageStorage.h"

#include "engine/store/BrowserStore.h"
#include "engine/store/SavedGameFile.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// PageStorage.js. Write numbers cross as doubles: exact far beyond any number of saves, and a 64-bit integer
// would need the page's BigInt glue.
extern "C" {
int tn_store_snapshot_length();
void tn_store_snapshot_copy(char* buffer, int size);
void tn_store_start_write(double number, const char* transaction);
void tn_store_show_note(const char* text);
// The reason of the failure being told to tn_store_failed, its terminating zero within the size.
void tn_store_reason_copy(char* buffer, int size);
// SavedGameTransfer.js: the text it hands over (a file being loaded, a line for the log), its terminating
// zero within the size; and a check's result handed back (a refusal, or the checked stores).
void tn_saved_game_text_copy(char* buffer, int size);
void tn_saved_game_file_checked(const char* refusal, const char* stores);
}

namespace engine {

namespace {

class PageStorage : public BrowserStorage {
public:
    std::string snapshot() override {
        std::string text(static_cast<std::size_t>(tn_store_snapshot_length()), '\0');
        // The copy writes its terminating zero into the string's own.
        tn_store_snapshot_copy(text.data(), static_cast<int>(text.size()) + 1);
        return text;
    }
    void startWrite(std::uint64_t number, const std::string& transaction) override {
        tn_store_start_write(static_cast<double>(number), transaction.c_str());
    }
    void showNote(std::string_view text) override { tn_store_show_note(std::string(text).c_str()); }
};

// The provider on the page's storage, reached by the storage's answers.
class PageStores : public StoreProvider {
public:
    explicit PageStores(Log& log) : provider_(std::make_shared<PageStorage>(), log), log_(log) {
        if (current != nullptr) {
            throw std::logic_error("the page has one saved game: its stores are open already");
        }
        current = this;
    }
    ~PageStores() override { current = nullptr; }
    PageStores(const PageStores&) = delete;
    PageStores& operator=(const PageStores&) = delete;

    std::unique_ptr<KeyValueStore> open(const std::string& name) override { return provider_.open(name); }

    static PageStores* current;
    BrowserStoreProvider provider_;
    Log& log_;
};

PageStores* PageStores::current = nullptr;

} // namespace

std::unique_ptr<StoreProvider> openPageStores(Log& log) {
    return std::make_unique<PageStores>(log);
}

} // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void tn_store_confirmed(double number) {
    if (engine::PageStores::current != nullptr) {
        engine::PageStores::current->provider_.writeConfirmed(static_cast<std::uint64_t>(number));
    }
}

// The reason is this many bytes of UTF-8, copied from the page.
EMSCRIPTEN_KEEPALIVE void tn_store_failed(double number, int reasonBytes) {
    std::string reason(static_cast<std::size_t>(reasonBytes), '\0');
    tn_store_reason_copy(reason.data(), reasonBytes + 1);
    if (engine::PageStores::current != nullptr) {
        engine::PageStores::current->provider_.writeFailed(static_cast<std::uint64_t>(number), reason);
    }
}

EMSCRIPTEN_KEEPALIVE void tn_store_flush() {
    if (engine::PageStores::current != nullptr) {
        engine::PageStores::current->provider_.flushAll();
    }
}

// A file the player chose to load as the saved game, this many bytes of UTF-8 copied from the page: checked
// as the game reads its saved values, the result handed back at once.
EMSCRIPTEN_KEEPALIVE void tn_saved_game_file_check(int bytes) {
    std::string text(static_cast<std::size_t>(bytes), '\0');
    tn_saved_game_text_copy(text.data(), bytes + 1);
    const engine::saved_game_file::Checked checked = engine::saved_game_file::check(text);
    tn_saved_game_file_checked(checked.refusal ? checked.refusal->c_str() : nullptr, checked.stores.c_str());
}

// A line of the saved game's export and import for the game's log (a record, or a diagnostic), this many
// bytes of UTF-8 copied from the page.
EMSCRIPTEN_KEEPALIVE void tn_saved_game_file_said(int diagnostic, int bytes) {
    std::string line(static_cast<std::size_t>(bytes), '\0');
    tn_saved_game_text_copy(line.data(), bytes + 1);
    if (engine::PageStores::current != nullptr) {
        if (diagnostic != 0) {
            engine::PageStores::current->log_.diagnostic(line);
        } else {
            engine::PageStores::current->log_.record(line);
        }
    }
}
}
