/*
 * Loads a shared library with dlopen, resolves a named symbol, casts it to the function type of
 * the entry, calls it and unloads the library again; the two runLibraryEntry overloads differ only
 * in whether one text is passed. programFolder takes the folder from the link /proc/self/exe.
 */
#include "launcher/LibraryEntry.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace launcher {

namespace {

// Loads the library, finds the entry and hands it to `call`.
template <class Entry, class Call>
int withEntry(const std::string& libraryPath, const std::string& entryName, std::string* error, Call call) {
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails
    // here, before any call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = std::string("cannot load ") + libraryPath + ": " + ::dlerror();
        return 1;
    }
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName.c_str()));
    if (!entry) {
        if (error) *error = std::string("no entry ") + entryName + " in " + libraryPath;
        ::dlclose(handle);
        return 1;
    }
    // The library stays loaded for the whole call and is closed only after the entry returns.
    call(entry);
    ::dlclose(handle);
    return 0;
}

}  // namespace

std::string programFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. For
    // example, "/opt/vudi/vudi" gives "/opt/vudi", "/vudi" gives "/", and a failed read gives ".".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
                                      : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

int runLibraryEntry(const std::string& libraryPath, const std::string& entryName, std::string* error) {
    return withEntry<void (*)()>(libraryPath, entryName, error, [](auto entry) { entry(); });
}

int runLibraryEntry(const std::string& libraryPath, const std::string& entryName, const std::string& text,
                    std::string* error) {
    return withEntry<void (*)(const char*)>(libraryPath, entryName, error,
                                            [&](auto entry) { entry(text.c_str()); });
}

}  // namespace launcher
