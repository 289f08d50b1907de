#pragma once
// A restless child at the controls: presses and holds whatever is shown, types into text
// boxes, drags sliders, hits keys, pauses, retries, quits and starts again, at random but the
// same for the same seed. After every frame it checks what must always hold; the first
// broken rule ends the run with one line naming it and the seed.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace crestline {

class Engine;
class InputSink;
class PictureFiles;
class Widget;

// A rule the game broke under the monkey's hands; what() names it.
class BrokenInvariant : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The peak of a figure over each stretch of play. A figure that steps up once and stays is
// settling; one whose peak rises stretch after stretch keeps growing. Only the last few
// stretches are kept, however long the play.
class RisingPeaks {
public:
    // Notes `value` at game time `now`; once a stretch is over, returns the last few peaks
    // when each rose more than `rise` over the one before it, else "".
    std::string add(double now, long value, long rise);

private:
    std::deque<long> finished_;  // the peaks of the stretches just before the current one
    std::size_t current_ = 0;
    long currentPeak_ = 0;
};

// Memory that must not grow: once play has settled, the peak of the half hours of play stays
// within kMarginKb of the peak while play settled; a moment's spike (a load, a snapshot) may
// pass it, but growth passes it in every half hour from then on, so kOverStretches in a row
// over it is growth. Play settles kSettleSeconds after it starts and as long after each time
// a launch shows what no launch showed before (a launch keeps what it read until it quits, so
// a launch that shows a new whole may hold more, and that is no growth).
class SettledPeak {
public:
    static constexpr double kSettleSeconds = 1800;
    static constexpr long kMarginKb = 2 * 1024;
    static constexpr int kOverStretches = 4;

    // Something no launch had shown before, shown at game time `now`.
    void newContent(double now) { settlesAt_ = std::max(settlesAt_, now + kSettleSeconds); }
    // Notes `valueKb` at game time `now`; returns why the memory broke the rule, else "".
    std::string add(double now, long valueKb);

private:
    double settlesAt_ = kSettleSeconds;
    long settledPeakKb_ = 0;
    std::size_t stretch_ = 0;
    long stretchPeakKb_ = 0;
    std::vector<long> over_;  // the peaks of the last half hours in a row over the margin
};

class Monkey {
public:
    // `storePath`: the progress file the game writes, which must open after every check.
    Monkey(unsigned seed, std::string storePath);

    // Before a frame at game time `now`: what the child does with it, through `sink` as a
    // finger or a key would.
    void play(double now, const Engine& engine, InputSink& sink);
    // Call after every scene switch and every new start of the game (a quit starts it again).
    void sceneSwitched() { switched_ = true; }
    // A start writes the command line's settings (coins among them) itself: the coins are
    // taken as they are then.
    void gameStarted() {
        ++starts_;
        switched_ = true;
        coinsKnown_ = false;
        ledgerWrites_ = 0;
        launchScenes_.clear();
        launchPictures_ = 0;
    }
    // After a frame: coins, object counts and memory; `pictures`, the launch's art files, tell
    // what it has read. Throws BrokenInvariant.
    void checkFrame(double now, const Engine& engine, const PictureFiles* pictures = nullptr);
    // The file on disk against the store in memory, once everything is flushed. Throws
    // BrokenInvariant.
    void checkStoreFile(double now, const Engine& engine);

    // What the child did and the peaks it saw, for the report.
    nlohmann::ordered_json summary() const;

private:
    struct Hold {
        int finger;
        Vec2 point;
        double until;
    };
    struct HeldKey {
        std::string key;
        double until;
    };
    // Widgets a finger could hit where they are drawn: shown, interactable, on top.
    std::vector<Widget*> reachable(const Engine& engine) const;
    void tap(double now, Widget& widget, InputSink& sink);
    void hold(double now, Widget& widget, InputSink& sink);
    void typeInto(double now, Widget& widget, InputSink& sink);
    void pressKey(double now, InputSink& sink);
    Vec2 pointOn(const Engine& engine, Widget& widget);
    std::string randomText();
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
    [[noreturn]] void broken(double now, const Engine& engine, const std::string& what) const;

    unsigned seed_;
    std::string storePath_;
    std::mt19937 random_;
    double nextMove_ = 0.5;
    std::vector<std::pair<int, Vec2>> releases_;  // taps: released in the next frame
    std::vector<Hold> holds_;
    std::vector<HeldKey> keys_;
    int nextFinger_ = 10;

    // Coins change only through the game's own paths: a run going on, or something the child
    // pressed (a purchase, a continue, a cheat, the first start's gift) shortly before.
    int coins_ = 0;
    bool coinsKnown_ = false;
    std::uint64_t ledgerWrites_ = 0;  // the pays and charges of the game's ledger seen so far
    double lastPress_ = -1e9;
    bool switched_ = true;
    double lastSwitch_ = 0;

    // Objects each scene has just after it loads: a load that leaves more behind each time grows.
    std::map<std::string, std::size_t> objectsAtLoad_;
    std::map<std::string, int> visits_;
    std::size_t peakObjects_ = 0;
    long peakResidentKb_ = 0;
    double peakAt_ = 0;
    std::string peakScene_;
    SettledPeak memory_;
    // What this launch has shown (its scenes, the pictures it read), and a key of each such
    // whole a launch has shown: a launch holds what it read until it quits, so a launch that
    // shows a new whole may hold more, and that is new content, not growth.
    std::set<std::string> launchScenes_;
    std::size_t launchPictures_ = 0;
    std::set<std::size_t> contentShown_;
    void noteContent(double now, const PictureFiles* pictures);
    RisingPeaks objectPeaks_;
    int starts_ = 1;
    std::map<std::string, long long> moves_;
    long long storeChecks_ = 0;
};

}  // namespace crestline
