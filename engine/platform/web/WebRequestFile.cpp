// The browser build's requests: file:// addresses of its own file system (the assets and
// the data folder), read at once. The game asks for nothing else; other addresses fail
// with a clear error rather than leaving the page.
#include <cstdlib>
#include <exception>

#include "engine/platform/FileSystem.h"
#include "engine/platform/WebRequest.h"

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// address (the inverse of FileUrl), or empty.
std::string FilePath(const std::string& url) {
    constexpr std::string_view kScheme = "file://";
    if (url.compare(0, kScheme.size(), kScheme) != 0) return {};
    std::string path;
    for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        const int high = i + 2 < url.size() ? HexValue(url[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(url[i + 2]) : -1;
        if (low < 0) return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, long timeoutSeconds) {
    std::unique_ptr<WebRequest> request(new WebRequest(std::move(url)));
    request->Run(timeoutSeconds);
    return request;
}

void WebRequest::Run(long) {
    const std::string path = FilePath(url_);
    if (path.empty()) {
        error_ = "the browser build reads only file:// addresses: " + url_;
    } else {
        try {
            bytes_ = FileSystem::ReadFile(path);
        } catch (const std::exception& e) {
            error_ = e.what();
        }
    }
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
