#pragma once
// A compiled PCRE2 regular expression for searches in text.
//
// Patterns and subjects are handled as UTF-8 through the 8-bit library in UTF
// mode, so a character class such as [^'] steps over whole characters, Latin or
// Cyrillic alike. A pattern object can be shared by threads (each search uses its
// own match data).

#include <QList>
#include <QString>
#include <optional>

class Pcre2Pattern {
  public:
    // Compiles the pattern; a pattern that does not compile matches nothing.
    explicit Pcre2Pattern(const QString& pattern);
    ~Pcre2Pattern();
    Pcre2Pattern(const Pcre2Pattern&) = delete;
    Pcre2Pattern& operator=(const Pcre2Pattern&) = delete;

    bool isValid() const { return code_ != nullptr; }

    // Searches the text for the first match. On a match: the whole match (index 0)
    // and every capture group, nothing for a group that took no part in the match.
    using Groups = QList<std::optional<QString>>;
    std::optional<Groups> search(const QString& text) const;

  private:
    void* code_ = nullptr;  // pcre2_code_8
};
