// docs/scenes.md is what reviewers and test writers press by: every button of every shipped
// scene, and of the tests' own courses, must stand there under a path that names it once, or a
// script written from the docs is refused as ambiguous or unknown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scripted_play.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

std::vector<std::string> pathOf(const GameObject& o) {
    std::vector<std::string> names;
    for (const GameObject* at = &o; at; at = at->parent()) names.insert(names.begin(), at->name());
    return names;
}

bool endsWith(const std::vector<std::string>& path, const std::vector<std::string>& tail) {
    return tail.size() <= path.size() && std::equal(tail.rbegin(), tail.rend(), path.rbegin());
}

// The part of the docs under the scene's heading; the five worlds and the courses share one
// ("Level0 ... Level4, JumpCourse, IceJumpCourse").
std::string sectionFor(const std::string& docs, const std::string& scene) {
    const std::string heading = scene.starts_with("Level") || scene.ends_with("Course") ? "Level0" : scene;
    for (std::size_t at = docs.find("\n## "); at != std::string::npos;) {
        const std::size_t next = docs.find("\n## ", at + 1);
        const std::string section = docs.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (section.substr(0, section.find('\n', 1)).find(heading) != std::string::npos) return section;
        at = next;
    }
    return "";
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : "/") + n;
    return s;
}

TEST(DocumentedButtons, EveryButtonOfEveryPlayedSceneIsListedByAPathThatNamesItOnce) {
    std::ifstream file(std::string(CRESTLINE_ASSET_DIR) + "/../docs/scenes.md");
    ASSERT_TRUE(file) << "docs/scenes.md";
    std::stringstream docs;
    docs << file.rdbuf();
    for (const char* scene :
         {"MainMenu", "Level0", "Level1", "Level2", "Level3", "Level4", "JumpCourse", "IceJumpCourse"}) {
        const std::string listing = sectionFor(docs.str(), scene);
        ASSERT_FALSE(listing.empty()) << "docs/scenes.md has no section for " << scene;
        ScriptedPlay game(scene, {});
        const std::vector<GameObject*> all = game.engine().objects();
        for (const GameObject* o : all) {
            if (!o->get<Button>()) continue;
            const std::vector<std::string> full = pathOf(*o);
            // Any tail of its path that names it alone will do: `LostPanel/ContinueButton`
            // reads better than a bare `ContinueButton`, and both reach the same button.
            std::vector<std::string> tail;
            bool listed = false;
            for (auto name = full.rbegin(); name != full.rend() && !listed; ++name) {
                tail.insert(tail.begin(), *name);
                int named = 0;
                for (const GameObject* other : all) named += endsWith(pathOf(*other), tail);
                listed = named == 1 && listing.find("`" + joined(tail) + "`") != std::string::npos;
            }
            EXPECT_TRUE(listed) << scene << ": " << joined(full) << " is in docs/scenes.md by no path that names it once";
        }
    }
}

// The rope worlds' objects a script watches or swipes at, as listed in the docs' table.
TEST(DocumentedButtons, EveryRopeObjectTheDocsListStandsOnceInBothRopeWorlds) {
    std::ifstream file(std::string(CRESTLINE_ASSET_DIR) + "/../docs/scenes.md");
    std::stringstream docs;
    docs << file.rdbuf();
    const std::string text = docs.str();
    const std::size_t from = text.find("### Level3 and Level4: the hanging crates");
    ASSERT_NE(from, std::string::npos);
    std::vector<std::string> listed;
    std::istringstream lines(text.substr(from, text.find("\n## ", from) - from));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("| `")) listed.push_back(line.substr(3, line.find('`', 3) - 3));
    ASSERT_GE(listed.size(), 5u);
    for (const char* scene : {"Level3", "Level4"}) {
        ScriptedPlay game(scene, {});
        game.until(0.1);
        for (const std::string& path : listed) {
            const std::vector<std::string> tail = [&] {
                std::vector<std::string> names;
                std::istringstream parts(path);
                for (std::string n; std::getline(parts, n, '/');) names.push_back(n);
                return names;
            }();
            int named = 0;
            for (const GameObject* o : game.engine().objects()) named += !o->removed() && endsWith(pathOf(*o), tail);
            EXPECT_EQ(named, 1) << scene << ": " << path;
        }
        const GameObject* crates = game.engine().findByName("CrateRopes");
        ASSERT_NE(crates, nullptr) << scene;
        EXPECT_EQ(crates->children().size(), 7u) << scene << ": the docs tell of seven crates";
    }
}

}  // namespace
}  // namespace crestline
