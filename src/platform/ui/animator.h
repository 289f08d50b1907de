/*
 * Keeps a widget's animation as plain data: named booleans in a map, the current state's name and
 * the length of its fade. No code here advances a fade over time.
 */
#pragma once
#include <map>
#include <string>

#include "platform/engine/component.h"

namespace crestline {

// Widget animations: boolean parameters and named states with a cross-fade.
class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kClassName = "Animator";
    static ClassTable describe();

    std::string state;
    float fadeSeconds = 0;
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    // The target becomes the current state at once, not when the fade ends.
    void crossFade(std::string target, float seconds) { state = std::move(target); fadeSeconds = seconds; }
    const std::map<std::string, bool>& bools() const { return bools_; }

private:
    std::map<std::string, bool> bools_;
};

}  // namespace crestline
