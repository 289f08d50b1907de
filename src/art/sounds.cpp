#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>


namespace crestline {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kRate = SoundLibrary::kSampleRate;

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// The sounds' own noise: a fixed seed per clip, so every start makes the same sounds and
// none of it draws on the engine's random stream (one seed gives one run).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {  // white, in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }
    float between(float lo, float hi) { return lo + (hi - lo) * 0.5f * (next() + 1.0f); }

private:
    std::uint32_t state_;
};

// A one-pole low-pass: cheap, and enough to turn hiss into rumble or rush.
class LowPass {
public:
    explicit LowPass(double cutoffHz) : a_(static_cast<float>(1.0 - std::exp(-kTau * cutoffHz / kRate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// A state-variable band-pass whose centre may move every sample (the swish sweeps).
class BandPass {
public:
    explicit BandPass(float q) : damping_(1.0f / q) {}
    float operator()(float x, double centreHz) {
        float f = static_cast<float>(2.0 * std::sin(kTau * 0.5 * std::min(centreHz, kRate / 6.0) / kRate));
        low_ += f * band_;
        float high = x - low_ - damping_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    float damping_;
    float low_ = 0, band_ = 0;
};

void scaleToPeak(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    for (float& v : s) v *= peak / top;
}

// A one-shot must neither start nor stop on a step, or the speaker clicks.
void fadeEdges(std::vector<float>& s, double inSeconds, double outSeconds) {
    int in = std::min<int>(samplesFor(inSeconds), static_cast<int>(s.size()));
    int out = std::min<int>(samplesFor(outSeconds), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i) s[i] *= float(i) / in;
    for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / out;
}

// A sine by rotation: one multiply-add per sample instead of a sin() call, which keeps the
// library's build at start quick even unoptimised.
class Oscillator {
public:
    Oscillator(double freq, double phase)
        : c_(std::cos(kTau * freq / kRate)), s_(std::sin(kTau * freq / kRate)), x_(std::cos(phase)), y_(std::sin(phase)) {}
    double next() {
        double y = y_;
        double x = x_ * c_ - y_ * s_;
        y_ = x_ * s_ + y_ * c_;
        x_ = x;
        return y;
    }

private:
    double c_, s_, x_, y_;
};

// Adds a decaying sine partial starting at `start` seconds. With `wrap` the tail that runs
// past the end comes back in at the start, which is what keeps a loop seamless.
void addPartial(std::vector<float>& s, double start, double freq, double amp, double decay, double length,
                double phase = 0, double attack = 0.002, bool wrap = false) {
    const int n = static_cast<int>(s.size());
    const int first = samplesFor(start);
    const int count = samplesFor(length);
    const int attackSamples = std::max(1, samplesFor(attack));
    const double fall = std::exp(-1.0 / (decay * kRate));
    Oscillator osc(freq, phase);
    double env = amp;
    for (int i = 0; i < count; ++i) {
        int at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at -= n;  // a partial is shorter than any loop, so it comes round once at most
        }
        if (i > attackSamples && env < 1e-4) break;  // 80 dB down: nothing anyone hears
        double rise = i < attackSamples ? double(i) / attackSamples : 1.0;
        s[at] += static_cast<float>(env * rise * osc.next());
        env *= fall;
    }
}

// ------------------------------------------------------------------- the clips

struct Harmonic { int k; double amp, phase; };

// One second of a note on `f` (a whole number of cycles, so the loop has no seam) built of
// its harmonics.
std::vector<float> harmonicLoop(double f, std::initializer_list<Harmonic> harmonics) {
    std::vector<float> s(kRate, 0.f);
    for (const auto& h : harmonics) {
        Oscillator osc(f * h.k, h.phase);
        for (float& v : s) v += static_cast<float>(h.amp * osc.next());
    }
    return s;
}

// Low-passed noise as long as `s` that loops with it: the filter runs round the loop twice,
// so its memory at the start is what the end of the loop left in it.
std::vector<float> loopedNoise(std::size_t length, std::uint32_t seed, double cutoffHz) {
    Noise noise(seed);
    std::vector<float> white(length);
    for (float& w : white) w = noise.next();
    LowPass filter(cutoffHz);
    std::vector<float> out(length);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < length; ++i) out[i] = filter(white[i]);
    return out;
}

// One second holds exactly 55 cycles of the 55 Hz firing, so every harmonic and the firing
// rhythm of the noise end where they began: the loop has no seam to hear.
Clip makeEngine() {
    const double f = 55.0;
    std::vector<float> s = harmonicLoop(f, {{1, 1.0, 0.0}, {2, 0.62, 0.7}, {3, 0.40, 1.9}, {4, 0.26, 0.4},
                                            {5, 0.15, 2.6}, {6, 0.10, 1.2}, {8, 0.05, 0.3}, {10, 0.03, 2.2}});
    // Exhaust hiss, puffed once per firing.
    const std::vector<float> hiss = loopedNoise(s.size(), 55, 700);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double puff = 0.5 + 0.5 * std::cos(kTau * f * double(i) / kRate);
        s[i] += static_cast<float>(0.9 * hiss[i] * puff * puff);
    }
    scaleToPeak(s, 0.8f);
    return {std::move(s), kRate};
}

// The engine's working note: twice the hum's firing, with more of the upper harmonics and an
// intake rush, so it reads as strain rather than idle.
Clip makeRev() {
    std::vector<float> s = harmonicLoop(110.0, {{1, 1.0, 0.0}, {2, 0.7, 1.1}, {3, 0.55, 2.3}, {4, 0.42, 0.5},
                                                {5, 0.3, 1.7}, {6, 0.22, 2.9}, {7, 0.15, 0.8}, {9, 0.08, 2.0}});
    const std::vector<float> intake = loopedNoise(s.size(), 110, 1500);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += 0.5f * intake[i];
    scaleToPeak(s, 0.7f);
    return {std::move(s), kRate};
}

// Two bell-like notes a fourth apart, the second ringing longer.
Clip makeCoin() {
    std::vector<float> s(samplesFor(0.55), 0.f);
    struct Note { double at, freq, decay; };
    for (const Note& n : {Note{0.0, 987.77, 0.09}, Note{0.075, 1318.51, 0.16}}) {
        addPartial(s, n.at, n.freq, 1.0, n.decay, 0.55 - n.at);
        addPartial(s, n.at, n.freq * 2, 0.35, n.decay * 0.45, 0.55 - n.at, 0.5);
        addPartial(s, n.at, n.freq * 3.01, 0.12, n.decay * 0.3, 0.55 - n.at, 1.1);
    }
    fadeEdges(s, 0.0, 0.02);
    scaleToPeak(s, 0.8f);
    return {std::move(s), kRate};
}

// Bubbles breaking in a spout: each a short tone whose pitch climbs as it closes, over a
// low rush of pouring.
Clip makeFuel() {
    const double length = 0.8;
    std::vector<float> s(samplesFor(length), 0.f);
    Noise noise(7);
    double at = 0.02;
    while (at < length - 0.1) {
        const double f0 = noise.between(260, 520);
        const double dur = noise.between(0.045, 0.075);
        const int first = samplesFor(at);
        const int count = samplesFor(dur);
        double phase = 0;
        for (int i = 0; i < count && first + i < int(s.size()); ++i) {
            double u = double(i) / count;
            phase += kTau * f0 * (1.0 + 1.6 * u * u) / kRate;
            double env = std::pow(std::sin(3.14159265 * u), 2.0) * std::exp(-2.5 * u);
            s[first + i] += static_cast<float>(env * std::sin(phase));
        }
        at += dur + noise.between(0.02, 0.06);
    }
    LowPass pour(1100);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double swell = std::min(1.0, t / 0.08) * std::min(1.0, (length - t) / 0.15);
        s[i] += static_cast<float>(0.6 * swell * pour(noise.next()));
    }
    fadeEdges(s, 0.003, 0.03);
    scaleToPeak(s, 0.7f);
    return {std::move(s), kRate};
}

// A landing: a low body thump, the tyres' rubbery bump over it, and a short rattle of the
// chassis settling.
Clip makeLand() {
    const double length = 0.35;
    std::vector<float> s(samplesFor(length), 0.f);
    addPartial(s, 0.0, 62, 1.0, 0.07, length);
    addPartial(s, 0.0, 118, 0.45, 0.04, length, 0.6);
    addPartial(s, 0.004, 190, 0.25, 0.025, length, 1.3);
    Noise noise(31);
    LowPass body(900);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] += static_cast<float>(0.5 * std::exp(-t / 0.05) * body(noise.next()));
    }
    fadeEdges(s, 0.001, 0.05);
    scaleToPeak(s, 0.8f);
    return {std::move(s), kRate};
}

// Coming down on the roof: the thump, then sheet metal crumpling (band-passed noise in
// uneven bursts) with a few clanks that do not ring in tune.
Clip makeCrash() {
    const double length = 0.9;
    std::vector<float> s(samplesFor(length), 0.f);
    addPartial(s, 0.0, 55, 1.0, 0.09, length);
    addPartial(s, 0.0, 97, 0.5, 0.06, length, 0.4);
    for (auto [at, freq] : {std::pair{0.01, 731.0}, std::pair{0.06, 1163.0}, std::pair{0.15, 887.0}}) {
        addPartial(s, at, freq, 0.35, 0.05, length - at, 0.9);
        addPartial(s, at, freq * 2.76, 0.15, 0.03, length - at, 2.1);
    }
    Noise noise(47);
    BandPass crumple(1.4f);
    LowPass dull(3500);  // sheet metal on sand, not glass
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double bursts = 0.55 + 0.45 * std::sin(kTau * 23 * t) * std::sin(kTau * 7 * t);
        double env = std::exp(-t / 0.22) * bursts;
        s[i] += static_cast<float>(1.3 * env * dull(crumple(noise.next(), 1800 - 900 * t)));
    }
    fadeEdges(s, 0.001, 0.1);
    scaleToPeak(s, 0.8f);
    return {std::move(s), kRate};
}

// A short dry tick with a little body under it, for buttons.
Clip makeClick() {
    std::vector<float> s(samplesFor(0.03), 0.f);
    Noise noise(3);
    addPartial(s, 0, 1900, 1.0, 0.003, 0.03, 0, 0.0003);
    addPartial(s, 0, 420, 0.6, 0.006, 0.03, 0, 0.0005);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] += static_cast<float>(0.5 * noise.next() * std::exp(-double(i) / kRate / 0.001));
    fadeEdges(s, 0.0002, 0.004);
    scaleToPeak(s, 0.6f);
    return {std::move(s), kRate};
}

// Two low buzzes; a second saw a little sharp makes them rough and unmistakably "no".
Clip makeError() {
    std::vector<float> s(samplesFor(0.34), 0.f);
    auto buzz = [&](double start, double dur) {
        const int first = samplesFor(start);
        const int count = samplesFor(dur);
        std::vector<double> env(count);
        for (int i = 0; i < count; ++i) {
            double t = double(i) / kRate;
            env[i] = std::min(1.0, t / 0.005) * std::min(1.0, (dur - t) / 0.02);
        }
        for (double f : {110.0, 116.5}) {
            for (int k = 1; k * f < 6000; ++k) {  // a saw, but only below 6 kHz: no aliasing
                Oscillator osc(f * k, 0);
                for (int i = 0; i < count; ++i) s[first + i] += static_cast<float>(env[i] * osc.next() / k);
            }
        }
    };
    buzz(0.0, 0.14);
    buzz(0.19, 0.14);
    scaleToPeak(s, 0.6f);
    return {std::move(s), kRate};
}

// The crack of a link giving way: a burst of noise and a few inharmonic metal partials,
// then the loose chain clinking as it falls.
Clip makeBreak() {
    std::vector<float> s(samplesFor(0.45), 0.f);
    Noise noise(11);
    float last = 0;
    for (int i = 0; i < samplesFor(0.05); ++i) {
        float w = noise.next();
        s[i] += static_cast<float>((w - last) * std::exp(-double(i) / kRate / 0.004));  // a bright crack
        last = w;
    }
    const double metal[][2] = {{1870, 0.08}, {2950, 0.06}, {4230, 0.05}, {5610, 0.04}, {7020, 0.03}};
    for (const auto& m : metal) addPartial(s, 0, m[0], 0.3, m[1], 0.3, noise.between(0, 6.28f), 0.0005);
    const double clinks[][2] = {{0.09, 0.35}, {0.15, 0.25}, {0.22, 0.18}, {0.31, 0.12}};
    for (const auto& c : clinks)
        for (int p = 0; p < 2; ++p)
            addPartial(s, c[0], noise.between(3000, 5200), c[1], 0.015, 0.08, 0, 0.0005);
    fadeEdges(s, 0.0005, 0.02);
    scaleToPeak(s, 0.85f);
    return {std::move(s), kRate};
}

// Air cut by a blade: band-passed noise whose centre rises and falls with the stroke.
Clip makeCut() {
    const double length = 0.3;
    std::vector<float> s(samplesFor(length), 0.f);
    Noise noise(5);
    BandPass band(2.5f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double u = double(i) / s.size();
        double centre = 600 + 3400 * std::sin(3.14159265 * std::pow(u, 0.8));
        double env = std::pow(std::sin(3.14159265 * std::pow(u, 0.7)), 1.5);
        s[i] = static_cast<float>(env * band(noise.next(), centre));
    }
    fadeEdges(s, 0.002, 0.01);
    scaleToPeak(s, 0.7f);
    return {std::move(s), kRate};
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Four bars at 120 beats a minute, C - Am - F - G, so the last bar leads back to the first.
// Every note is written round the loop, a tail running past the end rings on into the start.
Clip makeMusic() {
    const double beat = 0.5;
    const int n = samplesFor(16 * beat);
    std::vector<float> s(n, 0.f);
    auto wrapped = [&](double at, double freq, double amp, double decay, double length, double attack) {
        addPartial(s, at, freq, amp, decay, length, 0, attack, true);
    };
    // A plucked voice: a few odd harmonics, like a soft triangle.
    auto pluck = [&](double at, int midi, double amp, double decay) {
        double f = noteHz(midi);
        wrapped(at, f, amp, decay, 1.2, 0.005);
        wrapped(at, 3 * f, amp / 9, decay * 0.5, 1.2, 0.005);
        wrapped(at, 5 * f, amp / 25, decay * 0.3, 1.2, 0.005);
    };

    struct Bar { int root; int chord[3]; int melody[8]; };  // melody in eighths, 0 a rest
    const Bar bars[4] = {
        {48, {60, 64, 67}, {76, 79, 84, 79, 76, 74, 72, 0}},   // C
        {45, {57, 60, 64}, {69, 72, 76, 81, 79, 76, 72, 0}},   // Am
        {41, {57, 60, 65}, {77, 81, 84, 81, 79, 77, 76, 74}},  // F
        {43, {59, 62, 67}, {79, 83, 86, 83, 81, 79, 77, 74}},  // G, up to the C again
    };
    Noise noise(120);
    for (int b = 0; b < 4; ++b) {
        const Bar& bar = bars[b];
        const double start = b * 4 * beat;
        for (int q = 0; q < 4; ++q) {
            int bass = q == 2 ? bar.root + 7 : bar.root;  // root, root, fifth, root
            wrapped(start + q * beat, noteHz(bass), 0.30, 0.35, 1.0, 0.008);
            wrapped(start + q * beat, 2 * noteHz(bass), 0.10, 0.2, 1.0, 0.008);
        }
        for (int note : bar.chord) wrapped(start, noteHz(note), 0.06, 1.6, 2.6, 0.12);
        for (int e = 0; e < 8; ++e)
            if (bar.melody[e]) pluck(start + e * beat / 2, bar.melody[e], 0.22, 0.22);
        // A soft kick on one and three, a shaker on the off-beats.
        for (int q : {0, 2}) {
            const int first = samplesFor(start + q * beat);
            double phase = 0;
            for (int i = 0; i < samplesFor(0.25); ++i) {
                double t = double(i) / kRate;
                phase += kTau * (48 + 90 * std::exp(-t / 0.03)) / kRate;
                s[(first + i) % n] += static_cast<float>(0.35 * std::exp(-t / 0.09) * std::sin(phase));
            }
        }
        for (int e = 1; e < 8; e += 2) {
            const int first = samplesFor(start + e * beat / 2);
            float last = 0;
            for (int i = 0; i < samplesFor(0.06); ++i) {
                float w = noise.next();
                s[(first + i) % n] += static_cast<float>(0.03 * (w - last) * std::exp(-double(i) / kRate / 0.012));
                last = w;
            }
        }
    }
    scaleToPeak(s, 0.7f);
    return {std::move(s), kRate};
}

// A level won: the party popper's pop, then a bright fanfare climbing C - E - G to the high
// C, held as a chord that rings out.
Clip makeWin() {
    const double length = 1.4;
    std::vector<float> s(samplesFor(length), 0.f);
    Noise noise(27);
    LowPass body(2400);
    for (int i = 0; i < samplesFor(0.06); ++i) s[i] += static_cast<float>(0.7 * std::exp(-i / (0.012 * kRate)) * body(noise.next()));
    struct Note { double at; int midi; double hold; };
    for (const Note& n : {Note{0.05, 72, 0.1}, Note{0.17, 76, 0.1}, Note{0.29, 79, 0.1}, Note{0.41, 84, 0.8},
                          Note{0.41, 76, 0.8}, Note{0.41, 79, 0.8}}) {
        const double f = noteHz(n.midi), ring = length - n.at;
        addPartial(s, n.at, f, 0.5, n.hold * 0.6 + 0.08, ring, 0, 0.004);
        addPartial(s, n.at, 2 * f, 0.22, n.hold * 0.35 + 0.05, ring, 0.7, 0.004);
        addPartial(s, n.at, 3 * f, 0.1, n.hold * 0.2 + 0.03, ring, 1.3, 0.004);
    }
    fadeEdges(s, 0.001, 0.08);
    scaleToPeak(s, 0.75f);
    return {std::move(s), kRate};
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names{"engine", "rev", "coin", "fuel", "land", "crash", "click", "error", "break", "cut", "win", "music"};
    return names;
}

Clip makeSound(std::string_view name) {
    if (name == "engine") return makeEngine();
    if (name == "rev") return makeRev();
    if (name == "coin") return makeCoin();
    if (name == "fuel") return makeFuel();
    if (name == "land") return makeLand();
    if (name == "crash") return makeCrash();
    if (name == "click") return makeClick();
    if (name == "error") return makeError();
    if (name == "break") return makeBreak();
    if (name == "cut") return makeCut();
    if (name == "win") return makeWin();
    if (name == "music") return makeMusic();
    return Clip{{}, kRate};
}

bool soundLoops(std::string_view name) { return name == "engine" || name == "rev" || name == "music"; }

}  // namespace crestline
