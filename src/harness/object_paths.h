#pragma once
// Finding objects by a name or a path of names, as scripted input and watched names give
// them: "LostPanel/RetryButton" is a RetryButton somewhere inside a LostPanel, each name an
// ancestor of the next, not necessarily its parent. Where some objects fit with each name the
// direct parent of the next, only those are found. Hidden objects count; removed ones do not.

#include <string_view>
#include <vector>

namespace crestline {

class Engine;
class GameObject;

std::vector<GameObject*> findObjectsByPath(const Engine& engine, std::string_view path);

}  // namespace crestline
