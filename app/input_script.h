#pragma once
// Scripted input for headless runs: one action a line, "TIME ACTION ARGS", TIME in seconds of
// game time. Blank lines and lines starting with # are skipped.
//
//   1.5 down GasPedal        press the widget named GasPedal (and hold it)
//   4   up GasPedal          release it
//   6   click LostPanel/RetryButton
//   7   key space down       keys: left, right, a, d, space, escape, ...
//   8   text CheatBox "abc"  press the text box, then type into it
//   9   slide MusicVolumeSlider 0.25   set the slider's value, as a drag to it would

#include <string>
#include <vector>

namespace crestline {

struct ScriptedAction {
    enum class Kind { Down, Up, Click, KeyDown, KeyUp, Text, Slide };
    double time = 0;
    Kind kind = Kind::Down;
    std::string target;  // object name or path, or the key
    std::string text;    // Kind::Text
    float value = 0;     // Kind::Slide
    int line = 0;
};

// Sorted by time (actions at the same time keep their order). Throws std::invalid_argument
// naming the file and line of the first bad line.
std::vector<ScriptedAction> parseInputScript(const std::string& content, const std::string& fileName);
std::vector<ScriptedAction> readInputScript(const std::string& path);

}  // namespace crestline
