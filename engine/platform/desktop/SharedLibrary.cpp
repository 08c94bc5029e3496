#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) : name_(fileName) {
    handle_ = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + name_ + ": " + (why ? why : "unknown error");
    }
}

// Stays loaded: the libraries open here start threads and register exit handlers of
// their own, which must not outlive their code.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address && error_.empty()) error_ = name_ + " has no symbol " + symbol;
    return address;
}

}  // namespace engine
