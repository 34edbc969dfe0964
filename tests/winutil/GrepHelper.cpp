// A helper of the library's tests: calls GrepFile in a process whose address
// space may grow only by a given number of MiB beyond what it holds once the
// library is loaded.
//
//   winutil_grep_helper <library> <text> <file> <MiB>
//
// Prints the result of GrepFile (1 or 0).

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The process's virtual size in bytes, 0 when it cannot be read.
unsigned long long virtualSize() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmSize:", 7) == 0) kib = std::strtoull(line + 7, nullptr, 10);
    std::fclose(status);
    return kib * 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: winutil_grep_helper <library> <text> <file> <MiB>\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    using Fn = int (*)(const char*, const char*, int);
    const auto grep = reinterpret_cast<Fn>(::dlsym(library, "GrepFile"));
    const unsigned long long limit = virtualSize() + std::strtoull(argv[4], nullptr, 10) * 1024 * 1024;
    const rlimit r{limit, limit};
    if (!grep || virtualSize() == 0 || ::setrlimit(RLIMIT_AS, &r) != 0) return 2;
    std::printf("%d\n", grep(argv[2], argv[3], 1));
    return 0;
}
