// Pass one over a scene or template file: the object tree, with every placed template's
// objects in their place and the placing object's overrides applied.

#include <algorithm>
#include <string_view>

#include "platform/scene/detail/file_reader.h"

namespace crestline {

namespace {

// Turns parsed JSON into a tree of ObjectDescription and, beside it, objects_, a flat list in
// reading order with each object's paths, component classes and the sources of their field values.
// Every file read gets a scope, its index in scopes_, and an object carries one path per scope
// that can see it. readBase and readRoot both lead to readObject, which recurses through
// readChildren and hands nodes with a "template" key to placeTemplate. applyOverrides searches
// objects_ from a starting index to its end, so it has to run once the template or base is read
// and before further objects are added.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "shown",      "position",
                                            "rotation", "scale", "components", "children"};
// A placed template takes the object's own keys, and its overrides.
constexpr std::string_view kPlacedKeys[] = {"name",  "template",   "tag",       "shown",   "position",
                                            "rotation", "scale", "components", "overrides", "children"};


// A placed template or a base counts as being read until its reading ends, however it ends.
struct LeaveTemplate {
    // Made after enterTemplate has returned, so a refused entry is not left a second time, while
    // an exception thrown during the reading still ends it.
    ReadContext& context;
    ~LeaveTemplate() { context.leaveTemplate(); }
};

// An empty parent adds no slash: "" and "Car" give "Car", "Car" and "Wheel" give "Car/Wheel".
std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
std::string lastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string readName(const json& node, const FilePlace& place) {
    if (!node.is_object()) wrongType(at(place, ""), "an object", node);
    auto name = node.find("name");
    if (name == node.end()) refuse(at(place, "name"), "every object needs a name");
    std::string out = readText(*name, at(place, "name"));
    // Paths are built and split at '/', so a name holding one would read as two levels, and an
    // empty name would leave a path ending in a slash.
    if (out.empty() || out.find('/') != std::string::npos)
        refuse(at(place, "name"), "a name must be non-empty and without '/'");
    return out;
}

// The key that names a component entry's class, so that every field, `type` too, keeps its
// own name. Files written before it name the class with "type" and are still read: an entry
// without "class" takes its class from "type", which is then no field of it.
constexpr std::string_view kClassKey = "class";
constexpr std::string_view kOlderClassKey = "type";

// The key an entry names its class with.
std::string_view classKey(const json& entry) {
    // With both keys present "class" wins and "type" is an ordinary field. With neither, "class"
    // is returned, so the lookup in readClass fails and the entry is refused.
    return entry.contains(kClassKey) || !entry.contains(kOlderClassKey) ? kClassKey : kOlderClassKey;
}

// The class of a component entry, or of an override entry.
const ClassTable& readClass(const json& entry, const ComponentRegistry& registry, const FilePlace& place) {
    if (!entry.is_object()) wrongType(place, "a component {\"class\": ...}", entry);
    auto name = entry.find(classKey(entry));
    if (name == entry.end()) refuse(place, "a component needs a \"class\"");
    std::string className = readText(*name, place);
    // The table's address serves as the identity of the class: placeTemplate and applyOverrides
    // compare these pointers, not class names.
    const ClassTable* table = registry.find(className);
    if (!table) refuse(place, "unknown component class \"" + className + "\"");
    return *table;
}

}  // namespace

// The pointer leads into the given vector and holds until that vector changes. Null means the
// object has no path in that scope; callers here dereference at once, relying on pathsOf to have
// added the scope they ask for.
const std::string* pathIn(const std::vector<ScopedPath>& paths, std::size_t scope) {
    for (const ScopedPath& p : paths)
        if (p.scope == scope) return &p.path;
    return nullptr;
}

FileReader::FileReader(std::string file, ReadContext& context) : context_(context) {
    // Scope 0 is the file this reader was made for; it has no outer scope. Scopes are appended and
    // not removed in this code, so an index stays good after its file has been read.
    scopes_.push_back(FileScope{std::move(file), std::nullopt, ""});
}

namespace {
// Shortens a path of more than five names: "a/b/c/d/e/f" becomes "a/b/.../e/f", while "a/b/c/d/e"
// comes back whole.
std::string abridgedPath(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        std::size_t slash = path.find('/', from);
        names.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (names.size() <= 5) return path;
    return names[0] + "/" + names[1] + "/.../" + names[names.size() - 2] + "/" + names.back();
}
}  // namespace

// Checks the outer shape of a file with several roots. The result refers into doc, so doc must
// outlive it; readBase hands its document to keep first for that reason.
const json& rootList(const json& doc, const FilePlace& place, std::string_view kind,
                     std::span<const std::string_view> keys) {
    if (!doc.is_object()) wrongType(place, "{\"objects\": [...]}", doc);
    for (auto& [key, value] : doc.items()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        std::string known;
        for (std::string_view k : keys) known += (known.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        refuse(at(place, key), "unknown key; " + std::string(kind) + " has " + known);
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) refuse(at(place, "objects"), std::string(kind) + " needs an \"objects\" list");
    if (!objects->is_array()) wrongType(at(place, "objects"), "a list of objects", *objects);
    return *objects;
}

// Appends the base's roots to those already in roots and returns the base's name, or "" when the
// scene has none. The overrides are applied last, with the scene's own scope 0 as their writer,
// when all of the base's objects are in objects_.
std::string FileReader::readBase(const json& scene, std::vector<ObjectDescription>& roots) {
    FilePlace place{scopes_.front().file, "", ""};
    auto base = scene.find("base");
    auto overrides = scene.find("overrides");
    if (base == scene.end()) {
        if (overrides != scene.end())
            refuse(at(place, "overrides"), "a scene's overrides change its \"base\", and it names none");
        return "";
    }
    std::string name = readText(*base, at(place, "base"));
    // Both numbers are taken before the base is read: they mark its first object and the scope it
    // is about to get, and applyOverrides needs both.
    std::size_t first = objects_.size();
    std::size_t scope = scopes_.size();
    {
        TemplateSource source = context_.enterTemplate(name, at(place, "base"));
        LeaveTemplate leave{context_};
        // The base is marked as spliced into scope 0, which makes pathsOf give its roots a path in
        // the scene as well.
        scopes_.push_back(FileScope{source.file, 0, name, true});
        const json& doc = keep(parseFile(source.text, source.file));
        // Caught ahead of rootList, which would merely call "name" an unknown key, so that a
        // template used as a base gets a message saying what to do.
        if (doc.is_object() && doc.contains("name") && !doc.contains("objects"))
            refuse(FilePlace{source.file, "", ""},
                   "one object, no base: a base holds {\"objects\": [...]}, a template is placed with \"template\"");
        // With "objects" as the sole key, a base cannot name a base of its own or carry top-level
        // overrides.
        constexpr std::string_view kBaseKeys[] = {"objects"};
        const json& list = rootList(doc, FilePlace{source.file, "", ""}, "a base file", kBaseKeys);
        std::size_t from = roots.size();
        // Sized once before reading, because readObject keeps a reference to its element while it
        // recurses and a growing vector would move it.
        roots.resize(from + list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            Placing where;
            where.scope = scope;
            where.label = indexed("objects", i);
            readObject(list[i], roots[from + i], where);
        }
    }
    // The empty prefix makes paths start at the base's roots, and the nullopt means there is no
    // default target: an override without "object" is refused.
    if (overrides != scene.end()) applyOverrides(*overrides, 0, Overridden{first, scope, "", std::nullopt, name}, place);
    return name;
}

// The field sources collected from node point into it, and it is not put in documents_, so the
// caller's document must live as long as those sources are used.
void FileReader::readRoot(const json& node, ObjectDescription& out, const std::string& label) {
    Placing where;
    where.label = label;
    readObject(node, out, where);
}

// Lists the object's path in each scope that sees it, outermost first, its own file's scope
// included. If a scene places as "Car" a template whose root is "Body" with a child "Wheel", the
// root gets "Car" in scope 0 and "Body" in scope 1, and the child gets "Car/Wheel" and
// "Body/Wheel".
std::vector<ScopedPath> FileReader::pathsOf(const Placing& where, const std::string& name) const {
    std::vector<ScopedPath> paths = where.fixed;
    if (paths.empty())
        for (const ScopedPath& p : where.parent) paths.push_back(ScopedPath{p.scope, join(p.path, name)});
    // A root of a base is a root of the scene too, by the same name.
    const FileScope& file = scopes_[where.scope];
    if (paths.empty() && file.spliced) paths.push_back(ScopedPath{*file.outer, name});
    // A child already has its own scope through its parent's paths. A root does not, and gets its
    // bare name here; for a template's root that is the name written in the template.
    bool seen = std::any_of(paths.begin(), paths.end(), [&](const ScopedPath& p) { return p.scope == where.scope; });
    if (!seen) paths.push_back(ScopedPath{where.scope, name});
    return paths;
}

// Adds the object to objects_ before its children, so a parent stands ahead of its descendants and
// a template's root is the first entry its reading adds.
void FileReader::readObject(const json& node, ObjectDescription& out, const Placing& where) {
    FilePlace place{scopes_[where.scope].file, where.label, ""};
    if (where.depth > kMostNesting) {
        // Hundreds of names would bury the message: the first two and last two say where.
        place.objectPath = abridgedPath(place.objectPath);
        refuse(place, "objects nest deeper than " + std::to_string(kMostNesting) + " levels");
    }
    // Decided before the keys are checked, since a placed template allows "template" and
    // "overrides" and a plain object does not.
    if (node.is_object() && node.contains("template")) return placeTemplate(node, out, where);

    std::vector<ScopedPath> paths =
        nameObject(node, where, kObjectKeys,
                   "an object has name, tag, shown, position, rotation, scale, components, children, or a "
                   "template with overrides",
                   place);
    // A placed template's root goes by the placing object's name outside its own file.
    out.name = lastName(paths.front().path);
    readPlacement(node, out, place);

    // Kept as an index: reading the children appends to objects_, which can move its elements and
    // would leave a reference dangling.
    std::size_t index = objects_.size();
    objects_.push_back(FileObject{paths, {}, {}});
    if (auto list = node.find("components"); list != node.end())
        readComponents(*list, where.scope, place, objects_[index]);
    if (auto list = node.find("children"); list != node.end())
        readChildren(*list, out, 0, where.scope, paths, where.depth + 1, place);
}

// Until the name is read, place holds the label from the list, so a missing name is reported by
// position. From then on it holds the object's path within its own file, which the unknown key
// message and the caller's later ones use.
std::vector<ScopedPath> FileReader::nameObject(const json& node, const Placing& where,
                                               std::span<const std::string_view> keys, std::string_view has,
                                               FilePlace& place) const {
    std::vector<ScopedPath> paths = pathsOf(where, readName(node, place));
    place.objectPath = *pathIn(paths, where.scope);
    for (auto& [key, value] : node.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            refuse(at(place, key), "unknown key; " + std::string(has));
    return paths;
}

// Writes just the keys that are present. placeTemplate relies on this when it calls it a second
// time on the same object: a placing node with only "position" keeps the template's tag, rotation
// and scale.
void FileReader::readPlacement(const json& node, ObjectDescription& out, const FilePlace& place) {
    if (auto v = node.find("tag"); v != node.end()) out.tag = readText(*v, at(place, "tag"));
    if (auto v = node.find("shown"); v != node.end()) out.shown = readBool(*v, at(place, "shown"));
    if (auto v = node.find("position"); v != node.end()) out.position = readVec3(*v, at(place, "position"), 0);
    if (auto v = node.find("rotation"); v != node.end()) out.rotation = readFloat(*v, at(place, "rotation"));
    // A flat scale leaves the drawing depth alone.
    if (auto v = node.find("scale"); v != node.end()) out.scale = readVec3(*v, at(place, "scale"), 1);
}

// Appends to components and fields together, so fields[i] belongs to components[i]. Each value is
// stored as a pointer into the JSON along with the scope of the file that wrote it.
void FileReader::readComponents(const json& list, std::size_t scope, const FilePlace& place, FileObject& into) {
    if (!list.is_array()) wrongType(at(place, "components"), "a list of components", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const ClassTable& table = readClass(entry, context_.registry(), at(place, indexed("components", i)));
        into.components.push_back(ComponentDescription{&table, {}, {}});
        std::vector<FieldSource> fields;
        std::string_view skip = classKey(entry);
        for (auto& [key, value] : entry.items())
            if (key != skip) fields.push_back(FieldSource{key, &value, scope});
        into.fields.push_back(std::move(fields));
    }
}

// Fills out.children from index from on, leaving earlier ones as they are: a template with 2
// children placed with 3 more is resized to 5, and the new ones go to 2, 3 and 4.
void FileReader::readChildren(const json& list, ObjectDescription& out, std::size_t from, std::size_t scope,
                              const std::vector<ScopedPath>& paths, std::size_t depth, const FilePlace& place) {
    if (!list.is_array()) wrongType(at(place, "children"), "a list of objects", list);
    out.children.resize(from + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Placing child;
        child.scope = scope;
        child.parent = paths;
        child.label = indexed(place.objectPath + "/children", i);
        child.depth = depth;
        readObject(list[i], out.children[from + i], child);
    }
}

const json& FileReader::keep(json doc) {
    // Each document has its own allocation, so the pointers that field sources hold into it
    // survive when documents_ grows.
    documents_.push_back(std::make_unique<json>(std::move(doc)));
    return *documents_.back();
}

// Reads the template's root straight into out, then lays the placing node over it: placement,
// added components, overrides, and last the extra children. Those children must come after the
// overrides, as they have no path in the template's scope and the search there dereferences one
// for each object it visits.
void FileReader::placeTemplate(const json& node, ObjectDescription& out, const Placing& where) {
    FilePlace place{scopes_[where.scope].file, where.label, ""};
    std::vector<ScopedPath> paths =
        nameObject(node, where, kPlacedKeys,
                   "a placed template has name, template, tag, shown, position, rotation, scale, components, "
                   "overrides, children",
                   place);

    std::string templateName = readText(node.at("template"), at(place, "template"));
    // No entry is added for the placing node itself, so this index becomes that of the template's
    // root, even when that root is again a placed template.
    std::size_t root = objects_.size();
    std::size_t scope = scopes_.size();
    {
        TemplateSource source = context_.enterTemplate(templateName, at(place, "template"));
        LeaveTemplate leave{context_};
        scopes_.push_back(FileScope{source.file, where.scope, templateName});
        const json& doc = keep(parseFile(source.text, source.file));
        if (doc.is_object() && doc.contains("objects"))
            refuse(at(place, "template"), source.file + " holds several roots: a scene takes it as its \"base\"");
        Placing inside;
        inside.scope = scope;
        // The placing object's paths become the root's own, which is how the root takes the
        // placing name outside its file.
        inside.fixed = paths;
        inside.label = "(template root)";
        // The root stands in for the placing object, so placing a template does not count as a
        // level of nesting.
        inside.depth = where.depth;
        readObject(doc, out, inside);
    }

    readPlacement(node, out, place);
    if (auto list = node.find("components"); list != node.end()) {
        // Components below this index came from the template, the rest from the placing node. With
        // had at 2, a clash at i = 3 is reported as entry 1 of the placing node's list.
        std::size_t had = objects_[root].components.size();
        readComponents(*list, where.scope, place, objects_[root]);
        auto& components = objects_[root].components;
        for (std::size_t i = had; i < components.size(); ++i)
            for (std::size_t j = 0; j < had; ++j)
                if (components[i].table == components[j].table)
                    refuse(at(place, indexed("components", i - had)),
                           templateName + "'s root has a " + components[i].table->name +
                               " already; change its fields under \"overrides\"");
    }
    if (auto list = node.find("overrides"); list != node.end())
        applyOverrides(*list, where.scope,
                       Overridden{root, scope, *pathIn(objects_[root].paths, scope) + "/", root, templateName}, place);
    if (auto list = node.find("children"); list != node.end())
        readChildren(*list, out, out.children.size(), where.scope, paths, where.depth + 1, place);
}

// Each override: { "object": a path below the placed object, or a name only one of the
// template's objects has (none: the placed object itself), "class": the component to change,
// then its fields as a component entry writes them }. A scene's overrides of its base go the
// same way, a path from the base's roots, and each names its object.
void FileReader::applyOverrides(const json& list, std::size_t scope, const Overridden& what, const FilePlace& place) {
    if (!list.is_array()) wrongType(at(place, "overrides"), "a list of overrides", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        FilePlace p = at(place, indexed("overrides", i));
        if (!entry.is_object()) wrongType(p, "an override {\"object\": ..., \"class\": ...}", entry);

        std::optional<std::size_t> target = what.unnamed;
        if (auto object = entry.find("object"); object != entry.end()) {
            std::string wanted = readText(*object, p);
            // Names and paths are those of the template's or base's own file. With a root "Body",
            // "Wheel" matches any object of that last name, the root included, while "Axle/Wheel"
            // is compared as "Body/Axle/Wheel".
            bool byName = wanted.find('/') == std::string::npos;
            std::size_t matches = 0;
            for (std::size_t o = what.first; o < objects_.size(); ++o) {
                const std::string& path = *pathIn(objects_[o].paths, what.scope);
                if (byName ? lastName(path) == wanted : path == what.below + wanted) {
                    // Counting goes on after the first match so that an ambiguous name is refused,
                    // not settled by reading order.
                    if (matches++ == 0) target = o;
                }
            }
            if (matches == 0) refuse(p, what.name + " has no object \"" + wanted + "\"");
            if (matches > 1)
                refuse(p, "\"" + wanted + "\" is ambiguous in " + what.name + " (" + std::to_string(matches) +
                              " objects), give the path");
        }
        if (!target) refuse(p, "an override of " + what.name + " names its \"object\"");

        const ClassTable& table = readClass(entry, context_.registry(), p);
        FileObject& object = objects_[*target];
        // Messages use the path as the overriding file sees it, which exists because objects carry
        // a path for each enclosing scope.
        const std::string& shownPath = *pathIn(object.paths, scope);
        std::size_t slot = object.components.size(), matches = 0;
        for (std::size_t c = 0; c < object.components.size(); ++c)
            if (object.components[c].table == &table && matches++ == 0) slot = c;
        if (matches == 0) refuse(p, "\"" + shownPath + "\" has no " + table.name + " component");
        if (matches > 1)
            refuse(p, "\"" + shownPath + "\" has " + std::to_string(matches) + " " + table.name +
                          " components; an override cannot tell them apart");

        std::vector<FieldSource>& fields = object.fields[slot];
        std::string_view skip = classKey(entry);
        for (auto& [key, value] : entry.items()) {
            if (key == "object" || key == skip) continue;
            // The scope is that of the file writing the override, not of the template being
            // changed, so the value stays tied to where it was written.
            FieldSource source{key, &value, scope};
            auto same = std::find_if(fields.begin(), fields.end(),
                                     [&source](const FieldSource& f) { return f.key == source.key; });
            // Replacing the earlier source keeps each key once per component: a speed of 3 from
            // the template overridden with 5 leaves one entry, the 5.
            if (same != fields.end()) *same = source;
            else fields.push_back(source);
        }
    }
}

}  // namespace crestline
