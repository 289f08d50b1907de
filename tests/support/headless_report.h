#pragma once
// The game binary played headless with an input script, and its report read back: how the
// tests that watch a run as a reviewer would (panels shown, texts, the store) get at it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "process.h"

namespace crestline::testing {

// Plays with `options` and `script` as the player's input; the report, or an empty object
// (and a failure) when the game refused.
inline nlohmann::json playHeadless(const std::vector<std::string>& options, const std::string& script = "") {
    // One file a call: the suite runs many tests at once.
    static int calls = 0;
    const std::string input =
        ::testing::TempDir() + "headless-input-" + std::to_string(getpid()) + "-" + std::to_string(++calls) + ".txt";
    std::ofstream(input) << script;
    std::vector<std::string> args{"--headless", "--input", input, "--report", "-"};
    args.insert(args.end(), options.begin(), options.end());
    auto r = runGame(args);
    unlink(input.c_str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

// Whether a sample saw the watched object shown (an object of another scene is not).
inline bool shownIn(const nlohmann::json& sample, const char* name) {
    return sample["shown"].value(name, nlohmann::json()) == true;
}

// The first sample with the named object shown, or null.
inline const nlohmann::json* firstShown(const nlohmann::json& report, const char* name) {
    for (const nlohmann::json& s : report["samples"])
        if (shownIn(s, name)) return &s;
    return nullptr;
}

}  // namespace crestline::testing
