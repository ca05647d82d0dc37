/*
 * Opens the library once at construction and looks names up in it, keeping in problem_ the first
 * failure met.
 */
#include "platform/LoadedLibrary.h"

#include <dlfcn.h>

namespace platform {

LoadedLibrary::LoadedLibrary(const char* soname, const char* what) : what_(what)
{
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        problem_ = what_ + " could not be loaded: " + (why ? why : soname);
    }
}

void* LoadedLibrary::symbol(const char* name)
{
    if (handle_ == nullptr) return nullptr;
    void* fn = ::dlsym(handle_, name);
    // Kept once set, so the first missing name is the one reported.
    if (fn == nullptr && problem_.empty()) problem_ = what_ + " lacks " + name;
    return fn;
}

}  // namespace platform
