#pragma once
// The checked form of a scene or template file, private to the platform loader (include it
// from platform .cpp files only). Reading a file resolves every name in it — classes, fields,
// operations, templates, object paths — so a build never looks anything up by name again and
// cannot stop half-way over a mistake in the file.
//
// The objects of one file are numbered depth-first, roots in file order. A reference is such
// a number, which is what lets every copy of a template point into its own copy.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/class_table.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace crestline {

class Component;
class Engine;
class GameObject;

// A component of the same file: its object's number and its place among that object's
// components.
struct ComponentSlot {
    std::size_t object = 0;
    std::size_t component = 0;
};

struct CallDescription {
    ComponentSlot target;
    const Operation* op = nullptr;
    OpArg arg;                             // every argument but an object
    std::optional<std::size_t> argObject;  // an object argument given by path
};

// Object (none = null), ObjectList, ComponentRef (none = null), Calls.
using ReferenceValue = std::variant<std::optional<std::size_t>, std::vector<std::size_t>,
                                    std::optional<ComponentSlot>, std::vector<CallDescription>>;

struct PlainSetting {
    const Field* field = nullptr;
    FieldValue value;
};

struct ReferenceSetting {
    const Field* field = nullptr;
    ReferenceValue value;
};

struct ComponentDescription {
    const ClassTable* table = nullptr;
    std::vector<PlainSetting> plain;
    std::vector<ReferenceSetting> references;
};

struct ObjectDescription {
    std::string name;
    std::string tag;
    bool shown = true;
    Vec3 position{};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

struct SceneDescription {
    std::vector<ObjectDescription> roots;
};

// Where a value sits, for the refusal.
struct FilePlace {
    std::string file;
    std::string objectPath;
    std::string field;
};

// Objects nest at most this many levels deep, counting a placed template's objects where they
// sit, and at most this many templates are read inside one another; deeper, a file is refused
// before its reading runs out of stack.
constexpr std::size_t kMostNesting = 256;

// A template file placed as an object of another file.
struct TemplateSource {
    std::string file;  // as the messages should show it
    std::string text;
};

// What reading a file needs from the loader.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual const ComponentRegistry& registry() const = 0;
    // The named template, read and checked; a refusal names `from`, the place asking.
    // `placedIn` are the templates, outermost first, placed around that place in the file
    // being read: they are still being read, so naming one of them is a cycle.
    virtual Template templateFor(const std::string& name, const FilePlace& from,
                                 const std::vector<std::string>& placedIn) = 0;
    // The named template, to be placed in the file being read; it counts as being read, for
    // cycles and depth, until leaveTemplate. A refusal names `from`.
    virtual TemplateSource enterTemplate(const std::string& name, const FilePlace& from) = 0;
    virtual void leaveTemplate() = 0;
    // A loose instance of the class: component references are checked with Field::accepts
    // before any object exists.
    virtual const Component& sample(const ClassTable& table) = 0;
};

// Both throw SceneFileError naming `file` (as the messages should show it).
SceneDescription readSceneFile(const std::string& text, const std::string& file, ReadContext& context);
ObjectDescription readTemplateFile(const std::string& text, const std::string& file, ReadContext& context);

// Creates the objects dormant under `parent` and sets every field, plain ones first, then the
// references; nothing has entered the scene yet. Returns the roots' objects.
std::vector<GameObject*> buildObjects(Engine& engine, std::span<const ObjectDescription> roots, GameObject* parent);

}  // namespace crestline
