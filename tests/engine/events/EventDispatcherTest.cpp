/*
 * Checks how events travel and how listeners are managed. A dispatch calls the listeners of the
 * target first and then, if the event bubbles, those of each parent up the display tree. The plain
 * dispatcher tests show that a running dispatch keeps to the listeners it began with, and that a
 * listener is removed by type and id together.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/display/DisplayObjectContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

TEST(EventDispatcher, BubblesFromTheTargetUpAndStopsWhereAsked) {
    auto root = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Sprite>();
    root->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> heard;
    for (auto& [name, node] : std::vector<std::pair<std::string, std::shared_ptr<Sprite>>>{
             {"root", root}, {"middle", middle}, {"leaf", leaf}}) {
        // The name is copied into the listener because the temporary list it comes from is gone
        // after the loop.
        node->addEventListener("ping", [&heard, name = name](Event& e) {
            heard.push_back(name + (e.target() == e.currentTarget() ? "(target)" : ""));
        });
    }
    leaf->dispatchEventWith("ping", true);
    EXPECT_THAT(heard, ElementsAre("leaf(target)", "middle", "root"));

    heard.clear();
    leaf->dispatchEventWith("ping", false);
    EXPECT_THAT(heard, ElementsAre("leaf(target)"));

    heard.clear();
    // Registered after the recording listener on the same node. Stopping ends the climb to the
    // root but not the round of listeners on this node.
    middle->addEventListener("ping", [](Event& e) { e.stopPropagation(); });
    leaf->dispatchEventWith("ping", true);
    EXPECT_THAT(heard, ElementsAre("leaf(target)", "middle")); // middle's other listener still ran
}

TEST(EventDispatcher, ListenersChangedDuringADispatchDoNotChangeIt) {
    EventDispatcher d;
    std::vector<std::string> heard;
    // Captured by reference, so the first listener sees the id assigned further down and not this
    // initial 0.
    ListenerId second = 0;
    d.addEventListener("e", [&](Event&) {
        heard.push_back("first");
        d.removeEventListener("e", second);
        d.addEventListener("e", [&](Event&) { heard.push_back("added"); });
    });
    second = d.addEventListener("e", [&](Event&) { heard.push_back("second"); });
    d.dispatchEventWith("e");
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    heard.clear();
    d.dispatchEventWith("e");
    // The removal now shows. The first listener adds one more "added" in this round too, and that
    // one again has to wait for the next dispatch.
    EXPECT_THAT(heard, ElementsAre("first", "added"));
}

TEST(EventDispatcher, RemovesByIdAndByType) {
    EventDispatcher d;
    int a = 0, b = 0;
    const ListenerId ia = d.addEventListener("a", [&](Event&) { ++a; });
    d.addEventListener("b", [&](Event&) { ++b; });
    EXPECT_TRUE(d.hasEventListener("a"));
    d.removeEventListener("b", ia); // wrong type: nothing
    d.dispatchEventWith("a");
    d.removeEventListener("a", ia);
    d.dispatchEventWith("a");
    EXPECT_FALSE(d.hasEventListener("a"));
    // Without a type this clears the listeners of each type, so the dispatch of "b" that follows
    // leaves its counter at 0.
    d.removeEventListeners();
    d.dispatchEventWith("b");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The third argument is the payload, which is read back by naming its type.
    Event withData("x", false, 7);
    EXPECT_EQ(withData.dataAs<int>(), 7);
}

} // namespace
