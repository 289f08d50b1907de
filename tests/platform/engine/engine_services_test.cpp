// The engine's services: the one X of an engine, provided by its owner and found by type.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"

using namespace crestline;

namespace {

struct Shell {
    int id = 0;
};
struct Networks {
    virtual ~Networks() = default;
};
// Adds nothing to its base: it exists so that a service can be provided under a type other than
// its own.
struct HouseNetworks : Networks {};

// Both engines share one store and one log, so a service seen in the wrong engine could only come
// through the engines. The store and log are declared first and so outlive them.
struct TwoEngines : ::testing::Test {
    SavedProgress store;
    DebugLog log;
    Engine first{store, log}, second{store, log};
};

TEST_F(TwoEngines, AServiceIsFoundInItsOwnEngineUntilItsProvisionGoes) {
    Shell a{1}, b{2};
    EXPECT_EQ(first.find<Shell>(), nullptr) << "nothing before it is provided";
    {
        // The returned Provision is what keeps the service findable: at the closing brace both are
        // destroyed, and each engine's slot is empty again.
        Provision inFirst = first.provide(a);
        EXPECT_EQ(first.find<Shell>(), &a);
        EXPECT_EQ(second.find<Shell>(), nullptr) << "the other engine has none";
        Provision inSecond = second.provide(b);
        EXPECT_EQ(first.find<Shell>(), &a);
        EXPECT_EQ(second.find<Shell>(), &b);
        EXPECT_EQ(first.find<Networks>(), nullptr) << "another type has its own slot";
    }
    EXPECT_EQ(first.find<Shell>(), nullptr);
    EXPECT_EQ(second.find<Shell>(), nullptr);
    Provision again = first.provide(b);
    EXPECT_EQ(first.find<Shell>(), &b) << "a withdrawn slot takes a new service";
}

// The refusal must throw and leave the first service in place. The message carries the bare type
// name, Shell.
TEST_F(TwoEngines, ASecondServiceOfOneTypeIsRefusedByName) {
    Shell a, b;
    Provision provided = first.provide(a);
    try {
        (void)first.provide(b);
        ADD_FAILURE() << "a second Shell was taken";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "this engine already has its Shell");
    }
    EXPECT_EQ(first.find<Shell>(), &a) << "the first one still serves";
}

TEST_F(TwoEngines, AServiceIsFoundAsTheTypeItWasProvidedAs) {
    HouseNetworks house;
    // The explicit template argument picks the slot: the object is registered as Networks, and a
    // find for its concrete type gets null.
    Provision provided = first.provide<Networks>(house);
    EXPECT_EQ(first.find<Networks>(), &house);
    EXPECT_EQ(first.find<HouseNetworks>(), nullptr);
}

TEST_F(TwoEngines, AMovedProvisionWithdrawsOnceAndOnlyItsOwnService) {
    Shell a, b;
    Provision kept;
    {
        Provision made = first.provide(a);
        // After the move only kept may withdraw the service; made is destroyed at the brace and
        // must do nothing.
        kept = std::move(made);
    }
    EXPECT_EQ(first.find<Shell>(), &a) << "the moved-from provision withdrew it";
    kept = {};
    EXPECT_EQ(first.find<Shell>(), nullptr) << "assigned over, the old provision withdraws";
    Provision other = first.provide(b);
    kept = {};  // holds nothing now: must not take b away
    EXPECT_EQ(first.find<Shell>(), &b);
}

}  // namespace
