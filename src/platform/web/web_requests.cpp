#include "platform/web/web_requests.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace crestline {

namespace {

void initCurlOnce() {
    // curl_easy_init would do this on its own, but not safely if another thread got there too.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    });
}

long timeoutMillis(double seconds) {
    // curl reads 0 as "never": a zero, negative or NaN setting fails at once instead.
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000), 1.0, 24.0 * 3600 * 1000));
}

}  // namespace

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::size_t bodyBytes = 0;
    bool bodyCut = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t discard(char*, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        std::size_t bytes = size * count;
        t.bodyBytes += bytes;
        if (t.bodyBytes > WebRequests::kMaxBodyBytes) {
            // Returning short makes curl stop reading; finish() knows this was on purpose.
            t.bodyCut = true;
            return 0;
        }
        return bytes;
    }
};

WebRequest::WebRequest(std::string address) : address_(std::move(address)) {}

WebRequest::~WebRequest() {
    if (pool_) pool_->release(*this);
}

struct WebRequests::Multi {
    CURLM* handle = nullptr;
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
};

WebRequests::WebRequests(Pace pace) : pace_(pace), multi_(std::make_unique<Multi>()) {
    initCurlOnce();
    multi_->handle = curl_multi_init();
    if (!multi_->handle) throw std::runtime_error("curl_multi_init failed");
}

WebRequests::~WebRequests() {
    if (engine_) engine_->removeSystem(*this);
    failAll("cancelled");
}

bool WebRequests::send(WebRequest& request, double timeoutSeconds) {
    WebRequest* r = &request;
    auto t = std::make_unique<WebRequest::Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        r->done_ = true;
        r->error_ = "curl_easy_init failed";
        return false;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r->address_.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // The frame's thread must never see a signal from curl (it would use SIGALRM for DNS).
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Checked: a curl that ignored these would follow a redirect anywhere it supports.
    if (curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http") != CURLE_OK ||
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http") != CURLE_OK) {
        r->done_ = true;
        r->error_ = "this curl cannot be limited to http";
        return false;
    }
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMillis(timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Crestline");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::Transfer::discard);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, r);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Cancelling a request still resolving its host would otherwise join the resolver thread,
    // which can take as long as a slow DNS server likes, inside a frame.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (CURLMcode m = curl_multi_add_handle(multi_->handle, e); m != CURLM_OK) {
        r->done_ = true;
        r->error_ = curl_multi_strerror(m);
        return false;
    }
    r->transfer_ = std::move(t);
    return true;
}

void WebRequests::poll() {
    if (active_.empty()) return;
    // Known answers land now; only real transfers are left to move on.
    for (std::size_t i = 0; i < active_.size();) {
        WebRequest& r = *active_[i];
        if (r.transfer_) {
            ++i;
            continue;
        }
        release(r);
        r.done_ = true;
    }
    if (active_.empty()) return;
    int running = 0;
    if (CURLMcode m = curl_multi_perform(multi_->handle, &running); m != CURLM_OK) {
        // The multi itself is broken; nothing in flight can finish any more.
        failAll(curl_multi_strerror(m));
        return;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_->handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        if (r) finish(*r, msg->data.result);
    }
}

void WebRequests::settle() {
    // Every transfer carries its own timeout, so this ends even with a server that never
    // answers. The wait is capped too, in case curl wants to be asked again before that.
    constexpr int kLongestWaitMs = 100;
    for (poll(); !active_.empty(); poll()) {
        if (CURLMcode m = curl_multi_poll(multi_->handle, nullptr, 0, kLongestWaitMs, nullptr); m != CURLM_OK)
            failAll(curl_multi_strerror(m));
    }
}

void WebRequests::finish(WebRequest& r, int curlCode) {
    WebRequest::Transfer& t = *r.transfer_;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = status;
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_WRITE_ERROR && t.bodyCut) code = CURLE_OK;
    // curl's detailed text names how long the attempt took, which differs from run to run.
    const bool detailed = pace_ == Pace::Background && t.errorText[0];
    if (code != CURLE_OK) r.error_ = detailed ? t.errorText : curl_easy_strerror(code);
    else if (status >= 400) r.error_ = "HTTP " + std::to_string(status);
    release(r);
    r.done_ = true;
}

void WebRequests::release(WebRequest& r) {
    if (r.transfer_) {
        curl_multi_remove_handle(multi_->handle, r.transfer_->easy);
        r.transfer_.reset();
    }
    r.pool_ = nullptr;
    std::erase(active_, &r);
}

}  // namespace crestline
