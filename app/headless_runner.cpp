#include "headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include "command_line.h"
#include "game_session.h"
#include "input_script.h"
#include "object_paths.h"
#include "platform/render/renderer.h"
#include "platform/widgets.h"
#include "report.h"

namespace crestline {

namespace {

// Turns scripted actions into the input a player's fingers and keys would give.
class ScriptedPlayer {
public:
    ScriptedPlayer(std::vector<ScriptedAction> actions, std::string fileName)
        : actions_(std::move(actions)), fileName_(std::move(fileName)) {}

    // Queues everything due by game time `now` (and the releases of last frame's clicks).
    void queueDue(double now, Engine& engine) {
        for (auto& [pointer, point] : pendingReleases_) engine.input().pointerUp(pointer, point);
        pendingReleases_.clear();
        for (; next_ < actions_.size() && actions_[next_].time <= now + 1e-9; ++next_) apply(actions_[next_], engine);
    }

private:
    void apply(const ScriptedAction& a, Engine& engine) {
        using K = ScriptedAction::Kind;
        if (a.kind == K::KeyDown) return engine.input().keyDown(a.target);
        if (a.kind == K::KeyUp) return engine.input().keyUp(a.target);
        Vec2 point = widgetPlace(a, engine);
        int pointer = pointerFor(a.target);
        switch (a.kind) {
            case K::Down: engine.input().pointerDown(pointer, point); break;
            case K::Up: engine.input().pointerUp(pointer, point); break;
            case K::Click:
            case K::Text:
                // Pressed in this frame, released in the next, as a quick tap.
                engine.input().pointerDown(pointer, point);
                pendingReleases_.emplace_back(pointer, point);
                if (a.kind == K::Text) engine.input().typeText(a.text);
                break;
            default: break;
        }
    }

    // The press lands on the widget's place on screen, like a finger would.
    Vec2 widgetPlace(const ScriptedAction& a, const Engine& engine) const {
        auto found = findObjectsByPath(engine, a.target);
        std::string where = fileName_ + ":" + std::to_string(a.line) + ": ";
        if (found.empty()) throw std::invalid_argument(where + "no object named \"" + a.target + "\"");
        if (found.size() > 1) {
            std::string paths;
            for (auto* o : found) paths += (paths.empty() ? "" : ", ") + o->path();
            throw std::invalid_argument(where + "\"" + a.target + "\" is ambiguous (" + paths + "); give a path");
        }
        auto* widget = found.front()->get<Widget>();
        if (!widget) throw std::invalid_argument(where + "\"" + a.target + "\" is not a widget");
        return widget->center();
    }

    int pointerFor(const std::string& target) {
        auto [it, added] = pointers_.emplace(target, static_cast<int>(pointers_.size()));
        return it->second;
    }

    std::vector<ScriptedAction> actions_;
    std::string fileName_;
    std::size_t next_ = 0;
    std::map<std::string, int> pointers_;
    std::vector<std::pair<int, Vec2>> pendingReleases_;
};

// What the player would see at that moment, drawn off-screen exactly as the window draws it.
void saveScreenshot(Engine& engine, const CommandLine& cl) {
    auto renderer = Renderer::createHeadless(cl.width, cl.height);
    renderer->draw(engine);
    std::vector<std::uint8_t> png = encodePng(renderer->readPixels());
    std::ofstream out(*cl.screenshotFile, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        throw std::invalid_argument("cannot write the screenshot to " + *cl.screenshotFile);
}

void writeReport(const nlohmann::ordered_json& report, const std::string& target) {
    std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text)) throw std::invalid_argument("cannot write the report to " + target);
}

}  // namespace

int runHeadless(const CommandLine& cl, const std::atomic<bool>& stop) {
    std::vector<ScriptedAction> actions;
    if (cl.inputFile) actions = readInputScript(*cl.inputFile);
    ScriptedPlayer player(std::move(actions), cl.inputFile.value_or(""));

    // Without --store a headless run never touches a player's real progress.
    GameSession session(findAssetDir(cl.assetDir), cl.storePath);
    session.start(cl);
    Engine& engine = session.engine();
    // The snapshot camera captures only when something draws the frame; a tiny off-screen
    // output keeps that cheap (the capture has its own 500 x 500 target).
    auto drawing = Renderer::createHeadless(160, 90);
    drawing->attach(engine);

    // Whole frames of exactly one fixed step; times are frame counts over the step rate, so
    // a 70 s run reports 70, not 70.0000036.
    const double step = GameTime::kFixedStepSeconds;
    const double rate = GameTime::kStepsPerSecond;
    const long long frames = std::llround(cl.seconds * rate);
    const long long framesPerSample = std::max(1LL, std::llround(cl.sampleEvery * rate));
    RunReport report(cl.watch);
    report.sample(0, engine);
    // The screenshot shows the frame that ends at its time (or the last frame).
    const long long screenshotFrame =
        cl.screenshotFile ? std::min(frames, std::llround(cl.screenshotAt.value_or(cl.seconds) * rate)) : -1;
    if (screenshotFrame == 0) saveScreenshot(engine, cl);
    long long frame = 0;
    for (; frame < frames && !stop.load(); ++frame) {
        player.queueDue(static_cast<double>(frame) / rate, engine);
        session.frame(step);
        if (frame + 1 == screenshotFrame) saveScreenshot(engine, cl);
        report.afterFrame(engine, step);
        if ((frame + 1) % framesPerSample == 0) report.sample(static_cast<double>(frame + 1) / rate, engine);
    }
    // The state at exit is always the last sample.
    if (frame % framesPerSample != 0) report.sample(static_cast<double>(frame) / rate, engine);
    drawing->detach();
    session.flush();
    if (cl.reportFile) writeReport(report.finish(engine, static_cast<double>(frame) / rate, frame), *cl.reportFile);
    return stop.load() ? 130 : 0;
}

}  // namespace crestline
