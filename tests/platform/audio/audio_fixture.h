#pragma once
// A real engine with the mixer in its frame and no sound device: what the game would play is
// rendered offline and looked at as numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "../../support/baked_art.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "platform/engine/audio_source.h"

namespace crestline::testing {

constexpr double kFrame = 1.0 / 60;

// Stereo frames as the mixer writes them, read back by channel.
struct Heard {
    std::vector<float> stereo;

    int frames() const { return static_cast<int>(stereo.size() / 2); }
    float left(int i) const { return stereo[2 * i]; }
    float right(int i) const { return stereo[2 * i + 1]; }
    // Loudest sample from frame `from` on (past a fade, say).
    float peak(int from = 0) const {
        float p = 0;
        for (std::size_t i = 2 * std::size_t(from); i < stereo.size(); ++i) p = std::max(p, std::fabs(stereo[i]));
        return p;
    }
    float rms(int from = 0) const {
        double sum = 0;
        int n = 0;
        for (int i = from; i < frames(); ++i, ++n) sum += double(left(i)) * left(i);
        return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
    }
    int signChanges(int from = 0) const {
        int changes = 0;
        for (int i = from + 1; i < frames(); ++i) changes += (left(i - 1) < 0) != (left(i) < 0);
        return changes;
    }
};

inline DebugLog quietLog() {
    DebugLog log;
    log.setEcho(false);
    return log;
}

class AudioScene : public ::testing::Test {
protected:
    AudioScene() { engine.addSystem(mixer); }

    AudioSource& addSource(const std::string& clip, bool loop = false, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(clip + " source", parent);
        auto& s = o.add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kFrame);
    }
    void runSeconds(double seconds) { run(static_cast<int>(std::ceil(seconds / kFrame))); }

    Heard listen(int frames) {
        Heard h{std::vector<float>(2 * std::size_t(frames), 0.f)};
        mixer.renderInto(h.stereo.data(), frames);
        return h;
    }
    Heard listenSeconds(double seconds) { return listen(static_cast<int>(seconds * mixer.sampleRate())); }

    const Clip& clip(const std::string& name) { return mixer.library().clip(name); }

    int logLinesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                              [&](const DebugLog::Line& l) { return l.text.find(text) != std::string::npos; }));
    }

    // Past the glide a start, stop or pause takes, so what is left is the steady sound.
    int afterGlide() const { return mixer.sampleRate() / 100; }

    SavedProgress store;
    DebugLog log = quietLog();
    Engine engine{store, log};
    Mixer mixer{engine, false, bakedSoundFolders()};  // declared last: goes first, before the engine it reads
};

}  // namespace crestline::testing
