#pragma once
// A coin or a fuel can lying in the level. The car's pickup area (a collider tagged
// "CoinTrigger") collects it: a coin pays its Score into the run, a can fills the tank to
// 100. A collected item then floats up along its own axes and fades out, and is removed once
// it is invisible. An item pays once: floating away it touches nothing more.
// An item nobody touches stays where it is.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class GameManager;
class SpriteRenderer;

enum class ScoreType { Coin = 0, Fuel = 1 };

class ScoreItem : public ComponentOf<ScoreItem> {
public:
    static constexpr const char* kClassName = "ScoreItem";
    static ClassTable describe();
    // The tag of the car's pickup area.
    static constexpr const char* kCollectorTag = "CoinTrigger";
    // A can always fills the tank to this, whatever was left.
    static constexpr int kFuelRefill = 100;

    int Score = 100;
    Vec3 upVector{0, 7, 0};  // "Up__Vector3": the float-away direction, in the item's own axes
    float speed = 2.3f;
    float FadeSpeed = 2.3f;     // alpha lost per second while fading
    ScoreType type = ScoreType::Coin;
    bool canCompute = false;    // set once collected: the float-away runs

    bool collected() const { return Fade; }

    // An item lying where it was put has nothing to do each frame until it is collected.
    ScoreItem() { setFrameWork(false); }

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(const Contact& contact) override;

private:
    void pay();

    GameManager* man = nullptr;
    SpriteRenderer* sprite = nullptr;
    GameObject* trans = nullptr;
    bool Fade = false;
};

}  // namespace crestline
