/*
 * Component classes list their fields and operations by name in describe(), and testRegistry()
 * gathers those tables with the platform's own. SceneFilesTest joins a temporary folder, a
 * SceneFiles over it and an Engine: a test writes files into the folder, opens a scene through the
 * engine, then looks up the results by object path. expectRefused builds a separate set of the
 * same parts for each bad case, and expectEachRefused runs it over a table.
 */
#pragma once
// What the scene loader's tests share: a few component classes with a field of every kind, an
// asset folder of their own, an engine that opens scenes from it, and the check that a bad
// file is one error and no objects.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_error.h"
#include "platform/scene/scene_file.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/platform_components.h"
#include "platform/ui/widgets.h"

namespace crestline::scene_test {

namespace fs = std::filesystem;

// A base class, so a component reference has to go by class test and not by name.
class Speaker : public Component {
public:
    static constexpr const char* kClassName = "Speaker";
};

// Derives from Speaker through ComponentOf, so it can stand behind Gauge::partner, which is
// declared as a Speaker*. Each operation leaves its mark in a plain member, which lets a test see
// that the call arrived and with what argument.
class Partner : public ComponentOf<Partner, Speaker> {
public:
    static constexpr const char* kClassName = "Partner";
    static ClassTable describe();

    int bumps = 0;
    std::string said;
    float scale = 0;
    bool flag = false;
    GameObject* picked = nullptr;

    void Bump() { ++bumps; }
    void Say(std::string text) { said = std::move(text); }
    void Scale(float s) { scale = s; }
    void Flag(bool f) { flag = f; }
    void Pick(GameObject* o) { picked = o; }
};

// Angry is second in the list but has the value 5, so code that took a name's position for its
// value would give 1 and be noticed.
enum class Mood { Calm = 0, Angry = 5 };

class Gauge : public ComponentOf<Gauge> {
public:
    static constexpr const char* kClassName = "Gauge";
    static ClassTable describe();

    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    std::string kind;  // "type" in files, as a game class may call a field
    Vec2 size;
    Vec3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    GameObject* target = nullptr;
    Speaker* partner = nullptr;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<GameObject*> group;
    Template spawn;
    std::vector<Template> spawns;
    WidgetCalls calls;

    // Neither is listed in describe(), so they are not fields by name; they change through Bump
    // and Add.
    int bumps = 0, total = 0;
    void Bump() { ++bumps; }
    void Add(int n) { total += n; }
};

// Writes down what it could see when the engine created it.
class Watcher : public ComponentOf<Watcher> {
public:
    static constexpr const char* kClassName = "Watcher";
    static ClassTable describe();

    GameObject* buddy = nullptr;
    Gauge* gauge = nullptr;

    bool created = false;
    GameObject* buddySeen = nullptr;
    // Stays -1 when no gauge was set at creation, which tells that apart from a gauge whose count
    // was still 0.
    int gaugeCountSeen = -1;
    GameObject* gaugeTargetSeen = nullptr;
    // Copies the references at this moment, because reading buddy or gauge later would not show
    // whether they were already filled in when the engine called. Going through gauge also records
    // how far the other component's own fields had been set.
    void onCreate() override {
        created = true;
        buddySeen = buddy;
        if (gauge) {
            gaugeCountSeen = gauge->count;
            gaugeTargetSeen = gauge->target;
        }
    }
};

inline ClassTable Partner::describe() {
    return TableBuilder<Partner>()
        .op("Bump", &Partner::Bump)
        .op("Say", &Partner::Say)
        .op("Scale", &Partner::Scale)
        .op("Flag", &Partner::Flag)
        .op("Pick", &Partner::Pick);
}

// The enum pairs repeat Mood's numbers by hand, so a change to Mood has to be made here as well.
inline ClassTable Gauge::describe() {
    return TableBuilder<Gauge>()
        .field("count", &Gauge::count)
        .field("speed", &Gauge::speed)
        .field("on", &Gauge::on)
        .field("label", &Gauge::label)
        .field("type", &Gauge::kind)
        .field("size", &Gauge::size)
        .field("offset", &Gauge::offset)
        .field("tint", &Gauge::tint)
        .enumField("mood", &Gauge::mood, {{"Calm", 0}, {"Angry", 5}})
        .field("target", &Gauge::target)
        .field("partner", &Gauge::partner)
        .field("ints", &Gauge::ints)
        .field("floats", &Gauge::floats)
        .field("group", &Gauge::group)
        .field("spawn", &Gauge::spawn)
        .field("spawns", &Gauge::spawns)
        .field("calls", &Gauge::calls)
        .op("Bump", &Gauge::Bump)
        .op("Add", &Gauge::Add);
}

inline ClassTable Watcher::describe() {
    return TableBuilder<Watcher>().field("buddy", &Watcher::buddy).field("gauge", &Watcher::gauge);
}

inline const ComponentRegistry& testRegistry() {
    // Built once, on the first call; later calls return the same object, so the reference stays
    // good for the rest of the run.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerPlatformComponents(r);
        r.add(Gauge::classTable());
        r.add(Partner::classTable());
        r.add(Watcher::classTable());
        return r;
    }();
    return registry;
}

class TempDir {
public:
    TempDir() {
        // Shared by every TempDir in the process, while the process id keeps test programs running
        // side by side apart. In process 4242 the first two folders end in 4242-0 and 4242-1.
        static int made = 0;
        path_ = fs::temp_directory_path() /
                ("crestline-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        // A killed run never reaches its destructor, and process ids are reused, so a folder of
        // this name may still hold old files.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports a file system failure instead of throwing it, and
        // an exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object was still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    void write(const std::string& relative, const std::string& text) const {
        fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed at the end of this statement, before a
        // caller can go on to open the scene.
        std::ofstream(file) << text;
    }

private:
    fs::path path_;
};

class SceneFilesTest : public ::testing::Test {
protected:
    SceneFilesTest() {
        log.setEcho(false);
        engine.setSceneSource(&files);
    }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }

    // Order matters: files needs dir, and engine needs store and log. Destruction runs backwards,
    // so the engine goes before the SceneFiles it was pointed at, and the folder goes last.
    TempDir dir;
    SceneFiles files{dir.path(), testRegistry()};
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
};

// A refused file: what to write, and what the one error must say.
struct BadFile {
    const char* why;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    // The first three must equal what the error reports, while problem need only occur somewhere
    // in its message.
    std::string file, objectPath, field, problem;
};

// Checking alone must see it, and so must opening, which must leave the engine empty.
inline void expectRefused(const BadFile& bad) {
    TempDir dir;
    for (auto& [path, text] : bad.files) dir.write(path, text);

    SceneFiles checker(dir.path(), testRegistry());
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine engine(store, log);
    // Opening gets its own SceneFiles, so nothing the checker has read can carry over to it.
    SceneFiles files(dir.path(), testRegistry());
    engine.setSceneSource(&files);
    // Both attempts ask for the scene "Bad", so a case's files have to be written for that name.
    auto attempts = {std::function<void()>([&] { checker.check("Bad"); }),
                     std::function<void()>([&] { engine.openScene("Bad"); })};
    for (auto& attempt : attempts) {
        try {
            attempt();
            // Does not stop the function, so opening is still tried when checking wrongly accepts
            // the file. An exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const SceneFileError& e) {
            EXPECT_EQ(e.file(), bad.file) << e.what();
            EXPECT_EQ(e.objectPath(), bad.objectPath) << e.what();
            EXPECT_EQ(e.field(), bad.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(bad.problem), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(engine.objects().empty());
}

// A table of bad files, each refused on its own.
inline void expectEachRefused(const std::vector<BadFile>& cases) {
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.why);
        expectRefused(bad);
    }
}

}  // namespace crestline::scene_test
