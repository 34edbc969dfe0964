// The launcher: loads the application library from the program folder by its
// file name, calls its entry and ends when the entry returns. Started as
// "vudi --help-file FILE" it shows only the help window on that help file
// (the entry VUDIHELP), as the installer's help link and end page do.

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/LibraryEntry.h"

int main(int argc, char** argv) {
    std::string error;
    const std::string library = launcher::programFolder() + "/libvudi.so";
    const bool help = argc == 3 && std::strcmp(argv[1], "--help-file") == 0;
    const int rc = help ? launcher::runLibraryEntry(library, "VUDIHELP", argv[2], &error)
                        : launcher::runLibraryEntry(library, "RODIVIZ", &error);
    if (rc != 0) std::fprintf(stderr, "vudi: %s\n", error.c_str());
    return rc;
}
