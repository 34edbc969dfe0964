// The launcher: loads the application library from the program folder by its
// file name, calls its entry and ends when the entry returns.

#include <cstdio>
#include <string>

#include "launcher/LibraryEntry.h"

int main() {
    std::string error;
    const int rc = launcher::runLibraryEntry(launcher::programFolder() + "/libvudi.so", "RODIVIZ", &error);
    if (rc != 0) std::fprintf(stderr, "vudi: %s\n", error.c_str());
    return rc;
}
