#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

#include "platform/store/saved_progress.h"

namespace crestline {

struct StoreSetting {
    std::string key;
    StoredValue value;
};

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string scene = "MainMenu";
    double seconds = 10;
    bool secondsGiven = false;  // a window closes by itself after --seconds only when given
    std::optional<std::string> inputFile;
    std::optional<std::string> storePath;
    std::optional<std::string> reportFile;  // "-" is standard output
    double sampleEvery = 1;
    bool sampleGiven = false;  // the monkey samples once a game minute unless told
    std::vector<std::string> watch;
    unsigned seed = 1;
    std::vector<StoreSetting> settings;
    std::optional<std::string> assetDir;
    std::optional<std::string> sceneDir;         // scenes looked for here before the assets' own
    bool autopilot = false;                      // the careful driver holds the pedals
    std::optional<std::string> screenshotFile;  // headless: what the screen shows, as PNG
    std::optional<double> screenshotAt;          // game time of the screenshot; default the end
    int width = 1280, height = 720;              // headless screen size
    std::optional<std::string> recordFile;       // the run's replay, written when it ends
    std::optional<std::string> replayFile;       // play this replay instead of a player
    std::optional<unsigned> monkey;              // headless: the monkey plays, with this seed
};

// Throws std::invalid_argument with a message fit to show the player.
CommandLine parseCommandLine(const std::vector<std::string>& args);
// "Coins=3000" is an integer, "EngineVolume=0.5" a float, FirstRun="True" a text.
StoreSetting parseStoreSetting(const std::string& text);
// "crestline 1.0.0": the project's version as the build was configured.
std::string versionLine();

}  // namespace crestline
