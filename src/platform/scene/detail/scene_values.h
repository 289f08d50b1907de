#pragma once
#ifndef CRESTLINE_INSIDE_SCENE
#error "private to src/platform/scene: include the room's public headers instead"
#endif
// The JSON side of reading a scene or template file: parsing, one reader per kind of plain
// value, and the refusal that names where in the file a value sits.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/class_table.h"
#include "platform/engine/math.h"
#include "platform/scene/object_description.h"

namespace crestline {

using json = nlohmann::json;

[[noreturn]] void refuse(const FilePlace& place, std::string problem);
[[noreturn]] void wrongType(const FilePlace& place, std::string_view expected, const json& found);

// The same place, another field of it.
FilePlace at(const FilePlace& base, std::string field);
// "name[i]", as the messages show an item of a list.
std::string indexed(const std::string& name, std::size_t i);

int readInt(const json& v, const FilePlace& place);
float readFloat(const json& v, const FilePlace& place);
bool readBool(const json& v, const FilePlace& place);
std::string readText(const json& v, const FilePlace& place);
Vec2 readVec2(const json& v, const FilePlace& place);
// A flat [x, y] takes `z` as its third value.
Vec3 readVec3(const json& v, const FilePlace& place, float z);
Color readColor(const json& v, const FilePlace& place);
int readEnum(const Field& field, const json& v, const FilePlace& place);

// Comments allowed; bad syntax is refused with its line and column.
json parseFile(const std::string& text, const std::string& file);

}  // namespace crestline
