#pragma once
// Reading a scene ahead of its switch, a piece per frame, so a loading screen can show how far
// it has got. The engine's asynchronous load (Engine::loadSceneAsync) runs one step each frame
// and reports the part done; the switch itself, which builds the objects, comes after.

#include <memory>
#include <string>

namespace crestline {

class ScenePreparation {
public:
    virtual ~ScenePreparation() = default;
    // Does the next piece of reading and returns the part now done, 0..1; 1 means the scene is
    // read and checked and building it needs no more file work. Throws SceneFileError when the
    // scene cannot be used; a step after that, or after 1, does nothing and returns 1.
    virtual float step() = 0;
};

// For a scene source that reads a scene in one go: the whole reading is the only step.
template <class Prepare>
class OneStepPreparation final : public ScenePreparation {
public:
    explicit OneStepPreparation(Prepare prepare) : prepare_(std::move(prepare)) {}
    float step() override {
        if (!done_) {
            done_ = true;
            prepare_();
        }
        return 1;
    }

private:
    Prepare prepare_;
    bool done_ = false;
};

}  // namespace crestline
