// A page loads no shared libraries: the browser toolchain's own dlopen stops the program, so here it
// answers as a system without the library does, and callers take their fallback path.
#include <dlfcn.h>

extern "C" {

void* dlopen(const char*, int) {
    return nullptr;
}

void* dlsym(void*, const char*) {
    return nullptr;
}
}
