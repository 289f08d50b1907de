#pragma once
// Room platform/scene: reading scene and template files, checking them against the class
// tables and building their objects. Knows the engine room, nothing else.
//
// Scenes and templates from JSON files: <assetDir>/scenes/<Name>.json holds
// {"objects": [object, ...]}, <assetDir>/templates/<name>.json holds one object, or the
// several roots of a scene's base (below).
//
//   { "name": "GasPedal", "tag": "", "shown": true, "position": [0, 0], "rotation": 0,
//     "scale": [1, 1], "components": [ { "class": "Button", "onDown": [
//         { "target": "Car", "op": "Accelerate", "component": "CarController", "arg": 1 } ] } ],
//     "children": [ ... ] }
//
// Only "name" is required. "class" names a component's class (files that name it with "type"
// are still read, and then cannot set a field called type); its fields are given inline by
// name, each in the JSON shape of its kind. Object paths ("Canvas/Pedals/GasPedal", or a name
// only one object has) point into the same file, so each template copy references its own
// copy. // comments are allowed.
//
// An object may instead place a template, which then stands there under the object's name:
//
//   { "name": "Canvas", "template": "run_canvas", "position": [0, 0],
//     "overrides": [ { "object": "HUD/CoinTXT", "class": "TextLabel", "text": "-" } ],
//     "components": [ ... ], "children": [ ... ] }
//
// Its placement keys replace the template root's, "overrides" change fields of the template's
// components ("object": a path below the root or a name only one of its objects has; none is
// the root), "components" and "children" are added after the template's own. A reference is
// looked up first in the file that writes it, then in the file that placed that template, and
// so on outwards. Objects nest at most 256 levels deep, counting a placed template's objects
// where they sit.
//
// A scene may stand on a base, a template file of several roots, {"objects": [...]}, that
// several scenes share (templates/level_base.json: what every world has):
//
//   { "base": "level_base",
//     "overrides": [ { "object": "Pause", "class": "Pause", "nextWorldName": "the city" },
//                    { "object": "Sky", "class": "Backdrop", "picture": "sky_desert" } ],
//     "objects": [ ... ] }
//
// The base's roots are the scene's first roots, in the base's order, then come the scene's
// own (a world plays the same whether its run screen is made before or after its ground, so
// a base needs no place of its own among the scene's roots): the scene names them, and every object under them, as the base does ("Canvas/HUD"), and
// a reference in the base that the base cannot resolve is looked up in the scene. "overrides"
// change fields of the base's components as a placement's do, each naming its "object" by a
// path from the base's roots or a name only one of its objects has. A scene root of the same
// name as a base root is refused: every path to either would be ambiguous.
//
// A file is read and checked whole before anything is built: any mistake in it, or in a
// template it names, is one SceneFileError and no object at all.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/class_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/template.h"

namespace crestline {

struct SceneDescription;
struct FilePlace;
struct TemplateSource;

class SceneFiles : public SceneSource {
public:
    SceneFiles(std::string assetDir, const ComponentRegistry& registry);
    ~SceneFiles() override;

    // The whole scene; its roots enter the scene only once every field of it is set.
    void build(Engine& engine, const std::string& sceneName) override;
    // One copy, dormant: the caller (Engine::instantiate) enters it.
    GameObject& build(Engine& engine, const ObjectDescription& description, GameObject* parent) override;
    // Scenes are looked for in `dir` (a folder of <Name>.json files) before the assets'
    // scenes/, so a test's own course can use the game's templates without being shipped.
    void addSceneFolder(std::string dir) { sceneFolders_.push_back(std::move(dir)); }
    // Read once and kept; throws SceneFileError.
    Template loadTemplate(const std::string& name);
    // Reads and checks the scene and every template it names, building nothing.
    void check(const std::string& sceneName);
    void prepare(const std::string& sceneName) override;
    // The scene file first, then each template it places, one a step, then the whole check
    // (scene_preparation.cpp). What a step reads is kept, so the switch reads nothing again.
    std::unique_ptr<ScenePreparation> beginPreparing(const std::string& sceneName) override;

private:
    struct Context;
    class Preparation;
    std::shared_ptr<const SceneDescription> scene(const std::string& name);
    Template templateFor(const std::string& name, const FilePlace* from, const std::vector<std::string>& placedIn);
    // Puts the template on the stack of those being read and returns its file.
    TemplateSource openTemplate(const std::string& name, const FilePlace* from);
    const Component& sample(const ClassTable& table);
    // Names become file names: keep them inside their folder.
    static bool safeName(const std::string& name);
    std::optional<std::string> readAsset(const std::string& relative) const;
    // From the first scene folder that has it, else the assets' scenes/; `file`, when given,
    // becomes the name a message about the file gives (left as it is for the assets' own).
    std::optional<std::string> readScene(const std::string& name, std::string* file = nullptr) const;

    std::string assetDir_;
    std::vector<std::string> sceneFolders_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::shared_ptr<const SceneDescription>> scenes_;
    std::map<std::string, Template> templates_;
    std::vector<std::string> loading_;  // templates being read or placed, outermost first
    std::map<const ClassTable*, std::unique_ptr<Component>> samples_;
};

}  // namespace crestline
