#include "object_paths.h"

#include "platform/engine/engine.h"

namespace crestline {

namespace {
// Whether the last name of `path` is the object's own and each name before it is an ancestor
// of the object the next name matched: a panel regrouped into a frame of its own keeps every
// script and watch that names it from the outside in. The nearest ancestor of each name is
// taken; a farther one could only leave fewer ancestors for the names still to come.
// `tight`: each name must be the direct parent of the next.
bool matchesPath(const GameObject* o, std::string_view path, bool tight) {
    auto slash = path.rfind('/');
    std::string_view own = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (o->name() != own) return false;
    while (slash != std::string_view::npos) {
        path = path.substr(0, slash);
        slash = path.rfind('/');
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        do o = o->parent();
        while (o && o->name() != name && !tight);
        if (!o || o->name() != name) return false;
    }
    return true;
}
}  // namespace

std::vector<GameObject*> findObjectsByPath(const Engine& engine, std::string_view path) {
    // A path that names an object by its parents exactly means that one, even where a deeper
    // object also fits loosely ("Canvas/Pay" beside "Canvas/Hidden/Pay").
    std::vector<GameObject*> tight, loose;
    for (GameObject* o : engine.objects()) {
        if (matchesPath(o, path, true)) tight.push_back(o);
        else if (matchesPath(o, path, false)) loose.push_back(o);
    }
    return tight.empty() ? loose : tight;
}

}  // namespace crestline
