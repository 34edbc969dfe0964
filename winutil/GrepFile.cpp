// GrepFile: whether some line of a text file contains a text.
//
// The file is read in chunks of fixed size, not line by line: a file with no
// line break at all (a device that never ends, a huge binary) keeps memory at
// one chunk and a tail of the current line as long as the text, which is all
// a match that crosses the chunk's edge can need.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "winutil/WinUtil.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

// Only the Latin letters change; every other byte stays as it is.
void latinCapitals(char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] >= 'a' && s[i] <= 'z') s[i] = char(s[i] - 'a' + 'A');
}

// Searches the lines of a file for one text.
class LineSearch {
  public:
    explicit LineSearch(std::string wanted) : wanted_(std::move(wanted)) {}

    // A piece of the current line (no line break in it). True on a match.
    bool add(const char* bytes, size_t n) {
        line_.append(bytes, n);
        // A CR at the end may stand before the LF of the next chunk, where it is
        // not part of the line: it is searched only once that is known.
        const size_t searchable = !line_.empty() && line_.back() == '\r' ? line_.size() - 1 : line_.size();
        if (std::string_view(line_).substr(0, searchable).find(wanted_) != std::string_view::npos)
            return true;
        // Keep as much of the line as a match crossing into the next piece needs.
        const size_t keep = wanted_.size();
        if (line_.size() > keep) line_.erase(0, line_.size() - keep);
        return false;
    }

    // The current line ends (at a line break, the end of the file or its
    // end mark). True on a match.
    bool end() {
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        const bool found = line_.find(wanted_) != std::string::npos;
        line_.clear();
        return found;
    }

  private:
    std::string wanted_;
    std::string line_;  // the tail of the current line
};

}  // namespace

extern "C" int GrepFile(const char* text, const char* fileName, int caseSensitive) {
    if (!text || !*text || !fileName) return 0;
    const bool exact = (caseSensitive & 0xFF) != 0;
    std::string wanted(text);
    if (!exact) latinCapitals(wanted.data(), wanted.size());
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return 0;
    LineSearch search(wanted);
    std::string chunk(kChunk, '\0');
    bool found = false;
    bool atEnd = false;
    while (!found && !atEnd) {
        size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
        if (n == 0) break;
        // A Ctrl+Z byte ends the file.
        if (const void* mark = std::memchr(chunk.data(), '\x1A', n)) {
            n = size_t(static_cast<const char*>(mark) - chunk.data());
            atEnd = true;
        }
        if (!exact) latinCapitals(chunk.data(), n);
        size_t from = 0;
        while (!found && from < n) {
            const void* lf = std::memchr(chunk.data() + from, '\n', n - from);
            const size_t to = lf ? size_t(static_cast<const char*>(lf) - chunk.data()) : n;
            found = search.add(chunk.data() + from, to - from) || (lf && search.end());
            from = to + 1;
        }
    }
    // The last line, which no line break ended.
    if (!found && !std::ferror(file)) found = search.end();
    std::fclose(file);
    return found ? 1 : 0;
}
