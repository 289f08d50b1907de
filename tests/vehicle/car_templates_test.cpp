// What the rest of the game relies on in each car template.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/drawables.h"
#include "platform/ui/widgets.h"
#include "vehicle_fixture.h"
#include "platform/engine/audio_source.h"
#include "run/demo_destroy.h"

namespace crestline::vehicle_test {
namespace {

// Runs each test once per car. The parameter is both the stored car number and the index into
// kCarTemplates, so the two orders must agree.
class CarTemplates : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        level.store.writeInt(keys::SelectedCar, GetParam());
        level.open(levelScene(flatGround()));
        level.frames(1);
        ASSERT_NE(level.carRoot(), nullptr);
    }
    GameObject& root() { return *level.carRoot(); }
    GameObject& body() { return level.body(); }
    VehicleLevel level;
};

TEST_P(CarTemplates, BodyCarriesTheDriveAndItsHelpers) {
    EXPECT_EQ(body().parent(), &root());
    EXPECT_EQ(body().tag(), "Player");
    EXPECT_NE(body().get<RigidBody2D>(), nullptr);
    EXPECT_NE(body().get<ResetRotPos>(), nullptr);
    EXPECT_NE(body().get<FindCurrentPos>(), nullptr);
    const CarController& d = *level.drive();
    EXPECT_FALSE(d.isMobile) << "this desktop has keys, so the car follows them";
    EXPECT_NE(d.centerOfMass, nullptr);
    EXPECT_NE(d.particlePosition, nullptr);
    EXPECT_NE(d.wheelParticle, nullptr);
    EXPECT_NE(d.wheelParticle, d.smoke);
    EXPECT_NE(d.wheelParticle->object().id(), body().id()) << "moving the dust must not move the car";
    const AudioSource& sound = *body().get<AudioSource>();
    EXPECT_EQ(sound.clip, "engine");
    EXPECT_TRUE(sound.loop);
    const SpriteRenderer& sprite = *body().get<SpriteRenderer>();
    // The picture's name is built from the template's name, so renaming a template means renaming
    // its picture too.
    EXPECT_EQ(sprite.picture, std::string("car_") + kCarTemplates[GetParam()]);
}

TEST_P(CarTemplates, RearWheelIsTheDrivenOneAndBothWheelsGrip) {
    const CarController& d = *level.drive();
    ASSERT_NE(d.motorWheel, nullptr);
    // Asking the body for a WheelJoint2D by type yields just one, and there are two, so the
    // component list is walked and filtered.
    std::vector<WheelJoint2D*> joints;
    for (auto& c : body().components())
        if (auto* j = dynamic_cast<WheelJoint2D*>(c.get())) joints.push_back(j);
    ASSERT_EQ(joints.size(), 2u);
    const WheelJoint2D* other = joints[0] == d.motorWheel ? joints[1] : joints[0];
    // The car faces towards positive x, so the rear wheel is the one with the smaller anchor x.
    EXPECT_LT(d.motorWheel->anchor().x, other->anchor().x);
    for (const WheelJoint2D* j : joints) {
        ASSERT_NE(j->connectedBody(), nullptr);
        GameObject& wheel = j->connectedBody()->object();
        EXPECT_EQ(wheel.parent(), &root());
        const CircleCollider2D* tyre = wheel.get<CircleCollider2D>();
        ASSERT_NE(tyre, nullptr);
        EXPECT_GE(tyre->friction(), 0.8f);
        EXPECT_FALSE(tyre->isTrigger());
        EXPECT_GT(j->frequency(), 0.f) << "a wheel without a spring has no suspension";
        EXPECT_NE(wheel.get<SpriteRenderer>(), nullptr);
    }
}

// The breakable props know a wheel by "CarWheel" in its name.
TEST_P(CarTemplates, ItsWheelsKnockABreakablePropAway) {
    GameObject& crate = level.engine.createObject("Crate");
    // Half of the 0.3 height puts the crate's underside at y 0, resting on the ground and not
    // dropping onto it.
    crate.setPosition({-12, 0.15f, 0});
    crate.add<BoxCollider2D>().setSize({0.3f, 0.3f});
    crate.add<DemoDestroy>();
    level.frames(90);  // settled on the flat, well short of the crate
    // The crate must outlast the settling time, otherwise its removal at the end would say nothing
    // about the wheels.
    ASSERT_FALSE(crate.removed());
    level.pedals().Gas();
    level.seconds(4);
    EXPECT_TRUE(crate.removed());
}

TEST_P(CarTemplates, RoofAndCoinSensorsAreTriggersThatRideWithTheBody) {
    GameObject* roof = body().child("Roof");
    ASSERT_NE(roof, nullptr);
    auto* roofBox = roof->get<BoxCollider2D>();
    ASSERT_NE(roofBox, nullptr);
    EXPECT_TRUE(roofBox->isTrigger());
    // The sensor sits on a child object but must belong to the car's own rigid body, which is what
    // makes it move and turn with the car.
    EXPECT_EQ(roofBox->attachedBody(), body().get<RigidBody2D>());
    EXPECT_GT(roof->localPosition().y, 0.f);

    GameObject* coins = nullptr;
    // The coin sensor is looked up by its tag and the roof by its name, so the child's name is
    // free to change here but its tag is not.
    for (GameObject* child : body().children())
        if (child->tag() == "CoinTrigger") coins = child;
    ASSERT_NE(coins, nullptr);
    auto* coinBox = coins->get<BoxCollider2D>();
    ASSERT_NE(coinBox, nullptr);
    EXPECT_TRUE(coinBox->isTrigger());
    EXPECT_EQ(coinBox->attachedBody(), body().get<RigidBody2D>());
    EXPECT_GE(coinBox->size().x, body().get<SpriteRenderer>()->size.x * 0.9f);
}

TEST_P(CarTemplates, OnItsRoofTheRoofSensorTouchesTheGroundAndOnItsWheelsItDoesNot) {
    // The probe counts touches from the moment it is added, so the upright car gets it before the
    // two seconds in which it lands.
    auto& upright = body().child("Roof")->add<RoofProbe>();
    level.seconds(2);
    ASSERT_TRUE(level.drive()->isGrounded);
    EXPECT_EQ(upright.touches, 0);

    // A second level is needed because the fixture's car stands on its wheels. This one is created
    // upside down, turned by 180 degrees a little above the ground.
    VehicleLevel onItsRoof;
    onItsRoof.store.writeInt(keys::SelectedCar, GetParam());
    onItsRoof.open(levelScene(flatGround(), {-20, 2.5f}, 180));
    onItsRoof.frames(1);
    auto& probe = onItsRoof.body().child("Roof")->add<RoofProbe>();
    onItsRoof.seconds(2);
    // Confirms that the car stayed on its roof. Had it rolled back over, the touch count would not
    // describe the case being tested.
    ASSERT_TRUE(onItsRoof.tippedOver());
    EXPECT_EQ(probe.touches, 1);
}

TEST_P(CarTemplates, EveryUpgradeListHasTheStockCarAndFiveLevelsEachBetterThanTheLast) {
    const UpgradeLoader& u = *body().get<UpgradeLoader>();
    EXPECT_EQ(u.carID, GetParam());
    EXPECT_EQ(u.carController, level.drive());
    for (const auto* list : {&u.engineUpgrade, &u.speedUpgrade, &u.rotateUpgrade, &u.fuelUpgrade, &u.torqueUpgrade}) {
        ASSERT_EQ(list->size(), 6u);
        // With less_equal, is_sorted also rejects equal neighbours: in 3, 3 the second compares as
        // "before" the first, so the list counts as unsorted. Higher is better for fuel as well,
        // because a longer clock means fewer ticks.
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), std::less_equal<float>())) << "not rising";
        EXPECT_GT(list->front(), 0.f);
    }
}

TEST_P(CarTemplates, RemovingTheRootTakesTheWholeCar) {
    std::vector<GameObject*> parts{&root()};
    // Collects the whole tree by appending children while walking. It has to go by index, since
    // push_back may move the vector's storage and would invalidate iterators.
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (GameObject* c : parts[i]->children()) parts.push_back(c);
    level.engine.remove(root());
    // The pointers are read after removal but before another frame, while the removed objects are
    // still in memory.
    for (GameObject* p : parts) EXPECT_TRUE(p->removed()) << p->name();
    EXPECT_EQ(level.engine.findWithTag("Player"), nullptr);
}

// The car's template name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores, as the test framework requires.
INSTANTIATE_TEST_SUITE_P(EachCar, CarTemplates, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kCarTemplates[info.param]); });

}  // namespace
}  // namespace crestline::vehicle_test
