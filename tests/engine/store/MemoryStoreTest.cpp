#include "engine/store/MemoryStoreProvider.h"

#include <gtest/gtest.h>

namespace {

using engine::MemoryStoreProvider;
using engine::StoreValue;

// A store opened again comes back as it was at its last save: values set and removed, score boards, and
// nothing of what was changed after that save.
TEST(MemoryStore, AStoreOpenedAgainHoldsWhatItsLastSaveHeld) {
    MemoryStoreProvider stores;
    {
        auto store = stores.open("AppData");
        store->set("gold", StoreValue(120));
        store->set("name", StoreValue("Ninja"));
        store->set("gone", StoreValue(true));
        store->addScore("distance", 40, 1000, 10);
        store->save();
        store->remove("gone");
        store->set("gold", StoreValue(125));
        EXPECT_TRUE(store->flush());
        store->set("gold", StoreValue(999)); // never saved
        store->addScore("distance", 90, 2000, 10);
    }
    const auto again = stores.open("AppData");
    EXPECT_EQ(again->get("gold"), StoreValue(125));
    EXPECT_EQ(again->get("name"), StoreValue("Ninja"));
    EXPECT_FALSE(again->get("gone"));
    ASSERT_EQ(again->scores("distance").size(), 1u);
    EXPECT_EQ(again->scores("distance")[0].score, 40);
    EXPECT_FALSE(again->hasPendingChanges());

    // Each name is a store of its own.
    EXPECT_TRUE(stores.open("Other")->keys().empty());
    // A second provider is a program of its own: nothing carries over.
    EXPECT_FALSE(MemoryStoreProvider().open("AppData")->get("gold"));
}

} // namespace
