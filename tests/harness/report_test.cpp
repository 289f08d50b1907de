// The report as the runner writes it: one JSON text laid out as a whole dump would be, with
// every sound started heard once, whichever engine it started in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "harness/report.h"

namespace crestline {
namespace {

// The monkey starts the game again in the same process: the new engine numbers its objects
// from 1 again, and its sources are made where the last engine's stood.
TEST(RunReport, ASoundInANewEngineIsHeardWhateverTheLastEngineHeard) {
    testing::TempAssets dir;
    const std::string target = dir.path("report.json");
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    RunReport report(target, {});
    std::optional<Engine> engine;
    // Each launch: how many times the horn is started in each of its frames.
    for (const std::vector<int>& launch : {std::vector<int>{1, 1}, std::vector<int>{2}}) {
        if (engine) report.engineChanged();
        engine.emplace(store, log);
        AudioSource& horn = engine->createObject("Horn").add<AudioSource>();
        horn.clip = "horn";
        for (int starts : launch) {
            for (int i = 0; i < starts; ++i) horn.play();
            engine->frame(GameTime::kFixedStepSeconds);
            report.afterFrame(*engine, GameTime::kFixedStepSeconds);
        }
    }
    report.finishRun(*engine, 0, 0);
    engine.reset();
    report.finish(store);
    auto sounds = nlohmann::json::parse(testing::slurp(target))["sounds"];
    // Twice in the first launch, then once: started twice in one frame is heard once.
    EXPECT_EQ(sounds.size(), 3u) << sounds;
}

// Written as the run goes, the report still reads exactly as the whole of it dumped at once
// with two spaces a level, to a file as to standard output.
TEST(RunReport, TheTextIsTheWholeReportDumpedWithTwoSpacesALevel) {
    testing::TempAssets dir;
    dir.scene("Bare", R"({ "objects": [ { "name": "Nothing" } ] })");
    dir.write("gas.txt", "0.2 down GasPedal\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a world with sounds, log lines, watched texts and a text that is not UTF-8",
         {"--headless", "--scene", "Level0", "--seconds", "3", "--input", dir.path("gas.txt"), "--watch",
          "LostPanel,CoinsText,Nothing", "--set", "Name=\"\xff\xfe\""}},
        {"a bare scene: no sounds, an empty store",
         {"--headless", "--scenes", dir.path("scenes"), "--scene", "Bare", "--seconds", "0.5"}},
        {"the monkey's field after the others", {"--headless", "--monkey", "3", "--seconds", "120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> toOut = c.args, toFile = c.args;
        toOut.insert(toOut.end(), {"--report", "-"});
        toFile.insert(toFile.end(), {"--report", dir.path("report.json")});
        auto r = testing::runGame(toOut);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto whole = nlohmann::ordered_json::parse(r.out);
        EXPECT_EQ(r.out, whole.dump(2) + "\n");
        ASSERT_EQ(testing::runGame(toFile).exitCode, 0);
        std::string file = testing::slurp(dir.path("report.json"));
        // The monkey's memory figure is this machine's, and may differ from run to run.
        if (whole.contains("monkey")) {
            auto a = whole, b = nlohmann::ordered_json::parse(file);
            a["monkey"].erase("peakMemoryKb");
            b["monkey"].erase("peakMemoryKb");
            EXPECT_EQ(a, b);
        } else {
            EXPECT_EQ(file, r.out);
        }
    }
}

}  // namespace
}  // namespace crestline
