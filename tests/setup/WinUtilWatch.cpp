// A stand-in for the shell helper library in the installer's tests: its
// WinShortCut first tells a watcher which link it is about to write (so that
// a test can see the installation at that moment), then has the real library
// write it. Its other functions are those of the real library.

#include <dlfcn.h>

#include <string>

namespace {

using Watcher = void (*)(const char* linkFolder, const char* linkName);
Watcher watcher = nullptr;

void* real() {
    static void* handle = ::dlopen(WINUTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class Fn>
Fn realFunction(const char* name) {
    return real() ? reinterpret_cast<Fn>(::dlsym(real(), name)) : nullptr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void setShortCutWatcher(Watcher w) {
    watcher = w;
}

__attribute__((visibility("default"))) const char* WinShortCut(const char* target, const char* linkFolder,
                                                               const char* arguments,
                                                               const char* workingFolder,
                                                               const char* linkName) {
    using Fn = const char* (*)(const char*, const char*, const char*, const char*, const char*);
    static std::string result;
    if (watcher) watcher(linkFolder, linkName);
    const Fn fn = realFunction<Fn>("WinShortCut");
    result = fn ? fn(target, linkFolder, arguments, workingFolder, linkName) : "";
    return result.c_str();
}

__attribute__((visibility("default"))) const char* WinFolders(const char* name) {
    using Fn = const char* (*)(const char*);
    static std::string result;
    const Fn fn = realFunction<Fn>("WinFolders");
    result = fn ? fn(name) : "";
    return result.c_str();
}

}  // extern "C"
