#pragma once
// Room platform/scene: reading scene and template files, checking them against the class
// tables and building their objects. Knows the engine room, nothing else.
//
// Scenes and templates from JSON files: <assetDir>/scenes/<Name>.json holds
// {"objects": [object, ...]}, <assetDir>/templates/<name>.json holds one object.
//
//   { "name": "GasPedal", "tag": "", "shown": true, "position": [0, 0], "rotation": 0,
//     "scale": [1, 1], "components": [ { "type": "Button", "onDown": [
//         { "target": "Car", "op": "Accelerate", "component": "CarController", "arg": 1 } ] } ],
//     "children": [ ... ] }
//
// Only "name" is required. Component fields are given inline by name, each in the JSON shape
// of its kind; object paths ("Canvas/Pedals/GasPedal", or a name only one object has) point
// into the same file, so each template copy references its own copy. // comments are allowed.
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

class SceneFiles : public SceneSource {
public:
    SceneFiles(std::string assetDir, const ComponentRegistry& registry);
    ~SceneFiles() override;

    // The whole scene; its roots enter the scene only once every field of it is set.
    void build(Engine& engine, const std::string& sceneName) override;
    // One copy, dormant: the caller (Engine::instantiate) enters it.
    GameObject& build(Engine& engine, const ObjectDescription& description, GameObject* parent) override;
    // Read once and kept; throws SceneFileError.
    Template loadTemplate(const std::string& name);
    // Reads and checks the scene and every template it names, building nothing.
    void check(const std::string& sceneName);
    void prepare(const std::string& sceneName) override;

private:
    struct Context;
    std::shared_ptr<const SceneDescription> scene(const std::string& name);
    Template templateFor(const std::string& name, const FilePlace* from);
    const Component& sample(const ClassTable& table);
    std::optional<std::string> readAsset(const std::string& relative) const;

    std::string assetDir_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::shared_ptr<const SceneDescription>> scenes_;
    std::map<std::string, Template> templates_;
    std::vector<std::string> loading_;  // templates being read, outermost first
    std::map<const ClassTable*, std::unique_ptr<Component>> samples_;
};

}  // namespace crestline
