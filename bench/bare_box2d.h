#pragma once
// A bare Box2D world holding copies of another world's bodies, shapes and joints, with no
// engine around it: what stepping the physics alone costs.
#include <memory>

class b2World;

namespace crestline::bench {
std::unique_ptr<b2World> copyWorld(b2World& source);
}
