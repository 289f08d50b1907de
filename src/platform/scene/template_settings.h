#pragma once
// Reading a template's file values without copying it into the scene: for a class's check
// (ClassTable::check) that must agree with a template it names.

#include <string_view>

#include "platform/engine/class_table.h"
#include "platform/engine/template.h"

namespace crestline {

// The value the file gives `field` of the first `className` component in the template (its
// root first, then depth-first); null when there is no such component or the file leaves the
// field at its default, or for a reference field.
const FieldValue* templateSetting(const Template& from, std::string_view className, std::string_view field);

}  // namespace crestline
