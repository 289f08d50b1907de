#include "object_paths.h"

#include "platform/engine/engine.h"

namespace crestline {

namespace {
// Whether the names of `path`, read from the end, are the object's name and its parents'.
bool endsWithPath(const GameObject* o, std::string_view path) {
    while (!path.empty()) {
        auto slash = path.rfind('/');
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!o || o->name() != name) return false;
        o = o->parent();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    }
    return true;
}
}  // namespace

std::vector<GameObject*> findObjectsByPath(const Engine& engine, std::string_view path) {
    std::vector<GameObject*> found;
    for (GameObject* o : engine.objects())
        if (endsWithPath(o, path)) found.push_back(o);
    return found;
}

}  // namespace crestline
