#include "run/score_item.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/drawables.h"
#include "run/game_manager.h"

namespace crestline {

ClassTable ScoreItem::describe() {
    const std::vector<std::pair<std::string, int>> types{{"Coin", 0}, {"Fuel", 1}};
    return TableBuilder<ScoreItem>()
        .field("Score", &ScoreItem::Score)
        .field("Up__Vector3", &ScoreItem::upVector)
        .field("speed", &ScoreItem::speed)
        .field("FadeSpeed", &ScoreItem::FadeSpeed)
        .enumField("type", &ScoreItem::type, types)
        .field("canCompute", &ScoreItem::canCompute);
}

void ScoreItem::onFirstFrame() {
    man = engine().findFirst<GameManager>();
    sprite = object().get<SpriteRenderer>();
    trans = &object();
}

void ScoreItem::onTriggerEnter(const Contact& contact) {
    if (contact.otherTag() != kCollectorTag) return;
    // Collected already: it is on its way out and has paid.
    if (Fade) return;
    // The car can reach an item in the very step it appears, before its first frame.
    if (!man) man = engine().findFirst<GameManager>();
    // Behind the lost panel the item stays where it lies, for the car a continue brings.
    if (man && man->lost()) return;
    pay();
    // Floating away it touches nothing: its shape stays where it was collected.
    if (auto* collider = object().get<Collider2D>()) collider->stopTouching();
    Fade = true;
    canCompute = true;
    setFrameWork(true);  // the float-away
}

void ScoreItem::pay() {
    if (!man) return;
    if (type == ScoreType::Coin) man->AddCoin(Score);
    else man->AddFuel(kFuelRefill);
}

void ScoreItem::onFrame() {
    if (!Fade || !canCompute) return;
    if (!trans) trans = &object();
    const float dt = time().dt();
    // Along its own axes: a coin placed turned floats away turned.
    const float a = trans->rotation() * 3.14159265f / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    const Vec3 step = upVector * (dt * speed);
    Vec3 p = trans->position();
    trans->setPosition({p.x + step.x * c - step.y * s, p.y + step.x * s + step.y * c, p.z + step.z});

    if (!sprite) sprite = object().get<SpriteRenderer>();
    // Nothing to fade counts as faded.
    if (!sprite || !(sprite->color.a > 0)) {
        canCompute = false;
        engine().remove(object());
        return;
    }
    sprite->color = Color{1, 1, 1, sprite->color.a - FadeSpeed * dt};
}

}  // namespace crestline
