// The mixer following the scene's AudioSources, heard through its offline render.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "audio_fixture.h"
#include "platform/engine/audio_source.h"

namespace crestline::testing {
namespace {

using MixerTest = AudioScene;

TEST_F(MixerTest, NothingSoundsUntilASourcePlays) {
    AudioSource& coin = addSource("coin");
    run(2);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(listen(4800).peak(), 0.f);

    coin.play();
    run(1);
    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_GT(listen(4800).peak(), 0.1f);
}

TEST_F(MixerTest, PlayOnCreateSoundsFromTheFirstFrame) {
    GameObject& o = engine.createObject("Hum");
    o.setShown(false);  // so the fields are set before the source is created
    auto& hum = o.add<AudioSource>();
    hum.clip = "engine";
    hum.loop = true;
    hum.playOnCreate = true;
    o.setShown(true);
    run(1);
    EXPECT_TRUE(hum.playing());
    EXPECT_EQ(mixer.activeVoices(), 1);
}

// At full volume and pitch 1 the mix is the clip itself, the same on both channels; volume
// scales it sample by sample, and the master volume scales everything (under the mix's
// headroom).
TEST_F(MixerTest, VolumeScalesTheClipExactly) {
    struct Case { float volume, master; };
    for (Case c : {Case{1, 1}, Case{0.5f, 1}, Case{0, 1}, Case{1, 0.25f}, Case{0.5f, 0}}) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", master " << c.master);
        mixer.setMasterVolume(c.master);
        listen(mixer.sampleRate());  // the master's glide settles
        AudioSource& s = addSource("coin");
        s.volume = c.volume;
        s.play();
        run(1);
        const Clip& coin = clip("coin");
        Heard h = listen(static_cast<int>(coin.length()));
        for (int i = 0; i < h.frames(); i += 97) {
            ASSERT_NEAR(h.left(i), coin.samples[i] * c.volume * c.master * Mixer::kHeadroom, 1e-6) << "frame " << i;
            ASSERT_EQ(h.left(i), h.right(i));
        }
        if (c.volume * c.master == 0) {
            EXPECT_EQ(h.peak(), 0.f);
        }
        engine.remove(s.object());
        run(1);
        listen(mixer.sampleRate());
    }
}

TEST_F(MixerTest, MasterVolumeIsKeptInRange) {
    for (float asked : {-1.f, 2.f, std::nanf("")}) {
        mixer.setMasterVolume(asked);
        EXPECT_GE(mixer.masterVolume(), 0.f);
        EXPECT_LE(mixer.masterVolume(), 1.f);
    }
}

// Pitch is the playback rate, resampled linearly: the clip is played through in length /
// pitch output frames, and between two samples the mix lies on the line joining them.
TEST_F(MixerTest, PitchIsThePlaybackRate) {
    const Clip& coin = clip("coin");
    const int length = static_cast<int>(coin.length());
    for (float pitch : {0.5f, 1.f, 2.f}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << pitch);
        AudioSource& s = addSource("coin");
        s.pitch = pitch;
        s.play();
        run(1);
        const int lasts = static_cast<int>(std::ceil(length / pitch));
        Heard h = listen(lasts - 2);
        for (int i = 0; i + 1 < h.frames(); i += 101) {
            double at = i * double(pitch);
            int k = static_cast<int>(at);
            double f = at - k;
            double expected = (coin.samples[k] + (coin.samples[k + 1] - coin.samples[k]) * f) * Mixer::kHeadroom;
            ASSERT_NEAR(h.left(i), expected, 1e-5) << "frame " << i;
        }
        EXPECT_EQ(mixer.activeVoices(), 1) << "ended early";
        listen(4);
        EXPECT_EQ(mixer.activeVoices(), 0) << "ran on past the clip";
        engine.remove(s.object());
        run(1);
    }
}

// The engine hum's pitch follows the car while it sounds: the same voice, twice as fast.
TEST_F(MixerTest, VolumeAndPitchFollowTheSourceWhileItSounds) {
    AudioSource& hum = addSource("engine", true);
    hum.play();
    run(1);
    Heard before = listenSeconds(0.5);

    hum.pitch = 2;
    hum.volume = 0.5f;
    run(1);
    Heard after = listenSeconds(0.5);

    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_NEAR(after.rms(afterGlide()) / before.rms(afterGlide()), 0.5, 0.1);
    EXPECT_NEAR(double(after.signChanges(afterGlide())) / before.signChanges(afterGlide()), 2.0, 0.3);
}

// The clip's end is judged on game time, pitch applied, whatever the device has played.
TEST_F(MixerTest, AOneShotCallsFinishedAfterItsLength) {
    const double seconds = clip("coin").seconds();
    for (float pitch : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << pitch);
        AudioSource& s = addSource("coin");
        s.pitch = pitch;
        s.play();
        run(1);
        const int frames = static_cast<int>(std::ceil(seconds / pitch / kFrame));
        run(frames - 1);
        EXPECT_TRUE(s.playing()) << "finished early";
        run(2);
        EXPECT_FALSE(s.playing()) << "never finished";
        engine.remove(s.object());
    }
}

TEST_F(MixerTest, ALoopKeepsGoingUntilStopped) {
    AudioSource& hum = addSource("engine", true);
    hum.play();
    run(1);
    runSeconds(3 * clip("engine").seconds());
    EXPECT_TRUE(hum.playing());
    Heard h = listenSeconds(2.5 * clip("engine").seconds());
    EXPECT_GT(h.peak(h.frames() - 4800), 0.1f) << "the loop fell silent after its first pass";

    hum.stop();
    run(1);
    Heard stopped = listenSeconds(0.1);
    EXPECT_EQ(stopped.peak(afterGlide()), 0.f);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

// A loop turned off while it sounds plays to the end of its clip and finishes there.
TEST_F(MixerTest, ALoopTurnedOffEndsAtTheClipEnd) {
    AudioSource& hum = addSource("engine", true);
    hum.play();
    run(1);
    runSeconds(0.5);
    hum.loop = false;
    runSeconds(0.45);
    EXPECT_TRUE(hum.playing());
    runSeconds(0.1);
    EXPECT_FALSE(hum.playing());
}

TEST_F(MixerTest, ANewPlayRestartsTheSourcesOneVoice) {
    const Clip& coin = clip("coin");
    AudioSource& s = addSource("coin");
    s.play();
    run(1);
    listen(static_cast<int>(coin.length()) / 2);
    runSeconds(coin.seconds() / 2);

    s.play();
    run(1);
    listen(afterGlide());
    EXPECT_EQ(mixer.activeVoices(), 1);
    listen(static_cast<int>(coin.length()) - 2 * afterGlide());
    EXPECT_EQ(mixer.activeVoices(), 1) << "the restart went on from where the first play was";

    // Game time restarts too: the second play finishes a whole clip after it began.
    runSeconds(coin.seconds() - 0.1);
    EXPECT_TRUE(s.playing());
    runSeconds(0.15);
    EXPECT_FALSE(s.playing());
}

TEST_F(MixerTest, TwoPlaysInOneFrameAreOneVoice) {
    AudioSource& s = addSource("coin");
    s.play();
    s.play();
    run(1);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(MixerTest, APlayStoppedBeforeTheFrameIsNeverHeard) {
    AudioSource& s = addSource("coin");
    s.play();
    s.stop();
    run(1);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(listen(4800).peak(), 0.f);
}

// Hiding the source's object, a parent of it, or removing it: the sound stops with it.
TEST_F(MixerTest, TheSoundGoesWithItsObject) {
    struct Case {
        const char* what;
        void (*act)(Engine&, GameObject& parent, GameObject& own);
        bool playingAfter;  // a removed source is not told anything
    };
    const Case cases[] = {
        {"hidden", [](Engine&, GameObject&, GameObject& own) { own.setShown(false); }, false},
        {"parent hidden", [](Engine&, GameObject& parent, GameObject&) { parent.setShown(false); }, false},
        {"removed", [](Engine& e, GameObject&, GameObject& own) { e.remove(own); }, true},
        {"parent removed", [](Engine& e, GameObject& parent, GameObject&) { e.remove(parent); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = engine.createObject("Car");
        AudioSource& hum = addSource("engine", true, &parent);
        hum.play();
        run(1);
        listen(4800);
        c.act(engine, parent, hum.object());
        run(1);
        EXPECT_EQ(listen(4800).peak(afterGlide()), 0.f);
        EXPECT_EQ(mixer.activeVoices(), 0);
        EXPECT_EQ(hum.playing(), c.playingAfter);
        if (!parent.removed()) {
            parent.setShown(true);
            hum.object().setShown(true);
            run(1);
            EXPECT_EQ(mixer.activeVoices(), 0) << "showing it again is not a play";
            engine.remove(parent);
            run(1);
        }
    }
}

TEST_F(MixerTest, APlayOnAHiddenObjectIsOverAtOnce) {
    AudioSource& s = addSource("coin");
    s.object().setShown(false);
    s.play();
    run(1);
    EXPECT_FALSE(s.playing());
    EXPECT_EQ(mixer.activeVoices(), 0);
}

// A scene with nothing in it: the switch itself is what is looked at.
class EmptyScenes : public SceneSource {
public:
    void build(Engine&, const std::string&) override {}
    GameObject& build(Engine&, const ObjectDescription&, GameObject*) override { throw std::logic_error("no templates"); }
};

TEST_F(MixerTest, TheSceneUnloadingStopsAllButKeptObjectsSounds) {
    EmptyScenes scenes;
    engine.setSceneSource(&scenes);
    AudioSource& hum = addSource("engine", true);
    GameObject& kept = engine.createObject("Jukebox");
    AudioSource& music = addSource("music", true, &kept);
    engine.keepAcrossScenes(kept);
    hum.play();
    music.play();
    run(1);
    ASSERT_EQ(mixer.activeVoices(), 2);

    engine.openScene("Next");
    run(1);
    listen(4800);
    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_TRUE(music.playing());
    EXPECT_GT(listen(4800).peak(), 0.05f);
}

// With the time scale at 0 world sounds hold their place; the menu's sounds go on.
TEST_F(MixerTest, ThePauseHoldsWorldSoundsButNotTheMenus) {
    struct Case { const char* clip; bool heardInPause; };
    for (Case c : {Case{"coin", false}, Case{"fuel", false}, Case{"click", true}, Case{"error", true}}) {
        SCOPED_TRACE(c.clip);
        engine.setTimeScale(0);
        AudioSource& s = addSource(c.clip);
        s.play();
        run(1);
        EXPECT_EQ(listen(2400).peak() > 0, c.heardInPause);
        if (!c.heardInPause) {
            EXPECT_EQ(mixer.activeVoices(), 1) << "a held sound keeps its voice";
            engine.setTimeScale(1);
            run(1);
            EXPECT_GT(listen(2400).peak(), 0.05f) << "did not come back after the pause";
        }
        engine.setTimeScale(1);
        engine.remove(s.object());
        run(1);
        listen(4800);
    }
}

TEST_F(MixerTest, APausedSoundResumesWhereItWas) {
    const Clip& coin = clip("coin");
    AudioSource& s = addSource("coin");
    s.play();
    run(1);
    const int played = static_cast<int>(coin.length()) / 2;
    listen(played);
    runSeconds(coin.seconds() / 2);

    engine.setTimeScale(0);
    run(1);
    Heard paused = listenSeconds(1);
    EXPECT_EQ(paused.peak(afterGlide()), 0.f);
    runSeconds(2 * coin.seconds());
    EXPECT_TRUE(s.playing()) << "finished while paused";

    engine.setTimeScale(1);
    run(1);
    // What is left is the second half, less the few milliseconds the fade into the pause took.
    listen(static_cast<int>(coin.length()) - played - 2 * afterGlide());
    EXPECT_EQ(mixer.activeVoices(), 1);
    listen(2 * afterGlide());
    EXPECT_EQ(mixer.activeVoices(), 0);
    runSeconds(coin.seconds() / 2 + 0.05);
    EXPECT_FALSE(s.playing());
}

// The engine's other time scales are slow motion, not a pause: the sound plays at its rate.
TEST_F(MixerTest, ASlowTimeScaleDoesNotSlowTheSound) {
    engine.setTimeScale(0.25f);
    AudioSource& s = addSource("coin");
    s.play();
    run(1);
    runSeconds(clip("coin").seconds() + 0.05);
    EXPECT_FALSE(s.playing());
}

TEST_F(MixerTest, AnUnknownClipIsSilenceAndOneLogLine) {
    AudioSource& a = addSource("horn");
    AudioSource& b = addSource("horn");
    a.play();
    b.play();
    run(1);
    EXPECT_EQ(listen(4800).peak(), 0.f);
    EXPECT_EQ(mixer.activeVoices(), 0);
    run(1);
    EXPECT_FALSE(a.playing()) << "a sound of no length is over at once";
    a.play();
    run(2);
    EXPECT_EQ(logLinesWith("\"horn\""), 1);
}

// A looping source of no sound is silent for as long as it is asked to play.
TEST_F(MixerTest, AnUnknownLoopPlaysSilentlyUntilStopped) {
    AudioSource& s = addSource("", true);
    s.play();
    runSeconds(1);
    EXPECT_TRUE(s.playing());
    EXPECT_EQ(listen(4800).peak(), 0.f);
}

TEST_F(MixerTest, OddSourceValuesStayInBounds) {
    struct Case { float volume, pitch; };
    for (Case c : {Case{5, 1}, Case{-1, 1}, Case{1, 0}, Case{1, -3}, Case{std::nanf(""), std::nanf("")}, Case{1, 1000}}) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", pitch " << c.pitch);
        AudioSource& s = addSource("engine", true);
        s.volume = c.volume;
        s.pitch = c.pitch;
        s.play();
        run(1);
        Heard h = listenSeconds(0.2);
        for (float v : h.stereo) ASSERT_TRUE(std::isfinite(v) && v >= -1 && v <= 1);
        engine.remove(s.object());
        run(1);
        listen(4800);
    }
}

// Many sounds at once are held under full scale, never wrapped round, and still loud: the
// limit bends the peaks, it does not turn the mix down.
TEST_F(MixerTest, ALoudMixIsHeldUnderFullScale) {
    for (int i = 0; i < 12; ++i) addSource("engine", true).play();
    run(1);
    Heard h = listenSeconds(0.3);
    EXPECT_GT(h.peak(), 0.85f);
    EXPECT_LT(h.peak(), 0.98f);
}

TEST_F(MixerTest, MoreSoundsThanVoicesDropTheExtraOnesQuietly) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < Mixer::kMaxVoices + 4; ++i) {
        sources.push_back(&addSource("coin"));
        sources.back()->play();
    }
    run(1);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxVoices);
    EXPECT_EQ(logLinesWith("voices busy"), 1);
    // The game side does not know the difference: every one of them finishes on time.
    runSeconds(clip("coin").seconds() + 0.05);
    for (auto* s : sources) EXPECT_FALSE(s->playing());
}

// Without a device (SDL's dummy driver, as on CI) the mixer is silent, says so once, and the
// game sees the same sources finishing at the same moments.
TEST(MixerWithoutDevice, IsSilentAndKeepsTime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine engine(store, log);
    std::unique_ptr<Mixer> mixer;
    ASSERT_NO_THROW(mixer = std::make_unique<Mixer>(engine, true, bakedSoundFolders()));
    engine.addSystem(*mixer);
    EXPECT_FALSE(mixer->hasDevice());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("audio: no sound device"));

    GameObject& o = engine.createObject("Coin");
    auto& coin = o.add<AudioSource>();
    coin.clip = "coin";
    coin.play();
    engine.frame(kFrame);
    const int frames = static_cast<int>(std::ceil(mixer->library().clip("coin").seconds() / kFrame));
    for (int i = 1; i < frames; ++i) engine.frame(kFrame);
    EXPECT_TRUE(coin.playing());
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_FALSE(coin.playing());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(MixerWithoutDevice, ReadsTheKernelsListOfCards) {
    const std::pair<const char*, bool> cases[] = {
        {"--- no soundcards ---\n", false},
        {"", false},
        {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf7f10000 irq 32\n", true},
        {"29 [ThinkPadEC     ]: ThinkPad EC - ThinkPad Console Audio Control\n", true},
    };
    char dir[] = "/tmp/crestline-cards-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/cards";
    for (auto [text, listed] : cases) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_EQ(Mixer::soundCardListed(file), listed);
    }
    std::remove(file.c_str());
    EXPECT_FALSE(Mixer::soundCardListed(file)) << "no list, no card";
    ::rmdir(dir);
}

// On a machine without a card, asking for the device picks no driver that makes ALSA's
// library complain on stderr: the game's own log line is all that is said.
TEST(MixerWithoutDevice, OpeningWithoutACardPrintsNothing) {
    if (Mixer::soundCardListed()) GTEST_SKIP() << "this machine has a sound card";
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    const std::string keep = asked ? asked : "";
    ::unsetenv("SDL_AUDIODRIVER");
    char file[] = "/tmp/crestline-stderr-XXXXXX";
    const int capture = ::mkstemp(file);
    ASSERT_GE(capture, 0);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture, 2);
    {
        SavedProgress store;
        DebugLog log;
        log.setEcho(false);
        Engine engine(store, log);
        Mixer mixer(engine, true, testing::bakedSoundFolders());
        engine.addSystem(mixer);
        engine.frame(kFrame);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    if (asked) ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    std::ifstream in(file);
    const std::string printed((std::istreambuf_iterator<char>(in)), {});
    std::remove(file);
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace crestline::testing
