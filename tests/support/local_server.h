#pragma once
// A real HTTP server on 127.0.0.1 for the web tests: a random free port, its own thread, and
// a few fixed pages. "/slow" answers after 50 ms, slower than a headless run takes to play
// many frames; "/held" answers only once release() is called (or after 5 s at most), so a
// test can keep a request pending as long as it needs.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace crestline::test {

class LocalServer {
public:
    LocalServer() {
        // The server writes with plain send(): a client that gave up (cancelled, timed out)
        // must not take the test down with SIGPIPE when the answer finally goes out.
        std::signal(SIGPIPE, SIG_IGN);
        // A developer's proxy settings must not send the tests' requests elsewhere.
        ::setenv("no_proxy", "127.0.0.1", 1);
        page("/ok", [](httplib::Response& res) { res.set_content("ok", "text/plain"); });
        page("/empty", [](httplib::Response& res) { res.status = 204; });
        page("/missing", [](httplib::Response& res) { res.status = 404; });
        page("/busy", [](httplib::Response& res) { res.status = 503; });
        page("/big", [](httplib::Response& res) { res.set_content(std::string(1 << 20, 'x'), "text/plain"); });
        page("/big-busy", [](httplib::Response& res) {
            res.status = 503;
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        page("/to-ok", [this](httplib::Response& res) { res.set_redirect(url("/ok")); });
        page("/to-https", [this](httplib::Response& res) {
            res.set_redirect("https://127.0.0.1:" + std::to_string(port_) + "/ok");
        });
        page("/slow", [](httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content("slow", "text/plain");
        });
        page("/held", [this](httplib::Response& res) {
            std::unique_lock lock(mutex_);
            gate_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
            res.set_content("late", "text/plain");
            ++heldAnswered_;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server: no free port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalServer() {
        release();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    // Requests that reached a page, redirects included.
    int requests() const { return requests_; }
    int heldAnswered() const { return heldAnswered_; }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        gate_.notify_all();
    }

private:
    template <class Fill>
    void page(const char* path, Fill fill) {
        server_.Get(path, [this, fill](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            fill(res);
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<int> heldAnswered_{0};
    std::mutex mutex_;
    std::condition_variable gate_;
    bool released_ = false;
};

// A port on 127.0.0.1 that nothing listens on: bound for a moment, then let go.
inline int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("test: no port to close");
    ::close(s);
    return ntohs(a.sin_port);
}

}  // namespace crestline::test
