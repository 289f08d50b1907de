#pragma once
// A shipped scene (or one of the tests' own courses) played headless the way the runner plays it: every frame the script's due
// input (taps, holds and clicks on the widgets' places), then one fixed step. Tests that drive
// a run as a player's fingers would go through here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "game_session.h"
#include "harness/input_script.h"
#include "harness/scripted_player.h"

namespace crestline {

class ScriptedPlay {
public:
    // `assetDir` is the shipped assets unless a test brings its own (TempAssets).
    ScriptedPlay(std::string scene, std::vector<StoreSetting> settings, const std::string& script = "",
                 const std::string& assetDir = CRESTLINE_ASSET_DIR)
        : session_(started(std::move(scene), std::move(settings), assetDir)),
          player_(parseInputScript(script, "input.txt"), "input.txt"),
          sink_(session_->engine()) {}

    void frame() {
        player_.sendDue(now(), session_->engine(), sink_);
        session_->frame(GameTime::kFixedStepSeconds);
        ++frames_;
    }
    // Plays on until game time `seconds` (the frame that starts there has not run yet).
    void until(double seconds) {
        while (now() < seconds - 1e-9) frame();
    }
    double now() const { return static_cast<double>(frames_) / GameTime::kStepsPerSecond; }
    long long frames() const { return frames_; }

    GameSession& session() { return *session_; }
    // How many debug-log lines so far hold `text`.
    int linesSaying(std::string_view text) {
        int n = 0;
        for (auto& line : session_->log().lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    Engine& engine() { return session_->engine(); }

private:
    static std::unique_ptr<GameSession> started(std::string scene, std::vector<StoreSetting> settings,
                                                const std::string& assetDir) {
        auto session = std::make_unique<GameSession>(assetDir, std::nullopt);
        CommandLine cl;
        cl.scene = std::move(scene);
        // The tests' own courses (tests/scenes) open by name beside the shipped worlds.
        cl.sceneDir = CRESTLINE_TEST_SCENES;
        cl.settings = std::move(settings);
        session->start(cl);
        return session;
    }

    std::unique_ptr<GameSession> session_;
    ScriptedPlayer player_;
    EngineInputSink sink_;
    long long frames_ = 0;
};

}  // namespace crestline
