/*
 * Keeps the whole command-line help as one string literal and hands out a pointer to it. Nothing
 * is assembled or formatted at run time, so a call cannot fail, touches no shared state and gives
 * the same text at any moment, even before any option has been read. The literal lives as long as
 * the program, so callers may hold the pointer but must not free it or write through it. The text
 * is only prose: the defaults and limits it quotes, such as 1280x720 for the screen, take effect
 * in other code, and editing them here changes no behaviour, so both have to be changed together.
 */
#include "usage_text.h"

namespace crestline {

// The layout is read back by manualPage(): a line at the left ending in ':' starts a section,
// an indented term and its text stand two or more spaces apart, and a line indented further
// goes on with the text above it.
const char* usage() {
    // The literal is raw, so line breaks, quotes and spaces come out exactly as typed, and a
    // closing parenthesis directly followed by a double quote would end it early. The text starts
    // right after the opening parenthesis, which avoids a blank first line. Descriptions start
    // after 22 characters: "--screenshot FILE" takes 2 of indent plus 17, leaving three spaces
    // before its text. A term over 18 characters would leave fewer than the two spaces that part
    // it from its text, so CRESTLINE_PROBE_ADDRESS, with 23, has its description on the next line.
    // Prose wrapped at the left must not end a line in a colon, or it reads as a section.
    return R"(Usage: crestline [OPTION]...
Crestline, a side-view physics driving game: drive over the hills as far as the
tank allows. Without options it opens the main menu in a window.

Options:
  -h, --help          print this text and exit
  --version           print the game's version and exit
  --scene NAME        the scene to start: MainMenu (the default), Level0 ...
                      Level4
  --store PATH        the saved-progress file (default: $CRESTLINE_STORE, else
                      $XDG_DATA_HOME/crestline/progress.db, else
                      ~/.local/share/crestline/progress.db)
  --assets DIR        the folder with scenes/, templates/ and settings.json
                      (default: $CRESTLINE_ASSETS, else the game's own data)
  --scenes DIR        another folder of scenes, looked in before the assets'
  --set KEY=VALUE     write the store before the scene starts: Coins=3000
                      (integer), EngineVolume=0.5 (float), FirstRun="True"
                      (text), repeatable
  --autopilot         a careful driver holds the pedals
  --seconds S         game seconds to run (headless: default 10), a window
                      closes after S only when given
  --input FILE        scripted input, also in a window (see Input scripts)
  --screenshot FILE   save what the screen shows as PNG, at the end or at --at
  --at T              game time of the screenshot, in seconds
  --report FILE|-     write the JSON report there (- for standard output)
  --record FILE       keep the run as a replay in FILE when it ends
  --replay FILE       play a recorded run back instead of a player
  --headless          no window and no sound, game time as fast as the CPU
                      allows, without --store nothing is written to disk
  --sample DT         game seconds between report samples (default 1, at
                      least one frame, 1/60 s)
  --watch A,B         report whether these objects are shown, in every sample
  --seed N            the seed of everything random in the run (default 1)
  --size WxH          the headless screen (default 1280x720)
  --monkey SEED       headless: a restless child plays at random and checks
                      the game's rules, a broken rule ends it (exit status 3)

Input scripts:
  TIME down NAME      press the widget NAME (a name, or a path such as
                      LostPanel/RetryButton)
  TIME up NAME        let it go
  TIME click NAME     press and let go
  TIME key KEY down|up
                      press or let go a keyboard key
  TIME text NAME "..."
                      type the text into the text box NAME
  TIME slide NAME VALUE
                      set the slider NAME to VALUE
  TIME swipe X1,Y1 X2,Y2 SECONDS
                      drag the mouse from one point to the other
  TIME pointer down|move|up X,Y
                      a held pointer, step by step
One action a line, TIME in game seconds, lines starting with # are comments.
Points are pixels of the 1280x720 canvas, from its top left.

Environment:
  CRESTLINE_STORE     the saved-progress file, when --store is not given
  CRESTLINE_ASSETS    the data folder, when --assets is not given
  CRESTLINE_BAKED     the folder of the game's pictures and sounds
  CRESTLINE_PROBE_ADDRESS
                      the page the online check asks instead of the one in
                      settings.json (the tests point it at this machine)
  XDG_DATA_HOME       where the saved progress goes by default

Online:
Nothing leaves the machine until the privacy prompt in the main menu is
answered. After that, before offering an ad, the game asks one web page
whether it is online (settings.json names it), and Online in Settings turns
that off. The ads are the game's own and never leave the machine.

Exit status:
  0                   the game ended normally
  1                   a fault of the game's own (please report it)
  2                   something to mend: the command line, a scene, input or
                      replay file, the store path, the game's data or its font,
                      or no display to open a window on
  3                   the monkey found a broken rule

See also:
docs/command-line.md, installed with the game's documents: the whole reference,
with the report's fields.
)";
}

}  // namespace crestline
