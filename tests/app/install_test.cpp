// The game as a packager ships it. The game is built once more, alone (BUILD_TESTING=OFF, so
// without GoogleTest, Benchmark or cpp-httplib), into a fresh folder beside this build and
// installed into a fresh prefix; the installed binary, started from another folder, plays from
// its own data with its text drawn, stops with one line when its data folder is gone, and its
// desktop entry, metainfo and manual page pass their checkers. The cheaper cases install this
// build instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;
using testing::Process;
using testing::ProcessResult;

// Nothing of the build's environment may choose the installed game's data.
const std::vector<std::string> kOwnDataOnly{"CRESTLINE_ASSETS=", "CRESTLINE_BAKED="};

ProcessResult run(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
    return Process(program, args, env).wait();
}

// The installed game, started from `folder`.
ProcessResult playFrom(const std::string& folder, const std::string& game, const std::vector<std::string>& args,
                       std::vector<std::string> env = kOwnDataOnly) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    ProcessResult r = Process(game, args, env).wait();
    fs::current_path(before);
    return r;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Level0 driven from another folder: the car moves and no picture or sound is missing.
void expectPlaysLevel0FromAnotherFolder(const std::string& prefix) {
    testing::TempAssets elsewhere;
    elsewhere.write("gas.txt", "0.2 down GasPedal\n");
    ProcessResult r = playFrom(elsewhere.dir(), prefix + "/bin/crestline",
                               {"--headless", "--scene", "Level0", "--seconds", "6", "--input", "gas.txt", "--report",
                                "-", "--screenshot", "shot.png"});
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

// Two screenshots of the main menu that differ only in the coin label's number: with the
// text drawn they differ, with every label blank they would be the same picture.
void expectTextDrawn(const std::string& prefix) {
    testing::TempAssets elsewhere;
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        std::string name = "menu" + std::to_string(i) + ".png";
        ProcessResult r = playFrom(elsewhere.dir(), prefix + "/bin/crestline",
                                   {"--headless", "--seconds", "1", "--set", "Agree=1", "--set",
                                    i == 0 ? "Coins=1" : "Coins=987654", "--screenshot", name});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shots[i] = slurp(elsewhere.path(name));
        ASSERT_FALSE(shots[i].empty());
    }
    EXPECT_NE(shots[0], shots[1]) << "the coin label drew nothing";
}

void expectEntriesValidate(const std::string& prefix) {
    const std::string id = CRESTLINE_APP_ID;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        std::string side = std::to_string(size);
        EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/" + id + ".png")) << side;
    }
    ProcessResult entry = run("/usr/bin/desktop-file-validate", {prefix + "/share/applications/" + id + ".desktop"});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "") << "a hint or a warning";
    const std::string metainfo = prefix + "/share/metainfo/" + id + ".metainfo.xml";
    ProcessResult meta = run("/usr/bin/appstreamcli", {"validate", "--pedantic", "--no-net", metainfo});
    EXPECT_EQ(meta.exitCode, 0) << meta.out << meta.err;
    // Not even a pedantic remark.
    EXPECT_EQ(meta.out.find(": "), std::string::npos) << meta.out;
    const std::string xml = slurp(metainfo);
    EXPECT_NE(xml.find(std::string("<release version=\"") + CRESTLINE_PROJECT_VERSION + "\""), std::string::npos)
        << "the release is the project's version";
    EXPECT_NE(xml.find("<project_license>MIT</project_license>"), std::string::npos);
    for (const char* shot : {"main-menu.png", "desert.png"})
        EXPECT_GT(fs::file_size(prefix + "/share/crestline/screenshots/" + shot), 10000u) << shot;
    EXPECT_TRUE(fs::exists(prefix + "/share/doc/crestline/LICENSE"));
}

// Rendered as `man` shows it, without a warning from the typesetter.
void expectManualPageRenders(const std::string& prefix) {
    ProcessResult man = run("/usr/bin/man", {"--warnings", "-l", prefix + "/share/man/man6/crestline.6"},
                            {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
    EXPECT_EQ(man.exitCode, 0) << man.err;
    EXPECT_EQ(man.err, "");
    for (const char* part : {"SYNOPSIS", "INPUT SCRIPTS", "ENVIRONMENT", "EXIT STATUS", "CRESTLINE_PROBE_ADDRESS",
                             "pointer down|move|up"})
        EXPECT_NE(man.out.find(part), std::string::npos) << part << "\n" << man.out;
}

// One line, exit code 2, naming `where`.
void expectStopsWithOneLine(const ProcessResult& r, const std::string& where) {
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
}

// An installed prefix of this build for the cheaper cases: installing copies a few megabytes.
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
    expectPlaysLevel0FromAnotherFolder(prefix_->dir());
}

TEST_F(Installed, TheInstalledGameReadsTheScenesUnderItsPrefixNotTheBuildsOwn) {
    testing::TempAssets copy;
    fs::copy(prefix_->dir(), copy.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(copy.path("share/crestline/scenes/Level4.json"));
    ProcessResult r = Process(copy.path("bin/crestline"), {"--headless", "--scene", "Level4", "--seconds", "1"},
                              kOwnDataOnly)
                          .wait();
    EXPECT_NE(r.exitCode, 0);
    // The build's own assets have Level4: only the moved prefix's data folder lacks it.
    EXPECT_NE(r.err.find("Level4.json: no such scene"), std::string::npos) << r.err;
}

TEST_F(Installed, DesktopEntryIconsAndMetainfoAreWhereTheDesktopLooksAndValidate) {
    expectEntriesValidate(prefix_->dir());
}

// The README and the pages it leads to, as installed: every link between them that stays on
// the machine leads to a file installed beside them and, with a #part, to one of its headings.
TEST_F(Installed, TheInstalledDocumentsLinkOnlyToInstalledFilesAndHeadings) {
    const fs::path docs = path("share/doc/crestline");
    ASSERT_TRUE(fs::exists(docs / "README.md"));
    // A heading's part name as the link writes it: lower case, spaces as hyphens, punctuation gone.
    auto partName = [](const std::string& heading) {
        std::string part;
        for (unsigned char c : heading) {
            if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) part += static_cast<char>(std::tolower(c));
            else if (c == ' ') part += '-';
        }
        return part;
    };
    auto headings = [&](const fs::path& file) {
        std::vector<std::string> parts;
        std::istringstream in(slurp(file.string()));
        bool fenced = false;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("```")) fenced = !fenced;
            if (fenced || !line.starts_with("#")) continue;
            const auto text = line.find_first_not_of('#');
            if (text != std::string::npos && line[text] == ' ') parts.push_back(partName(line.substr(text + 1)));
        }
        return parts;
    };
    const std::regex link(R"(\]\(([^)\s]+)\))");
    int followed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(docs)) {
        if (entry.path().extension() != ".md") continue;
        const std::string text = slurp(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos || target.starts_with("mailto:")) continue;
            const auto hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path to = file.empty() ? entry.path() : entry.path().parent_path() / file;
            const std::string where = fs::relative(entry.path(), docs).string() + " links to " + target;
            ++followed;
            if (!fs::exists(to)) {
                ADD_FAILURE() << where << ", which is not installed";
                continue;
            }
            if (hash == std::string::npos) continue;
            const auto parts = headings(to);
            EXPECT_TRUE(std::find(parts.begin(), parts.end(), target.substr(hash + 1)) != parts.end())
                << where << ", a heading that is not there";
        }
    }
    EXPECT_GT(followed, 0) << "no link was read";
}

// What a player can mend stops the game at once with one line saying where it looked, never
// a game of blank labels or of the build's folders.
TEST_F(Installed, WithoutItsDataOrItsFontTheGameStopsWithOneLineSayingWhere) {
    testing::TempAssets elsewhere;
    elsewhere.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::string where;
    };
    const Case cases[] = {
        {"no such assets folder", {"CRESTLINE_ASSETS=" + elsewhere.path("gone")}, elsewhere.path("gone")},
        {"no such baked folder", {"CRESTLINE_ASSETS=", "CRESTLINE_BAKED=" + elsewhere.path("gone")}, elsewhere.path("gone")},
        {"a fontconfig that knows no fonts", {"CRESTLINE_ASSETS=", "CRESTLINE_BAKED=", "FONTCONFIG_FILE=" + elsewhere.path("fonts.conf")},
         "DejaVu Sans Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectStopsWithOneLine(playFrom(elsewhere.dir(), path("bin/crestline"), {"--headless", "--seconds", "1"}, c.env),
                               c.where);
    }
}

TEST(CommandLine, HelpAndVersionAnswerAndExitZero) {
    ProcessResult help = testing::runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    ProcessResult version = testing::runGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("crestline ") + CRESTLINE_PROJECT_VERSION + "\n");
}

// The whole way, once: a build of the game alone into a fresh folder, installed into a fresh
// prefix. One test, so one build however many processes run the tests.
TEST(Packaging, TheGameBuiltAloneInstallsAndPlaysFromItsPrefixAndPassesTheCheckers) {
    const std::string build = std::string(CRESTLINE_BUILD_DIR) + "-packaging";
    fs::remove_all(build);
    std::vector<std::string> configure{"-S", CRESTLINE_SOURCE_DIR, "-B", build, "-G", CRESTLINE_CMAKE_GENERATOR,
                                       "-DBUILD_TESTING=OFF", std::string("-DCMAKE_BUILD_TYPE=") + CRESTLINE_BUILD_TYPE,
                                       std::string("-DCMAKE_CXX_COMPILER=") + CRESTLINE_CXX_COMPILER};
    if (std::string(CRESTLINE_COMPILER_LAUNCHER) != "")
        configure.push_back(std::string("-DCMAKE_CXX_COMPILER_LAUNCHER=") + CRESTLINE_COMPILER_LAUNCHER);
    if (CRESTLINE_SANITIZED) configure.push_back("-DCRESTLINE_SANITIZE=ON");
    // Paths under the sources compiled from either build folder are the same to the cache.
    std::vector<std::string> env = kOwnDataOnly;
    if (!std::getenv("CCACHE_BASEDIR")) env.push_back(std::string("CCACHE_BASEDIR=") + CRESTLINE_SOURCE_DIR);
    ProcessResult configured = run(CMAKE_COMMAND, configure, env);
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    const char* jobs = std::getenv("CRESTLINE_JOBS");
    ProcessResult built = run(CMAKE_COMMAND,
                              {"--build", build, "-j", jobs ? jobs : std::to_string(std::thread::hardware_concurrency())}, env);
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;

    // Nothing of the tests was looked for or built.
    const std::string cache = slurp(build + "/CMakeCache.txt");
    for (const char* dependency : {"GTest_DIR", "benchmark_DIR", "CPP_HTTPLIB"})
        EXPECT_EQ(cache.find(dependency), std::string::npos) << dependency;
    for (const char* folder : {"tests", "bench", "fuzz"}) EXPECT_FALSE(fs::exists(build + "/" + folder)) << folder;

    testing::TempAssets prefix;
    ProcessResult installed = run(CMAKE_COMMAND, {"--install", build, "--prefix", prefix.dir()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    {
        SCOPED_TRACE("played from another folder");
        expectPlaysLevel0FromAnotherFolder(prefix.dir());
        expectTextDrawn(prefix.dir());
    }
    {
        SCOPED_TRACE("the data folder moved away");
        fs::rename(prefix.path("share/crestline"), prefix.path("share/crestline.away"));
        testing::TempAssets elsewhere;
        expectStopsWithOneLine(playFrom(elsewhere.dir(), prefix.path("bin/crestline"), {"--headless", "--seconds", "1"}),
                               prefix.path("share/crestline"));
        fs::rename(prefix.path("share/crestline.away"), prefix.path("share/crestline"));
    }
    {
        SCOPED_TRACE("the checkers");
        expectEntriesValidate(prefix.dir());
        expectManualPageRenders(prefix.dir());
    }
    fs::remove_all(build);
}

}  // namespace
}  // namespace crestline
