#include "vehicle/car_controller.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/drawables.h"
#include "platform/ui/widgets.h"
#include "platform/engine/audio_source.h"
#include "run/game_manager.h"

namespace crestline {

CarController* CarController::instance = nullptr;

ClassTable CarController::describe() {
    return TableBuilder<CarController>()
        .field("centerOfMass", &CarController::centerOfMass)
        .field("rb2D", &CarController::rb2D)
        .field("motorWheel", &CarController::motorWheel)
        .field("speed", &CarController::speed)
        .field("isGrounded", &CarController::isGrounded)
        .field("groundDistance", &CarController::groundDistance)
        .field("motorPower", &CarController::motorPower)
        .field("decelerationSpeed", &CarController::decelerationSpeed)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("RotateForce", &CarController::RotateForce)
        .field("EngineSoundS", &CarController::EngineSoundS)
        .field("isMobile", &CarController::isMobile)
        .field("wheelParticle", &CarController::wheelParticle)
        .field("powerTemp", &CarController::powerTemp)
        .field("em", &CarController::em)
        .field("emSmoke", &CarController::emSmoke)
        .field("particlePosition", &CarController::particlePosition)
        .field("useSmoke", &CarController::useSmoke)
        .field("smoke", &CarController::smoke)
        .field("smokeTargetSpeed", &CarController::smokeTargetSpeed)
        .field("cameraDistance", &CarController::cameraDistance)
        .field("Multiplyer", &CarController::Multiplyer)
        .field("minP", &CarController::minP)
        .field("maxP", &CarController::maxP)
        .field("HoriTemp", &CarController::HoriTemp)
        .field("_getGasStatus", &CarController::_getGasStatus)
        .op("Acceleration", &CarController::Acceleration)
        .op("Brake", &CarController::Brake)
        .op("GasBrakeRelease", &CarController::GasBrakeRelease)
        .op("BrakeRelease", &CarController::BrakeRelease)
        .op("EngineSoundMobile", &CarController::EngineSoundMobile)
        .op("EngineSoundEditor", &CarController::EngineSoundEditor)
        .op("EngineSoundMin", &CarController::EngineSoundMin);
}

// ---------------------------------------------------------------- pedals

void CarController::Acceleration() {
    log().write("Acceleration");
    _getGasStatus = true;
    HoriTemp = 1;
}

void CarController::Brake() { HoriTemp = -1; }

void CarController::GasBrakeRelease() {
    _getGasStatus = false;
    HoriTemp = 0;
}

// Letting go of the brake while the gas pedal is still held goes back to gas.
void CarController::BrakeRelease() { HoriTemp = _getGasStatus ? 1.f : 0.f; }

float CarController::axis() const { return engine().input().axis("Horizontal"); }

bool CarController::gasInput() const { return axis() > 0 || HoriTemp > 0; }
bool CarController::brakeInput() const { return axis() < 0 || HoriTemp < 0; }

// The axis presses and lets go of the pedals as it crosses zero, and while it moves its value
// is the pedal state (a controller's stick half way is half gas). Only a change of the axis
// writes, so a pedal pressed on screen while a key is held wins until the next change.
void CarController::followKeys() {
    float now = axis();
    if (now == keysBefore_) return;
    if (keysBefore_ < 0 && now >= 0) BrakeRelease();
    if (keysBefore_ > 0 && now <= 0) GasBrakeRelease();
    if (now > 0 && keysBefore_ <= 0) Acceleration();
    if (now < 0 && keysBefore_ >= 0) Brake();
    if (now != 0) HoriTemp = now;
    keysBefore_ = now;
}

// ---------------------------------------------------------------- engine sound

void CarController::easePitch(float pedal) {
    if (!EngineSoundS) return;
    float target = clamp(pedal * Multiplyer, minP, maxP);
    EngineSoundS->pitch = lerp(EngineSoundS->pitch, target, time().dt() * 5);
}

void CarController::EngineSoundMobile() { easePitch(HoriTemp); }
void CarController::EngineSoundEditor() { easePitch(axis()); }

void CarController::EngineSoundMin() {
    if (EngineSoundS && EngineSoundS->pitch > minP) EngineSoundS->pitch -= 1.4f * time().dt();
}

// ---------------------------------------------------------------- hooks

void CarController::onCreate() {
    instance = this;
    // Whether there are keys to follow is the device's to say; a car may only rule them out.
    isMobile = isMobile || engine().input().touchOnly();
    // The camera keeps its place on the screen plane and backs off to the car's distance.
    if (GameObject* camera = engine().findByName("Main Camera")) {
        Vec3 p = camera->position();
        camera->setPosition({p.x, p.y, -cameraDistance});
    }
}

void CarController::onFirstFrame() {
    rb2D = object().get<RigidBody2D>();
    if (rb2D && centerOfMass) {
        Vec3 local = centerOfMass->localPosition();
        rb2D->setCenterOfMass({local.x, local.y});
    }
    if (motorWheel) motorBack = motorWheel->motor();
    startRoutine(checkGround());
    EngineSoundS = object().get<AudioSource>();
    // UpgradeLoader has set the upgraded power by now (it runs at creation).
    powerTemp = motorPower;
    em = wheelParticle;
    emSmoke = smoke;
    if (em) em->emitting = false;
    if (emSmoke) emSmoke->emitting = false;
    _getGasStatus = false;
}

void CarController::onShow() {
    // Hiding the car stopped its ground check; a car shown again after its first frame
    // would otherwise keep the last answer for good.
    if (started()) startRoutine(checkGround());
}

Routine CarController::checkGround() {
    for (;;) {
        co_await waitEndOfFrame();
        Vec3 p = object().position();
        PhysicsWorld* world = PhysicsWorld::of(engine());
        isGrounded = world ? groundWithin(*world, {p.x, p.y}) : std::fabs(p.y) < groundDistance;
    }
}

bool CarController::engineRuns() const {
    const GameManager* run = GameManager::_manager;
    return !run || !run->tankEmpty();
}

bool CarController::groundWithin(PhysicsWorld& world, Vec2 from) const {
    // The question is whether ground lies less than groundDistance below, so the ray looks
    // that far (and a metre more, clear of the edge): whatever it would meet beyond is too
    // far down as well. A hit is where the 1000 m ray puts it, to the last bit.
    if (auto near = world.rayCastHit(from, {0, -1}, 1000, groundDistance + 1))
        return std::fabs(near->point.y - from.y) < groundDistance;
    // Nothing below within 1000 m happens only off the ends of the ground; such a miss reads
    // as a hit at the origin, so the car there counts as grounded near y = 0. Only then does
    // the long ray tell the two apart.
    if (!(std::fabs(from.y) < groundDistance)) return false;
    return std::fabs(world.rayCast(from, {0, -1}, 1000).y - from.y) < groundDistance;
}

void CarController::onPhysicsStep() {
    const float dt = time().dt();
    // An empty tank gives no drive, whatever asks for it (either pedal, any of its corners the
    // lost panel leaves bare, the keys, a controller): no motor, no lean; the car rolls free.
    const bool runs = engineRuns();
    const bool gas = runs && gasInput();
    const bool brake = runs && brakeInput();
    // Above top speed the engine gives nothing and the motor winds down to a stop.
    motorPower = speed > maxSpeed ? 0 : powerTemp;

    if (gas) {
        bool dust = false;
        if (isGrounded) {
            motorBack.motorSpeed = lerp(motorBack.motorSpeed, -motorPower, dt * 1.4f);
            // Wheels spin up dust pulling away from a standstill, and whenever the brake is held.
            if ((speed < 2.3f && HoriTemp > 0) || HoriTemp < 0) {
                if (wheelParticle && particlePosition) wheelParticle->object().setPosition(particlePosition->position());
                dust = true;
            }
        }
        if (em) em->emitting = dust;
    } else if (brake) {
        if (speed < -maxSpeed) {
            if (isGrounded) motorBack.motorSpeed = lerp(motorBack.motorSpeed, 0, dt * 3);
        } else if (isGrounded) {
            motorBack.motorSpeed = lerp(motorBack.motorSpeed, motorPower, dt * 1.4f);
        }
    } else if (isGrounded) {
        motorBack.motorSpeed = lerp(motorBack.motorSpeed, 0, dt * decelerationSpeed);
    }

    if (motorWheel) motorWheel->setMotor({motorBack.motorSpeed, motorBack.maxMotorTorque});

    // Gas leans the car back, brake leans it forward, on the ground and in the air alike.
    if (rb2D) {
        if (gas) rb2D->addTorque(RotateForce);
        if (brake) rb2D->addTorque(-RotateForce);
    }

    if (runs) EngineSoundMobile();
    else easePitch(0);
    if (!isMobile) followKeys();

    if (useSmoke && smoke && emSmoke) {
        if (runs && gasInput() && speed < smokeTargetSpeed) {
            if (_getGasStatus) emSmoke->emitting = true;
        } else {
            emSmoke->emitting = false;
        }
    }

    if (motorWheel) motorWheel->setUseMotor(runs && (HoriTemp != 0 || axis() != 0));
}

void CarController::onLateFrame() {
    if (!rb2D) return;
    Vec2 v = rb2D->velocity();
    speed = std::hypot(v.x, v.y);
    if (brakeInput()) speed = -speed;
}

void CarController::onRemove() {
    if (instance == this) instance = nullptr;
}

}  // namespace crestline
