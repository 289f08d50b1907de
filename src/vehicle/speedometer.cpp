#include "vehicle/speedometer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/rigid_body_2d.h"
#include "vehicle/car_controller.h"
#include "vehicle/gauge_dial.h"

namespace crestline {

namespace {
constexpr float kTopSpeed = 220;
constexpr float kSpeedPerVelocity = 6;  // the dial's units per m/s
constexpr float kRisePerSecond = 20;
constexpr float kFallPerSecond = 10;
}  // namespace

ClassTable Speedometer::describe() {
    return TableBuilder<Speedometer>()
        .field("needleTranform", &Speedometer::needleTranform)
        .field("speedLabelTemplateTransform", &Speedometer::speedLabelTemplateTransform)
        .field("speedMax", &Speedometer::speedMax)
        .field("speed", &Speedometer::speed)
        .field("carSpeed", &Speedometer::carSpeed);
}

float Speedometer::angleFor(float value) const {
    return dialAngle(value, speedMax, ZERO_SPEED_ANGLE, MAX_SPEED_ANGLE);
}

void Speedometer::onCreate() {
    DialParts parts = findDialParts(object(), kClassName);
    needleTranform = parts.needle;
    speedLabelTemplateTransform = parts.labelTemplate;
    speedMax = kTopSpeed;
    speed = 0;
    buildDialScale(object(), parts, speedMax, ZERO_SPEED_ANGLE, MAX_SPEED_ANGLE);
}

void Speedometer::onFrame() {
    const float dt = time().dt();
    // Last frame's reading decides the direction; the clamp then holds the needle at or
    // below the car's speed. Its bounds are tested low first, so when the car rolls back
    // the first frame that sees it shows the negative speed and the next one shows 0.
    if (carSpeed > 0) speed += kRisePerSecond * dt;
    else speed -= kFallPerSecond * dt;
    speed = clamp(speed, 0, carSpeed);

    // Between cars (none yet, or one being replaced) the dial goes on from the last reading.
    if (CarController* car = engine().findFirst<CarController>()) {
        RigidBody2D* body = car->rb2D ? car->rb2D : car->object().get<RigidBody2D>();
        if (body) carSpeed = body->velocity().x * kSpeedPerVelocity;
    }

    if (needleTranform) needleTranform->setLocalRotation(angleFor(speed));
}

}  // namespace crestline
