#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, long timeoutSeconds) {
    InitialiseOnce();
    std::unique_ptr<WebRequest> request(new WebRequest(std::move(url)));
    WebRequest* r = request.get();
    r->thread_ = std::thread([r, timeoutSeconds] { r->Run(timeoutSeconds); });
    return request;
}

WebRequest::~WebRequest() {
    if (thread_.joinable()) thread_.join();
}

void WebRequest::Run(long timeoutSeconds) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        error_ = "cannot start a request";
    } else {
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes_);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
        const CURLcode code = curl_easy_perform(curl);
        if (code != CURLE_OK) error_ = *message ? message : curl_easy_strerror(code);
        curl_easy_cleanup(curl);
    }
    if (!error_.empty()) bytes_.clear();
    done_.store(true, std::memory_order_release);
}

std::string WebRequest::FileUrl(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace engine
