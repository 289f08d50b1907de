/*
 * Hands the class tables of the camera, background, follower, layer and scene-persistence
 * components to the registry the caller passes in, keeping no state of its own. A component added
 * to this group needs its own add call here.
 */
#include "world/presentation_components.h"

#include "world/camera_mov_ment.h"
#include "world/dont_destroy.h"
#include "world/follow_target.h"
#include "world/parallax_scrolling.h"
#include "world/set_animation_script.h"
#include "world/set_sorting_layer.h"
#include "world/smooth_follow_2d.h"

namespace crestline {

void registerPresentationComponents(ComponentRegistry& registry) {
    registry.add(SmoothFollow2D::classTable());
    registry.add(cameraMovMent::classTable());
    registry.add(ParallaxScrolling::classTable());
    registry.add(FollowTarget::classTable());
    registry.add(SetSortingLayer::classTable());
    registry.add(DontDestroy::classTable());
    registry.add(SetAnimationScript::classTable());
}

}  // namespace crestline
