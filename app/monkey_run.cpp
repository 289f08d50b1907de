#include "monkey_run.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "command_line.h"
#include "failure_line.h"
#include "game_session.h"
#include "harness/monkey.h"
#include "harness/report.h"
#include "harness/scripted_player.h"

namespace crestline {

namespace {

// A crash is an invariant too: the line names the seed before the process dies of it.
// What handled the signal before (the default, or a sanitizer's report) handles it after.
char crashLine[128];
struct sigaction previousHandlers[NSIG];
extern "C" void sayCrash(int signal) {
    ssize_t ignored = write(STDERR_FILENO, crashLine, std::strlen(crashLine));
    (void)ignored;
    sigaction(signal, &previousHandlers[signal], nullptr);
    std::raise(signal);
}

// Without --store the monkey still checks a real file: a fresh one of its own, never the
// player's, gone when the run ends.
class OwnStoreFile {
public:
    OwnStoreFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crestline-monkey-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the monkey's store file");
        folder_ = pattern;
    }
    ~OwnStoreFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path() const { return folder_ + "/progress.db"; }

private:
    std::string folder_;
};

}  // namespace

int runMonkey(const CommandLine& cl, const std::atomic<bool>& stop) {
    std::snprintf(crashLine, sizeof crashLine, "crestline: monkey %u: the game crashed\n", *cl.monkey);
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction say {};
        say.sa_handler = sayCrash;
        sigemptyset(&say.sa_mask);
        sigaction(s, &say, &previousHandlers[s]);
    }

    std::unique_ptr<OwnStoreFile> own;
    if (!cl.storePath) own = std::make_unique<OwnStoreFile>();
    const std::string storePath = own ? own->path() : *cl.storePath;
    const std::string assetDir = findAssetDir(cl.assetDir);

    Monkey monkey(*cl.monkey, storePath);
    const double step = GameTime::kFixedStepSeconds;
    const double rate = GameTime::kStepsPerSecond;
    const long long frames = std::llround(cl.seconds * rate);
    // Hours of play sampled every second would make a long report.
    const double sampleEvery = cl.sampleGiven ? cl.sampleEvery : 60;
    const long long framesPerSample = std::max(1LL, std::llround(sampleEvery * rate));
    // The file is read back once a game minute and after every start.
    const long long framesPerStoreCheck = 60 * GameTime::kStepsPerSecond;
    RunReport report(cl.reportFile, cl.watch);
    std::string brokenLine;

    long long frame = 0;
    std::unique_ptr<GameSession> session;
    while (frame < frames && !stop.load() && brokenLine.empty()) {
        // The quit button ends the game; a child starts it again at once.
        session = std::make_unique<GameSession>(assetDir, storePath);
        session->engine().onSceneSwitched([&monkey] { monkey.sceneSwitched(); });
        session->start(cl);
        if (frame == 0) {
            report.sample(0, session->engine());
        } else {
            monkey.gameStarted();
            report.engineChanged();
        }
        EngineInputSink sink(session->engine());
        try {
            for (; frame < frames && !stop.load() && !session->shell().quitRequested(); ++frame) {
                const double now = static_cast<double>(frame) / rate;
                monkey.play(now, session->engine(), sink);
                session->frame(step);
                report.afterFrame(session->engine(), step);
                monkey.checkFrame(now + step, session->engine(), &session->pictureFiles());
                if ((frame + 1) % framesPerStoreCheck == 0) {
                    session->flush();
                    monkey.checkStoreFile(now + step, session->engine());
                }
                if ((frame + 1) % framesPerSample == 0) report.sample(now + step, session->engine());
            }
            session->flush();
            monkey.checkStoreFile(static_cast<double>(frame) / rate, session->engine());
        } catch (const BrokenInvariant& e) {
            brokenLine = e.what();
        } catch (const std::exception& e) {
            // What the game throws out of a frame would end a player's game: that is broken too.
            brokenLine = "monkey " + std::to_string(*cl.monkey) + " in " + session->engine().activeScene() +
                         ": the game stopped with: " + e.what();
        }
        if (!brokenLine.empty() || frame >= frames || stop.load()) break;
        session.reset();
    }
    const double end = static_cast<double>(frame) / rate;
    if (frame % framesPerSample != 0) report.sample(end, session->engine());
    report.finishRun(session->engine(), end, frame);
    session->close();
    nlohmann::ordered_json summary = monkey.summary();
    summary["broken"] = brokenLine.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(brokenLine);
    report.finish(session->store(), {{"monkey", std::move(summary)}});
    session.reset();
    if (!brokenLine.empty()) {
        std::cerr << "crestline: " << validUtf8(brokenLine) << "\n" << std::flush;
        return 3;
    }
    return stop.load() ? 130 : 0;
}

}  // namespace crestline
