/*
 * Maps scene names to functions that fill the engine directly, so a test registers its scenes in
 * the map before the engine asks for one by name.
 */
#pragma once
// Scenes built in code for engine-level tests; the real loader reads files.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene_error.h"

namespace crestline::testing {

class ScenesInCode : public SceneSource {
public:
    std::map<std::string, std::function<void(Engine&)>> scenes;

    void build(Engine& engine, const std::string& name) override {
        auto it = scenes.find(name);
        // An unknown name fails with the error type for scene files, naming the file it would have
        // had.
        if (it == scenes.end()) throw SceneFileError(name + ".json", "", "", "no such scene");
        it->second(engine);
    }
    GameObject& build(Engine&, const ObjectDescription&, GameObject*) override {
        throw std::logic_error("these scenes have no templates");
    }
};

}  // namespace crestline::testing
