#include "engine/platform/WebRequest.h"

namespace engine {

WebRequest::~WebRequest() {
    if (thread_.joinable()) thread_.join();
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
            // High four bits, then low four: a space (0x20) becomes %20. The unsigned loop
            // variable keeps bytes above 127 from giving a negative index.
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace engine
