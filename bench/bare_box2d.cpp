/*
 * Rebuilds a Box2D world from its public getters: bodies with their fixtures and mass first, then
 * the joints between them. The copy has its own bodies and shapes, so stepping it leaves the
 * source as it was. Listeners and user data are not carried over.
 */
#include "bare_box2d.h"

#include <map>

#include <box2d/box2d.h>

namespace crestline::bench {

std::unique_ptr<b2World> copyWorld(b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    // Source body to its copy. Joints name their bodies by pointer, so all bodies have to be in
    // here before the joint loop runs.
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.enabled = b->IsEnabled();
        def.awake = b->IsAwake();
        b2Body* c = copy->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();  // CreateFixture clones the shape
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            c->CreateFixture(&fd);
        }
        // Comes after the fixtures because CreateFixture works the mass out again from the
        // densities; set earlier, a mass given to the source body by hand would be lost.
        b2MassData mass;
        b->GetMassData(&mass);
        c->SetMassData(&mass);
        bodies[b] = c;
    }
    // Wheel and revolute joints are copied, and other types are passed over. Settings not assigned
    // here keep the joint definition's defaults.
    for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() == e_wheelJoint) {
            auto* w = static_cast<b2WheelJoint*>(j);
            b2WheelJointDef d;
            d.bodyA = bodies[w->GetBodyA()];
            d.bodyB = bodies[w->GetBodyB()];
            d.localAnchorA = w->GetLocalAnchorA();
            d.localAnchorB = w->GetLocalAnchorB();
            d.localAxisA = w->GetLocalAxisA();
            d.enableMotor = w->IsMotorEnabled();
            d.motorSpeed = w->GetMotorSpeed();
            d.maxMotorTorque = w->GetMaxMotorTorque();
            d.stiffness = w->GetStiffness();
            d.damping = w->GetDamping();
            copy->CreateJoint(&d);
        } else if (j->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef d;
            d.bodyA = bodies[r->GetBodyA()];
            d.bodyB = bodies[r->GetBodyB()];
            d.localAnchorA = r->GetLocalAnchorA();
            d.localAnchorB = r->GetLocalAnchorB();
            // The angle between the bodies that the joint counts as zero; taken from the source,
            // since the bodies may have turned since the joint was made.
            d.referenceAngle = r->GetReferenceAngle();
            copy->CreateJoint(&d);
        }
    }
    return copy;
}

}  // namespace crestline::bench
