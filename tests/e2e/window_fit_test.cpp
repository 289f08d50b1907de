// The game's window on screens of a desktop's sizes, under a real window manager that puts a
// title bar on it: at every size the window takes it lies wholly on the screen, frame
// included; a level start keeps the window the player has (its size, its place, full
// screen) unless they chose a size in the settings, which then fits the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

using namespace std::chrono_literals;

testing::ProcessResult run(const std::string& display, const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), {"10", program});
    return testing::Process("/usr/bin/timeout", args, {"DISPLAY=" + display}).wait();
}

// Openbox on the display, managing every window mapped from then on.
class WindowManager {
public:
    explicit WindowManager(const std::string& display)
        : wm_("/usr/bin/openbox", {"--sm-disable"}, {"DISPLAY=" + display}) {
        // A machine busy with the rest of the suite may take many seconds to start it.
        for (int i = 0; i < 600 && !running(display); ++i) std::this_thread::sleep_for(50ms);
    }
    static bool running(const std::string& display) {
        return run(display, "/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
               std::string::npos;
    }

private:
    testing::Process wm_;
};

// Where the window is as the X server reports it: its own pixels, the frame around them,
// and whether it fills the screen.
struct Seen {
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool fullScreen = false;
    bool sameAs(const Seen& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height && fullScreen == o.fullScreen;
    }
};

int field(const std::string& text, const char* pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::stoi(m[1]) : -1;
}

std::optional<Seen> look(const std::string& display, const std::string& window) {
    const std::string info = run(display, "/usr/bin/xwininfo", {"-id", window}).out;
    const std::string props = run(display, "/usr/bin/xprop", {"-id", window, "_NET_FRAME_EXTENTS", "_NET_WM_STATE"}).out;
    Seen s;
    s.x = field(info, R"(Absolute upper-left X:\s+(-?\d+))");
    s.y = field(info, R"(Absolute upper-left Y:\s+(-?\d+))");
    s.width = field(info, R"(Width:\s+(\d+))");
    s.height = field(info, R"(Height:\s+(\d+))");
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    std::smatch m;
    if (std::regex_search(props, m, std::regex(R"(_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+))"))) {
        s.left = std::stoi(m[1]);
        s.right = std::stoi(m[2]);
        s.top = std::stoi(m[3]);
        s.bottom = std::stoi(m[4]);
    }
    s.fullScreen = props.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
    return s;
}

// Every place and size the game's window took, in order, looked at ten times a second from
// the moment it showed for `seconds` of wall time; the game (asked to run longer) is ended
// then, so what it does on its way out (a full screen left) is not looked at.
std::vector<Seen> watchWindow(const std::string& display, const std::vector<std::string>& args, std::chrono::seconds seconds) {
    testing::Process game(CRESTLINE_BINARY, args, {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    const auto found = run(display, "/usr/bin/xdotool", {"search", "--sync", "--onlyvisible", "--pid", std::to_string(game.pid())});
    const std::string window = found.out.substr(0, found.out.find('\n'));
    std::vector<Seen> seen;
    const auto end = std::chrono::steady_clock::now() + seconds;
    while (!window.empty() && std::chrono::steady_clock::now() < end) {
        if (auto s = look(display, window); s && (seen.empty() || !s->sameAs(seen.back()))) seen.push_back(*s);
        std::this_thread::sleep_for(100ms);
        int status = 0;
        if (waitpid(game.pid(), &status, WNOHANG) == game.pid()) break;
    }
    return seen;
}

struct Screen {
    int width, height;
};

void expectOnScreen(const std::vector<Seen>& seen, Screen screen) {
    for (const Seen& s : seen) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(s.x) + "," +
                     std::to_string(s.y));
        EXPECT_GE(s.x - s.left, 0);
        EXPECT_GE(s.y - s.top, 0) << "the title bar is on the screen";
        EXPECT_LE(s.x + s.width + s.right, screen.width);
        EXPECT_LE(s.y + s.height + s.bottom, screen.height);
    }
}

class WindowFit : public ::testing::Test {
protected:
    void open(Screen screen) {
        screen_ = screen;
        display_.emplace(std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24");
        ASSERT_FALSE(display_->name().empty()) << "Xvfb (installed by scripts/setup) did not start";
        for (const char* tool : {"/usr/bin/openbox", "/usr/bin/xwininfo", "/usr/bin/xprop", "/usr/bin/xdotool"})
            ASSERT_EQ(access(tool, X_OK), 0) << tool << " is installed by scripts/setup";
        wm_.emplace(display_->name());
        ASSERT_TRUE(WindowManager::running(display_->name())) << "openbox did not start";
    }
    // The game run for `seconds` of wall time (and asked for 30 of game time).
    std::vector<Seen> play(std::vector<std::string> args, int seconds) {
        args.insert(args.begin(), {"--store", dir_.path("progress.db"), "--seconds", "30"});
        return watchWindow(display_->name(), args, std::chrono::seconds(seconds));
    }
    // The menu's first start answered, then the way to the desert with the jeep after
    // `before` (lines of an input script in the menu, up to 1.5 s).
    std::vector<Seen> playToTheDesert(const std::string& before, int seconds) {
        dir_.write("input.txt", before +
                                    "2.0 click MainPanel/PlayButton\n3.0 click WorldPanel/SelectButton\n"
                                    "4.0 click CarPanel/SelectButton\n");
        return play({"--set", "Agree=1", "--input", dir_.path("input.txt")}, seconds);
    }

    Screen screen_{};
    std::optional<testing::PrivateDisplay> display_;
    std::optional<WindowManager> wm_;
    testing::TempAssets dir_;
};

// A fresh store asks for 1920x1080 at the level start, a size nobody chose.
TEST_F(WindowFit, AFreshStoresLevelStartKeepsTheWindowItOpenedWith) {
    open({1920, 1080});
    const std::vector<Seen> seen = play({"--scene", "Level0"}, 3);
    ASSERT_FALSE(seen.empty()) << "the window did not show";
    EXPECT_EQ(seen.size(), 1u) << "the window changed: last " << seen.back().width << "x" << seen.back().height << " at "
                               << seen.back().x << "," << seen.back().y;
    EXPECT_EQ(seen.front().width, 1280);
    EXPECT_EQ(seen.front().height, 720);
    EXPECT_NEAR(seen.front().x + 640, 960, seen.front().left + seen.front().right) << "centred";
    expectOnScreen(seen, screen_);
}

// The player picks a size; on a laptop's screen it fits, title bar included, keeping 16:9.
TEST_F(WindowFit, ASizeChosenInTheSettingsFitsTheScreenWithItsTitleBar) {
    open({1366, 768});
    const std::vector<Seen> seen = playToTheDesert(
        "0.5 click MainPanel/SettingsButton\n1.0 click SettingsPanel/Resolution2Button\n1.5 click SettingsPanel/BackButton\n", 8);
    ASSERT_FALSE(seen.empty()) << "the window did not show";
    EXPECT_EQ(seen.front().width, 1280) << "until the level starts";
    EXPECT_GT(seen.back().width, 1280) << "the chosen 1080P is as large as the screen allows";
    EXPECT_NEAR(seen.back().width * 9.0 / 16, seen.back().height, 1.0);
    expectOnScreen(seen, screen_);
}

// A size chosen in an earlier launch: this launch's first level start takes it.
TEST_F(WindowFit, ASizeChosenInAnEarlierLaunchHoldsAfterARelaunch) {
    open({1920, 1080});
    const std::vector<Seen> seen = play({"--set", "Resolution=0", "--set", "ResolutionChosen=3", "--scene", "Level0"}, 3);
    ASSERT_FALSE(seen.empty()) << "the window did not show";
    EXPECT_EQ(seen.back().width, 900);
    EXPECT_EQ(seen.back().height, 506);
    expectOnScreen(seen, screen_);
}

// F11 in the menu; the level start that follows leaves the screen full.
TEST_F(WindowFit, FullScreenHoldsAcrossTheLevelStart) {
    open({1920, 1080});
    const std::vector<Seen> seen = playToTheDesert("0.5 key f11 down\n0.6 key f11 up\n", 8);
    ASSERT_FALSE(seen.empty()) << "the window did not show";
    EXPECT_TRUE(seen.back().fullScreen) << "left full screen";
    EXPECT_EQ(seen.back().width, 1920);
    EXPECT_EQ(seen.back().height, 1080);
    expectOnScreen(seen, screen_);
}

}  // namespace
}  // namespace crestline
