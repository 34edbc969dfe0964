#pragma once
// Loading the application library by file name and calling its entry by name.

#include <string>

namespace launcher {

// The folder that holds the running program (no trailing separator).
std::string programFolder();

// Loads `libraryPath`, calls its entry `entryName` (a function without arguments
// and without result) and unloads the library again. Returns 0 when the entry ran;
// otherwise writes what went wrong to `error` and returns 1.
int runLibraryEntry(const std::string& libraryPath, const std::string& entryName, std::string* error);
// The same for an entry that takes one zero-terminated UTF-8 text.
int runLibraryEntry(const std::string& libraryPath, const std::string& entryName, const std::string& text,
                    std::string* error);

}  // namespace launcher
