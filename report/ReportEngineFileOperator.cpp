#include "report/ReportEngineFileOperator.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseString.h"
#include "report/Pcre2Pattern.h"
#include "report/ReportEngineDocument.h"
#include "report/TemplateLines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Calls f(name, member) for every member of the element, in declaration order.
template <class Element, class F>
void forEachMember(Element& e, F&& f) {
    f(u"Type", e.Type);
    f(u"PositionType", e.PositionType);
    f(u"Text", e.Text);
    f(u"ColorFG", e.ColorFG);
    f(u"ColorBG", e.ColorBG);
    f(u"BorderTop", e.BorderTop);
    f(u"BorderLeft", e.BorderLeft);
    f(u"BorderBottom", e.BorderBottom);
    f(u"BorderRight", e.BorderRight);
    f(u"Border", e.Border);
    f(u"Margin", e.Margin);
    f(u"MarginTop", e.MarginTop);
    f(u"MarginLeft", e.MarginLeft);
    f(u"MarginBottom", e.MarginBottom);
    f(u"MarginRight", e.MarginRight);
    f(u"Width", e.Width);
    f(u"Height", e.Height);
    f(u"OffsetX", e.OffsetX);
    f(u"OffsetY", e.OffsetY);
    f(u"FontFace", e.FontFace);
    f(u"FontSize", e.FontSize);
    f(u"Font", e.Font);
    f(u"Bold", e.Bold);
    f(u"Italic", e.Italic);
    f(u"Underline", e.Underline);
    f(u"HorizontalAlign", e.HorizontalAlign);
    f(u"VerticalAlign", e.VerticalAlign);
    f(u"Image", e.Image);
    f(u"Radius", e.Radius);
    f(u"Parent", e.Parent);
    f(u"Headers", e.Headers);
    f(u"Rows", e.Rows);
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

QString escapeText(QString s) {
    s.replace(u'"', QStringLiteral("%QUOTE%"));
    s.replace(u'\'', QStringLiteral("%APOSTROPHE%"));
    s.replace(kCrLf, QStringLiteral("%CRLF%"));
    return u'"' + s + u'"';
}

// The reverse of escapeText without its quotes, in the reverse order.
QString unescapeText(QString s) {
    s.replace(QStringLiteral("%CRLF%"), kCrLf);
    s.replace(QStringLiteral("%QUOTE%"), QStringLiteral("\""));
    s.replace(QStringLiteral("%APOSTROPHE%"), QStringLiteral("'"));
    return s;
}

QString optionalNumberText(const std::optional<int>& n) {
    return n ? QString::number(*n) : QString();
}
QString optionalNumberText(const std::optional<double>& n) {
    return n && std::isfinite(*n) ? numberText(*n) : QString();
}

QString borderText(const ReportEngineElementBorder& b) {
    return optionalNumberText(b.Pattern) + u',' + optionalNumberText(b.Width) + u',' +
           optionalNumberText(b.Color);
}

// The value text of a member, or nothing when the member is not written (empty,
// Font, objects and lists the reader could not rebuild).
template <class T>
std::optional<QString> valueText(QStringView name, const T& v) {
    if constexpr (std::is_same_v<T, int>) {
        if (v != 0) return QString::number(v);
    } else if constexpr (std::is_same_v<T, double>) {
        if (v != 0 && std::isfinite(v)) return numberText(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v) return QStringLiteral(".T.");
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!text::isBlank(v)) return escapeText(v);
    } else if constexpr (std::is_same_v<T, std::optional<ReportEngineElementBorder>>) {
        if (v) return borderText(*v);  // a border object is never empty
    } else if constexpr (IsOptional<T>::value) {
        if (v) return valueText(name, *v);
    } else if constexpr (std::is_same_v<T, std::any>) {
        // Only a picture file name is written; Font and Parent never are.
        if (name == u"Image" && v.type() == typeid(QString))
            return valueText(name, std::any_cast<QString>(v));
    }
    return std::nullopt;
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

void readMemberLine(ReportEngineElement& e, const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral(":="));
    const QString name = line.left(at);
    const QString value = inner(line.mid(at + 2));
    if (name.contains(QStringLiteral("Border"))) {
        forEachMember(e, [&](QStringView member, auto& field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::optional<ReportEngineElementBorder>>)
                if (member.compare(name, Qt::CaseInsensitive) == 0) field = parseBorder(value);
        });
        return;
    }
    auto literal = parseLiteral(value);
    if (!literal) return;
    // The writer escapes every text member, so every one comes back unescaped,
    // whatever the element's type.
    if (literal->kind == Literal::Text) literal->text = unescapeText(literal->text);
    forEachMember(e, [&](QStringView member, auto& field) {
        if (member.compare(name, Qt::CaseInsensitive) == 0) assign(member, field, *literal);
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

    QString out;
    int i = 0;
    out += RSPACE(i) + QStringLiteral("[ReportEngineDocument Version='1.0']") + kCrLf;
    i = 2;
    out += RSPACE(i) + QStringLiteral("[ElementsBlock]") + kCrLf;
    for (const auto& [name, element] : Document->GetElements()) WriteElement(out, name, element.get(), i);
    out += RSPACE(2) + QStringLiteral("[PropertiesBlock]") + kCrLf;
    i = 4;
    for (const auto& [name, value] : Document->GetProperties()) {
        out += RSPACE(i) + QStringLiteral("[Property Name='") + name + QStringLiteral("']") + kCrLf;
        out += RSPACE(i + 2) + u'\'' + value + u'\'' + kCrLf;
    }

    lSaveFileReadable = previous;
    return text::toCp1251(out);
}

void ReportEngineFileOperator::WriteElement(QString& out, const QString& name,
                                            const ReportEngineElement* element, int i) {
    i += 2;
    out += RSPACE(i) + QStringLiteral("[Element Name='") + name + QStringLiteral("']") + kCrLf;
    if (!element) return;
    forEachMember(*element, [&](QStringView member, const auto& value) {
        i += 2;
        if (const auto text = valueText(member, value))
            out += RSPACE(i) + member.toString() + QStringLiteral(":='") + *text + u'\'' + kCrLf;
        i -= 2;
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
