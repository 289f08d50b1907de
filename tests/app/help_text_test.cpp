// The game's own help: what --help prints fits a terminal and names everything a player can
// type or set (every input-script action, every environment variable the game reads, every exit
// status), docs/command-line.md quotes it as it is, and the manual page made from it keeps
// its words. Without a display, the player is told what to do instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "harness/input_script.h"
#include "manual_page.h"
#include "usage_text.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpText, FitsEightyColumnsOfPlainText) {
    std::istringstream lines(usage());
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        EXPECT_LE(line.size(), 80u) << "line " << number << ": " << line;
        for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << number << " is not plain ASCII";
    }
}

// The actions as the script reader itself lists them when it meets one it does not know.
TEST(HelpText, ListsEveryInputScriptAction) {
    std::string known;
    try {
        parseInputScript("0 hop Somewhere\n", "script");
        FAIL() << "an unknown action was taken";
    } catch (const std::invalid_argument& e) {
        std::smatch m;
        std::string message = e.what();
        ASSERT_TRUE(std::regex_search(message, m, std::regex(R"(\(([a-z, ]+)\)$)"))) << message;
        known = m[1];
    }
    std::istringstream verbs(std::regex_replace(known, std::regex(","), " "));
    int count = 0;
    for (std::string verb; verbs >> verb; ++count)
        EXPECT_NE(std::string(usage()).find("  TIME " + verb + " "), std::string::npos) << verb;
    EXPECT_GE(count, 8) << known;
}

// Every variable the game's sources read by name, and the exit statuses with their meaning.
TEST(HelpText, NamesEveryEnvironmentVariableAndExitStatus) {
    const std::string help = usage();
    std::set<std::string> variables;
    const std::regex literal(R"re("(CRESTLINE_[A-Z_]+)")re");
    for (const char* folder : {"src", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(CRESTLINE_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string text = slurp(entry.path());
            for (std::sregex_iterator i(text.begin(), text.end(), literal), end; i != end; ++i) variables.insert((*i)[1]);
        }
    for (const char* expected : {"CRESTLINE_STORE", "CRESTLINE_ASSETS", "CRESTLINE_BAKED", "CRESTLINE_PROBE_ADDRESS"})
        EXPECT_TRUE(variables.count(expected)) << expected << " is no longer read: the test's scan missed it";
    const std::string environment = help.substr(help.find("\nEnvironment:\n"));
    for (const std::string& variable : variables)
        EXPECT_NE(environment.find("\n  " + variable), std::string::npos) << variable;
    const std::string statuses = help.substr(help.find("\nExit status:\n"));
    for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 "})
        EXPECT_NE(statuses.find(status), std::string::npos) << status;
}

TEST(HelpText, TheCommandLineDocumentQuotesItWordForWord) {
    const std::string doc = slurp(fs::path(CRESTLINE_SOURCE_DIR) / "docs" / "command-line.md");
    const auto start = doc.find("```\n");
    ASSERT_NE(start, std::string::npos);
    const auto end = doc.find("\n```", start + 4);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(doc.substr(start + 4, end - start - 4 + 1), usage()) << "paste `crestline --help` into docs/command-line.md";
}

TEST(ManualPage, LaysTheHelpOutAsRoff) {
    struct Case {
        const char* help;
        const char* roff;
    };
    const Case cases[] = {
        {"Usage: crestline [OPTION]...\n", ".SH SYNOPSIS\n\\fBcrestline\\fR [OPTION]...\n.SH DESCRIPTION\n"},
        {"x\nExit status:\n", ".SH \"EXIT STATUS\"\n"},
        {"x\nOptions:\n  --seconds S    game seconds\n", ".TP\n\\fB\\-\\-seconds S\\fR\ngame seconds\n"},
        // A term too long for its column has its text on the lines below, indented further.
        {"x\nInput:\n  TIME key KEY down|up\n                press a key\n",
         ".TP\n\\fBTIME key KEY down|up\\fR\npress a key\n"},
        // Prose is kept as it stands, but a line that roff would take for a request is not.
        {"x\n.hidden and a back\\slash\n", ".PP\nx\n\\&.hidden and a back\\eslash\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        const std::string page = manualPage(c.help, "9.8.7", "2027-01-04");
        EXPECT_TRUE(page.starts_with(".TH CRESTLINE 6 \"2027-01-04\" \"crestline 9.8.7\" \"Games\"\n")) << page;
        EXPECT_NE(page.find(c.roff), std::string::npos) << page;
    }
}

// A player who starts the installed game from a terminal without a desktop is told what to
// do, not how the developers run it under a virtual display.
TEST(NoDisplay, TheWindowThatCannotOpenSaysWhatToDoInOneLine) {
    testing::TempAssets dir;
    auto r = testing::runGame({"--store", dir.path("progress.db"), "--seconds", "1"},
                              {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // A window's debug log goes to the terminal too: the reason is the last line.
    ASSERT_TRUE(r.err.ends_with("\n")) << r.err;
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with("crestline: cannot open a window")) << r.err;
    EXPECT_NE(last.find("--headless"), std::string::npos) << last;
    EXPECT_NE(last.find("desktop"), std::string::npos) << last;
    EXPECT_EQ(r.err.find("scripts/"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace crestline
