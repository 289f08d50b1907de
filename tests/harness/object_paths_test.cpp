// Paths in input scripts and --watch name panels from the outside in: each name an ancestor
// of the next, so grouping widgets inside a panel breaks no script.
#include <gtest/gtest.h>

#include "../support/scripted_play.h"
#include "harness/object_paths.h"

namespace crestline {
namespace {

TEST(ObjectPaths, EachNameIsAnAncestorOfTheNextAndExactParentsWin) {
    ScriptedPlay game("MainMenu", {});
    Engine& engine = game.engine();
    // A frame put between a panel and its buttons, as a designer regrouping them would.
    GameObject& frame = engine.createObject("Frame", engine.findByPath("Canvas/SettingsPanel"));
    engine.createObject("Deep", &frame);
    engine.createObject("Caption", engine.findByPath("Canvas"));
    engine.createObject("OkButton", engine.findByPath("Canvas/SettingsPanel/Frame/Deep"));
    struct Case { const char* path; std::vector<std::string> found; };
    const Case cases[] = {
        {"MainPanel/PlayButton", {"Canvas/MainPanel/PlayButton"}},
        {"Canvas/PlayButton", {"Canvas/MainPanel/PlayButton"}},             // a grandparent
        {"Canvas/MainPanel/PlayButton", {"Canvas/MainPanel/PlayButton"}},
        {"PlayButton/MainPanel", {}},                                        // inside out
        {"MainPanel/Canvas/PlayButton", {}},                                 // ancestors out of order
        {"WorldPanel/PlayButton", {}},
        {"BackButton", {"Canvas/SettingsPanel/BackButton", "Canvas/WorldPanel/BackButton", "Canvas/CarPanel/BackButton"}},
        {"ReadPolicyPanel/OkButton", {"Canvas/ReadPolicyPanel/OkButton"}},
        {"SettingsPanel/OkButton", {"Canvas/SettingsPanel/Frame/Deep/OkButton"}},
        {"SettingsPanel/Deep/OkButton", {"Canvas/SettingsPanel/Frame/Deep/OkButton"}},
        // Neither sits right under the canvas: both fit loosely, so the name is ambiguous.
        {"Canvas/OkButton", {"Canvas/ReadPolicyPanel/OkButton", "Canvas/SettingsPanel/Frame/Deep/OkButton"}},
        // Every panel has a caption deeper down; the one right under the canvas is meant.
        {"Canvas/Caption", {"Canvas/Caption"}},
        {"PolicyPanel/Shade", {"Canvas/PolicyPanel/Shade"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (GameObject* o : findObjectsByPath(engine, c.path)) found.push_back(o->path());
        EXPECT_EQ(found, c.found) << c.path;
    }
}

}  // namespace
}  // namespace crestline
