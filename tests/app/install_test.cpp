// The game as a packager installs it: `cmake --install` into a fresh prefix, then the
// installed binary started from another folder plays from its own data; the desktop entry
// and the AppStream metainfo pass their validators; --help and --version answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;
using testing::Process;
using testing::ProcessResult;

ProcessResult run(const std::string& program, const std::vector<std::string>& args) {
    return Process(program, args).wait();
}

// One installed prefix for the whole suite: installing copies a few megabytes.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new testing::TempAssets;
        ProcessResult r = run(CMAKE_COMMAND, {"--install", CRESTLINE_BUILD_DIR, "--prefix", prefix_->dir()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    static std::string path(const std::string& relative) { return prefix_->path(relative); }

    static testing::TempAssets* prefix_;
};
testing::TempAssets* Installed::prefix_ = nullptr;

TEST_F(Installed, TheInstalledGamePlaysLevel0FromItsOwnDataStartedFromAnotherFolder) {
    testing::TempAssets elsewhere;
    elsewhere.write("gas.txt", "0.2 down GasPedal\n");
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.dir());
    ProcessResult r = Process(path("bin/crestline"),
                              {"--headless", "--scene", "Level0", "--seconds", "6", "--input", "gas.txt", "--report", "-",
                               "--screenshot", "shot.png"},
                              {"CRESTLINE_ASSETS=", "CRESTLINE_BAKED="})
                          .wait();
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(elsewhere.path("shot.png")));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_GT(report["samples"].back()["distance"].get<double>(), 20) << "the car drove off";
    for (auto& line : report["log"]) {
        std::string text = line["text"];
        // The pictures and sounds complain in the log when they cannot find their files.
        EXPECT_FALSE(text.starts_with("pictures:") || text.starts_with("sounds:")) << text;
    }
}

TEST_F(Installed, TheInstalledGameReadsTheScenesUnderItsPrefixNotTheBuildsOwn) {
    testing::TempAssets copy;
    fs::copy(prefix_->dir(), copy.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(copy.path("share/crestline/scenes/Level4.json"));
    ProcessResult r = Process(copy.path("bin/crestline"), {"--headless", "--scene", "Level4", "--seconds", "1"},
                              {"CRESTLINE_ASSETS=", "CRESTLINE_BAKED="})
                          .wait();
    EXPECT_NE(r.exitCode, 0);
    // The build's own assets have Level4: only the moved prefix's data folder lacks it.
    EXPECT_NE(r.err.find("Level4.json: no such scene"), std::string::npos) << r.err;
}

TEST_F(Installed, DesktopEntryIconsAndMetainfoAreWhereTheDesktopLooksAndValidate) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        std::string side = std::to_string(size);
        EXPECT_TRUE(fs::exists(path("share/icons/hicolor/" + side + "x" + side + "/apps/crestline.png"))) << side;
    }
    ProcessResult entry = run("/usr/bin/desktop-file-validate", {path("share/applications/crestline.desktop")});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    ProcessResult meta =
        run("/usr/bin/appstreamcli", {"validate", "--no-net", path("share/metainfo/io.github.crestline.Crestline.metainfo.xml")});
    EXPECT_EQ(meta.exitCode, 0) << meta.out << meta.err;
}

TEST(CommandLine, HelpAndVersionAnswerAndExitZero) {
    ProcessResult help = testing::runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    ProcessResult version = testing::runGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("crestline ") + CRESTLINE_PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace crestline
