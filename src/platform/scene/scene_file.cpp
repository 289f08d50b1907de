/*
 * Turns scene and template names into checked descriptions and builds game objects from them. A
 * request looks in the kept results first; otherwise the name is checked, the file's text is found
 * and the reader parses it, calling back through the context for the templates it meets. Those
 * callbacks share one stack of names being read, which is how cycles and excessive nesting are
 * refused. A description is kept only after its reading succeeds, and building starts only from a
 * finished one.
 */
#include "platform/scene/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/object_description.h"
#include "platform/engine/scene_error.h"

namespace crestline {

namespace {

// Gives nothing for a missing path, a folder or a file that won't open, so callers can try
// elsewhere or word their own refusal. The error_code overload keeps a failed lookup from
// throwing, and an empty file still counts as found, with empty text.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

struct SceneFiles::Context final : ReadContext {
    explicit Context(SceneFiles& files) : files(files) {}
    const ComponentRegistry& registry() const override { return files.registry_; }
    Template templateFor(const std::string& name, const FilePlace& from,
                         const std::vector<std::string>& placedIn) override {
        return files.templateFor(name, &from, placedIn);
    }
    TemplateSource enterTemplate(const std::string& name, const FilePlace& from) override {
        return files.openTemplate(name, &from);
    }
    // Undoes the push at the end of openTemplate, so calls must pair up with enterTemplate,
    // innermost template first.
    void leaveTemplate() override { files.loading_.pop_back(); }
    const Component& sample(const ClassTable& table) override { return files.sample(table); }
    SceneFiles& files;
};

bool SceneFiles::safeName(const std::string& name) {
    // Refuses ".." anywhere, even in "a..b", but lets an inner slash through, so "ui/button"
    // reaches a subfolder.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

SceneFiles::SceneFiles(std::string assetDir, const ComponentRegistry& registry)
    : assetDir_(std::move(assetDir)), registry_(registry) {}

SceneFiles::~SceneFiles() = default;

void SceneFiles::build(Engine& engine, const std::string& sceneName) {
    // Throws on a bad file before any object exists; the local pointer also holds the description
    // while it is being built from.
    std::shared_ptr<const SceneDescription> description = scene(sceneName);
    std::vector<GameObject*> roots = buildObjects(engine, description->roots, nullptr);
    engine.enterScene(roots);
}

GameObject& SceneFiles::build(Engine& engine, const ObjectDescription& description, GameObject* parent) {
    // Only a template's root reaches here, and its file numbers its objects from that root.
    return *buildObjects(engine, std::span(&description, 1), parent).front();
}

Template SceneFiles::loadTemplate(const std::string& name) { return templateFor(name, nullptr, {}); }

void SceneFiles::check(const std::string& sceneName) { scene(sceneName); }
void SceneFiles::prepare(const std::string& sceneName) { scene(sceneName); }

std::shared_ptr<const SceneDescription> SceneFiles::scene(const std::string& name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    std::string file = "scenes/" + name + ".json";
    if (!safeName(name)) throw SceneFileError(file, "", "", "bad scene name");
    // May change `file` to the path in a scene folder, so later refusals name the file really
    // read.
    std::optional<std::string> text = readScene(name, &file);
    if (!text) throw SceneFileError(file, "", "", "no such scene");
    Context context(*this);
    auto description = std::make_shared<const SceneDescription>(readSceneFile(*text, file, context));
    scenes_.emplace(name, description);
    return description;
}

Template SceneFiles::templateFor(const std::string& name, const FilePlace* from,
                                 const std::vector<std::string>& placedIn) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // Back to what was being read before, however the reading ends.
    struct Restore {
        std::vector<std::string>& loading;
        std::size_t size;
        // With one name on the stack, two in placedIn and the template itself, the list grows to
        // four and shrinks back to one here, also when a refusal is thrown.
        ~Restore() { loading.resize(size); }
    } restore{loading_, loading_.size()};
    // Must come before openTemplate, which searches this list: a field naming a template placed
    // around it is then refused as a cycle.
    loading_.insert(loading_.end(), placedIn.begin(), placedIn.end());
    TemplateSource source = openTemplate(name, from);
    Context context(*this);
    auto description = std::make_shared<const ObjectDescription>(readTemplateFile(source.text, source.file, context));
    Template loaded(name, std::move(description));
    templates_.emplace(name, loaded);
    return loaded;
}

TemplateSource SceneFiles::openTemplate(const std::string& name, const FilePlace* from) {
    std::string file = "templates/" + name + ".json";
    // Asked for by a field or a placing object, that is what needs fixing.
    auto refuse = [&](const std::string& problem) {
        if (from) throw SceneFileError(from->file, from->objectPath, from->field, problem);
        throw SceneFileError(file, "", "", problem);
    };
    if (!safeName(name)) refuse("bad template name \"" + name + "\"");
    if (auto at = std::find(loading_.begin(), loading_.end(), name); at != loading_.end()) {
        std::string cycle;
        // With a, b, c on the stack and b asked for again, the message reads "b -> c -> b".
        for (; at != loading_.end(); ++at) cycle += *at + " -> ";
        refuse("template cycle: " + cycle + name);
    }
    // The new name is not yet pushed, so the 256th template still gets in and the 257th is
    // refused.
    if (loading_.size() >= kMostNesting)
        refuse("templates nest deeper than " + std::to_string(kMostNesting) + " levels");
    std::optional<std::string> text = readAsset(file);
    if (!text) refuse(from ? "no such template \"" + name + "\" (" + file + ")" : "no such template");
    // Pushed last, so a refusal above leaves the stack as it was.
    loading_.push_back(name);
    return TemplateSource{file, std::move(*text)};
}

const Component& SceneFiles::sample(const ClassTable& table) {
    // Keyed by the table's address, with one instance per class made on first use; the map owns
    // it, so the returned reference holds as long as this object does.
    auto& slot = samples_[&table];
    if (!slot) slot = table.create();
    return *slot;
}

std::optional<std::string> SceneFiles::readScene(const std::string& name, std::string* file) const {
    for (const std::string& dir : sceneFolders_) {
        const std::filesystem::path path = std::filesystem::path(dir) / (name + ".json");
        // The first folder with a readable file wins; one that can't be opened is passed over like
        // a missing one.
        if (auto text = readFile(path)) {
            if (file) *file = path.string();
            return text;
        }
    }
    return readAsset("scenes/" + name + ".json");
}

std::optional<std::string> SceneFiles::readAsset(const std::string& relative) const {
    return readFile(std::filesystem::path(assetDir_) / relative);
}

}  // namespace crestline
