#include "platform/physics/detail/straight_down_ray.h"

#include <algorithm>

namespace crestline {

namespace {
// Far more than rounding moves a hit off its piece's or box's span (a few float steps at a
// few kilometres), far less than a piece of ground is long: every piece or box a hit could
// come from is asked, and only a few more.
constexpr float kMargin = 0.05f;
// A chain out of order in x (or on a turned body) of at most this many points has each
// piece's box looked at; a longer one leaves the ray to the tree.
constexpr int kPiecesAskedAcross = 64;

int pointsOrder(const b2ChainShape& chain) {
    if (chain.m_count < 2) return 0;
    const b2Vec2* v = chain.m_vertices;
    const int order = v[1].x > v[0].x ? 1 : -1;
    for (int i = 1; i < chain.m_count; ++i)
        if (order > 0 ? !(v[i].x > v[i - 1].x) : !(v[i].x < v[i - 1].x)) return 0;
    return order;
}

// The nearest hit so far, and whether another came at exactly its fraction that the game
// would tell from it: the tree's walk keeps the last of equal hits, in an order of its own.
// The ground's two chains (one each way, see EdgeCollider2D) meet the ray in the same piece
// at the same fraction with the same normal: the same hit of the same collider, whichever.
struct Nearest {
    FirstRayHit hit;
    bool tied = false;

    void ask(b2Fixture& fixture, const b2RayCastInput& input, int child) {
        b2RayCastOutput output;
        if (!fixture.RayCast(&output, input, child)) return;
        if (hit.fixture && output.fraction == hit.fraction) {
            const bool same = output.normal.x == hit.normal.x && output.normal.y == hit.normal.y &&
                              fixture.GetUserData().pointer == hit.fixture->GetUserData().pointer;
            tied = tied || !same;
            return;
        }
        if (hit.fixture && output.fraction > hit.fraction) return;
        hit.fixture = &fixture;
        hit.fraction = output.fraction;
        hit.normal = output.normal;
        tied = false;
    }
};
}  // namespace

void StraightDownRay::forget(const b2Fixture& fixture) {
    std::erase_if(orders_, [&](const auto& entry) { return entry.first == &fixture; });
    changed();
}

int StraightDownRay::orderOf(const b2Fixture& chain) {
    for (const auto& [fixture, order] : orders_)
        if (fixture == &chain) return order;
    const int order = pointsOrder(*static_cast<const b2ChainShape*>(chain.GetShape()));
    orders_.emplace_back(&chain, order);
    return order;
}

const std::vector<StraightDownRay::Held>& StraightDownRay::held(const b2World& world) {
    if (heldKnown_) return held_;
    held_.clear();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;  // its fixtures are in no tree
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            const bool chain = f->GetType() == b2Shape::e_chain;
            held_.push_back({const_cast<b2Fixture*>(f), chain ? orderOf(*f) : 0, chain});
        }
    }
    heldKnown_ = true;
    return held_;
}

std::optional<FirstRayHit> StraightDownRay::cast(const b2World& world, const b2RayCastInput& input) {
    const float x = input.p1.x;
    const float top = input.p1.y + kMargin;
    const float bottom = input.p1.y + input.maxFraction * (input.p2.y - input.p1.y) - kMargin;
    Nearest nearest;
    for (const Held& h : held(world)) {
        b2Fixture& fixture = *h.fixture;
        // Each piece whose box lies across the ray: a shape of one piece, or a short chain
        // that is not in order.
        auto askAcross = [&] {
            const int children = h.chain ? fixture.GetShape()->GetChildCount() : 1;
            for (int child = 0; child < children; ++child) {
                const b2AABB& box = fixture.GetAABB(child);
                if (x < box.lowerBound.x - kMargin || x > box.upperBound.x + kMargin) continue;
                if (bottom > box.upperBound.y || top < box.lowerBound.y) continue;
                nearest.ask(fixture, input, child);
            }
        };
        if (!h.chain) {
            askAcross();
            continue;
        }
        const b2Transform& xf = fixture.GetBody()->GetTransform();
        const auto& chain = *static_cast<const b2ChainShape*>(fixture.GetShape());
        if (h.order == 0 || xf.q.s != 0 || xf.q.c != 1) {
            if (chain.m_count > kPiecesAskedAcross) return std::nullopt;
            askAcross();
            continue;
        }
        const float local = x - xf.p.x;
        const b2Vec2* first = chain.m_vertices;
        const b2Vec2* end = first + chain.m_count;
        // The first point past the near side of the margin; the piece ending there is the
        // first that may reach x, and the pieces on from it until one starts past the far side.
        const b2Vec2* from =
            h.order > 0 ? std::partition_point(first, end, [&](const b2Vec2& v) { return v.x < local - kMargin; })
                        : std::partition_point(first, end, [&](const b2Vec2& v) { return v.x > local + kMargin; });
        for (int piece = std::max(0, static_cast<int>(from - first) - 1); piece < chain.m_count - 1; ++piece) {
            const float start = chain.m_vertices[piece].x;
            if (h.order > 0 ? start > local + kMargin : start < local - kMargin) break;
            nearest.ask(fixture, input, piece);
        }
    }
    if (nearest.tied) return std::nullopt;
    if (nearest.hit.fixture) {
        const float t = nearest.hit.fraction;
        nearest.hit.point = (1.0f - t) * input.p1 + t * input.p2;
    }
    return nearest.hit;
}

}  // namespace crestline
