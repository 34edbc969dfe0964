#include "report/ReportEngineFileOperator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseString.h"
#include "report/Pcre2Pattern.h"
#include "report/ReportEngineDocument.h"
#include "report/TemplateLines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using namespace std::string_view_literals;

// Calls f(name, member) for every member of the element, in declaration order
// (the names as views of known length).
template <class Element, class F>
void forEachMember(Element& e, F&& f) {
    f(u"Type"sv, e.Type);
    f(u"PositionType"sv, e.PositionType);
    f(u"Text"sv, e.Text);
    f(u"ColorFG"sv, e.ColorFG);
    f(u"ColorBG"sv, e.ColorBG);
    f(u"BorderTop"sv, e.BorderTop);
    f(u"BorderLeft"sv, e.BorderLeft);
    f(u"BorderBottom"sv, e.BorderBottom);
    f(u"BorderRight"sv, e.BorderRight);
    f(u"Border"sv, e.Border);
    f(u"Margin"sv, e.Margin);
    f(u"MarginTop"sv, e.MarginTop);
    f(u"MarginLeft"sv, e.MarginLeft);
    f(u"MarginBottom"sv, e.MarginBottom);
    f(u"MarginRight"sv, e.MarginRight);
    f(u"Width"sv, e.Width);
    f(u"Height"sv, e.Height);
    f(u"OffsetX"sv, e.OffsetX);
    f(u"OffsetY"sv, e.OffsetY);
    f(u"FontFace"sv, e.FontFace);
    f(u"FontSize"sv, e.FontSize);
    f(u"Font"sv, e.Font);
    f(u"Bold"sv, e.Bold);
    f(u"Italic"sv, e.Italic);
    f(u"Underline"sv, e.Underline);
    f(u"HorizontalAlign"sv, e.HorizontalAlign);
    f(u"VerticalAlign"sv, e.VerticalAlign);
    f(u"Image"sv, e.Image);
    f(u"Radius"sv, e.Radius);
    f(u"Parent"sv, e.Parent);
    f(u"Headers"sv, e.Headers);
    f(u"Rows"sv, e.Rows);
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// ---- numbers -------------------------------------------------------------

// Plain decimal text of a number, rounded to 15 significant digits (so that the
// result of template arithmetic such as 10.35 - 0.02 reads "10.33"), never in
// exponent form, whole numbers without a point; independent of the locale.
QString numberText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    if (ec == std::errc()) std::from_chars(buffer, end, rounded);
    return text::numberText(rounded);
}

// A number as the literal text reads it: optional sign, digits with at most one
// point. Nothing for anything else, and for a number no double holds.
std::optional<double> parseNumber(const QString& s) {
    QByteArray bytes = s.toLatin1();
    bool negative = false;
    if (bytes.startsWith('+') || bytes.startsWith('-')) {
        negative = bytes.startsWith('-');
        bytes.remove(0, 1);
    }
    if (bytes.isEmpty() || bytes.startsWith('+') || bytes.startsWith('-')) return std::nullopt;
    double value = 0;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> wholeNumber(double value) {
    if (value != std::trunc(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// ---- writing -------------------------------------------------------------

// The count of significant digits of a number in plain decimal notation: the
// digits from the first to the last one that is not 0 (0 for zero).
int significantDigits(const char* first, const char* last) {
    int count = 0;
    int zerosSinceLast = 0;
    for (const char* p = first; p != last; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (*p == '0') {
            zerosSinceLast += count > 0;
            continue;
        }
        count += zerosSinceLast + 1;
        zerosSinceLast = 0;
    }
    return count;
}

// Appends to the file as it is written: code page 1251 bytes, in place (a
// template of a few hundred elements is written at every start, so no line is
// built as a text of its own first).
class FileBytes {
  public:
    explicit FileBytes(std::string& out) : bytes(out), readable_(lSaveFileReadable) {}

    // n blanks in readable mode (the rule of RSPACE).
    void indent(int n) {
        if (readable_ && n > 0) bytes.append(size_t(n), ' ');
    }
    // A member name (Latin letters only).
    void name(QStringView s) {
        for (QChar c : s) bytes.push_back(static_cast<char>(c.unicode()));
    }
    void ascii(std::string_view s) { bytes.append(s); }
    void ascii(char c) { bytes.push_back(c); }
    void endLine() { bytes.append("\r\n", 2); }
    void text(QStringView s) {
        for (QChar c : s) character(c);
    }
    void character(QChar c) {
        const char16_t u = c.unicode();
        bytes.push_back(u < 0x80 ? static_cast<char>(u) : static_cast<char>(text::toCp1251(c)));
    }
    void number(int n) {
        char buffer[16];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
        bytes.append(buffer, end);
    }
    // The text of numberText(value). The shortest plain digits that read back
    // as the value, when there are at most 15 significant ones, are already
    // that text: no other decimal of 15 significant digits lies as near to the
    // value (they are 10^-15 of it apart, a double's rounding is 10^-16 of
    // it), so rounding to 15 digits gives these digits and reads back as the
    // value itself. Most numbers of a form have a few decimals and are found
    // by scaling; the others by the shortest conversion.
    void number(double value) {
        if (shortDecimal(value)) return;
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (ec == std::errc() && significantDigits(buffer, end) <= 15) {
            if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
                bytes.push_back('0');
            else
                bytes.append(buffer, end);
            return;
        }
        text(numberText(value));
    }
    // A text escaped (" -> %QUOTE%, ' -> %APOSTROPHE%, CR LF -> %CRLF%) in double
    // quotes: the replacements one after the other give the same as this
    // single pass, since none inserts a character another one looks for.
    void escapedText(QStringView s) {
        bytes.push_back('"');
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == u'"') {
                bytes.append("%QUOTE%");
            } else if (c == u'\'') {
                bytes.append("%APOSTROPHE%");
            } else if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
                bytes.append("%CRLF%");
                ++i;
            } else {
                character(c);
            }
        }
        bytes.push_back('"');
    }

    std::string& bytes;

  private:
    bool readable_;

    // Writes the value as n / 10^k with the fewest decimals k <= 6 that read
    // back as the value, and |n| below 10^15 (so at most 15 digits); false when
    // there is none. n / 10^k with both exact is the double nearest to that
    // decimal, so comparing it with the value is reading the decimal back;
    // only the integer nearest to value * 10^k can be such an n.
    bool shortDecimal(double value) {
        static constexpr double kPower[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        for (int k = 0; k <= 6; ++k) {
            const double product = value * kPower[k];
            if (!(std::fabs(product) < 1e15)) return false;
            // The nearest integer (a tie cannot read back as the value, so
            // either neighbour will do).
            const double scaled = double(static_cast<long long>(product + (product < 0 ? -0.5 : 0.5)));
            if (scaled / kPower[k] != value) continue;
            auto n = static_cast<long long>(scaled);
            if (n < 0) {
                bytes.push_back('-');
                n = -n;
            }
            char digits[24];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
            const qsizetype length = end - digits;
            if (k == 0) {
                bytes.append(digits, end);
            } else if (length > k) {
                bytes.append(digits, end - k);
                bytes.push_back('.');
                bytes.append(end - k, end);
            } else {
                bytes.append("0.");
                bytes.append(size_t(k - length), '0');
                bytes.append(digits, end);
            }
            return true;
        }
        return false;
    }
};

void writeOptionalNumber(FileBytes& out, const std::optional<int>& n) {
    if (n) out.number(*n);
}
void writeOptionalNumber(FileBytes& out, const std::optional<double>& n) {
    if (n && std::isfinite(*n)) out.number(*n);
}

// Writes a member's value text after `head()` (what goes before it on the
// line) and says so; writes nothing for a member that is not written (empty,
// Font, objects and lists the reader could not rebuild).
template <class T, class Head>
bool writeValue(FileBytes& out, QStringView name, const T& v, Head&& head) {
    if constexpr (std::is_same_v<T, int>) {
        if (v == 0) return false;
        head();
        out.number(v);
    } else if constexpr (std::is_same_v<T, double>) {
        if (v == 0 || !std::isfinite(v)) return false;
        head();
        out.number(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v) return false;
        head();
        out.ascii(".T.");
    } else if constexpr (std::is_same_v<T, QString>) {
        if (text::isBlank(v)) return false;
        head();
        out.escapedText(v);
    } else if constexpr (std::is_same_v<T, std::optional<ReportEngineElementBorder>>) {
        if (!v) return false;  // a border object is never empty
        head();
        writeOptionalNumber(out, v->Pattern);
        out.ascii(',');
        writeOptionalNumber(out, v->Width);
        out.ascii(',');
        writeOptionalNumber(out, v->Color);
    } else if constexpr (IsOptional<T>::value) {
        return v && writeValue(out, name, *v, head);
    } else if constexpr (std::is_same_v<T, std::any>) {
        // Only a picture file name is written; Font and Parent never are.
        return name == u"Image" && v.type() == typeid(QString) &&
               writeValue(out, name, std::any_cast<const QString&>(v), head);
    } else {
        return false;
    }
    return true;
}

// The reverse of the writer's escaping without its quotes, in the reverse order.
QString unescapeText(QString s) {
    s.replace(QStringLiteral("%CRLF%"), kCrLf);
    s.replace(QStringLiteral("%QUOTE%"), QStringLiteral("\""));
    s.replace(QStringLiteral("%APOSTROPHE%"), QStringLiteral("'"));
    return s;
}

// ---- reading -------------------------------------------------------------

const Pcre2Pattern& headerPattern() {
    static const Pcre2Pattern p(QStringLiteral(R"(\[ReportEngineDocument Version='([1-9]\.[0-9])'\])"));
    return p;
}
const Pcre2Pattern& elementPattern() {
    static const Pcre2Pattern p(QStringLiteral(R"(\[Element Name='([^']*)'\])"));
    return p;
}
const Pcre2Pattern& propertyPattern() {
    static const Pcre2Pattern p(QStringLiteral(R"(\[Property Name='([^']*)'\])"));
    return p;
}
// The literals a member value may hold: a text in double or single quotes,
// .T., .F., NIL, a number.
const Pcre2Pattern& literalPattern() {
    static const Pcre2Pattern p(QStringLiteral(
        R"re(^ *(?:"([^"]*)"|'([^']*)'|(\.[Tt]\.)|(\.[Ff]\.)|([Nn][Ii][Ll])|([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+))) *$)re"));
    return p;
}

struct Literal {
    enum Kind { Text, Logical, Nil, Number } kind = Nil;
    QString text;
    bool logical = false;
    double number = 0;
};

std::optional<Literal> parseLiteral(const QString& s) {
    const auto m = literalPattern().search(s);
    if (!m) return std::nullopt;
    const auto& g = *m;
    Literal l;
    if (g.value(1)) {
        l.kind = Literal::Text;
        l.text = *g[1];
    } else if (g.value(2)) {
        l.kind = Literal::Text;
        l.text = *g[2];
    } else if (g.value(3) || g.value(4)) {
        l.kind = Literal::Logical;
        l.logical = g.value(3).has_value();
    } else if (g.value(5)) {
        l.kind = Literal::Nil;
    } else if (g.value(6)) {
        const auto n = parseNumber(*g[6]);
        if (!n) return std::nullopt;
        l.kind = Literal::Number;
        l.number = *n;
    } else {
        return std::nullopt;
    }
    return l;
}

// Sets a member from a literal. A literal of a kind the member cannot hold leaves
// the member as it is; NIL makes it nothing (or its default).
template <class T>
void assign(QStringView name, T& member, const Literal& l) {
    const bool nil = l.kind == Literal::Nil;
    if constexpr (std::is_same_v<T, int>) {
        if (nil) member = 0;
        if (l.kind == Literal::Number)
            if (auto n = wholeNumber(l.number)) member = *n;
    } else if constexpr (std::is_same_v<T, double>) {
        if (nil) member = 0;
        if (l.kind == Literal::Number) member = l.number;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (nil) member = false;
        if (l.kind == Literal::Logical) member = l.logical;
    } else if constexpr (std::is_same_v<T, QString>) {
        if (nil) member.clear();
        if (l.kind == Literal::Text) member = l.text;
    } else if constexpr (std::is_same_v<T, std::optional<ReportEngineElementBorder>>) {
        if (nil) member.reset();
    } else if constexpr (IsOptional<T>::value) {
        if (nil) {
            member.reset();
        } else {
            typename T::value_type value{};
            bool taken = false;
            if constexpr (std::is_same_v<typename T::value_type, int>) {
                if (l.kind == Literal::Number)
                    if (auto n = wholeNumber(l.number)) value = *n, taken = true;
            } else if constexpr (std::is_same_v<typename T::value_type, double>) {
                if (l.kind == Literal::Number) value = l.number, taken = true;
            } else if constexpr (std::is_same_v<typename T::value_type, QString>) {
                if (l.kind == Literal::Text) value = l.text, taken = true;
            }
            if (taken) member = value;
        }
    } else if constexpr (std::is_same_v<T, std::any>) {
        // The reader can only give Image its file name.
        if (name == u"Image") {
            if (nil) member.reset();
            if (l.kind == Literal::Text) member = l.text;
        }
    }
}

// A border from "pattern,width,colour"; a part that is not a number is nothing.
ReportEngineElementBorder parseBorder(const QString& s) {
    const QStringList parts = s.split(u',');
    auto part = [&](int i) -> std::optional<double> {
        if (i >= parts.size()) return std::nullopt;
        return parseNumber(text::allTrim(parts[i]));
    };
    ReportEngineElementBorder b;
    if (auto n = part(0)) b.Pattern = wholeNumber(*n);
    b.Width = part(1);
    if (auto n = part(2)) b.Color = wholeNumber(*n);
    return b;
}

// The text between the first and the last character ("" for fewer than two).
QString inner(const QString& s) {
    return s.size() < 2 ? QString() : s.mid(1, s.size() - 2);
}

// Member names match without regard to case; names of another length never
// match, so most are told apart without comparing their letters.
bool sameMember(QStringView member, const QString& name) {
    return member.size() == name.size() && member.compare(name, Qt::CaseInsensitive) == 0;
}

void readMemberLine(ReportEngineElement& e, const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral(":="));
    const QString name = line.left(at);
    const QString value = inner(line.mid(at + 2));
    if (name.contains(QStringLiteral("Border"))) {
        forEachMember(e, [&](QStringView member, auto& field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::optional<ReportEngineElementBorder>>)
                if (sameMember(member, name)) field = parseBorder(value);
        });
        return;
    }
    auto literal = parseLiteral(value);
    if (!literal) return;
    // The writer escapes every text member, so every one comes back unescaped,
    // whatever the element's type.
    if (literal->kind == Literal::Text) literal->text = unescapeText(literal->text);
    forEachMember(e, [&](QStringView member, auto& field) {
        if (sameMember(member, name)) assign(member, field, *literal);
    });
}

}  // namespace

ReportEngineFileOperator::ReportEngineFileOperator(ReportEngineDocument* document) : Document(document) {}

void ReportEngineFileOperator::Destroy() {
    Filename.clear();
    Document = nullptr;
}

bool ReportEngineFileOperator::Write(const QString& fileName, bool readable) {
    Filename = fileName;
    if (!Document) return false;
    return fs::writeAtomic(Filename, writeBytes(readable));
}

QByteArray ReportEngineFileOperator::writeBytes(bool readable) {
    if (!Document) return QByteArray();
    // RSPACE sees this write's flag while it runs.
    const bool previous = lSaveFileReadable;
    lSaveFileReadable = readable;

    std::string bytes;
    bytes.reserve(64 * 1024);
    FileBytes out(bytes);
    out.ascii("[ReportEngineDocument Version='1.0']");
    out.endLine();
    out.indent(2);
    out.ascii("[ElementsBlock]");
    out.endLine();
    for (const auto& [name, element] : Document->GetElements()) WriteElement(bytes, name, element.get(), 2);
    out.indent(2);
    out.ascii("[PropertiesBlock]");
    out.endLine();
    for (const auto& [name, value] : Document->GetProperties()) {
        out.indent(4);
        out.ascii("[Property Name='");
        out.text(name);
        out.ascii("']");
        out.endLine();
        out.indent(6);
        out.ascii('\'');
        out.text(value);
        out.ascii('\'');
        out.endLine();
    }

    lSaveFileReadable = previous;
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void ReportEngineFileOperator::WriteElement(std::string& bytes, const QString& name,
                                            const ReportEngineElement* element, int i) {
    FileBytes out(bytes);
    i += 2;
    out.indent(i);
    out.ascii("[Element Name='");
    out.text(name);
    out.ascii("']");
    out.endLine();
    if (!element) return;
    forEachMember(*element, [&](QStringView member, const auto& value) {
        const auto head = [&] {
            out.indent(i + 2);
            out.name(member);
            out.ascii(":='");
        };
        if (writeValue(out, member, value, head)) {
            out.ascii('\'');
            out.endLine();
        }
    });
}

int ReportEngineFileOperator::Read(const QString& fileName) {
    const auto data = fs::readAll(fileName);
    if (!data) return READ_MALFORMED;
    return readBytes(*data);
}

int ReportEngineFileOperator::readBytes(const QByteArray& data) {
    if (!Document) return READ_MALFORMED;
    QStringList lines = TXTLINE_5(text::fromCp1251(data));
    for (QString& line : lines) line = text::allTrim(line);
    const qsizetype count = lines.size();

    // Header and version.
    if (count < 1) return READ_MALFORMED;
    const auto header = headerPattern().search(lines[0]);
    if (!header) return READ_MALFORMED;
    if (header->value(1).value_or(QString()) != u"1.0") return READ_OTHER_VERSION;
    if (count < 2 || !lines[1].startsWith(QStringLiteral("[ElementsBlock]"))) return READ_MALFORMED;

    // Elements, up to the start of the properties.
    qsizetype n = 2;
    for (;;) {
        if (n >= count) return READ_MALFORMED;  // the file ends inside the element part
        if (lines[n].startsWith(QStringLiteral("[PropertiesBlock]"))) break;
        const auto element = elementPattern().search(lines[n]);
        if (!element) return READ_MALFORMED;
        const QString name = element->value(1).value_or(QString());
        ++n;
        auto e = std::make_shared<ReportEngineElement>();
        while (n < count && lines[n].contains(QStringLiteral(":="))) {
            readMemberLine(*e, lines[n]);
            ++n;
        }
        Document->SetElement(name, e);
    }

    // Properties: a header line names the property (a line that is no header
    // keeps the previous name), the next line is its value.
    ++n;
    std::optional<QString> name;
    while (n < count) {
        if (const auto property = propertyPattern().search(lines[n]))
            name = property->value(1).value_or(QString());
        ++n;
        if (n >= count) return READ_MALFORMED;  // the file ends where a value is due
        if (name) Document->SetProperty(*name, inner(lines[n]));
        ++n;
    }
    return READ_OK;
}
