#pragma once
// Finding objects by a name or a path of names ending in it ("LostPanel/RetryButton"), as
// scripted input and watched names give them. Hidden objects count; removed ones do not.

#include <string_view>
#include <vector>

namespace crestline {

class Engine;
class GameObject;

std::vector<GameObject*> findObjectsByPath(const Engine& engine, std::string_view path);

}  // namespace crestline
