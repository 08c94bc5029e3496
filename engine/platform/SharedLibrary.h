// SharedLibrary: a system library opened when first needed rather than at program start.
//
// Every library the executable names is loaded and relocated before main, with all of the
// libraries it pulls in; libcurl and SDL2 pull in some seventy (TLS, Kerberos, X11,
// Wayland, PulseAudio). A headless run never opens a window and a start never fetches a
// URL, so the web request and the SDL layer open their library here, on first use.
//
//   SharedLibrary curl("libcurl.so.4");
//   decltype(&curl_easy_init) init = nullptr;
//   if (!curl.Bind(init, "curl_easy_init")) Log::Error(curl.error());
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the library by its file name (the "soname", found on the loader's path).
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // What failed first: the open, or the first symbol that was missing.
    const std::string& error() const { return error_; }

    // Points `function` at the library's symbol; false (and error()) when it is missing.
    template <class F>
    bool Bind(F*& function, const char* symbol) {
        function = reinterpret_cast<F*>(Find(symbol));
        return function != nullptr;
    }

private:
    void* Find(const char* symbol);

    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
