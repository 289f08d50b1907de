/*
 * Hands the class tables of the camera and the world's drawable components to the caller's
 * registry; a class without a line here isn't registered by this call.
 */
#include "platform/render/render_components.h"

namespace crestline {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add(Camera::classTable());
    registry.add(SpriteRenderer::classTable());
    registry.add(LineRenderer::classTable());
    registry.add(ParticleEmitter::classTable());
    registry.add(Trail::classTable());
    registry.add(TerrainRenderer::classTable());
    registry.add(Backdrop::classTable());
    registry.add(RopeRenderer::classTable());
}

}  // namespace crestline
