// The kinds of file the loader reads: a scene, {"objects": [...]} and perhaps the base it
// stands on, and a template, one object.

#include <string_view>

#include "platform/scene/detail/file_reader.h"
#include "platform/scene/object_description.h"

namespace crestline {

SceneDescription readSceneFile(const std::string& text, const std::string& file, ReadContext& context) {
    json doc = parseFile(text, file);
    FilePlace place{file, "", ""};
    constexpr std::string_view kSceneKeys[] = {"base", "overrides", "objects"};
    const json& objects = rootList(doc, place, "a scene file", kSceneKeys);

    SceneDescription scene;
    FileReader reader(file, context);
    // The base's roots come first, then the scene's own, each in its file's order.
    std::string base = reader.readBase(doc, scene.roots);
    std::size_t own = scene.roots.size();
    scene.roots.resize(own + objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ObjectDescription& root = scene.roots[own + i];
        reader.readRoot(objects[i], root, indexed("objects", i));
        // Two roots of one name would leave every path to either ambiguous.
        for (std::size_t b = 0; b < own; ++b)
            if (scene.roots[b].name == root.name)
                refuse(FilePlace{file, root.name, "name"},
                       "\"" + root.name + "\" is a root of the base " + base +
                           " already; change it under the scene's \"overrides\"");
    }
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
