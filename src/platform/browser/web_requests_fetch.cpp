// The page's web requests: the browser's own fetch() with its timeout, in place of libcurl
// (which a page cannot use). The same pool and requests as the desktop's: a request started
// now is looked at once a frame and never holds a frame up.
#include "platform/web/web_requests.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace crestline {

namespace {

// A GET that fails after `timeoutMs`; the answer is opaque (no-cors: the probe's server need
// not allow the page's origin), and any answer at all means the network reached it.
EM_JS(int, crestline_fetch_start, (const char* address, int timeoutMs), {
    const table = Module.crestlineFetches || (Module.crestlineFetches = {next : 1, answers : {}});
    const id = table.next++;
    table.answers[id] = {state : 0, status : 0, error : ""};
    const url = UTF8ToString(address);
    const controller = new AbortController();
    const timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    fetch(url, {mode : "no-cors", cache : "no-store", redirect : "follow", signal : controller.signal})
        .then(function(response) {
            clearTimeout(timer);
            const answer = table.answers[id];
            if (!answer) return;
            answer.status = response.status;
            answer.error = response.status >= 400 ? "HTTP " + response.status : "";
            answer.state = 1;
        })
        .catch(function(error) {
            clearTimeout(timer);
            const answer = table.answers[id];
            if (!answer) return;
            answer.error = error && error.name == "AbortError" ? "timed out" : "could not reach the server";
            answer.state = 1;
        });
    return id;
});

// 0 while the answer is still out, 1 once it came; its status and error on the side.
EM_JS(int, crestline_fetch_state, (int id), {
    const answer = Module.crestlineFetches && Module.crestlineFetches.answers[id];
    return answer ? answer.state : 1;
});
EM_JS(int, crestline_fetch_status, (int id), {
    const answer = Module.crestlineFetches.answers[id];
    return answer ? answer.status : 0;
});
EM_JS(char*, crestline_fetch_error, (int id), {
    const answer = Module.crestlineFetches.answers[id];
    const text = answer ? answer.error : "cancelled";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Forgets the answer; one still on its way is dropped when it comes.
EM_JS(void, crestline_fetch_forget, (int id), {
    if (Module.crestlineFetches) delete Module.crestlineFetches.answers[id];
});

int timeoutMillis(double seconds) {
    // A zero, negative or NaN setting fails at once, as the desktop's does.
    if (!(seconds > 0)) return 1;
    return static_cast<int>(std::clamp(std::ceil(seconds * 1000), 1.0, 24.0 * 3600 * 1000));
}

}  // namespace

struct WebRequest::Transfer {
    int id = 0;
    ~Transfer() { crestline_fetch_forget(id); }
};

struct WebRequests::Multi {};

WebRequest::WebRequest(std::string address) : address_(std::move(address)) {}
WebRequest::~WebRequest() {
    if (pool_) pool_->release(*this);
}

WebRequests::WebRequests(Pace pace) : pace_(pace), multi_(std::make_unique<Multi>()) {}
WebRequests::~WebRequests() {
    if (engine_) engine_->removeSystem(*this);
    failAll("cancelled");
}

bool WebRequests::send(WebRequest& r, double timeoutSeconds) {
    r.transfer_ = std::make_unique<WebRequest::Transfer>();
    r.transfer_->id = crestline_fetch_start(r.address_.c_str(), timeoutMillis(timeoutSeconds));
    return true;
}

void WebRequests::poll() {
    for (std::size_t i = 0; i < active_.size();) {
        WebRequest& r = *active_[i];
        if (!r.transfer_) {
            // Answered already (WebRequests::answered): it lands now.
            release(r);
            r.done_ = true;
            continue;
        }
        if (crestline_fetch_state(r.transfer_->id) == 0) {
            ++i;
            continue;
        }
        finish(r, 0);  // takes it out of active_
    }
}

// The browser answers only between frames: nothing here can wait for it.
void WebRequests::settle() { poll(); }

void WebRequests::finish(WebRequest& r, int) {
    const int id = r.transfer_->id;
    r.status_ = crestline_fetch_status(id);
    char* error = crestline_fetch_error(id);
    r.error_ = error;
    free(error);
    release(r);
    r.done_ = true;
}

void WebRequests::release(WebRequest& r) {
    r.transfer_.reset();
    r.pool_ = nullptr;
    std::erase(active_, &r);
}

}  // namespace crestline
