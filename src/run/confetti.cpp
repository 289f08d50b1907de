#include "run/confetti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable Confetti::describe() {
    return TableBuilder<Confetti>()
        .field("pieces", &Confetti::pieces)
        .field("seconds", &Confetti::seconds)
        .field("speed", &Confetti::speed)
        .field("gravity", &Confetti::gravity)
        .field("seed", &Confetti::seed)
        .field("sound", &Confetti::sound);
}

namespace {
constexpr float kPi = 3.14159265358979f;
// Paper of the coin's gold, the pedals' green and red, the buttons' blue, and white.
constexpr std::array<Color, 6> kPaper{{{1, 0.82f, 0.2f, 1},
                                      {0.37f, 0.83f, 0.23f, 1},
                                      {0.94f, 0.27f, 0.2f, 1},
                                      {0.25f, 0.55f, 0.95f, 1},
                                      {1, 1, 1, 1},
                                      {0.95f, 0.45f, 0.85f, 1}}};
// A scene's wild count makes this many pieces, not more objects than a canvas can take.
constexpr int kMaxPieces = 400;
}  // namespace

float Confetti::random(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void Confetti::onCreate() {
    state_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    const int count = std::clamp(pieces, 0, kMaxPieces);
    for (int i = 0; i < count; ++i) {
        GameObject& piece = engine().createObject("ConfettiPiece" + std::to_string(i), &object());
        piece.setShown(false);
        auto& paper = piece.add<Image>();
        paper.picture = "white";
        paper.size = {random(14, 22), random(8, 12)};
        paper.color = kPaper[static_cast<std::size_t>(i) % kPaper.size()];
        objects_.push_back(&piece);
    }
    flight_.resize(objects_.size());
}

void Confetti::onShow() {
    // Thrown upwards in a fan from along the object's width, the fastest in the middle.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const float angle = random(-65, 65) * kPi / 180, pace = speed * random(0.45f, 1);
        flight_[i] = {{pace * std::sin(angle), pace * std::cos(angle)}, random(-540, 540), random(6, 14), random(0, 2 * kPi)};
        objects_[i]->setLocalPosition({random(-380, 380), random(-20, 20), 0});
        objects_[i]->setLocalRotation(random(0, 360));
        objects_[i]->setShown(true);
    }
    age_ = 0;
    flying_ = !objects_.empty();
    if (sound) sound->play();
}

void Confetti::onFrame() {
    if (!flying_) return;
    const float dt = engine().time().frameDelta;
    age_ += dt;
    if (age_ >= seconds) {
        land();
        return;
    }
    // Paper falls slowly: the air holds it back harder the faster it goes.
    const float drag = std::exp(-1.6f * dt);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Piece& p = flight_[i];
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * drag;
        GameObject& o = *objects_[i];
        Vec3 at = o.localPosition();
        o.setLocalPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        o.setLocalRotation(o.localRotation() + p.turn * dt);
        // It shows its edge and its face in turn as it spins about its long side.
        o.setLocalScale({1, std::cos(p.phase + p.flutter * age_), 1});
    }
}

void Confetti::land() {
    for (GameObject* o : objects_) o->setShown(false);
    flying_ = false;
}

}  // namespace crestline
