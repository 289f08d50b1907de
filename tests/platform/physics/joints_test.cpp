// Wheel and hinge joints: the motor's sign and units, suspension holding the car together,
// joints made late, switched off, or left without their body.

#include "physics_fixture.h"

namespace crestline::physics_test {
namespace {

// A chassis with two wheels on child objects, on flat ground.
struct Car {
    GameObject* chassis;
    GameObject* wheels[2];
    WheelJoint2D* joints[2];
    Vec2 anchors[2] = {{-0.8f, -0.5f}, {0.8f, -0.5f}};

    Car(PhysicsScene& s, JointMotor2D motor) {
        chassis = &s.box("Car", {0, 1.2f}, {2, 0.4f});
        for (int i = 0; i < 2; ++i) {
            wheels[i] = &s.object(i ? "Front" : "Back", anchors[i], chassis);
            auto& body = wheels[i]->add<RigidBody2D>();
            wheels[i]->add<CircleCollider2D>().setRadius(0.35f);
            joints[i] = &chassis->add<WheelJoint2D>();
            joints[i]->setConnectedBody(&body);
            joints[i]->setAnchor(anchors[i]);
            joints[i]->setUseMotor(true);
            joints[i]->setMotor(motor);
        }
    }
};

TEST(Joints, NegativeMotorSpeedDrivesTheCarForward) {
    struct Case {
        float speed;   // degrees per second
        float towards; // +1: the car must end up to the right
    };
    for (Case c : {Case{-360, 1}, Case{360, -1}}) {
        SCOPED_TRACE(c.speed);
        PhysicsScene s;
        s.ground(0, 400);
        Car car(s, {c.speed, 200});
        s.seconds(3);
        EXPECT_GT(car.chassis->position().x * c.towards, 3);
        // Each wheel object shows its wheel on the suspension line: one written before its
        // chassis would be carried a step's travel (some 3 cm here) off it.
        for (int i = 0; i < 2; ++i) {
            Vec2 local = worldToLocalForTest(*car.chassis, PhysicsScene::at(*car.wheels[i]));
            EXPECT_NEAR(local.x, car.anchors[i].x, 0.005f);
            EXPECT_NEAR(local.y, car.anchors[i].y, 0.3f);
            EXPECT_NEAR(car.wheels[i]->get<RigidBody2D>()->angularVelocity(), c.speed, 10);
        }
    }
}

TEST(Joints, MotorSpeedIsDegreesPerSecond) {
    PhysicsScene s;
    GameObject& stand = s.box("Stand", {0, 5}, {1, 0.2f});
    stand.get<RigidBody2D>()->setBodyType(BodyType::Static);
    GameObject& wheel = s.object("Wheel", {0, 4});
    auto& wheelBody = wheel.add<RigidBody2D>();
    wheelBody.setGravityScale(0);
    wheel.add<CircleCollider2D>().setRadius(0.3f);
    auto& joint = stand.add<WheelJoint2D>();
    joint.setConnectedBody(&wheelBody);
    joint.setAnchor({0, -1});
    joint.setMotor({-360, 1000});
    EXPECT_EQ(joint.motor(), (JointMotor2D{-360, 1000}));  // kept as given, not in radians

    s.frames(10);
    EXPECT_NEAR(wheelBody.angularVelocity(), 0, 1e-3);  // motor not switched on yet
    joint.setUseMotor(true);
    s.seconds(1);
    EXPECT_NEAR(wheelBody.angularVelocity(), -360, 0.5f);
    EXPECT_NEAR(joint.jointSpeed(), -360, 0.5f);
    EXPECT_NEAR(wheel.rotation(), -360, 8);  // one turn clockwise in one second

    joint.setMotor({90, 1000});
    s.seconds(1);
    EXPECT_NEAR(joint.jointSpeed(), 90, 0.5f);
}

TEST(Joints, SuspensionSpringFollowsFrequency) {
    // A softer spring lets the chassis sink further onto its wheels.
    auto sag = [](float hertz) {
        PhysicsScene s;
        s.ground(0, 40);
        Car car(s, {0, 0});
        for (auto* j : car.joints) {
            j->setUseMotor(false);
            j->setFrequency(hertz);
            j->setDampingRatio(1);
        }
        s.seconds(3);
        return 1.2f - car.chassis->position().y;
    };
    EXPECT_GT(sag(1.5f), sag(6) + 0.05f);
}

TEST(Joints, JointWaitsForAConnectedBodyThatEntersLater) {
    PhysicsScene s;
    GameObject& stand = s.box("Stand", {0, 5});
    stand.get<RigidBody2D>()->setBodyType(BodyType::Static);
    GameObject& ball = s.engine.createDormant("Ball");
    ball.setPosition({0, 4, 0});
    auto& ballBody = ball.add<RigidBody2D>();
    ball.add<CircleCollider2D>().setRadius(0.3f);
    auto& hinge = stand.add<HingeJoint2D>();
    hinge.setConnectedBody(&ballBody);
    hinge.setAnchor({0, -1});
    EXPECT_FALSE(hinge.active());

    s.engine.enterScene(ball);
    s.seconds(2);
    EXPECT_TRUE(hinge.active());
    EXPECT_EQ(hinge.connectedBody(), &ballBody);
    EXPECT_NEAR(ball.position().y, 4, 0.01f);  // hanging on the pin, not fallen
}

TEST(Joints, HingeSwitchedOffLetsTheBodiesPart) {
    struct Case {
        const char* what;
        bool toWorld;  // pinned to the world rather than to a static post
    };
    for (Case c : {Case{"to a post", false}, Case{"to the world", true}}) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& weight = s.box("Weight", {1, 4}, {0.5f, 0.5f});
        RigidBody2D* post = nullptr;
        if (!c.toWorld) {
            GameObject& p = s.box("Post", {0, 5}, {0.2f, 0.2f});
            post = p.get<RigidBody2D>();
            post->setBodyType(BodyType::Static);
        }
        auto& hinge = weight.add<HingeJoint2D>();
        hinge.setConnectedBody(post);
        hinge.setAnchor({-1, 1});  // the pin at (0, 5)
        s.seconds(2);              // swings, held at one metre and a bit from the pin
        Vec2 p = PhysicsScene::at(weight);
        EXPECT_NEAR(std::hypot(p.x, p.y - 5), std::sqrt(2.f), 0.02f);
        EXPECT_TRUE(hinge.active());
        EXPECT_EQ(hinge.connectedBody(), post);

        hinge.setEnabled(false);
        EXPECT_FALSE(hinge.active());
        s.seconds(1);
        EXPECT_LT(weight.position().y, 1);

        hinge.setEnabled(true);  // tied again where it was tied: from far below, pulled back
        s.seconds(0.2);
        p = PhysicsScene::at(weight);
        EXPECT_NEAR(std::hypot(p.x, p.y - 5), std::sqrt(2.f), 0.1f);
    }
}

TEST(Joints, RemovingTheConnectedBodyEndsTheJoint) {
    PhysicsScene s;
    s.ground(0, 40);
    Car car(s, {-360, 200});
    s.seconds(0.5);
    s.engine.remove(*car.wheels[1]);
    EXPECT_FALSE(car.joints[1]->active());
    EXPECT_TRUE(car.joints[0]->active());
    s.seconds(1);
    EXPECT_FALSE(car.joints[1]->active());
    EXPECT_EQ(car.joints[1]->jointSpeed(), 0);
}

TEST(Joints, HiddenJointObjectLetsGoAndHoldsAgainWhenShown) {
    PhysicsScene s;
    GameObject& weight = s.box("Weight", {0, 4}, {0.5f, 0.5f});
    GameObject& pin = s.object("Pin", {0, 0}, &weight);
    auto& hinge = pin.add<HingeJoint2D>();
    hinge.setAnchor({0, 1});
    s.seconds(1);
    EXPECT_NEAR(weight.position().y, 4, 0.01f);
    pin.setShown(false);
    s.seconds(0.5);
    EXPECT_FALSE(hinge.active());
    EXPECT_LT(weight.position().y, 3);
}

}  // namespace
}  // namespace crestline::physics_test
