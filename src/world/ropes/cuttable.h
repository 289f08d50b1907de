#pragma once
// A link of a rope that can come apart under strain: it breaks when it bends more than
// `breakAngle` degrees against the neighbour its hinge joint holds it to, or is pulled more
// than `breakDistance` metres from it. A broken link lets go of its neighbour, stops
// colliding, is no longer drawn, splits the rope's drawn line and plays the break sound on
// the one source every link shares.
//
// The rope as a whole may be allowed only so many breaks (`limitBreakCount`): every break
// then counts on every link of the same rope. A link does not break in the first second
// after it was shown, so a rope laid out slightly bent settles first.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class AudioSource;
class HingeJoint2D;

class Cuttable : public ComponentOf<Cuttable> {
public:
    static constexpr const char* kClassName = "Cuttable";
    static ClassTable describe();
    // The object carrying the shared break sound, made at the main camera when missing.
    static constexpr const char* kSoundPlayerName = "Break Sound Player";
    // Seconds after being shown during which a link never breaks by strain.
    static constexpr double kSettleSeconds = 1;

    // The shared break-sound source of the running scene. Every link looks it up again when
    // it is created, so one left from a scene that has gone is never used.
    static AudioSource* audioSrc;

    float breakAngle = 40;      // degrees between this link's up direction and its neighbour's
    float breakDistance = 3;    // metres between this link and its neighbour
    bool newMatPerChunk = true;  // handed to the drawn rope's split
    bool limitBreakCount = false;
    int maxBreakCount = 3;
    std::string chainBreakSound;
    Template breakFX;
    bool canBreakItSelf = false;  // checks for strain only when set

    HingeJoint2D* joint = nullptr;           // the link's own joint to its neighbour
    HingeJoint2D* connectedJoint = nullptr;  // the neighbour's own joint, looked up once
    GameObject* connectedObject = nullptr;   // the neighbour
    GameObject* tr = nullptr;                // the link
    bool broken = false;  // read only: a link parts through part()
    bool jointGot = false;
    // Game time at which the link was last shown. (It hides Component::time(), which this
    // class reaches as Component::time().)
    double time = 0;
    int breakCount = 0;  // breaks counted on this rope

    // Every physics step, before the world moves: the strain tests.
    void onPhysicsStep() override;
    void onCreate() override;
    // Each time the link is shown: a fresh start, and a second to settle.
    void onShow() override;

    void Break();

    // Links parted so far, in any rope of any scene: whoever watches ropes for a cut looks
    // at their links again only after this changed.
    static std::uint64_t partings() { return partings_; }

private:
    void findSoundPlayer();
    void part();

    static std::uint64_t partings_;
    // The last look at the strain found none too much: the placement clock then, and the
    // limits it was held to.
    bool strainLooked_ = false;
    std::uint64_t lookedAt_ = 0;
    float lookedAngle_ = 0, lookedDistance_ = 0;
};

}  // namespace crestline
