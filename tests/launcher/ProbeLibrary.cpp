/*
 * Two exported C entries for the launcher tests, each writing a fixed text into the file
 * LAUNCHER_PROBE_MARK names, when set.
 */
#include <cstdlib>
#include <fstream>

extern "C" __attribute__((visibility("default"))) void RODIVIZ() {
    if (const char* path = std::getenv("LAUNCHER_PROBE_MARK")) std::ofstream(path) << "called";
}

extern "C" __attribute__((visibility("default"))) void VUDIHELP(const char* file) {
    if (const char* path = std::getenv("LAUNCHER_PROBE_MARK")) std::ofstream(path) << "help " << file;
}
