#pragma once
// Where moving things are drawn between fixed physics steps.
//
// On a display faster than the step rate (144 Hz against 60 steps a second) some frames run
// no step. Drawn where the last step left them, the car and everything it carries would
// stand still for those frames and then jump: a stutter. So the physics world reports here,
// after every step, where each moving body's object stood before the step and where it
// stands after it; while a window draws, those objects stand at the blend of the two by how
// far real time has run into the next step (GameTime::stepFraction). That draws the world
// as it was up to one step ago, moving at an even pace whatever the display's rate.
//
// Objects placed from a moving one in per-frame work, such as a camera that keeps the car at
// one point of the screen, are declared with follow() each frame and drawn moved by exactly
// as much as their leader, so the car does not jitter against the view that chases it.
//
// Nothing else sees a blended pose: BlendedPoses puts every placement it changed back, to
// the bit, before game code runs again. Off-screen drawing (headless runs, snapshots) draws
// the steps themselves and never blends.

#include <vector>

#include "platform/engine/math.h"

namespace crestline {

class GameObject;

class DrawnPoses {
public:
    // Physics side, every step: the moves that follow replace the last step's, parents
    // before their children.
    void beginStep() { moves_.clear(); }
    void moved(GameObject& object, Vec2 from, float fromDegrees, Vec2 to, float toDegrees);

    // Game side, every frame the relation holds: `follower` was placed from `leader` in this
    // frame's work. Kept until the next frame's work begins, so a drawing between frames
    // still knows it.
    void follow(GameObject& follower, const GameObject& leader);
    void newFrame() { follows_.clear(); }

    // The scene's objects are about to go.
    void clear();

private:
    friend class BlendedPoses;
    struct Move {
        GameObject* object;
        Vec2 from, to;
        float fromDegrees, toDegrees;
    };
    struct Follow {
        GameObject* follower;
        const GameObject* leader;
    };
    struct Saved {
        GameObject* object;
        Vec3 localPosition;
        float localRotation;
    };
    std::vector<Move> moves_;
    std::vector<Follow> follows_;
    // Scratch for BlendedPoses, kept so a frame allocates nothing.
    std::vector<const Move*> blended_;
    std::vector<Vec3> leadersBefore_;
    std::vector<Saved> saved_;
};

// For the length of a drawing: the reported objects at their blended poses, their
// followers moved along. The destructor puts everything back.
class BlendedPoses {
public:
    BlendedPoses(DrawnPoses& poses, float fraction);
    ~BlendedPoses();
    BlendedPoses(const BlendedPoses&) = delete;
    BlendedPoses& operator=(const BlendedPoses&) = delete;

private:
    DrawnPoses& poses_;
};

}  // namespace crestline
