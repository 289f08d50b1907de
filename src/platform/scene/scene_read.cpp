// Reads scene and template files into their checked descriptions. Two passes over a file:
// the first takes the object tree and the component classes, so that the second can resolve
// references that point forward, to objects further down the file.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/scene/object_description.h"
#include "platform/engine/scene_error.h"

namespace crestline {

namespace {

using json = nlohmann::json;

constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "shown",      "position",
                                            "rotation", "scale", "components", "children"};

// One object of the file being read, in depth-first order.
struct FileObject {
    std::string name;
    std::string path;
    const json* node = nullptr;
    ObjectDescription* description = nullptr;
};

[[noreturn]] void refuse(const FilePlace& place, std::string problem) {
    throw SceneFileError(place.file, place.objectPath, place.field, std::move(problem));
}

std::string describe(const json& v) {
    switch (v.type()) {
        case json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "text \"" + s + "\"";
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer " + v.dump();
        case json::value_t::number_float: return "number " + v.dump();
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::null: return "null";
        case json::value_t::array:
            return "a list of " + std::to_string(v.size()) + (v.size() == 1 ? " item" : " items");
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

[[noreturn]] void wrongType(const FilePlace& place, std::string_view expected, const json& found) {
    refuse(place, "expected " + std::string(expected) + ", found " + describe(found));
}

// Integers only: 2.0 in an integer field is as likely a slip as 2.5.
int readInt(const json& v, const FilePlace& place) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
            return static_cast<int>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else {
        wrongType(place, "integer", v);
    }
    refuse(place, "integer " + v.dump() + " is out of range");
}

float readFloat(const json& v, const FilePlace& place) {
    if (!v.is_number()) wrongType(place, "number", v);
    float f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) refuse(place, "number " + v.dump() + " is out of range");
    return f;
}

bool readBool(const json& v, const FilePlace& place) {
    if (!v.is_boolean()) wrongType(place, "boolean", v);
    return v.get<bool>();
}

std::string readText(const json& v, const FilePlace& place) {
    if (!v.is_string()) wrongType(place, "text", v);
    return v.get<std::string>();
}

std::vector<float> readNumbers(const json& v, std::size_t least, std::size_t most, std::string_view expected,
                               const FilePlace& place) {
    if (!v.is_array() || v.size() < least || v.size() > most) wrongType(place, expected, v);
    std::vector<float> out;
    for (const json& n : v) {
        if (!n.is_number()) wrongType(place, std::string(expected) + " of numbers", n);
        out.push_back(readFloat(n, place));
    }
    return out;
}

Vec2 readVec2(const json& v, const FilePlace& place) {
    auto n = readNumbers(v, 2, 2, "[x, y]", place);
    return {n[0], n[1]};
}

Vec3 readVec3(const json& v, const FilePlace& place, float z) {
    auto n = readNumbers(v, 2, 3, "[x, y] or [x, y, z]", place);
    return {n[0], n[1], n.size() > 2 ? n[2] : z};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color readColor(const json& v, const FilePlace& place) {
    constexpr std::string_view expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        float channel[4] = {1, 1, 1, 1};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        if (!ok) wrongType(place, expected, v);
        return {channel[0], channel[1], channel[2], channel[3]};
    }
    if (!v.is_array()) wrongType(place, expected, v);
    auto n = readNumbers(v, 3, 4, expected, place);
    for (float c : n)
        if (c < 0 || c > 1) refuse(place, "colour channels run from 0 to 1, found " + json(c).dump());
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
}

int readEnum(const Field& field, const json& v, const FilePlace& place) {
    for (auto& [name, code] : field.enumValues) {
        if (v.is_string() && v.get_ref<const std::string&>() == name) return code;
        if (v.is_number_integer() && v.get<std::int64_t>() == code) return code;
    }
    std::string names;
    for (auto& [name, code] : field.enumValues) names += (names.empty() ? "" : ", ") + name;
    wrongType(place, "one of " + names + " (or its code)", v);
}

FilePlace at(const FilePlace& base, std::string field) {
    FilePlace p = base;
    p.field = std::move(field);
    return p;
}

std::string indexed(const std::string& name, std::size_t i) { return name + "[" + std::to_string(i) + "]"; }

class FileReader {
public:
    FileReader(std::string file, ReadContext& context) : file_(std::move(file)), context_(context) {}

    // Pass one: names, placement, children and component classes. `label` stands in for
    // the path until the object's name is known.
    void readObject(const json& node, ObjectDescription& out, const std::string& parentPath,
                    const std::string& label);
    // Pass two: every component field, now that every path of the file can be resolved.
    void readFields();

private:
    void readField(const Field& field, const json& value, const FilePlace& place, ComponentDescription& out);
    std::size_t find(const json& path, const FilePlace& place) const;
    ComponentSlot componentFor(const Field& field, std::size_t object, const FilePlace& place);
    CallDescription readCall(const json& node, const FilePlace& place) const;
    OpArg readArg(const Operation& op, const json& arg, const FilePlace& place, CallDescription& call) const;

    std::string file_;
    ReadContext& context_;
    std::vector<FileObject> objects_;
};

void FileReader::readObject(const json& node, ObjectDescription& out, const std::string& parentPath,
                            const std::string& label) {
    FilePlace place{file_, label, ""};
    if (!node.is_object()) wrongType(at(place, ""), "an object", node);

    auto name = node.find("name");
    if (name == node.end()) refuse(at(place, "name"), "every object needs a name");
    out.name = readText(*name, at(place, "name"));
    if (out.name.empty() || out.name.find('/') != std::string::npos)
        refuse(at(place, "name"), "a name must be non-empty and without '/'");
    place.objectPath = parentPath.empty() ? out.name : parentPath + "/" + out.name;

    for (auto& [key, value] : node.items()) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            refuse(at(place, key),
                   "unknown key; an object has name, tag, shown, position, rotation, scale, components, "
                   "children");
    }
    if (auto v = node.find("tag"); v != node.end()) out.tag = readText(*v, at(place, "tag"));
    if (auto v = node.find("shown"); v != node.end()) out.shown = readBool(*v, at(place, "shown"));
    if (auto v = node.find("position"); v != node.end())
        out.position = readVec3(*v, at(place, "position"), 0);
    if (auto v = node.find("rotation"); v != node.end()) out.rotation = readFloat(*v, at(place, "rotation"));
    // A flat scale leaves the drawing depth alone.
    if (auto v = node.find("scale"); v != node.end()) out.scale = readVec3(*v, at(place, "scale"), 1);

    if (auto list = node.find("components"); list != node.end()) {
        if (!list->is_array()) wrongType(at(place, "components"), "a list of components", *list);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            FilePlace p = at(place, indexed("components", i));
            if (!entry.is_object()) wrongType(p, "a component {\"type\": ...}", entry);
            auto type = entry.find("type");
            if (type == entry.end()) refuse(p, "a component needs a \"type\"");
            std::string className = readText(*type, p);
            const ClassTable* table = context_.registry().find(className);
            if (!table) refuse(p, "unknown component class \"" + className + "\"");
            out.components.push_back(ComponentDescription{table, {}, {}});
        }
    }

    objects_.push_back(FileObject{out.name, place.objectPath, &node, &out});
    if (auto list = node.find("children"); list != node.end()) {
        if (!list->is_array()) wrongType(at(place, "children"), "a list of objects", *list);
        // Sized before the walk down: objects_ keeps pointers into it.
        out.children.resize(list->size());
        for (std::size_t i = 0; i < list->size(); ++i)
            readObject((*list)[i], out.children[i], place.objectPath,
                       indexed(place.objectPath + "/children", i));
    }
}

void FileReader::readFields() {
    for (const FileObject& object : objects_) {
        if (object.description->components.empty()) continue;
        const json& list = object.node->at("components");
        for (std::size_t i = 0; i < object.description->components.size(); ++i) {
            ComponentDescription& component = object.description->components[i];
            const ClassTable& table = *component.table;
            for (auto& [key, value] : list[i].items()) {
                if (key == "type") continue;
                FilePlace place{file_, object.path, table.name + "." + key};
                const Field* field = table.field(key);
                if (!field) {
                    std::string known;
                    for (auto& f : table.fields) known += (known.empty() ? "" : ", ") + f.name;
                    refuse(place,
                           table.name + " has no such field" +
                               (known.empty() ? std::string(" (it has none)") : "; its fields: " + known));
                }
                readField(*field, value, place, component);
            }
        }
    }
}

void FileReader::readField(const Field& field, const json& v, const FilePlace& place,
                           ComponentDescription& out) {
    auto plain = [&](FieldValue value) { out.plain.push_back(PlainSetting{&field, std::move(value)}); };
    auto reference = [&](ReferenceValue value) {
        out.references.push_back(ReferenceSetting{&field, std::move(value)});
    };
    auto list = [&](const char* expected, auto readOne) {
        if (!v.is_array()) wrongType(place, expected, v);
        std::vector<decltype(readOne(v, place))> items;
        for (std::size_t i = 0; i < v.size(); ++i)
            items.push_back(readOne(v[i], at(place, indexed(place.field, i))));
        return items;
    };
    auto templateOf = [&](const json& name, const FilePlace& p) {
        if (!name.is_string()) wrongType(p, "template name", name);
        return context_.templateFor(name.get<std::string>(), p);
    };
    auto objectOf = [&](const json& path, const FilePlace& p) { return find(path, p); };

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
        case FieldKind::TemplateRef: return plain(v.is_null() ? Template{} : templateOf(v, place));
        case FieldKind::TemplateList: return plain(list("list of template names", templateOf));
        case FieldKind::Object:
            return reference(v.is_null() ? std::optional<std::size_t>{} : std::optional(find(v, place)));
        case FieldKind::ObjectList: return reference(list("list of object paths", objectOf));
        case FieldKind::ComponentRef:
            return reference(v.is_null() ? std::optional<ComponentSlot>{}
                                         : std::optional(componentFor(field, find(v, place), place)));
        case FieldKind::Calls:
            return reference(
                list("list of calls", [&](const json& c, const FilePlace& p) { return readCall(c, p); }));
    }
}

// "A/B/C" from a root of this file, or a name that only one object of the file has.
std::size_t FileReader::find(const json& path, const FilePlace& place) const {
    if (!path.is_string()) wrongType(place, "object path", path);
    const std::string& wanted = path.get_ref<const std::string&>();
    bool byName = wanted.find('/') == std::string::npos;
    std::size_t found = objects_.size(), matches = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if ((byName ? objects_[i].name : objects_[i].path) != wanted) continue;
        if (matches++ == 0) found = i;
    }
    if (matches == 0) refuse(place, "no object \"" + wanted + "\" in this file");
    if (matches > 1)
        refuse(place,
               "\"" + wanted + "\" is ambiguous (" + std::to_string(matches) + " objects), give the path");
    return found;
}

ComponentSlot FileReader::componentFor(const Field& field, std::size_t object, const FilePlace& place) {
    const auto& components = objects_[object].description->components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const ClassTable& table = *components[i].table;
        bool fits =
            field.accepts ? field.accepts(&context_.sample(table)) : table.name == field.componentClass;
        if (fits) return ComponentSlot{object, i};
    }
    refuse(place, "\"" + objects_[object].path + "\" has no " + field.componentClass + " component");
}

CallDescription FileReader::readCall(const json& node, const FilePlace& place) const {
    if (!node.is_object()) wrongType(place, "a call {\"target\": ..., \"op\": ...}", node);
    for (auto& [key, value] : node.items())
        if (key != "target" && key != "op" && key != "component" && key != "arg")
            refuse(place, "unknown key \"" + key + "\"; a call has target, op, component, arg");
    auto target = node.find("target");
    auto opName = node.find("op");
    if (target == node.end() || opName == node.end())
        refuse(place, "a call needs a \"target\" and an \"op\"");

    CallDescription call;
    call.target.object = find(*target, place);
    const FileObject& object = objects_[call.target.object];
    const auto& components = object.description->components;
    std::string op = readText(*opName, place);
    std::size_t slot = components.size();
    if (auto className = node.find("component"); className != node.end()) {
        std::string wanted = readText(*className, place);
        for (std::size_t i = 0; i < components.size() && slot == components.size(); ++i)
            if (components[i].table->name == wanted) slot = i;
        if (slot == components.size())
            refuse(place, "\"" + object.path + "\" has no " + wanted + " component");
        if (!components[slot].table->operation(op))
            refuse(place, wanted + " has no operation \"" + op + "\"");
    } else {
        for (std::size_t i = 0; i < components.size() && slot == components.size(); ++i)
            if (components[i].table->operation(op)) slot = i;
        if (slot == components.size())
            refuse(place, "no component on \"" + object.path + "\" has an operation \"" + op + "\"");
    }
    call.target.component = slot;
    call.op = components[slot].table->operation(op);

    auto arg = node.find("arg");
    if (call.op->arg == ArgKind::None) {
        if (arg != node.end()) refuse(place, op + " takes no argument");
    } else {
        if (arg == node.end())
            refuse(place, op + " needs an argument (" + std::string(argKindName(call.op->arg)) + ")");
        call.arg = readArg(*call.op, *arg, place, call);
    }
    return call;
}

OpArg FileReader::readArg(const Operation& op, const json& arg, const FilePlace& place,
                          CallDescription& call) const {
    switch (op.arg) {
        case ArgKind::None: return {};
        case ArgKind::Int: return readInt(arg, place);
        case ArgKind::Float: return readFloat(arg, place);
        case ArgKind::Bool: return readBool(arg, place);
        case ArgKind::Text: return readText(arg, place);
        case ArgKind::Object:
            if (!arg.is_null()) call.argObject = find(arg, place);
            return static_cast<GameObject*>(nullptr);
    }
    return {};
}

json parseFile(const std::string& text, const std::string& file) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and points at the character that did not fit.
        std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1 + std::count(text.begin(), text.begin() + end, '\n');
        std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        std::size_t column = end + 1 - (lineStart == std::string::npos || end == 0 ? 0 : lineStart + 1);
        std::string detail = e.what();
        if (auto colon = detail.find(": ", detail.find(", column ")); colon != std::string::npos)
            detail = detail.substr(colon + 2);
        refuse(FilePlace{file, "", ""}, "bad JSON at line " + std::to_string(line) + ", column " +
                                            std::to_string(column) + ": " + detail);
    } catch (const json::exception& e) {
        std::string detail = e.what();
        if (auto bracket = detail.find("] "); bracket != std::string::npos)
            detail = detail.substr(bracket + 2);
        refuse(FilePlace{file, "", ""}, "bad JSON: " + detail);
    }
}

}  // namespace

SceneDescription readSceneFile(const std::string& text, const std::string& file, ReadContext& context) {
    json doc = parseFile(text, file);
    FilePlace place{file, "", ""};
    if (!doc.is_object()) wrongType(place, "{\"objects\": [...]}", doc);
    for (auto& [key, value] : doc.items())
        if (key != "objects") refuse(at(place, key), "unknown key; a scene file has only \"objects\"");
    auto objects = doc.find("objects");
    if (objects == doc.end()) refuse(at(place, "objects"), "a scene file needs an \"objects\" list");
    if (!objects->is_array()) wrongType(at(place, "objects"), "a list of objects", *objects);

    SceneDescription scene;
    scene.roots.resize(objects->size());
    FileReader reader(file, context);
    for (std::size_t i = 0; i < objects->size(); ++i)
        reader.readObject((*objects)[i], scene.roots[i], "", indexed("objects", i));
    reader.readFields();
    return scene;
}

ObjectDescription readTemplateFile(const std::string& text, const std::string& file, ReadContext& context) {
    json doc = parseFile(text, file);
    ObjectDescription root;
    FileReader reader(file, context);
    reader.readObject(doc, root, "", "(template root)");
    reader.readFields();
    return root;
}

}  // namespace crestline
