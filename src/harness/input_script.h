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
//   10  swipe 100,300 1200,300 0.3    the mouse held from the first point to the second,
//                                     moving evenly over 0.3 s, then let go
//   11  pointer down 640,200          the mouse held at a point; "pointer move X,Y" moves
//   11.5 pointer up 700,200           it, "pointer up X,Y" lets it go there
//
// Points are canvas pixels of the 1280 x 720 frame, origin at the top left as a screenshot
// shows it.

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace crestline {

struct ScriptedAction {
    enum class Kind { Down, Up, Click, KeyDown, KeyUp, Text, Slide, PointerDown, PointerMove, PointerUp, Swipe };
    double time = 0;
    Kind kind = Kind::Down;
    std::string target;  // object name or path, or the key
    std::string text;    // Kind::Text
    float value = 0;     // Kind::Slide
    Vec2 from, to;       // the pointer kinds (only `from`) and Swipe: canvas points, y up
    double seconds = 0;  // Swipe: how long the pointer takes from `from` to `to`
    int line = 0;
};

// Sorted by time (actions at the same time keep their order). Throws std::invalid_argument
// naming the file and line of the first bad line.
std::vector<ScriptedAction> parseInputScript(const std::string& content, const std::string& fileName);
std::vector<ScriptedAction> readInputScript(const std::string& path);

// A word of a script as a message quotes it: in double quotes, and a long one cut to its first
// few hundred bytes with its length said, so a 100 MB name makes a line, not 100 MB.
std::string quotedWord(const std::string& word);

}  // namespace crestline
