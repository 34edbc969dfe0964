// GrepFile: whether some line of a text file contains a text.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "winutil/WinUtil.h"

namespace {

// Only the Latin letters change; every other byte stays as it is.
std::string latinCapitals(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

extern "C" int GrepFile(const char* text, const char* fileName, int caseSensitive) {
    if (!text || !*text || !fileName) return 0;
    const bool exact = (caseSensitive & 0xFF) != 0;
    const std::string wanted = exact ? std::string(text) : latinCapitals(text);
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return 0;
    char* buffer = nullptr;
    size_t capacity = 0;
    bool found = false;
    bool atEnd = false;
    while (!found && !atEnd) {
        const ssize_t n = ::getline(&buffer, &capacity, file);
        if (n < 0) break;
        std::string line(buffer, static_cast<size_t>(n));
        if (const size_t mark = line.find('\x1A'); mark != std::string::npos) {
            line.resize(mark);
            atEnd = true;
        }
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!exact) line = latinCapitals(line);
        found = line.find(wanted) != std::string::npos;
    }
    std::free(buffer);
    std::fclose(file);
    return found ? 1 : 0;
}
