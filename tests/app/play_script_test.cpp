// scripts/play as a reviewer uses it: set-up and build first, then the game, whose report on
// standard output must be only the report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;

// The build tools stand in as small scripts that talk on standard output as the real ones do
// ("ninja: no work to do."), so the test checks where set-up's words go without building;
// the game is the real one.
TEST(PlayScript, TheReportIsAllThatReachesStandardOutput) {
    testing::TempAssets dir;
    const fs::path tools = dir.path("tools"), build = dir.path("build");
    fs::create_directories(tools);
    fs::create_directories(build);
    auto tool = [&](const std::string& name, const std::string& body) {
        dir.write("tools/" + name, "#!/bin/sh\n" + body + "\n");
        chmod((tools / name).c_str(), 0755);
    };
    tool("dpkg-query", "echo 'install ok installed'");
    tool("cmake", "echo '-- Build files have been written'; echo 'ninja: no work to do.'");
    fs::create_symlink(CRESTLINE_BINARY, build / "crestline");
    const fs::path play = fs::path(CRESTLINE_TEST_SCENES).parent_path().parent_path() / "scripts" / "play";
    auto r = testing::Process("/bin/bash", {play.string(), "--headless", "--scene", "Level0", "--seconds", "1", "--report", "-"},
                              {"PATH=" + tools.string() + ":/usr/bin:/bin", "CRESTLINE_BUILD_DIR=" + build.string()})
                 .wait();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("ninja: no work to do."), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(report.is_discarded()) << r.out.substr(0, 200);
    EXPECT_EQ(report["scene"], "Level0");
}

}  // namespace
}  // namespace crestline
