#include "vehicle/boost_script.h"

#include "core/saved_keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/store/saved_progress.h"
#include "vehicle/car_controller.h"
#include "vehicle/gauge_dial.h"

namespace crestline {

namespace {
constexpr float kTop = 10;
constexpr float kLowestReach = 2;
}  // namespace

ClassTable BoostScript::describe() {
    return TableBuilder<BoostScript>()
        .field("needleTranform", &BoostScript::needleTranform)
        .field("speedLabelTemplateTransform", &BoostScript::speedLabelTemplateTransform)
        .field("speedMax", &BoostScript::speedMax)
        .field("speed", &BoostScript::speed)
        .field("vehicleId", &BoostScript::vehicleId)
        .field("engineValue", &BoostScript::engineValue)
        .field("speedValue", &BoostScript::speedValue)
        .field("finalBoostValue", &BoostScript::finalBoostValue)
        .field("needleAcceleration", &BoostScript::needleAcceleration);
}

float BoostScript::angleFor(float value) const {
    return dialAngle(value, speedMax, ZERO_SPEED_ANGLE, MAX_SPEED_ANGLE);
}

void BoostScript::onCreate() {
    DialParts parts = findDialParts(object(), kClassName);
    needleTranform = parts.needle;
    speedLabelTemplateTransform = parts.labelTemplate;
    speedMax = kTop;
    speed = 0;
    buildDialScale(object(), parts, speedMax, ZERO_SPEED_ANGLE, MAX_SPEED_ANGLE);

    vehicleId = store().readInt(keys::SelectedCar);
    engineValue = store().readInt(keys::engine(vehicleId));
    speedValue = store().readInt(keys::speed(vehicleId));

    // Twenty upgrade levels in all fill the dial; a stock car still shows a little push.
    finalBoostValue = static_cast<float>(speedValue + engineValue) / 20.f * 10.f;
    if (finalBoostValue < kLowestReach) finalBoostValue = kLowestReach;

    // Stored levels beyond the shop's 20 give a reach past the dial; the needle then stays
    // down rather than pinning.
    if (finalBoostValue <= 3) needleAcceleration = 5;
    else if (finalBoostValue <= 5) needleAcceleration = 10;
    else if (finalBoostValue <= 10) needleAcceleration = 15;
}

void BoostScript::onFrame() {
    const float dt = time().dt();
    // No car yet reads as the gas let go.
    const float pedal = CarController::instance ? CarController::instance->HoriTemp : 0;
    if (pedal > 0) speed += needleAcceleration * dt;
    else speed -= needleAcceleration * dt;
    speed = clamp(speed, 0, finalBoostValue);
    if (needleTranform) needleTranform->setLocalRotation(angleFor(speed));
}

}  // namespace crestline
