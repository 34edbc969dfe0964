/*
 * Wraps PCRE2's 8-bit interface. The constructor converts the pattern to UTF-8, compiles it in UTF
 * mode and asks for machine-code compilation. search converts the subject the same way and matches
 * from its start using match data of its own, which is freed on return. It then turns each
 * captured byte range back into a QString; the destructor frees the compiled code.
 */
#include "report/Pcre2Pattern.h"

// This must be defined before pcre2.h is included so that the plain function names refer to the
// 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace {

pcre2_code* asCode(void* p) {
    return static_cast<pcre2_code*>(p);
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

}  // namespace

Pcre2Pattern::Pcre2Pattern(const QString& pattern) {
    const QByteArray utf8 = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), utf8.size(), PCRE2_UTF, &error,
                          &offset, nullptr);
    // Matched once per line of every template read: compiled to machine code
    // where the library can (matching falls back to the interpreter where not).
    if (code_) pcre2_jit_compile(asCode(code_), PCRE2_JIT_COMPLETE);
}

Pcre2Pattern::~Pcre2Pattern() {
    if (code_) pcre2_code_free(asCode(code_));
}

std::optional<Pcre2Pattern::Groups> Pcre2Pattern::search(const QString& text) const {
    if (!code_) return std::nullopt;
    const QByteArray subject = text.toUtf8();
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(asCode(code_), nullptr));
    if (!data) return std::nullopt;
    const int rc = pcre2_match(asCode(code_), reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                               subject.size(), 0, 0, data.get(), nullptr);
    // A failed match and a matching error both give a negative code and both yield nothing.
    if (rc < 0) return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const uint32_t pairs = pcre2_get_ovector_count(data.get());
    Groups groups;
    groups.reserve(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE end = ovector[2 * i + 1];
        // Offsets are byte positions in the UTF-8 subject, and a pair that is unset, or that ends
        // before it starts, counts as a group that took no part in the match.
        if (start == PCRE2_UNSET || end < start)
            groups.append(std::nullopt);
        else
            groups.append(QString::fromUtf8(subject.constData() + start, qsizetype(end - start)));
    }
    return groups;
}
