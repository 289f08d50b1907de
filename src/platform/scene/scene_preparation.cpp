#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scene_error.h"
#include "platform/scene/detail/scene_values.h"
#include "platform/scene/scene_file.h"

namespace crestline {

namespace {

// The templates a scene places, each once, in the order the file first names them. A template
// placed inside a template is read with it.
void collectPlaced(const json& node, std::vector<std::string>& names) {
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        std::string name = t->get<std::string>();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const json& child : *c) collectPlaced(child, names);
}

}  // namespace

class SceneFiles::Preparation final : public ScenePreparation {
public:
    Preparation(SceneFiles& files, std::string scene) : files_(files), scene_(std::move(scene)) {}

    float step() override {
        if (finished_) return 1;
        if (!listed_) {
            listed_ = true;
            list();
            return part();
        }
        if (next_ < placed_.size()) {
            try {
                files_.loadTemplate(placed_[next_]);
            } catch (const SceneFileError&) {
                // Read out of its place the message could not say where it was placed; the
                // whole check below refuses the scene with the place named.
            }
            ++next_;
            return part();
        }
        finished_ = true;
        files_.scene(scene_);
        return 1;
    }

private:
    void list() {
        if (files_.scenes_.count(scene_)) return;
        // A name that would leave its folder is the check's to refuse.
        if (!safeName(scene_)) return;
        std::optional<std::string> text = files_.readScene(scene_);
        if (!text) return;  // the check says what is wrong
        json file = parse(*text);
        if (!file.is_object()) return;
        // A base's templates come first, as its objects do.
        if (auto base = file.find("base"); base != file.end() && base->is_string()) {
            const std::string& name = base->get_ref<const std::string&>();
            std::optional<std::string> baseText;
            if (safeName(name)) baseText = files_.readAsset("templates/" + name + ".json");
            if (baseText) collectRoots(parse(*baseText));
        }
        collectRoots(file);
    }
    static json parse(const std::string& text) {
        return json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    }
    void collectRoots(const json& file) {
        if (!file.is_object()) return;
        if (auto objects = file.find("objects"); objects != file.end() && objects->is_array())
            for (const json& root : *objects) collectPlaced(root, placed_);
    }
    // The listing, each template and the check are the steps.
    float part() const {
        return static_cast<float>(1 + next_) / static_cast<float>(placed_.size() + 2);
    }

    SceneFiles& files_;
    std::string scene_;
    std::vector<std::string> placed_;
    std::size_t next_ = 0;
    bool listed_ = false;
    bool finished_ = false;
};

std::unique_ptr<ScenePreparation> SceneFiles::beginPreparing(const std::string& sceneName) {
    return std::make_unique<Preparation>(*this, sceneName);
}

}  // namespace crestline
