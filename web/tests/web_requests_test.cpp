// The page's web requests (the browser's fetch, src/platform/browser) against a real HTTP
// server on loopback: run under node by web/tests/web_requests_test.js, which serves
// /generate_204, a 404 for anything else, and /silent, which never answers. Argument: the
// server's address. Prints a line per failed case; exits 1 if any failed.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/web_requests.h"

using namespace crestline;

namespace {

struct Case {
    std::string address;  // a path on the test server, or a whole address
    double timeoutSeconds;
    std::string error;    // what error() says once done; a trailing '*' matches any rest
};

std::string server;
std::unique_ptr<WebRequests> pool;
std::vector<Case> cases;
std::vector<std::unique_ptr<WebRequest>> requests;
std::unique_ptr<WebRequest> dropped;  // let go while in flight: cancelled, never answered
int failures = 0;

bool matches(const std::string& got, const std::string& wanted) {
    if (!wanted.empty() && wanted.back() == '*') return got.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0;
    return got == wanted;
}

void tick() {
    pool->poll();
    for (auto& r : requests)
        if (!r->done()) return;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (matches(requests[i]->error(), cases[i].error)) continue;
        ++failures;
        std::printf("not ok - %s: \"%s\", not \"%s\"\n", requests[i]->address().c_str(), requests[i]->error().c_str(),
                    cases[i].error.c_str());
    }
    if (requests[0]->status() != 204) {
        ++failures;
        std::printf("not ok - the answer's status is %ld, not 204\n", requests[0]->status());
    }
    // A pool that goes with a request still out ends it as cancelled.
    auto silent = pool->get(server + "/silent", 60);
    pool.reset();
    if (!silent->done() || silent->error() != "cancelled") {
        ++failures;
        std::printf("not ok - a request outliving its pool: \"%s\"\n", silent->error().c_str());
    }
    std::printf("%s - the page's web requests\n", failures ? "not ok" : "ok");
    emscripten_cancel_main_loop();
    emscripten_force_exit(failures ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    server = argv[1];
    cases = {
        {"/generate_204", 5, ""},
        {"/missing", 5, "HTTP 404"},
        {"http://127.0.0.1:1/", 5, "could not reach the server"},
        {"/silent", 0.3, "timed out"},
        {"/silent", 0, "timed out"},  // no time at all fails at once, as on the desktop
        {"https://127.0.0.1/", 5, "not an http:// address*"},
        {"ftp://127.0.0.1/", 5, "not an http:// address*"},
    };
    pool = std::make_unique<WebRequests>();
    for (const Case& c : cases) requests.push_back(pool->get(c.address.rfind("/", 0) == 0 ? server + c.address : c.address, c.timeoutSeconds));
    dropped = pool->get(server + "/silent", 60);
    dropped.reset();
    emscripten_set_main_loop(tick, 0, true);
}
