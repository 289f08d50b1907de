// The two kinds of file the loader reads: a scene, {"objects": [...]}, and a template, one
// object.

#include "platform/scene/detail/file_reader.h"
#include "platform/scene/object_description.h"

namespace crestline {

SceneDescription readSceneFile(const std::string& text, const std::string& file, ReadContext& context) {
    json doc = parseFile(text, file);
    FilePlace place{file, "", ""};
    if (!doc.is_object()) wrongType(place, "{\"objects\": [...]}", doc);
    // Runs before the search for "objects", so a misspelt {"object": []} is reported as an unknown
    // key and not as a missing list.
    for (auto& [key, value] : doc.items())
        if (key != "objects") refuse(at(place, key), "unknown key; a scene file has only \"objects\"");
    auto objects = doc.find("objects");
    if (objects == doc.end()) refuse(at(place, "objects"), "a scene file needs an \"objects\" list");
    if (!objects->is_array()) wrongType(at(place, "objects"), "a list of objects", *objects);

    SceneDescription scene;
    // Sized up front so that no root moves while the reader fills the others in place. An empty
    // list is accepted and gives a scene without roots.
    scene.roots.resize(objects->size());
    FileReader reader(file, context);
    for (std::size_t i = 0; i < objects->size(); ++i) reader.readRoot((*objects)[i], scene.roots[i], indexed("objects", i));
    reader.finish(scene.roots);
    return scene;
}

// The whole document is the root object, so there is no wrapper to check here. The fixed label
// stands where a scene root would have its index in the list.
ObjectDescription readTemplateFile(const std::string& text, const std::string& file, ReadContext& context) {
    json doc = parseFile(text, file);
    ObjectDescription root;
    FileReader reader(file, context);
    reader.readRoot(doc, root, "(template root)");
    reader.finish(std::span(&root, 1));
    return root;
}

}  // namespace crestline
