/*
 * Lets the player pick an owned world and start a run in it. The first frame turns the stored
 * choice into a playable one and passes it to choose, which keeps chosen_ and the visible card in
 * step; the arrows reach choose through step, which also stores the pick. A fallback to world 0 is
 * not stored by the first frame, but Play writes chosen_ before it loads the scene.
 */
#include "menus/quick_play.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable QuickPlay::describe() {
    return TableBuilder<QuickPlay>()
        .field("CoinsTXT", &QuickPlay::CoinsTXT)
        .field("worlds", &QuickPlay::worlds)
        .field("previousButton", &QuickPlay::previousButton)
        .field("nextButton", &QuickPlay::nextButton)
        .op("Play", &QuickPlay::Play)
        .op("NextWorld", &QuickPlay::NextWorld)
        .op("PreviousWorld", &QuickPlay::PreviousWorld);
}

// A scene without cards still plays the first world.
int QuickPlay::worldCount() const { return std::max<int>(1, static_cast<int>(worlds.size())); }

// World 0 is answered without asking the store, so there is a world to play even when nothing is
// saved.
bool QuickPlay::playable(int world) const {
    return world == 0 || store().readInt(keys::level(world)) == keys::kYes;
}

void QuickPlay::onFirstFrame() {
    if (CoinsTXT) CoinsTXT->text = std::to_string(store().readInt(keys::Coins));
    int stored = store().readInt(keys::SelectedLevel);
    if (stored < 0 || stored >= worldCount()) {
        log().write("no world " + std::to_string(stored) + " to play; world 0 comes instead");
        stored = 0;
    } else if (!playable(stored)) {
        // Only an edited store chooses a world it does not own; buying one is the way in.
        log().write("world " + std::to_string(stored) + " is not owned; world 0 comes instead");
        stored = 0;
    }
    choose(stored);
    int open = 0;
    // World 0 is counted too, so the count is at least 1 and the arrows need a second playable
    // world to appear.
    for (int w = 0; w < worldCount(); ++w) open += playable(w) ? 1 : 0;
    for (GameObject* arrow : {previousButton, nextButton})
        if (arrow) arrow->setShown(open > 1);
}

// Cards are matched by index, so a null entry still holds the place of its world.
void QuickPlay::choose(int world) {
    chosen_ = world;
    for (int w = 0; w < static_cast<int>(worlds.size()); ++w)
        if (worlds[w]) worlds[w]->setShown(w == world);
}

void QuickPlay::step(int direction) {
    const int n = worldCount();
    for (int k = 1; k < n; ++k) {
        // In C++ the remainder keeps the dividend's sign, hence the added n: one step back from
        // world 0 of 3 gives -1 % 3 = -1, then 2, the last world. Since k stops at n - 1, a player
        // with no other playable world keeps the current choice and nothing is stored.
        int w = ((chosen_ + direction * k) % n + n) % n;
        if (!playable(w)) continue;
        choose(w);
        store().writeInt(keys::SelectedLevel, w);
        return;
    }
}

void QuickPlay::NextWorld() { step(+1); }
void QuickPlay::PreviousWorld() { step(-1); }

void QuickPlay::Play() {
    // The run reads the world from the store for its records, so the two must agree.
    store().writeInt(keys::SelectedLevel, chosen_);
    engine().loadScene(worldScene(chosen_));
}

}  // namespace crestline
