// Contact events: what is heard, by whom, how often, in which order, and what handlers may do.

#include <stdexcept>

#include "physics_fixture.h"

namespace crestline::physics_test {
namespace {

// A box dropped from y = 10 through a trigger at y = 5 onto the ground.
struct DropThroughZone : PhysicsScene {
    GameObject& floor = ground(0);
    GameObject& zone = trigger("Zone", {0, 5}, {2, 2});
    GameObject& falling = box("Box", {0, 10});
    ContactLog& floorLog = floor.add<ContactLog>();
    ContactLog& zoneLog = zone.add<ContactLog>();
    ContactLog& boxLog = falling.add<ContactLog>();
};

TEST(Contacts, TriggerEnterAndLeaveOnceEachInOrder) {
    DropThroughZone s;
    s.seconds(3);
    EXPECT_EQ(s.zoneLog.lines(), (Lines{"enter Box", "leave Box"}));
    EXPECT_EQ(s.boxLog.lines(), (Lines{"enter Zone", "leave Zone", "hit Ground"}));
    EXPECT_EQ(s.floorLog.lines(), Lines{"hit Box"});
    EXPECT_EQ(s.zoneLog.heard[0].other, &s.falling);
    EXPECT_EQ(s.boxLog.heard[0].other, &s.zone);
    EXPECT_LT(s.zoneLog.heard[0].frame, s.zoneLog.heard[1].frame);
    EXPECT_EQ(s.zoneLog.heard[0].frame, s.boxLog.heard[0].frame);
}

// The step copies positions back before it delivers contacts: a handler sees where the body
// is now, not where it was a step ago.
TEST(Contacts, AHandlerSeesTheBodysPositionAfterTheStep) {
    DropThroughZone s;
    std::vector<std::pair<float, float>> seen;  // the object's y, the body's own y
    s.zoneLog.react = [&](const std::string&, const Contact&) {
        seen.emplace_back(s.falling.position().y, s.falling.get<RigidBody2D>()->worldCenterOfMass().y);
    };
    s.seconds(3);
    ASSERT_EQ(seen.size(), 2u);
    for (auto [object, body] : seen) EXPECT_NEAR(object, body, 1e-4f);
}

TEST(Contacts, TriggerOnAMovingBodyEntersStaticSolids) {
    PhysicsScene s;
    GameObject& post = s.ground(0, 1, "Post");
    GameObject& probe = s.box("Probe", {-3, 0.2f}, {0.5f, 0.5f});
    probe.get<BoxCollider2D>()->setTrigger(true);
    auto& body = *probe.get<RigidBody2D>();
    body.setGravityScale(0);
    body.setVelocity({3, 0});
    auto& log = post.add<ContactLog>();
    s.seconds(2);
    EXPECT_EQ(log.lines(), (Lines{"enter Probe", "leave Probe"}));
    EXPECT_NEAR(probe.position().x, 3, 0.01f);  // a trigger pushes nothing and is not pushed
}

TEST(Contacts, ChildColliderIsTheOtherAndItsBodyObjectHearsToo) {
    PhysicsScene s;
    GameObject& car = s.box("Car", {0, 10});
    GameObject& head = s.object("Head", {0, 1}, &car);
    head.add<CircleCollider2D>().setRadius(0.3f);
    // Only the head starts inside the zone; the car falls out of it.
    GameObject& zone = s.trigger("Zone", {0, 11.5f}, {1, 0.6f});
    auto& zoneLog = zone.add<ContactLog>();
    auto& headLog = head.add<ContactLog>();
    auto& carLog = car.add<ContactLog>();
    s.seconds(1);
    EXPECT_EQ(zoneLog.lines(), (Lines{"enter Head", "leave Head"}));
    EXPECT_EQ(zoneLog.heard[0].other, &head);
    EXPECT_EQ(headLog.lines(), (Lines{"enter Zone", "leave Zone"}));
    EXPECT_EQ(carLog.lines(), (Lines{"enter Zone", "leave Zone"}));
    EXPECT_EQ(head.get<CircleCollider2D>()->attachedBody(), car.get<RigidBody2D>());
}

TEST(Contacts, OneEnterPerPairAcrossTheSegmentsOfAnEdge) {
    PhysicsScene s;
    std::vector<Vec2> line;
    for (int i = 0; i <= 200; ++i) line.push_back({i * 0.25f - 25, 0});
    GameObject& ground = s.object("Ground", {0, 0});
    auto& edge = ground.add<EdgeCollider2D>();
    edge.setPoints(line);
    edge.setFriction(0);
    GameObject& sled = s.box("Sled", {-10, 0.6f});
    sled.get<BoxCollider2D>()->setFriction(0);
    auto& groundLog = ground.add<ContactLog>();
    s.frames(20);
    sled.get<RigidBody2D>()->setVelocity({4, 0});
    s.seconds(2);  // about 8 m: over thirty segments
    EXPECT_GT(sled.position().x, -3);
    EXPECT_NEAR(sled.position().y, 0.5f, 0.03f);  // slid smoothly, no catching on the joints
    EXPECT_EQ(groundLog.lines(), Lines{"hit Sled"});

    // And a trigger sweeping along the same line enters and leaves it once.
    s.engine.remove(sled);
    GameObject& probe = s.box("Probe", {-20, 0}, {0.5f, 0.5f});
    probe.get<BoxCollider2D>()->setTrigger(true);
    probe.get<RigidBody2D>()->setGravityScale(0);
    probe.get<RigidBody2D>()->setVelocity({0, 0});
    s.frames(5);
    probe.setPosition({40, 0, 0});  // off the far end
    s.frames(5);
    auto& probeLog = probe.add<ContactLog>();
    probe.setPosition({-20, 0, 0});
    probe.get<RigidBody2D>()->setVelocity({20, 0});
    s.seconds(2.5);
    EXPECT_EQ(probeLog.lines(), (Lines{"enter Ground", "leave Ground"}));
}

TEST(Contacts, LeaveIsHeardWhenTheOtherSideGoes) {
    struct Case {
        const char* what;
        bool actOnBox;  // else on the zone
        bool remove;    // else hide
        Lines zone, box;
    };
    const std::vector<Case> cases = {
        {"box removed", true, true, {"enter Box", "leave Box"}, {"enter Zone"}},
        {"box hidden", true, false, {"enter Box", "leave Box"}, {"enter Zone", "leave Zone"}},
        {"zone removed", false, true, {"enter Box"}, {"enter Zone", "leave Zone"}},
        {"zone hidden", false, false, {"enter Box", "leave Box"}, {"enter Zone", "leave Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& zone = s.trigger("Zone", {0, 0}, {4, 4});
        GameObject& box = s.box("Box", {0, 0});
        box.get<RigidBody2D>()->setGravityScale(0);
        auto& zoneLog = zone.add<ContactLog>();
        auto& boxLog = box.add<ContactLog>();
        s.frames(2);
        GameObject& target = c.actOnBox ? box : zone;
        if (c.remove) s.engine.remove(target);
        else target.setShown(false);
        s.frames(2);
        EXPECT_EQ(zoneLog.lines(), c.zone);
        EXPECT_EQ(boxLog.lines(), c.box);
        // The leave names the object that went, still readable.
        GameObject& survivor = c.actOnBox ? zone : box;
        ContactLog& survivorLog = c.actOnBox ? zoneLog : boxLog;
        ASSERT_EQ(survivorLog.heard.size(), 2u);
        EXPECT_EQ(survivorLog.heard[1].other, &target);
        EXPECT_EQ(survivorLog.heard[1].other->removed(), c.remove);
        (void)survivor;
    }
}

TEST(Contacts, ShownAgainWhileOverlappingEntersAgain) {
    PhysicsScene s;
    GameObject& zone = s.trigger("Zone", {0, 0}, {4, 4});
    GameObject& box = s.box("Box", {0, 0});
    box.get<RigidBody2D>()->setGravityScale(0);
    auto& zoneLog = zone.add<ContactLog>();
    s.frames(2);
    box.setShown(false);
    s.frames(2);
    box.setShown(true);
    s.frames(2);
    EXPECT_EQ(zoneLog.lines(), (Lines{"enter Box", "leave Box", "enter Box"}));
}

// Each side's enters and leaves pair up: never a leave without its enter, never two enters.
void expectBalanced(const ContactLog& log) {
    int open = 0;
    for (auto& h : log.heard) {
        if (h.kind == "enter") {
            EXPECT_EQ(open++, 0) << "second enter";
        } else if (h.kind == "leave") {
            EXPECT_EQ(--open, 0) << "leave without enter";
        }
    }
}

TEST(Contacts, HandlerRemovingTheOtherObject) {
    DropThroughZone s;
    s.zoneLog.react = [&](const std::string& kind, const Contact& c) {
        if (kind == "enter") s.engine.remove(*c.other);
    };
    s.seconds(2);
    EXPECT_TRUE(s.falling.removed());
    EXPECT_EQ(s.zoneLog.lines(), (Lines{"enter Box", "leave Box"}));
    EXPECT_EQ(s.boxLog.count("leave"), 0);
    EXPECT_TRUE(s.floorLog.heard.empty());
}

TEST(Contacts, HandlerHidingTheOtherObject) {
    DropThroughZone s;
    s.zoneLog.react = [&](const std::string& kind, const Contact& c) {
        if (kind == "enter") c.other->setShown(false);
    };
    s.seconds(1);
    Vec3 held = s.falling.position();
    s.seconds(1);
    EXPECT_EQ(s.falling.position(), held);
    EXPECT_EQ(s.zoneLog.lines(), (Lines{"enter Box", "leave Box"}));
    expectBalanced(s.boxLog);
    EXPECT_TRUE(s.floorLog.heard.empty());
}

TEST(Contacts, HandlerRemovingItsOwnObjectAndTheOther) {
    DropThroughZone s;
    s.zoneLog.react = [&](const std::string& kind, const Contact& c) {
        if (kind != "enter") return;
        s.engine.remove(s.zone);
        s.engine.remove(*c.other);
    };
    s.seconds(2);
    EXPECT_EQ(s.zoneLog.lines(), Lines{"enter Box"});
    EXPECT_EQ(s.boxLog.count("leave"), 0);
}

TEST(Contacts, HandlerCreatingBodies) {
    DropThroughZone s;
    int made = 0;
    s.floorLog.react = [&](const std::string& kind, const Contact& c) {
        if (kind != "hit" || c.other->name() != "Box") return;
        // A new falling box, and a new trigger right where the box stands.
        s.box("Spawned" + std::to_string(made++), {3, 3});
        s.trigger("Flash", {0, 0.5f}, {2, 2}).add<ContactLog>();
    };
    s.seconds(3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s.floorLog.lines(), (Lines{"hit Box", "hit Spawned0"}));
    EXPECT_NEAR(s.engine.findByName("Spawned0")->position().y, 0.5f, 0.02f);
    EXPECT_EQ(s.engine.findByName("Flash")->get<ContactLog>()->lines(), Lines{"enter Box"});
}

TEST(Contacts, ZoneRemovingItselfWhenManyEnterInOneStep) {
    PhysicsScene s;
    GameObject& zone = s.trigger("Zone", {0, 0}, {10, 2});
    auto& zoneLog = zone.add<ContactLog>();
    zoneLog.react = [&](const std::string& kind, const Contact&) {
        if (kind == "enter") s.engine.remove(zone);
    };
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 4; ++i) {
        GameObject& b = s.box("Box" + std::to_string(i), {i * 2.f - 3, 0});
        b.get<RigidBody2D>()->setGravityScale(0);
        logs.push_back(&b.add<ContactLog>());
    }
    s.frames(3);
    EXPECT_EQ(zoneLog.count("enter"), 1);
    EXPECT_EQ(zoneLog.count("leave"), 0);
    for (ContactLog* l : logs) expectBalanced(*l);
}

TEST(Contacts, TriggerSwitchedAtRunTimeLetsGo) {
    PhysicsScene s;
    GameObject& link = s.ground(0, 4, "Link");
    GameObject& box = s.box("Box", {0, 0.5f});
    s.seconds(1);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    link.get<BoxCollider2D>()->setTrigger(true);
    s.seconds(1);
    EXPECT_LT(box.position().y, -2);
}

// A trigger done with (a collected coin): it lets go of what it overlaps and, moved over
// something else, meets nothing there.
TEST(Contacts, ATriggerThatStopsTouchingLetsGoAndMeetsNothingMore) {
    PhysicsScene s;
    s.ground(0);
    GameObject& zone = s.trigger("Zone", {0, 1}, {4, 4});
    s.box("Box", {0, 1});
    ContactLog& log = zone.add<ContactLog>();
    s.seconds(1);
    EXPECT_EQ(log.lines(), Lines{"enter Box"});
    zone.get<Collider2D>()->stopTouching();
    s.seconds(0.5f);
    EXPECT_EQ(log.lines(), (Lines{"enter Box", "leave Box"}));
    s.box("Other", {6, 1});
    zone.setPosition({6, 1, 0});
    s.seconds(1);
    EXPECT_EQ(log.lines(), (Lines{"enter Box", "leave Box"}));
}

TEST(Contacts, SceneUnloadingDropsContactsQuietly) {
    DropThroughZone s;
    s.seconds(1.5);  // the box is in the zone... or past it: either way contacts are live
    s.world.sceneUnloading();
    s.engine.remove(s.zone);
    s.engine.remove(s.falling);
    s.engine.remove(s.floor);
    std::size_t heard = s.zoneLog.heard.size() + s.boxLog.heard.size() + s.floorLog.heard.size();
    s.frames(3);
    EXPECT_EQ(s.zoneLog.heard.size() + s.boxLog.heard.size() + s.floorLog.heard.size(), heard);
}

// Scenes made in code: "Next" is a floor.
class FloorScenes : public SceneSource {
public:
    void build(Engine& engine, const std::string&) override {
        GameObject& floor = engine.createObject("NewFloor");
        floor.setPosition({0, -20.5f, 0});
        floor.add<BoxCollider2D>().setSize({100, 1});
    }
    GameObject& build(Engine&, const ObjectDescription&, GameObject*) override { throw std::logic_error("no templates"); }
};

TEST(Contacts, HandlerSwitchingTheSceneWithContactsStillPending) {
    PhysicsScene s;
    FloorScenes scenes;
    s.engine.setSceneSource(&scenes);
    GameObject& zone = s.trigger("Zone", {0, 0}, {10, 2});
    int enters = 0;
    zone.add<ContactLog>().react = [&](const std::string& kind, const Contact&) {
        // Frees every object of this scene, this one included, while three more boxes'
        // enters wait to be delivered.
        if (kind == "enter" && ++enters == 1) s.engine.openScene("Next");
    };
    for (int i = 0; i < 4; ++i) {
        GameObject& b = s.box("Box" + std::to_string(i), {i * 2.f - 3, 0});
        b.get<RigidBody2D>()->setGravityScale(0);
    }
    GameObject& keeper = s.box("Keeper", {30, 0});
    s.engine.keepAcrossScenes(keeper);
    // Kept, but tied to a post that is not: the tie must let go, not point at freed memory.
    GameObject& post = s.box("Post", {30, 2});
    post.get<RigidBody2D>()->setBodyType(BodyType::Static);
    auto& tie = keeper.add<HingeJoint2D>();
    tie.setConnectedBody(post.get<RigidBody2D>());
    s.frames(1);
    EXPECT_EQ(enters, 1);

    s.seconds(3);  // the kept body carries on and lands on the new scene's floor
    EXPECT_FALSE(keeper.removed());
    EXPECT_FALSE(tie.active());
    EXPECT_EQ(tie.connectedBody(), nullptr);
    EXPECT_NEAR(keeper.position().y, -19.5f, 0.02f);
    EXPECT_EQ(s.engine.findByName("Box0"), nullptr);
}

TEST(Contacts, ThreeDimensionalTriggerIgnoresTwoDimensionalColliders) {
    PhysicsScene s;
    s.ground(0);
    GameObject& area = s.object("Area3D", {0, 5});
    auto& trigger = area.add<Trigger3D>();
    trigger.size = {4, 4, 4};
    auto& areaLog = area.add<ContactLog>();
    trigger.onEnter = {BoundCall{&areaLog, ContactLog::classTable().operation("poke"), {}}};
    GameObject& box = s.box("Box", {0, 10});
    s.seconds(3);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);  // fell straight through it
    EXPECT_TRUE(areaLog.heard.empty());
    EXPECT_EQ(areaLog.pokes, 0);
    EXPECT_EQ(s.world.rayCast({3, 8}, {0, -1}, 20), (Vec2{3, 0}));  // not in the way of rays
}

}  // namespace
}  // namespace crestline::physics_test
