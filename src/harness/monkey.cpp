#include "monkey.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "core/coin_ledger.h"
#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/widget.h"
#include "platform/render/picture_files.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"
#include "run/game_manager.h"
#include "report.h"
#include "scripted_player.h"

namespace crestline {

namespace {

// Long enough for a press to reach what it pays for: a purchase's window, a scene that loads
// a second after the tap and then gives the first start's coins.
constexpr double kCoinsFollowPress = 5;
// Objects come and go with the scenes; a scene that leaves some behind instead makes their
// count rise stretch after stretch. So the peak of each half hour of play is kept, and the
// count keeps growing when that peak rose by more than a few in each of the last few.
constexpr double kStretchSeconds = 1800;
constexpr std::size_t kRisingStretches = 4;
constexpr long kRiseObjects = 8;

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const char* const kKeys[] = {"escape", "left", "right", "a", "d", "space", "return", "f3", "h", "v", "tab"};

}  // namespace

Monkey::Monkey(unsigned seed, std::string storePath) : seed_(seed), storePath_(std::move(storePath)), random_(seed) {}

std::vector<Widget*> Monkey::reachable(const Engine& engine) const {
    std::vector<Widget*> out;
    for (Widget* w : engine.componentsInHierarchyOrder<Widget>())
        if (w->interactable && engine.topmostWidgetAt(w->center()) == w) out.push_back(w);
    return out;
}

Vec2 Monkey::pointOn(const Engine& engine, Widget& widget) {
    // Anywhere on it, as a child's thumb lands: off the middle where it is still the one on top.
    Vec2 c = widget.center();
    Vec2 p{c.x + static_cast<float>(uniform(-0.45, 0.45)) * widget.size.x,
           c.y + static_cast<float>(uniform(-0.45, 0.45)) * widget.size.y};
    return engine.topmostWidgetAt(p) == &widget ? p : c;
}

std::string Monkey::randomText() {
    static const char* const kPieces[] = {"coins", "COINS", "1000", "-1", "\xff\xfe", "\xc3\xa9", "%s", "\"", " ", "\\",
                                          "999999999999", "\n", "a", "ZZ", "\xe2\x82\xac", ""};
    std::string text;
    int pieces = std::uniform_int_distribution<int>(0, 6)(random_);
    for (int i = 0; i < pieces; ++i) text += kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(random_)];
    return text;
}

void Monkey::tap(double now, Widget& widget, InputSink& sink) {
    Vec2 p = pointOn(widget.object().engine(), widget);
    int finger = nextFinger_++;
    sink.press(finger, p);
    releases_.emplace_back(finger, p);
    lastPress_ = now;
    ++moves_["taps"];
}

void Monkey::hold(double now, Widget& widget, InputSink& sink) {
    Vec2 p = pointOn(widget.object().engine(), widget);
    int finger = nextFinger_++;
    sink.press(finger, p);
    // Mostly a few seconds on a pedal, now and then half a minute.
    double length = uniform(0, 1) < 0.1 ? uniform(5, 30) : uniform(0.05, 4);
    holds_.push_back({finger, p, now + length});
    lastPress_ = now;
    ++moves_["holds"];
}

void Monkey::typeInto(double now, Widget& widget, InputSink& sink) {
    tap(now, widget, sink);
    sink.type(randomText());
    ++moves_["texts"];
}

void Monkey::pressKey(double now, InputSink& sink) {
    std::string key = kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random_)];
    sink.keyDown(key);
    keys_.push_back({key, now + uniform(0.02, 3)});
    lastPress_ = now;
    ++moves_["keys"];
}

void Monkey::play(double now, const Engine& engine, InputSink& sink) {
    for (auto& [finger, point] : releases_) sink.release(finger, point);
    releases_.clear();
    std::erase_if(holds_, [&](const Hold& h) {
        if (h.until > now) return false;
        sink.release(h.finger, h.point);
        return true;
    });
    std::erase_if(keys_, [&](const HeldKey& k) {
        if (k.until > now) return false;
        sink.keyUp(k.key);
        return true;
    });
    if (now < nextMove_) return;
    // Restless: something new every fraction of a second, sometimes a flurry.
    nextMove_ = now + (uniform(0, 1) < 0.2 ? uniform(0, 0.1) : uniform(0.1, 1.5));
    double roll = uniform(0, 1);
    if (roll < 0.08) {
        pressKey(now, sink);
        return;
    }
    std::vector<Widget*> shown = reachable(engine);
    if (shown.empty()) return;
    Widget* pick = shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(random_)];
    // Quitting ends everything else the child would try; it happens, but seldom.
    if (pick->object().name().find("Quit") != std::string::npos && uniform(0, 1) > 0.05) return;
    Widget& w = *pick;
    if (w.takesText() && roll < 0.6) typeInto(now, w, sink);
    else if (roll < 0.45 && holds_.size() < 3) hold(now, w, sink);
    else tap(now, w, sink);
}

void Monkey::broken(double now, const Engine& engine, const std::string& what) const {
    char when[32];
    std::snprintf(when, sizeof when, "%.3f", now);
    throw BrokenInvariant("monkey " + std::to_string(seed_) + " at " + when + " s in " + engine.activeScene() + ": " +
                          what);
}

void Monkey::checkFrame(double now, const Engine& engine, const PictureFiles* pictures) {
    int coins = engine.store().readInt(keys::Coins);
    if (coins < 0) broken(now, engine, "the stored coins are negative (" + std::to_string(coins) + ")");
    const GameManager* run = engine.findFirst<GameManager>();
    if (run && run->coins() < 0) broken(now, engine, "the run's coins are negative (" + std::to_string(run->coins()) + ")");
    if (switched_) lastSwitch_ = now;
    bool running = run && engine.timeScale() > 0;
    bool explained = running || now - lastPress_ <= kCoinsFollowPress || now - lastSwitch_ <= kCoinsFollowPress;
    if (coinsKnown_ && coins != coins_ && !explained)
        broken(now, engine, "the coins changed from " + std::to_string(coins_) + " to " + std::to_string(coins) +
                                " with no run going on and nothing pressed");
    // Coins change only as the game's pay and charge paths write them: the stored total is
    // the one the last of them wrote.
    if (const CoinLedger* ledger = CoinLedger::of(engine.store())) {
        const CoinLedger::Entry& last = ledger->last();
        const bool paidOrCharged = last.writes != ledgerWrites_ && last.total == coins;
        if (coinsKnown_ && coins != coins_ && !paidOrCharged)
            broken(now, engine, "the coins changed from " + std::to_string(coins_) + " to " + std::to_string(coins) +
                                    " outside the game's pay and charge paths" +
                                    (last.writes ? std::string(" (the last was \"") + last.path + "\", to " +
                                                       std::to_string(last.total) + ")"
                                                 : std::string()));
        ledgerWrites_ = last.writes;
    }
    coins_ = coins;
    coinsKnown_ = true;

    if (switched_) {
        switched_ = false;
        std::size_t count = engine.objects().size();
        ++visits_[engine.activeScene()];
        auto [first, added] = objectsAtLoad_.emplace(engine.activeScene(), count);
        if (launchScenes_.insert(engine.activeScene()).second) launchPictures_ = static_cast<std::size_t>(-1);
        if (!added && count > first->second + std::max<std::size_t>(64, first->second / 4))
            broken(now, engine, "the scene loads with " + std::to_string(count) + " objects, " +
                                    std::to_string(first->second) + " the first time: something is left behind");
    }
    // Once a game second is plenty for counts and memory.
    if (engine.time().frame % 60 != 0) return;
    noteContent(now, pictures);
    long resident = residentKb();
    if (resident > peakResidentKb_) {
        peakResidentKb_ = resident;
        peakAt_ = now;
        peakScene_ = engine.activeScene();
    }
    std::size_t objects = engine.objects().size();
    peakObjects_ = std::max(peakObjects_, objects);
    if (std::string grown = memory_.add(now, resident); !grown.empty()) broken(now, engine, grown);
    if (std::string rises = objectPeaks_.add(now, static_cast<long>(objects), kRiseObjects); !rises.empty())
        broken(now, engine, "the objects keep growing: the peak of each of the last half hours rose (" + rises + ")");
}

void Monkey::noteContent(double now, const PictureFiles* pictures) {
    const std::size_t read = pictures ? pictures->loaded() : 0;
    if (read == launchPictures_) return;
    launchPictures_ = read;
    std::string whole;
    for (const std::string& scene : launchScenes_) whole += scene + "\n";
    if (pictures) {
        std::vector<std::string> names = pictures->loadedNames();
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) whole += "|" + name;
    }
    if (contentShown_.insert(std::hash<std::string>{}(whole)).second) memory_.newContent(now);
}

std::string RisingPeaks::add(double now, long value, long rise) {
    const auto stretch = static_cast<std::size_t>(now / kStretchSeconds);
    std::string rises;
    if (stretch != current_) {
        // The stretches between are over; a gap of more than the few judged leaves none to judge.
        for (std::size_t n = 0; current_ < stretch && n <= kRisingStretches; ++current_, ++n) {
            finished_.push_back(currentPeak_);
            currentPeak_ = 0;
        }
        current_ = stretch;
        while (finished_.size() > kRisingStretches + 1) finished_.pop_front();
        // Finished stretches only: the one going on may not have peaked yet.
        if (finished_.size() == kRisingStretches + 1) {
            for (std::size_t i = 1; i < finished_.size(); ++i) {
                if (finished_[i] <= finished_[i - 1] + rise) {
                    rises.clear();
                    break;
                }
                rises += (rises.empty() ? "" : ", ") + std::to_string(finished_[i]);
            }
        }
    }
    currentPeak_ = std::max(currentPeak_, value);
    return rises;
}

std::string SettledPeak::add(double now, long valueKb) {
    if (now < settlesAt_) {
        settledPeakKb_ = std::max(settledPeakKb_, valueKb);
        stretch_ = static_cast<std::size_t>(now / kStretchSeconds);
        stretchPeakKb_ = 0;
        over_.clear();
        return "";
    }
    const auto stretch = static_cast<std::size_t>(now / kStretchSeconds);
    std::string grown;
    if (stretch != stretch_) {
        if (stretchPeakKb_ > settledPeakKb_ + kMarginKb) over_.push_back(stretchPeakKb_);
        else over_.clear();
        if (over_.size() == static_cast<std::size_t>(kOverStretches)) {
            std::string peaks;
            for (long kb : over_) peaks += (peaks.empty() ? "" : ", ") + std::to_string(kb);
            grown = "memory grew: the peak of each of the last half hours (" + peaks + " kB) stood more than " +
                    std::to_string(kMarginKb) + " kB over its peak of " + std::to_string(settledPeakKb_) +
                    " kB while play settled";
        }
        stretch_ = stretch;
        stretchPeakKb_ = 0;
    }
    stretchPeakKb_ = std::max(stretchPeakKb_, valueKb);
    return grown;
}

void Monkey::checkStoreFile(double now, const Engine& engine) {
    ++storeChecks_;
    std::vector<std::pair<std::string, StoredValue>> onDisk;
    try {
        onDisk = ProgressFile::readBack(storePath_);
    } catch (const std::exception& e) {
        broken(now, engine, std::string("the store file does not open: ") + e.what());
    }
    auto inMemory = engine.store().snapshot();
    // The file keeps a float bit for bit, so a float is the same when its bits are: a stored
    // NaN equals itself, and 0 and -0 are told apart.
    auto same = [](const std::pair<std::string, StoredValue>& a, const std::pair<std::string, StoredValue>& b) {
        if (a.first != b.first) return false;
        auto* fa = std::get_if<float>(&a.second);
        auto* fb = std::get_if<float>(&b.second);
        if (fa && fb) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
        return a.second == b.second;
    };
    // The first key that differs, so the line says what was lost.
    auto [disk, memory] = std::mismatch(onDisk.begin(), onDisk.end(), inMemory.begin(), inMemory.end(), same);
    if (disk == onDisk.end() && memory == inMemory.end()) return;
    std::string key = disk != onDisk.end() ? disk->first : memory != inMemory.end() ? memory->first : "";
    broken(now, engine, "the store file differs from the game's progress at key \"" + key + "\" after a flush");
}

nlohmann::ordered_json Monkey::summary() const {
    nlohmann::ordered_json out;
    out["seed"] = seed_;
    out["starts"] = starts_;
    nlohmann::ordered_json moves = nlohmann::ordered_json::object();
    for (auto& [kind, n] : moves_) moves[kind] = n;
    out["moves"] = std::move(moves);
    nlohmann::ordered_json visits = nlohmann::ordered_json::object();
    for (auto& [scene, n] : visits_) visits[scene] = n;
    out["visits"] = std::move(visits);
    nlohmann::ordered_json loads = nlohmann::ordered_json::object();
    for (auto& [scene, n] : objectsAtLoad_) loads[scene] = n;
    out["objectsAtLoad"] = std::move(loads);
    out["peakObjects"] = peakObjects_;
    out["storeChecks"] = storeChecks_;
    out["peakMemoryKb"] = std::max(peakResidentKb_, peakResidentKb());
    // Where the resident memory last rose to its peak: a rise late in a long run is the one to
    // look into.
    out["peakMemoryAt"] = shortest(static_cast<float>(peakAt_));
    out["peakMemoryScene"] = peakScene_;
    return out;
}

}  // namespace crestline
