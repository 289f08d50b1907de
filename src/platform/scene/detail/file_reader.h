#pragma once
#ifndef CRESTLINE_INSIDE_SCENE
#error "private to src/platform/scene: include the room's public headers instead"
#endif
// Reads one scene or template file into its checked description, in two passes: the first
// takes the object tree, placing every template an object names and applying that object's
// overrides; the second reads every component field, once every path of the file is known, so
// references may point forward.
//
// A placed template's objects join the file, and each file keeps its own way of naming them:
// a reference is resolved first in the file that writes it (a template names its objects from
// its own root, as its file calls it), then in the file that placed that template, and so on
// outwards. So each placed copy reaches its own objects, and a shared panel can still reach
// the scene's run manager.
//
// A scene's base is read the same way, as a file placed in the scene, but its roots are the
// scene's own first roots: the scene names them and their objects as the base does.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/detail/scene_values.h"
#include "platform/scene/object_description.h"

namespace crestline {

// The file being read, or a template placed in it.
struct FileScope {
    std::string file;
    std::optional<std::size_t> outer;  // the scope that placed this template
    std::string templateName;          // empty for the file being read
    bool spliced = false;              // a scene's base: its roots are the scene's roots
};

// An object's path as one scope names it.
struct ScopedPath {
    std::size_t scope = 0;
    std::string path;
};

// One component field as a file writes it; a placing object's override takes the place of
// the template's own value.
struct FieldSource {
    std::string key;
    const json* value = nullptr;
    std::size_t scope = 0;  // messages and references go by the file that wrote the value
};

// One object of the file, in depth-first order, roots in file order.
struct FileObject {
    std::vector<ScopedPath> paths;               // one for every scope that sees the object
    std::vector<ComponentDescription> components;
    std::vector<std::vector<FieldSource>> fields;  // one list per component
};

// The path in `scope`, or null when that scope does not see the object.
const std::string* pathIn(const std::vector<ScopedPath>& paths, std::size_t scope);

// The "objects" list of a scene or base file (`kind`, as a refusal calls it), once every key
// of the file is one of `keys`.
const json& rootList(const json& doc, const FilePlace& place, std::string_view kind,
                     std::span<const std::string_view> keys);

class FileReader {
public:
    FileReader(std::string file, ReadContext& context);

    // Pass one over the base a scene file names under "base", if it names one: the base's roots,
    // appended to `roots`, with the scene's "overrides" of them applied. Returns the base's
    // name, or empty when there is none.
    std::string readBase(const json& scene, std::vector<ObjectDescription>& roots);
    // Pass one over a root of the file.
    void readRoot(const json& node, ObjectDescription& out, const std::string& label);
    // Pass two, then every object's components into `roots`, which must be the roots given to
    // readRoot, in the same order.
    void finish(std::span<ObjectDescription> roots);

private:
    // How the object about to be read sits in the file.
    struct Placing {
        std::size_t scope = 0;           // the file that writes its node
        std::vector<ScopedPath> parent;  // the parent's paths; empty for a root
        std::vector<ScopedPath> fixed;   // a placed template's root: its paths in the outer scopes
        std::string label;               // stands for the path until the name is known
        std::size_t depth = 1;           // 1 for a root
    };

    void readObject(const json& node, ObjectDescription& out, const Placing& where);
    void placeTemplate(const json& node, ObjectDescription& out, const Placing& where);
    // The object's paths, once its name and keys are checked; `place` then names it.
    std::vector<ScopedPath> nameObject(const json& node, const Placing& where, std::span<const std::string_view> keys,
                                       std::string_view has, FilePlace& place) const;
    void readPlacement(const json& node, ObjectDescription& out, const FilePlace& place);
    void readChildren(const json& list, ObjectDescription& out, std::size_t from, std::size_t scope,
                      const std::vector<ScopedPath>& paths, std::size_t depth, const FilePlace& place);
    void readComponents(const json& list, std::size_t scope, const FilePlace& place, FileObject& into);
    // What a list of overrides may change: the objects numbered from `first` on, as `scope` (the
    // overridden file) names them, a path written below `below`; an override naming no object
    // changes `unnamed`, and must name one when there is none.
    struct Overridden {
        std::size_t first = 0;
        std::size_t scope = 0;
        std::string below;
        std::optional<std::size_t> unnamed;
        std::string name;  // the template or base, as the messages call it
    };
    void applyOverrides(const json& list, std::size_t scope, const Overridden& what, const FilePlace& place);
    std::vector<ScopedPath> pathsOf(const Placing& where, const std::string& name) const;
    const json& keep(json doc);

    void readFields();
    // A class's check of one component's values as a whole; refuses the file on a problem.
    void checkWhole(const FileObject& object, std::size_t index) const;
    void readField(const Field& field, const json& value, const FilePlace& place, std::size_t scope,
                   ComponentDescription& out);
    std::size_t find(const json& path, std::size_t scope, const FilePlace& place) const;
    ComponentSlot componentFor(const Field& field, std::size_t object, std::size_t scope, const FilePlace& place);
    CallDescription readCall(const json& node, std::size_t scope, const FilePlace& place) const;
    OpArg readArg(const Operation& op, const json& arg, std::size_t scope, const FilePlace& place,
                  CallDescription& call) const;
    std::string shownPath(std::size_t object, std::size_t scope) const;
    void fill(ObjectDescription& out, std::size_t& next);

    ReadContext& context_;
    std::vector<FileScope> scopes_;
    std::vector<FileObject> objects_;
    std::vector<std::unique_ptr<json>> documents_;  // placed templates' text, pointed into by fields
};

}  // namespace crestline
