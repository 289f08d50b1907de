// The pedal relay: which drive it talks to, and what each pedal sequence leaves in HoriTemp.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "vehicle_fixture.h"

namespace crestline::vehicle_test {
namespace {

class PedalsTest : public ::testing::Test {
protected:
    // The first frame creates the car and lets the relay find its drive. A failed ASSERT here
    // keeps the test body from running, which matters because the tests dereference the drive
    // without looking.
    void SetUp() override {
        level.store.writeInt(keys::SelectedCar, 0);
        level.open(levelScene(flatGround()));
        level.frames(1);
        ASSERT_EQ(level.pedals().carController, level.drive());
    }
    VehicleLevel level;
};

// HoriTemp is 1 for gas, -1 for brake and 0 for neither. The brake wins while both are held, and
// letting it go gives the gas back if that is still down.
TEST_F(PedalsTest, PedalSequencesLeaveHoriTempAsTheDriverMeansIt) {
    using Press = void (CarInput::*)();
    struct Case {
        const char* what;
        std::vector<Press> presses;
        // Runs parallel to presses, one value for one press, because the loop below uses a single
        // index for both lists.
        std::vector<float> horiTemp;  // after each press
    };
    // In the first case the gas gives 1, the brake turns it to -1, and releasing the brake returns
    // to 1 since the gas was never let go. In the third the gas is released during braking: that
    // gives 0 at once, and the later brake release must leave 0 and not bring the gas back.
    const Case cases[] = {
        {"brake tapped while the gas is held", {&CarInput::Gas, &CarInput::Brake, &CarInput::ReleaseBrake}, {1, -1, 1}},
        {"brake alone", {&CarInput::Brake, &CarInput::ReleaseBrake}, {-1, 0}},
        {"gas let go while braking",
         {&CarInput::Gas, &CarInput::Brake, &CarInput::ReleaseGasBrake, &CarInput::ReleaseBrake},
         {1, -1, 0, 0}},
        {"gas pressed and let go", {&CarInput::Gas, &CarInput::ReleaseGasBrake}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarController& drive = *level.drive();
        // The cases share one level, and the first ends with the gas still held. Starting from
        // released pedals keeps that from reaching "brake alone", which expects 0 after its
        // release.
        drive.GasBrakeRelease();
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            (level.pedals().*c.presses[i])();
            EXPECT_EQ(drive.HoriTemp, c.horiTemp[i]) << "after press " << i;
            level.frames(1);  // the step between presses leaves HoriTemp alone
            EXPECT_EQ(drive.HoriTemp, c.horiTemp[i]) << "a frame after press " << i;
        }
    }
}

TEST_F(PedalsTest, GasPedalSaysSoInTheLogAndMarksTheGasHeld) {
    // Counted before the press, so the check is on the one line this press adds, whatever the log
    // held already.
    int before = level.logCount("Acceleration");
    level.pedals().Gas();
    EXPECT_EQ(level.logCount("Acceleration"), before + 1);
    EXPECT_TRUE(level.drive()->_getGasStatus);
    level.pedals().ReleaseGasBrake();
    EXPECT_FALSE(level.drive()->_getGasStatus);
}

// A scene's buttons give an operation as text, as levelWithPedals does with "op", so these four
// names are part of the scene format. Renaming a method must not change its entry in the table.
TEST_F(PedalsTest, ButtonsReachTheRelayByName) {
    const ClassTable& table = CarInput::classTable();
    for (const char* op : {"Gas", "Brake", "ReleaseGasBrake", "ReleaseBrake"}) {
        const Operation* found = table.operation(op);
        ASSERT_NE(found, nullptr) << op;
        EXPECT_EQ(found->arg, ArgKind::None) << op;
    }
    // Goes through the table entry as a button would, and shows by the -1 that the name leads to
    // the brake and not to another pedal.
    table.operation("Brake")->call(level.pedals(), OpArg{});
    EXPECT_EQ(level.drive()->HoriTemp, -1.f);
}

TEST_F(PedalsTest, PressesWithNoCarDoNothing) {
    // Kept so that HoriTemp can still be read after the removal. It is not touched again once the
    // next frame has run; from there on the checks use the relay and the log.
    CarController& gone = *level.drive();
    gone.HoriTemp = 0;
    level.engine.remove(*level.carRoot());
    // Removed between frames: the relay still holds the drive it found in the last frame.
    for (auto press : {&CarInput::Gas, &CarInput::Brake, &CarInput::ReleaseBrake, &CarInput::ReleaseGasBrake}) {
        (level.pedals().*press)();
        EXPECT_EQ(gone.HoriTemp, 0.f);
    }
    // Nothing pressed the gas earlier in this level, so the total itself must be 0: a press on a
    // removed car is not logged either.
    EXPECT_EQ(level.logCount("Acceleration"), 0);
    level.frames(1);
    EXPECT_EQ(level.pedals().carController, nullptr);
    // The second half of the test: the relay has now dropped its drive, and presses have to cope
    // with a null controller.
    level.pedals().Gas();
    level.pedals().Brake();
    EXPECT_EQ(level.logCount("Acceleration"), 0);
}

// The pedals on screen, wired to the relay the way a level wires them.
std::string levelWithPedals() {
    std::string scene = levelScene(flatGround());
    // The last ']' is taken to close the scene's list of objects, so the inserted text begins with
    // a comma and adds the canvas as one more entry.
    scene.insert(scene.rfind(']'), R"(,
  { "name": "Canvas", "children": [
    { "name": "GasPedal", "position": [1160, 110], "components": [ { "class": "Button", "size": [180, 200],
        "onDown": [ { "target": "Pedals", "op": "Gas" } ], "onUp": [ { "target": "Pedals", "op": "ReleaseGasBrake" } ] } ] },
    { "name": "BrakePedal", "position": [120, 110], "components": [ { "class": "Button", "size": [180, 200],
        "onDown": [ { "target": "Pedals", "op": "Brake" } ], "onUp": [ { "target": "Pedals", "op": "ReleaseBrake" } ] } ] } ] } )");
    return scene;
}

// Two pointers stand for two fingers, 1 on the gas and 2 on the brake, pressed at the pedals' own
// positions. HoriTemp goes 1, -1, 1, 0 as the brake goes down and up over the held gas and the gas
// is then let go.
TEST(PedalRelay, PedalsOnScreenDriveTheCarFromTheFirstFrame) {
    VehicleLevel level;
    level.store.writeInt(keys::SelectedCar, 0);
    level.open(levelWithPedals());
    Input& input = level.engine.input();
    // Held from the start: the press arrives in the frame that makes the car, before the
    // relay's own search.
    input.pointerDown(1, {1160, 110});
    level.frames(1);
    CarController& drive = *level.drive();
    EXPECT_EQ(drive.HoriTemp, 1.f);
    input.pointerDown(2, {120, 110});
    level.frames(1);
    EXPECT_EQ(drive.HoriTemp, -1.f);
    input.pointerUp(2, {120, 110});
    level.frames(1);
    EXPECT_EQ(drive.HoriTemp, 1.f);
    input.pointerUp(1, {1160, 110});
    level.frames(1);
    EXPECT_EQ(drive.HoriTemp, 0.f);
    EXPECT_FALSE(drive._getGasStatus);
}

TEST(PedalRelay, FindsTheCarThatArrivesLater) {
    VehicleLevel level;
    level.open(levelScene(flatGround()));
    // Removed before the first frame, so no car is created and the relay's search finds nothing.
    level.engine.remove(*level.engine.findByName("StartPoint"));
    level.frames(1);
    EXPECT_EQ(level.pedals().carController, nullptr);
    level.pedals().Gas();  // nothing to drive yet

    const Template& jeep = level.files->loadTemplate("jeep");
    level.engine.instantiate(jeep, {0, 2, 0}, 0);
    // The relay has to search again after a failed search; this frame is its chance to pick up the
    // new car.
    level.frames(1);
    ASSERT_NE(level.drive(), nullptr);
    EXPECT_EQ(level.pedals().carController, level.drive());
    level.pedals().Gas();
    EXPECT_EQ(level.drive()->HoriTemp, 1.f);
}

}  // namespace
}  // namespace crestline::vehicle_test
