#pragma once
// A service that an engine has at most one of, found from the engine: the engine keeps no
// slots for such parts, so each class keeps its own list of live instances. Entries come and
// go with the instances, so a new engine at a dead one's address never finds a stale entry.
//
//   class SystemShell : public OnePerEngine<SystemShell> { ... };
//   SystemShell* shell = SystemShell::of(engine);

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace crestline {

class Engine;

template <class T>
class OnePerEngine {
public:
    OnePerEngine(const OnePerEngine&) = delete;
    OnePerEngine& operator=(const OnePerEngine&) = delete;

    static T* of(const Engine& engine) {
        for (OnePerEngine* s : live())
            if (s->engine_ == &engine) return static_cast<T*>(s);
        return nullptr;
    }

protected:
    // Throws std::logic_error if the engine already has one.
    OnePerEngine(const Engine& engine, const char* what) : engine_(&engine) {
        if (of(engine)) throw std::logic_error(std::string("this engine already has its ") + what);
        live().push_back(this);
    }
    ~OnePerEngine() { std::erase(live(), this); }

private:
    static std::vector<OnePerEngine*>& live() {
        static std::vector<OnePerEngine*> instances;
        return instances;
    }
    const Engine* engine_;
};

}  // namespace crestline
