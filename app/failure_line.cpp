#include "failure_line.h"

#include <stdexcept>
#include <string>

#include "data_folders.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/scene_error.h"
#include "platform/render/text_font.h"
#include "platform/store/progress_file.h"

namespace crestline {

namespace {

// Whatever a message holds (a path or a name with any bytes in it), it reaches the terminal
// as one line of valid text.
int fail(std::ostream& err, std::string message, int exitCode) {
    message = validUtf8(std::move(message));
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    err << "crestline: " << message << "\n" << std::flush;
    return exitCode;
}

}  // namespace

int reportFailure(std::exception_ptr error, std::ostream& err) {
    try {
        std::rethrow_exception(error);
    } catch (const SceneFileError& e) {
        return fail(err, e.what(), 2);
    } catch (const StorePathRefused& e) {
        return fail(err, std::string(e.what()) + " (--store or $CRESTLINE_STORE picks another)", 2);
    } catch (const StoreInUse& e) {
        return fail(err, e.what(), 2);
    } catch (const std::invalid_argument& e) {
        return fail(err, e.what(), 2);
    } catch (const MissingGameData& e) {
        return fail(err, e.what(), 2);
    } catch (const FontMissing& e) {
        return fail(err, e.what(), 2);
    } catch (const std::exception& e) {
        // A fault of the game's own: the player gets a line to report, not an abort.
        return fail(err, std::string("unexpected error: ") + e.what(), 1);
    } catch (...) {
        return fail(err, "unexpected error of an unknown kind", 1);
    }
}

}  // namespace crestline
