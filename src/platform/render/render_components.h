#pragma once
// The drawing layer's component classes: cameras and everything the world is drawn with.

#include "platform/engine/class_table.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"
#include "platform/render/rope_renderer.h"

namespace crestline {
void registerRenderComponents(ComponentRegistry& registry);
}
