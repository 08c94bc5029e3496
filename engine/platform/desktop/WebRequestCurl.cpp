// The desktop's requests: libcurl on a thread of the request's own.
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

// libcurl, opened by the first request: most runs make none.
struct Curl {
    SharedLibrary library{"libcurl.so.4"};
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    bool ok = false;

    Curl() {
        ok = library.Bind(global_init, "curl_global_init") &&
             library.Bind(easy_init, "curl_easy_init") &&
             library.Bind(easy_setopt, "curl_easy_setopt") &&
             library.Bind(easy_perform, "curl_easy_perform") &&
             library.Bind(easy_strerror, "curl_easy_strerror") &&
             library.Bind(easy_cleanup, "curl_easy_cleanup");
        if (ok) global_init(CURL_GLOBAL_DEFAULT);
    }
};

const Curl& Library() {
    static const Curl curl;
    return curl;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, long timeoutSeconds) {
    Library();  // initialised here, before any request's thread
    std::unique_ptr<WebRequest> request(new WebRequest(std::move(url)));
    WebRequest* r = request.get();
    r->thread_ = std::thread([r, timeoutSeconds] { r->Run(timeoutSeconds); });
    return request;
}

void WebRequest::Run(long timeoutSeconds) {
    const Curl& c = Library();
    CURL* curl = c.ok ? c.easy_init() : nullptr;
    if (!c.ok) {
        error_ = c.library.error();
    } else if (!curl) {
        error_ = "cannot start a request";
    } else {
        char message[CURL_ERROR_SIZE] = {};
        c.easy_setopt(curl, CURLOPT_URL, url_.c_str());
        c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        c.easy_setopt(curl, CURLOPT_WRITEDATA, &bytes_);
        c.easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        c.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        c.easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
        c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
        const CURLcode code = c.easy_perform(curl);
        if (code != CURLE_OK) error_ = *message ? message : c.easy_strerror(code);
        c.easy_cleanup(curl);
    }
    if (!error_.empty()) bytes_.clear();
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
