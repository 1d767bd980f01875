/*
 * Tests the facade that connects mediators, commands and proxies by name. Sending a notification
 * first runs the command registered for it, if there is one, and then hands it to the mediators
 * that listed the name as an interest. The recording mediators write each delivery into one
 * journal shared through the fixture, so an expected journal states the exact order of calls.
 * Hooks let a test send, register or remove from inside a delivery.
 */
#include "engine/mvc/Facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Writes "<name>:<notification>" into a shared journal and runs a hook per notification name.
class Recorder : public Mediator {
public:
    Recorder(std::string name, std::vector<std::string> interests, std::vector<std::string>& journal)
        : Mediator(std::move(name)), interests_(std::move(interests)), journal_(journal) {}
    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    void handleNotification(const Notification& n) override {
        // Written before the hook runs, so that whatever the hook causes appears after this entry.
        journal_.push_back(getMediatorName() + ":" + n.getName());
        // Hooks are looked up at each delivery, so a test can set them after the mediator is
        // registered.
        if (auto it = hooks.find(n.getName()); it != hooks.end()) {
            it->second(n);
        }
    }
    void onRegister() override { journal_.push_back(getMediatorName() + ":registered"); }
    void onRemove() override { journal_.push_back(getMediatorName() + ":removed"); }
    std::map<std::string, std::function<void(const Notification&)>> hooks;

private:
    std::vector<std::string> interests_;
    // A reference to the fixture's journal, so that entries of different mediators end up in one
    // sequence.
    std::vector<std::string>& journal_;
};

class Hub : public ::testing::Test {
protected:
    // Registration writes an entry of its own, which is why tests clear the journal afterwards.
    // The new object is returned even if the facade ignored it because the name was taken.
    std::shared_ptr<Recorder> add(const std::string& name, std::vector<std::string> interests) {
        auto m = std::make_shared<Recorder>(name, std::move(interests), journal);
        facade.registerMediator(m);
        return m;
    }
    Facade facade;
    std::vector<std::string> journal;
};

TEST_F(Hub, NestedPostsAreDeliveredDepthFirstInRegistrationOrder) {
    auto a = add("A", {"OUTER"});
    auto b = add("B", {"OUTER", "INNER"});
    auto c = add("C", {"OUTER", "INNER"});
    // The inner notification is delivered completely before sendNotification returns, so C hears
    // INNER before the OUTER that was sent earlier.
    b->hooks["OUTER"] = [&](const Notification&) { b->sendNotification("INNER"); };
    journal.clear();
    facade.sendNotification("OUTER");
    EXPECT_THAT(journal, ElementsAre("A:OUTER", "B:OUTER", "B:INNER", "C:INNER", "C:OUTER"));
}

TEST_F(Hub, RegistrationsAndRemovalsDuringADeliveryDoNotChangeItsReceivers) {
    auto a = add("A", {"PING"});
    auto b = add("B", {"PING"});
    a->hooks["PING"] = [&](const Notification&) {
        facade.removeMediator("B");
        add("Late", {"PING"});
    };
    journal.clear();
    facade.sendNotification("PING");
    // The receivers are fixed when the delivery starts: B still gets its turn after being removed,
    // and Late has to wait for the next notification.
    EXPECT_THAT(journal, ElementsAre("A:PING", "B:removed", "Late:registered", "B:PING"));
    journal.clear();
    facade.sendNotification("PING");
    // The hook runs again, but B is already gone and the name Late is taken, so neither call
    // leaves an entry.
    EXPECT_THAT(journal, ElementsAre("A:PING", "Late:PING"));
}

TEST_F(Hub, RegistrationReadsInterestsThenCallsTheHook) {
    auto a = add("A", {"X"});
    EXPECT_TRUE(facade.hasMediator("A"));
    EXPECT_EQ(facade.retrieveMediator("A"), a);
    // A second mediator under a name in use is ignored.
    add("A", {"Y"});
    journal.clear();
    // Nobody receives this, because the interests of the ignored second mediator were not taken
    // over.
    facade.sendNotification("Y");
    facade.sendNotification("X");
    EXPECT_THAT(journal, ElementsAre("A:X"));
    EXPECT_EQ(facade.removeMediator("A"), a);
    // A second removal finds nothing, returns null and does not call the removal hook again.
    EXPECT_EQ(facade.removeMediator("A"), nullptr);
    EXPECT_FALSE(facade.hasMediator("A"));
    facade.sendNotification("X");
    EXPECT_THAT(journal, ElementsAre("A:X", "A:removed"));
}

TEST_F(Hub, CommandRunsFirstAsANewObjectEveryTime) {
    static int made = 0;
    struct Count : Command {
        explicit Count(std::vector<std::string>& j) : journal(j) {}
        void execute(Facade&, const Notification& n) override { journal.push_back("command:" + n.getName()); }
        std::vector<std::string>& journal;
    };
    // What is registered is a factory and not a command object. It is called once per
    // notification, so a command cannot carry state from one run to the next.
    facade.registerCommand("GO", [&] {
        ++made;
        return std::make_unique<Count>(journal);
    });
    add("A", {"GO"});
    journal.clear();
    facade.sendNotification("GO");
    facade.sendNotification("GO");
    EXPECT_THAT(journal, ElementsAre("command:GO", "A:GO", "command:GO", "A:GO"));
    EXPECT_EQ(made, 2);
}

// The command runs before the receivers are looked up: a mediator it registers for the name receives the
// very notification that ran it, however many names it brings, and a command it removes runs no more.
TEST_F(Hub, TheCommandMayChangeTheRoutesOfItsOwnNotification) {
    struct Join : Command {
        explicit Join(std::function<void(Facade&)> act) : act(std::move(act)) {}
        void execute(Facade& f, const Notification&) override { act(f); }
        std::function<void(Facade&)> act;
    };
    // The long list makes the facade take in many new names while it is still working on the
    // notification that started the command.
    std::vector<std::string> manyNames{"GO"};
    for (int i = 0; i < 200; ++i) {
        manyNames.push_back("NAME " + std::to_string(i));
    }
    facade.registerCommand("GO", [&] {
        return std::make_unique<Join>([&](Facade& f) {
            journal.push_back("command");
            add("Late", manyNames);
            // The command removes its own registration while it is executing. The second GO below
            // therefore reaches the mediator without another "command" entry.
            f.removeCommand("GO");
        });
    });
    EXPECT_TRUE(facade.hasCommand("GO"));
    facade.sendNotification("GO");
    facade.sendNotification("GO");
    EXPECT_THAT(journal, ElementsAre("command", "Late:registered", "Late:GO", "Late:GO"));
    EXPECT_FALSE(facade.hasCommand("GO"));
    // The last of the 200 names, to show that the whole list was registered.
    facade.sendNotification("NAME 199");
    EXPECT_EQ(journal.back(), "Late:NAME 199");
}

TEST_F(Hub, BodiesAreTypedAndProxiesFoundByName) {
    int seen = 0;
    auto a = add("A", {"N"});
    // The checks inside the hook count only if it runs, which the value of seen proves afterwards.
    a->hooks["N"] = [&](const Notification& n) {
        seen = n.bodyAs<int>();
        EXPECT_THROW(n.bodyAs<std::string>(), std::logic_error);
        // The body is an int, so asking for a double yields the fallback 1.5 and not a converted
        // 42.
        EXPECT_EQ(n.bodyOr<double>(1.5), 1.5);
    };
    facade.sendNotification("N", 42);
    EXPECT_EQ(seen, 42);
    facade.sendNotification("NOBODY_LISTENS", 1); // dropped without effect

    struct Model : Proxy {
        Model() : Proxy("Model") {}
        int value = 3;
    };
    facade.registerProxy(std::make_shared<Model>());
    EXPECT_EQ(facade.retrieveProxyAs<Model>("Model")->value, 3);
    // The plain lookup answers null for an unknown name, while the typed one below throws, so its
    // result can be used without a null check.
    EXPECT_EQ(facade.retrieveProxy("Other"), nullptr);
    EXPECT_THROW(facade.retrieveProxyAs<Model>("Other"), std::logic_error);
}

} // namespace
