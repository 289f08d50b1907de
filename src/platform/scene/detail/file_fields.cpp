// Pass two over a scene or template file: every component field, read in the file that wrote
// it, with references resolved from there outwards.

#include "platform/engine/component.h"
#include "platform/scene/detail/file_reader.h"

namespace crestline {

// All fields are read before anything is moved, because a reference may point at any object in the
// flat objects_ list. fill() then empties that list into the tree, so no lookup can follow it.
void FileReader::finish(std::span<ObjectDescription> roots) {
    readFields();
    std::size_t next = 0;
    for (ObjectDescription& root : roots) fill(root, next);
}

// The objects were numbered in the order this walk meets them.
void FileReader::fill(ObjectDescription& out, std::size_t& next) {
    // `next` is shared by the whole walk, parent before children: roots A (with B and C) and D
    // take 0, 1, 2 and 3. A walk in another order would hand components to the wrong objects.
    out.components = std::move(objects_[next++].components);
    for (ObjectDescription& child : out.children) fill(child, next);
}

void FileReader::readFields() {
    for (FileObject& object : objects_) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            ComponentDescription& component = object.components[i];
            const ClassTable& table = *component.table;
            // fields[i] belongs to components[i]. Each source remembers the scope that wrote it,
            // so an error names that file and references are looked up from there.
            for (const FieldSource& source : object.fields[i]) {
                FilePlace place{scopes_[source.scope].file, *pathIn(object.paths, source.scope),
                                table.name + "." + source.key};
                const Field* field = table.field(source.key);
                if (!field) {
                    std::string known;
                    for (auto& f : table.fields) known += (known.empty() ? "" : ", ") + f.name;
                    // Lists the fields the class does have, to make a misspelt one easy to put
                    // right. The lines below use `field` unchecked and so rely on refuse() not
                    // returning.
                    refuse(place,
                           table.name + " has no such field" +
                               (known.empty() ? std::string(" (it has none)") : "; its fields: " + known));
                }
                readField(*field, *source.value, place, source.scope, component);
            }
            // Only after the component's last field, since the check looks at the values together.
            if (table.check) checkWhole(object, i);
        }
    }
}

// Tries the plain values on a throwaway component and lets the class judge the result. References
// are not set on it, so a check cannot count on them. The values are copied, as the description
// still needs its own.
void FileReader::checkWhole(const FileObject& object, std::size_t index) const {
    const ComponentDescription& component = object.components[index];
    const ClassTable& table = *component.table;
    std::unique_ptr<Component> scratch = table.create();
    for (const PlainSetting& setting : component.plain) setting.field->set(*scratch, FieldValue(setting.value));
    std::optional<FieldProblem> found = table.check(*scratch);
    if (!found) return;
    // Told in the file that wrote the field, or the object's own when none did.
    std::size_t scope = object.paths.front().scope;
    // Runs on after a match, so if several sources wrote the field the last one is blamed.
    for (const FieldSource& source : object.fields[index])
        if (source.key == found->field) scope = source.scope;
    refuse(FilePlace{scopes_[scope].file, *pathIn(object.paths, scope), table.name + "." + found->field},
           found->problem);
}

// Turns one JSON value into a setting on `out`. Plain values are complete here; references are
// stored as object and component numbers from objects_. A null is accepted for a single template,
// object or component and means "none", but not inside lists.
void FileReader::readField(const Field& field, const json& v, const FilePlace& place, std::size_t scope,
                           ComponentDescription& out) {
    auto plain = [&](FieldValue value) { out.plain.push_back(PlainSetting{&field, std::move(value)}); };
    auto reference = [&](ReferenceValue value) {
        out.references.push_back(ReferenceSetting{&field, std::move(value)});
    };
    // The item type follows from what readOne returns, and each item gets its own place, so an
    // error points at the element and not just at the field.
    auto list = [&](const char* expected, auto readOne) {
        if (!v.is_array()) wrongType(place, expected, v);
        std::vector<decltype(readOne(v, place))> items;
        for (std::size_t i = 0; i < v.size(); ++i)
            items.push_back(readOne(v[i], at(place, indexed(place.field, i))));
        return items;
    };
    auto templateOf = [&](const json& name, const FilePlace& p) {
        if (!name.is_string()) wrongType(p, "template name", name);
        // Collects the templates this scope sits in, outermost first: in a Wheel placed by a Car
        // placed by the scene it is Car, Wheel. The outermost file has no outer scope and is left
        // out.
        std::vector<std::string> placedIn;
        for (std::optional<std::size_t> s = scope; s && scopes_[*s].outer; s = scopes_[*s].outer)
            placedIn.insert(placedIn.begin(), scopes_[*s].templateName);
        return context_.templateFor(name.get<std::string>(), p, placedIn);
    };
    auto objectOf = [&](const json& path, const FilePlace& p) { return find(path, scope, p); };

    switch (field.kind) {
        case FieldKind::Int: return plain(readInt(v, place));
        case FieldKind::Float: return plain(readFloat(v, place));
        case FieldKind::Bool: return plain(readBool(v, place));
        case FieldKind::Text: return plain(readText(v, place));
        case FieldKind::Vec2: return plain(readVec2(v, place));
        case FieldKind::Vec3: return plain(readVec3(v, place, 0));
        case FieldKind::Color: return plain(readColor(v, place));
        case FieldKind::Enum: return plain(readEnum(field, v, place));
        case FieldKind::IntList: return plain(list("list of integers", readInt));
        case FieldKind::FloatList: return plain(list("list of numbers", readFloat));
        case FieldKind::TextList: return plain(list("list of texts", readText));
        case FieldKind::TemplateRef: return plain(v.is_null() ? Template{} : templateOf(v, place));
        case FieldKind::TemplateList: return plain(list("list of template names", templateOf));
        case FieldKind::Object:
            return reference(v.is_null() ? std::optional<std::size_t>{} : std::optional(find(v, scope, place)));
        case FieldKind::ObjectList: return reference(list("list of object paths", objectOf));
        case FieldKind::ComponentRef:
            return reference(v.is_null() ? std::optional<ComponentSlot>{}
                                         : std::optional(componentFor(field, find(v, scope, place), scope, place)));
        case FieldKind::Calls:
            return reference(list("list of calls",
                                  [&](const json& c, const FilePlace& p) { return readCall(c, scope, p); }));
    }
}

// "A/B/C" from a root of the scope's file, or a name that only one object of it has; what the
// file does not have, the file that placed it may.
std::size_t FileReader::find(const json& path, std::size_t scope, const FilePlace& place) const {
    if (!path.is_string()) wrongType(place, "object path", path);
    const std::string& wanted = path.get_ref<const std::string&>();
    // Without a slash only the last part of a path is compared, so "Wheel" finds "Car/Wheel" and
    // also a root called Wheel; with a slash the whole path must agree.
    bool byName = wanted.find('/') == std::string::npos;
    std::string looked;
    // The nearest file wins: an outer one is searched only when this one has no match at all.
    for (std::optional<std::size_t> s = scope; s; s = scopes_[*s].outer) {
        std::size_t found = objects_.size(), matches = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const std::string* p = pathIn(objects_[i].paths, *s);
            // An object without a path in this scope is not part of that file and is skipped.
            if (!p || (byName ? p->substr(p->rfind('/') + 1) : *p) != wanted) continue;
            if (matches++ == 0) found = i;
        }
        if (matches == 1) return found;
        // Two matches end the search instead of moving outwards: with "A/Door" and "B/Door", plain
        // "Door" is refused.
        if (matches > 1)
            refuse(place,
                   "\"" + wanted + "\" is ambiguous (" + std::to_string(matches) + " objects), give the path");
        looked += (looked.empty() ? "" : " nor in ") + scopes_[*s].file;
    }
    refuse(place, "no object \"" + wanted + "\" in " + (scopes_[scope].outer ? looked : "this file"));
}

// Takes the first component that fits, in the object's own order, so with two of a kind the
// earlier one is meant.
ComponentSlot FileReader::componentFor(const Field& field, std::size_t object, std::size_t scope,
                                       const FilePlace& place) {
    const auto& components = objects_[object].components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const ClassTable& table = *components[i].table;
        // With an `accepts` test a sample of the class is tried, which lets classes of other names
        // fit; without one the class name must be equal.
        bool fits =
            field.accepts ? field.accepts(&context_.sample(table)) : table.name == field.componentClass;
        if (fits) return ComponentSlot{object, i};
    }
    refuse(place, "\"" + shownPath(object, scope) + "\" has no " + field.componentClass + " component");
}

// Checks a call completely while the file is still known: keys, target, component, operation and
// argument, in that order. An error in any of them is refused here with its place.
CallDescription FileReader::readCall(const json& node, std::size_t scope, const FilePlace& place) const {
    if (!node.is_object()) wrongType(place, "a call {\"target\": ..., \"op\": ...}", node);
    // Unknown keys are refused, so a misspelt "arg" is not silently dropped.
    for (auto& [key, value] : node.items())
        if (key != "target" && key != "op" && key != "component" && key != "arg")
            refuse(place, "unknown key \"" + key + "\"; a call has target, op, component, arg");
    auto target = node.find("target");
    auto opName = node.find("op");
    if (target == node.end() || opName == node.end())
        refuse(place, "a call needs a \"target\" and an \"op\"");

    CallDescription call;
    call.target.object = find(*target, scope, place);
    const std::string path = shownPath(call.target.object, scope);
    const auto& components = objects_[call.target.object].components;
    std::string op = readText(*opName, place);
    // One past the end means "not found yet"; both searches below stop at the first hit.
    std::size_t slot = components.size();
    if (auto className = node.find("component"); className != node.end()) {
        std::string wanted = readText(*className, place);
        for (std::size_t i = 0; i < components.size() && slot == components.size(); ++i)
            if (components[i].table->name == wanted) slot = i;
        if (slot == components.size()) refuse(place, "\"" + path + "\" has no " + wanted + " component");
        // Only the first component of the named class is considered; a later one of the same class
        // is not tried.
        if (!components[slot].table->operation(op))
            refuse(place, wanted + " has no operation \"" + op + "\"");
    } else {
        // With no class named, the first component that has the operation takes the call, so the
        // order of components decides between several.
        for (std::size_t i = 0; i < components.size() && slot == components.size(); ++i)
            if (components[i].table->operation(op)) slot = i;
        if (slot == components.size())
            refuse(place, "no component on \"" + path + "\" has an operation \"" + op + "\"");
    }
    call.target.component = slot;
    call.op = components[slot].table->operation(op);

    auto arg = node.find("arg");
    if (call.op->arg == ArgKind::None) {
        // Even "arg": null counts as given and is refused for an operation that takes none.
        if (arg != node.end()) refuse(place, op + " takes no argument");
    } else {
        if (arg == node.end())
            refuse(place, op + " needs an argument (" + std::string(argKindName(call.op->arg)) + ")");
        call.arg = readArg(*call.op, *arg, scope, place, call);
    }
    return call;
}

OpArg FileReader::readArg(const Operation& op, const json& arg, std::size_t scope, const FilePlace& place,
                          CallDescription& call) const {
    switch (op.arg) {
        case ArgKind::None: return {};
        case ArgKind::Int: return readInt(arg, place);
        case ArgKind::Float: return readFloat(arg, place);
        case ArgKind::Bool: return readBool(arg, place);
        case ArgKind::Text: return readText(arg, place);
        case ArgKind::Object:
            // The object is known only by number here, so it goes into call.argObject and the
            // argument itself is a typed null pointer, which keeps its kind. A null in the file
            // leaves argObject unset.
            if (!arg.is_null()) call.argObject = find(arg, scope, place);
            return static_cast<GameObject*>(nullptr);
    }
    return {};
}

// The object as the asking file calls it; found from an outer file, it has no name in the
// asking one.
std::string FileReader::shownPath(std::size_t object, std::size_t scope) const {
    // Tries the asking file first and then each one around it, the same way find() searches.
    for (std::optional<std::size_t> s = scope; s; s = scopes_[*s].outer)
        if (const std::string* p = pathIn(objects_[object].paths, *s)) return *p;
    // None of those files has the object, so its first path stands in; paths must not be empty.
    return objects_[object].paths.front().path;
}

}  // namespace crestline
