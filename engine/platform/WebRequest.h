// WebRequest: a GET of a file:// or http(s):// address that completes on a background
// thread (libcurl), for tasks to wait on (`co_await *request`) and read on the main
// thread. The game loads its saved thumbnails through it, as a phone port would.
//
// Destroying a request that has not finished waits for its thread; a local file is read
// in well under a frame, a remote one is bounded by the timeout.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Task.h"

namespace engine {

class WebRequest : public AsyncOperation {
public:
    static std::unique_ptr<WebRequest> Get(std::string url, long timeoutSeconds = 20);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const override { return done_.load(std::memory_order_acquire); }
    // Valid once done: empty error when it succeeded.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& bytes() const { return bytes_; }
    const std::string& url() const { return url_; }

    // "file://" + an absolute path, escaping what a URL cannot hold.
    static std::string FileUrl(const std::string& absolutePath);

private:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    void Run(long timeoutSeconds);

    std::string url_;
    std::string bytes_;
    std::string error_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace engine
