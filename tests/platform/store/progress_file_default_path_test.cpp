// Where the progress file goes when the command line does not say.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/progress_file.h"

namespace crestline::test {
namespace {

// Sets (or, for nullopt, unsets) an environment variable, restoring it afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change below, since the pointer from getenv may not
        // survive it. If the variable was unset, saved_ stays empty and the destructor unsets it
        // again.
        if (const char* old = std::getenv(name)) saved_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvironmentVariable() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Keeps the pointer alone, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

// Rows leave lower choices set, so the result shows which one wins. The override is the whole file
// path, while the folders get a tail: "/xdg" gives "/xdg/crestline/progress.db".
TEST(ProgressFileDefaultPath, FollowsTheOverrideThenXdgThenHome) {
    struct Case {
        const char* what;
        // nullopt means unset and "" means set but empty, which the cases try separately.
        std::optional<std::string> store, dataHome, home;
        std::string expected;
    };
    const Case cases[] = {
        {"the override wins", "/saves/mine.db", "/xdg", "/home/p", "/saves/mine.db"},
        {"an empty override counts as none", "", "/xdg", "/home/p", "/xdg/crestline/progress.db"},
        {"XDG data folder", std::nullopt, "/xdg", "/home/p", "/xdg/crestline/progress.db"},
        {"XDG data folder with a trailing slash", std::nullopt, "/xdg/", "/home/p", "/xdg/crestline/progress.db"},
        {"an empty XDG data folder counts as none", std::nullopt, "", "/home/p",
         "/home/p/.local/share/crestline/progress.db"},
        {"a relative XDG data folder is ignored", std::nullopt, "relative/data", "/home/p",
         "/home/p/.local/share/crestline/progress.db"},
        {"home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/crestline/progress.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are restored at the end of each pass, so no case sees values left by the one
        // before.
        EnvironmentVariable store("CRESTLINE_STORE", c.store);
        EnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(ProgressFile::defaultPath(), c.expected);
    }
}

}  // namespace
}  // namespace crestline::test
