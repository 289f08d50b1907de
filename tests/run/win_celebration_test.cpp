// The win panel celebrates on the real level: shown, it throws its confetti and plays the win
// clip; the paper flies up, comes down and is gone once the burst is over, standing still
// while the game is paused; a second win throws the same pieces again rather than more.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/scripted_play.h"
#include "platform/engine/audio_source.h"
#include "run/confetti.h"

namespace crestline {
namespace {

int piecesShown(const Confetti& c) {
    return static_cast<int>(std::count_if(c.pieceObjects().begin(), c.pieceObjects().end(),
                                          [](const GameObject* o) { return o->shown(); }));
}

float highest(const Confetti& c) {
    float top = -1e9f;
    for (const GameObject* o : c.pieceObjects()) top = std::max(top, o->localPosition().y);
    return top;
}

TEST(WinCelebration, TheWinPanelThrowsConfettiAndPlaysTheWinClipEachTimeItOpens) {
    ScriptedPlay play("Level0", {});
    play.until(0.5);
    Engine& engine = play.engine();
    GameObject& panel = *engine.findByPath("Canvas/WinPanel");
    Confetti& confetti = *engine.findByPath("Canvas/WinPanel/Confetti")->get<Confetti>();
    const AudioSource& sound = *engine.findByPath("Canvas/WinPanel/Confetti")->get<AudioSource>();
    EXPECT_EQ(sound.clip, "win");
    EXPECT_EQ(sound.plays(), 0) << "nothing is celebrated before the win";

    std::size_t objects = 0;
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        panel.setShown(true);
        play.frame();
        ASSERT_GT(confetti.pieceObjects().size(), 20u);
        if (win == 1) objects = engine.objects().size();
        EXPECT_TRUE(confetti.flying());
        EXPECT_EQ(piecesShown(confetti), static_cast<int>(confetti.pieceObjects().size()));
        EXPECT_EQ(sound.plays(), win);
        const float start = highest(confetti);
        play.until(play.now() + 0.3);
        EXPECT_GT(highest(confetti), start + 50) << "the paper is thrown up";

        // Paused, the paper hangs where it is.
        engine.setTimeScale(0);
        const Vec3 held = confetti.pieceObjects().front()->localPosition();
        play.until(play.now() + 1);
        EXPECT_EQ(confetti.pieceObjects().front()->localPosition().y, held.y);
        engine.setTimeScale(1);

        play.until(play.now() + confetti.seconds);
        EXPECT_FALSE(confetti.flying());
        EXPECT_EQ(piecesShown(confetti), 0) << "the burst is over and its paper gone";
        panel.setShown(false);
        play.frame();
    }
    EXPECT_EQ(engine.objects().size(), objects) << "a second win throws the same pieces again";
}

}  // namespace
}  // namespace crestline
