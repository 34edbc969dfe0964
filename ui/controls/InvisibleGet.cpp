/*
 * Models a text entry without a window: it reads a value through an access function, shows it in
 * an edit buffer shaped by a picture, and writes the edited buffer back. layoutFor derives the
 * type, template, decimal point and decimals; transform turns a value into buffer text and
 * unTransform turns it back. setFocus must come first: until then there is no buffer and put
 * refuses every character. Places are 1-based template positions, and the cursor runs from 1 to
 * the template length plus one. The insert mode is one flag shared by every instance.
 */
#include "ui/controls/InvisibleGet.h"

#include <cmath>

#include "platform/text/TypedText.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"

using vars::Value;

namespace {

bool& insertModeFlag() {
    static bool on = false;
    return on;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The function letters and the template of a picture.
struct PictureParts {
    QString functions;
    QString templ;
};

// A picture starting with "@" holds function letters up to the first blank and the template after
// it, e.g. "@D 99/99" gives functions "D" and template "99/99"; any other picture is all template.
PictureParts splitPicture(const std::optional<QString>& picture) {
    PictureParts parts;
    if (!picture || picture->isEmpty()) return parts;
    const QString& p = *picture;
    if (!p.startsWith(u'@')) {
        parts.templ = p;
        return parts;
    }
    const qsizetype blank = p.indexOf(u' ');
    parts.functions = blank < 0 ? p.mid(1) : p.mid(1, blank - 1);
    if (blank >= 0) parts.templ = p.mid(blank + 1);
    return parts;
}

// Decimals a number shows when no picture says how many.
int shownDecimals(const Value& value) {
    // A value that knows its decimals keeps them; otherwise the digits after the point of its
    // shortest text count, 2.5 giving 1.
    if (value.decimals() >= 0) return value.decimals();
    const QString t = text::numberText(value.toNumber());
    const qsizetype point = t.indexOf(u'.');
    return point < 0 ? 0 : int(t.size() - point - 1);
}

}  // namespace

// What a value and a picture give the field: the type letter D, L, N or C, the template, the
// 1-based place of the decimal point (0 for none) and the number of decimals.
struct InvisibleGet::Layout {
    QChar type = u'C';
    QString templ;
    bool freeText = false;  // a text without template: every place takes anything
    int decimalPoint = 0;
    int decimals = 0;
};

InvisibleGet::Layout InvisibleGet::layoutFor(const Value& value, const std::optional<QString>& picture) {
    const PictureParts parts = splitPicture(picture);
    Layout l;
    // An empty value counts as a date when the functions contain D in either case; a date always
    // uses "99.99.9999", whatever the template.
    if (value.isDate() || (value.isNil() && parts.functions.contains(u'D', Qt::CaseInsensitive))) {
        l.type = u'D';
        l.templ = QStringLiteral("99.99.9999");
    } else if (value.isLogical()) {
        l.type = u'L';
        l.templ = QStringLiteral("L");
    } else if (value.isNumber()) {
        l.type = u'N';
        QString t = parts.templ;
        // Without a template a number gets ten integer places and as many decimal places as it
        // shows, 3.25 giving "9999999999.99".
        if (t.isEmpty()) {
            const int d = shownDecimals(value);
            t = QString(10, u'9');
            if (d > 0) t += u'.' + QString(d, u'9');
        }
        const qsizetype point = t.indexOf(u'.');
        // Every template character becomes 9 except the first point, e.g. "999.99" gives
        // decimalPoint 4 and decimals 2.
        l.templ = QString(t.size(), u'9');
        if (point >= 0) {
            l.templ[point] = u'.';
            l.decimalPoint = int(point) + 1;
            l.decimals = int(t.size() - point - 1);
        }
    } else {
        l.type = u'C';
        if (parts.templ.isEmpty()) {
            l.freeText = true;
            // A text without a template gets one X per character, so its template is exactly as
            // long as the text.
            l.templ = QString(value.toText().size(), u'X');
        } else {
            l.templ = parts.templ;
        }
    }
    return l;
}

// --- insert mode and formatting ------------------------------------------------------------

bool InvisibleGet::insertMode() {
    return insertModeFlag();
}

void InvisibleGet::setInsertMode(bool on) {
    insertModeFlag() = on;
}

QString InvisibleGet::transform(const Value& value, const std::optional<QString>& picture) {
    const Layout l = layoutFor(value, picture);
    switch (l.type.unicode()) {
        case u'D':
            return text::dtoc(value.toDate());
        case u'L':
            return value.toLogical() ? QStringLiteral("T") : QStringLiteral("F");
        case u'N':
            // The number is formatted by text::str to the template's width and decimals.
            return text::str(value.toNumber(), int(l.templ.size()), l.decimals);
        default:
            break;
    }
    const QString t = value.toText();
    if (l.freeText) return t;
    QString out(l.templ.size(), u' ');
    for (qsizetype i = 0; i < l.templ.size(); ++i) {
        const QChar m = l.templ.at(i);
        // X, 9 and A take the text's character at the same place, or a blank past its end; every
        // other template character is copied as a literal.
        if (m == u'X' || m == u'9' || m == u'A')
            out[i] = i < t.size() ? t.at(i) : QChar(u' ');
        else
            out[i] = m;
    }
    return out;
}

// --- construction and properties -------------------------------------------------------------

InvisibleGet::InvisibleGet(Access access, const QString& name, const std::optional<QString>& picture)
    : access_(std::move(access)), name_(name), picture_(picture) {}

void InvisibleGet::readValue(const Value& value) {
    const Layout l = layoutFor(value, picture_);
    type_ = l.type;
    template_ = l.templ;
    decimalPoint_ = l.decimalPoint;
    decimals_ = l.decimals;
    original_ = value;
}

void InvisibleGet::setBuffer(const QString& text) {
    // A text without a picture template takes the new text's length as its template; otherwise the
    // text is padded on the right to the template length, and setPos then clamps the cursor.
    if (type_ == u'C' && splitPicture(picture_).templ.isEmpty()) {
        template_ = QString(text.size(), u'X');
        buffer_ = text;
    } else {
        buffer_ = text::padR(text, int(template_.size()));
    }
    setPos(pos_);
}

void InvisibleGet::setPos(int pos) {
    const int length = int(template_.size());
    // The cursor may stand one past the end, e.g. 1 to 11 for a ten-place template.
    pos_ = pos < 1 ? 1 : (pos > length + 1 ? length + 1 : pos);
}

bool InvisibleGet::badDate() const {
    if (type_ != u'D' || !buffer_) return false;
    bool ok = true;
    text::ctod(*buffer_, &ok);
    return !ok;
}

Value InvisibleGet::unTransform() const {
    const QString b = buffer_.value_or(QString());
    switch (type_.unicode()) {
        case u'D':
            return Value(text::ctod(b));
        case u'L':
            // Only a leading T or Y reads as true; put stores only T or F in a logical.
            return Value(b.startsWith(u'T') || b.startsWith(u'Y'));
        case u'N': {
            // Stars keep the value read on focus if it was a number, else zero with the template's
            // decimals.
            if (b.contains(u'*')) return original_.isNumber() ? original_ : Value(0.0, decimals_);
            QString digits = b;
            digits.remove(u' ');
            double n = text::val(digits);
            if (n == 0.0) n = 0.0;  // no negative zero
            return Value(n, decimals_);
        }
        default:
            return Value(b);
    }
}

// --- places and runs -----------------------------------------------------------------------

bool InvisibleGet::editable(int place) const {
    if (place < 1 || place > template_.size()) return false;
    const QChar m = template_.at(place - 1);
    switch (type_.unicode()) {
        case u'N':
            // In a number every place but the decimal point is editable, whatever the template
            // character.
            return place != decimalPoint_;
        case u'D':
            return m == u'9';
        case u'L':
            return true;
        default:
            return m == u'X' || m == u'9' || m == u'A';
    }
}

bool InvisibleGet::accepts(int place, QChar c) const {
    if (!editable(place) || !text::typeable(c)) return false;
    switch (type_.unicode()) {
        case u'N':
            if (isDigit(c)) return true;
            // A minus is refused after the decimal point and wherever a non-blank stands before
            // the place, so it can only lead the number.
            if (c != u'-' || (decimalPoint_ && place > decimalPoint_)) return false;
            for (int i = 1; i < place; ++i)
                if (buffer_->at(i - 1) != u' ') return false;
            return true;
        case u'D':
            return isDigit(c);
        case u'L':
            return QStringLiteral("TtFfYyNn").contains(c);
        default: {
            const QChar m = template_.at(place - 1);
            if (m == u'9') return isDigit(c);
            if (m == u'A') return c.isLetter();
            return true;
        }
    }
}

int InvisibleGet::firstEditable() const {
    const int n = nextEditable(0);
    // A template with no editable place still gives place 1.
    return n ? n : 1;
}

int InvisibleGet::lastEditable() const {
    return prevEditable(int(template_.size()) + 1);
}

int InvisibleGet::nextEditable(int place) const {
    for (int i = place + 1; i <= template_.size(); ++i)
        if (editable(i)) return i;
    return 0;
}

int InvisibleGet::prevEditable(int place) const {
    // qMin lets a place past the end start the search at the last place.
    for (int i = qMin(place - 1, int(template_.size())); i >= 1; --i)
        if (editable(i)) return i;
    return 0;
}

// editable is false outside the template, so the run stops at either end of it.
int InvisibleGet::runEnd(int place) const {
    int e = place;
    while (editable(e + 1)) ++e;
    return e;
}

int InvisibleGet::runStart(int place) const {
    int s = place;
    while (editable(s - 1)) --s;
    return s;
}

void InvisibleGet::blankBuffer() {
    for (int i = 1; i <= buffer_->size(); ++i)
        if (editable(i)) (*buffer_)[i - 1] = u' ';
}

void InvisibleGet::removeAt(int place, int count) {
    // Deletes inside the editable run only, shifting the rest of the run left and blanking its
    // end; e.g. run "ABCD" with one removed at B gives "ACD ", and characters outside the run
    // stay.
    if (!buffer_ || !editable(place) || count <= 0) return;
    const int e = runEnd(place);
    count = qMin(count, e - place + 1);
    QString& b = *buffer_;
    const QString rest = b.mid(place - 1 + count, e - place + 1 - count);
    b.replace(place - 1, e - place + 1, rest + QString(count, u' '));
}

void InvisibleGet::put(QChar c, bool inserting) {
    typeOut_ = false;
    // refused_ is cleared only once a character is stored.
    refused_ = true;
    if (!hasFocus_ || !buffer_) return;
    // A pending clear blanks the buffer before the first character; the old buffer is saved so
    // that a refused character leaves the field as it was.
    if (clear_) {
        const QString saved = *buffer_;
        const int savedPos = pos_;
        blankBuffer();
        pos_ = firstEditable();
        if (!accepts(pos_, c)) {  // refused: the buffer stays and the flag stays armed
            buffer_ = saved;
            pos_ = savedPos;
            return;
        }
        clear_ = false;
    }
    const int length = int(template_.size());
    int p = pos_;
    // A cursor on a literal moves to the next editable place; none left, or a cursor past the end,
    // means the character types out of the field.
    if (p <= length && !editable(p)) p = nextEditable(p);
    if (p == 0 || p > length) {
        typeOut_ = true;
        return;
    }
    if (!accepts(p, c)) return;
    QChar stored = c;
    if (type_ == u'L') stored = QStringLiteral("TtYy").contains(c) ? u'T' : u'F';
    QString& b = *buffer_;
    // Inserting into a text or number shifts the run right by one, dropping its blank last place.
    if (inserting && (type_ == u'C' || type_ == u'N')) {
        const int e = runEnd(p);
        if (b.at(e - 1) != u' ') return;  // it would push a character out
        b.remove(e - 1, 1);
        b.insert(p - 1, stored);
    } else {
        b[p - 1] = stored;
    }
    refused_ = false;
    const int next = nextEditable(p);
    // After the last editable place the cursor stays on it and typeOut_ is set.
    if (next == 0) {
        pos_ = p;
        typeOut_ = true;
    } else {
        pos_ = next;
    }
}

// --- focus and data --------------------------------------------------------------------------

InvisibleGet& InvisibleGet::setFocus() {
    if (hasFocus_) return *this;
    // Calling the access function without a value reads it; assign passes a value to write it.
    readValue(access_(std::nullopt));
    buffer_ = transform(original_, picture_);
    hasFocus_ = true;
    pos_ = firstEditable();
    // Numbers arm the clear flag, so the first accepted character blanks the whole shown number.
    clear_ = type_ == u'N';
    typeOut_ = false;
    return *this;
}

InvisibleGet& InvisibleGet::killFocus() {
    hasFocus_ = false;
    buffer_.reset();
    typeOut_ = false;
    clear_ = false;
    return *this;
}

// The value and layout are read again even without focus; the buffer and cursor are rebuilt only
// with focus.
InvisibleGet& InvisibleGet::reset() {
    readValue(access_(std::nullopt));
    if (hasFocus_) {
        buffer_ = transform(original_, picture_);
        pos_ = firstEditable();
        clear_ = type_ == u'N';
        typeOut_ = false;
    }
    return *this;
}

InvisibleGet& InvisibleGet::updateBuffer() {
    if (!hasFocus_) return *this;
    readValue(access_(std::nullopt));
    buffer_ = transform(original_, picture_);
    // Unlike reset, this keeps the cursor, clamped to the new template, and leaves the clear flag
    // as it is.
    setPos(pos_);
    return *this;
}

InvisibleGet& InvisibleGet::assign() {
    if (hasFocus_ && buffer_) access_(unTransform());
    return *this;
}

// --- cursor ---------------------------------------------------------------------------------

InvisibleGet& InvisibleGet::home() {
    typeOut_ = clear_ = false;
    pos_ = firstEditable();
    return *this;
}

InvisibleGet& InvisibleGet::end() {
    typeOut_ = clear_ = false;
    if (!buffer_) return *this;
    // Scans from the right for the last editable place holding a non-blank; an all-blank buffer
    // gives the first editable place.
    for (int i = int(buffer_->size()); i >= 1; --i) {
        if (editable(i) && buffer_->at(i - 1) != u' ') {
            pos_ = i;
            return *this;
        }
    }
    pos_ = firstEditable();
    return *this;
}

InvisibleGet& InvisibleGet::left() {
    typeOut_ = clear_ = false;
    // At the first editable place this does nothing, while right at the last one sets typeOut_.
    if (const int p = prevEditable(pos_)) pos_ = p;
    return *this;
}

InvisibleGet& InvisibleGet::right() {
    typeOut_ = clear_ = false;
    if (const int n = nextEditable(pos_))
        pos_ = n;
    else
        typeOut_ = true;
    return *this;
}

// --- editing --------------------------------------------------------------------------------

InvisibleGet& InvisibleGet::insert(QChar c) {
    put(c, true);
    return *this;
}

InvisibleGet& InvisibleGet::overStrike(QChar c) {
    put(c, false);
    return *this;
}

InvisibleGet& InvisibleGet::deleteChar() {
    typeOut_ = clear_ = false;
    if (buffer_) removeAt(pos_, 1);
    return *this;
}

InvisibleGet& InvisibleGet::backSpace() {
    typeOut_ = clear_ = false;
    if (!buffer_) return *this;
    // Moves to the previous editable place and closes the gap there; at the first editable place
    // nothing changes.
    if (const int p = prevEditable(pos_)) {
        pos_ = p;
        removeAt(p, 1);
    }
    return *this;
}

InvisibleGet& InvisibleGet::delWordRight() {
    typeOut_ = clear_ = false;
    if (!buffer_ || !editable(pos_)) return *this;
    const QString& b = *buffer_;
    const int e = runEnd(pos_);
    // Takes the word under the cursor and the blanks after it within the run, e.g. "AB  CD" from A
    // removes 4 places and leaves "CD    ".
    int k = pos_;
    while (k <= e && b.at(k - 1) != u' ') ++k;
    while (k <= e && b.at(k - 1) == u' ') ++k;
    removeAt(pos_, k - pos_);
    return *this;
}

InvisibleGet& InvisibleGet::delEnd() {
    typeOut_ = clear_ = false;
    if (!buffer_) return *this;
    // Blanks every editable place from the cursor on; literals stay.
    for (int i = pos_; i <= buffer_->size(); ++i)
        if (editable(i)) (*buffer_)[i - 1] = u' ';
    return *this;
}

InvisibleGet& InvisibleGet::delWordLeft() {
    typeOut_ = clear_ = false;
    if (!buffer_) return *this;
    // Starts at the place before the cursor, skips blanks and then a word to the left, and removes
    // both, e.g. "AB CD" with the cursor after D leaves "AB   " and the cursor at 4.
    const int last = pos_ - 1;
    if (!editable(last)) return *this;
    const QString& b = *buffer_;
    const int rs = runStart(last);
    int k = last;
    while (k >= rs && b.at(k - 1) == u' ') --k;
    while (k >= rs && b.at(k - 1) != u' ') --k;
    const int start = k + 1;
    removeAt(start, last - start + 1);
    pos_ = start;
    return *this;
}

InvisibleGet& InvisibleGet::clearIfPending() {
    // Blanks the buffer only when a clear is pending; the flag is dropped either way.
    if (clear_ && buffer_) {
        blankBuffer();
        pos_ = firstEditable();
    }
    clear_ = false;
    return *this;
}

InvisibleGet& InvisibleGet::toDecPos() {
    if (type_ != u'N' || !buffer_) return *this;
    typeOut_ = clear_ = false;
    QString& b = *buffer_;
    const int length = int(b.size());
    // Keeps the integer part's digits without leading zeros and with any minus, right-aligned,
    // e.g. "  012" becomes "   12"; a buffer with stars is left alone.
    const int intLength = decimalPoint_ ? decimalPoint_ - 1 : length;
    if (!b.contains(u'*')) {
        const QString part = b.left(intLength);
        QString digits;
        for (QChar c : part)
            if (isDigit(c)) digits += c;
        while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
        if (digits.isEmpty()) digits = QStringLiteral("0");
        const QString number = (part.contains(u'-') ? QStringLiteral("-") : QString()) + digits;
        if (number.size() <= intLength) b.replace(0, intLength, text::padL(number, intLength));
    }
    // The cursor goes to the first decimal place, or to the last place when there is no point.
    setPos(decimalPoint_ ? decimalPoint_ + 1 : length);
    return *this;
}

InvisibleGet& InvisibleGet::completeDate() {
    if (type_ != u'D' || !buffer_) return *this;
    bool ok = true;
    // A buffer that parses as a valid date is rewritten in dtoc's form; otherwise it stays as
    // typed.
    const QDate d = text::ctod(*buffer_, &ok);
    if (ok && d.isValid()) buffer_ = text::dtoc(d);
    return *this;
}
