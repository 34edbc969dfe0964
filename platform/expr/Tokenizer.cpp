/*
 * Scans an expression text once from left to right, skipping white space, and appends one Token
 * per number, string, name, dotted keyword, parenthesis, comma, arrow or operator. Each token
 * records its 0-based start. A successful run always ends the list with an End token at the text's
 * length, which the parser relies on to stop. The first unrecognised character ends the scan with
 * false and a message carrying a 1-based position; tokens appended before then stay in the list.
 */
#include "platform/expr/Tokenizer.h"

#include <cmath>
#include <cstdlib>

namespace expr {

namespace {

// Only ASCII 0 to 9, because the collected characters are passed to strtod as single bytes.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isNameStart(QChar c) {
    return c == u'_' || c.isLetter();
}
bool isNamePart(QChar c) {
    return c == u'_' || c.isLetterOrNumber();
}

// Positions in messages are 1-based: index 0 reads "at position 1".
QString at(qsizetype position) {
    return QStringLiteral("at position %1").arg(position + 1);
}

}  // namespace

bool Tokenizer::run(const QString& text, QList<Token>& tokens, QString& error) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto add = [&](Token::Kind kind, qsizetype position, Op op = Op::None) {
        Token t;
        t.kind = kind;
        t.op = op;
        t.position = position;
        tokens.append(t);
    };
    while (i < n) {
        const QChar c = text.at(i);
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A number starts with a digit or with a point followed by a digit, as in ".5". A point is
        // taken once and only before a digit, so "1.2.3" yields 1.2 and then .3, and "3.25" yields
        // 3.25 with decimals 2.
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(text.at(i + 1)))) {
            QByteArray digits;
            int decimals = 0;
            bool point = false;
            while (i < n) {
                const QChar d = text.at(i);
                if (isDigit(d)) {
                    digits += char(d.unicode());
                    if (point) ++decimals;
                } else if (d == u'.' && !point && i + 1 < n && isDigit(text.at(i + 1))) {
                    digits += '.';
                    point = true;
                } else {
                    break;
                }
                ++i;
            }
            // "12." is twelve followed by a point that starts something else (".AND.").
            const double value = std::strtod(digits.constData(), nullptr);
            // strtod gives infinity past the largest double, so such a value fails even with far
            // fewer than 400 characters; longer digit runs fail regardless.
            if (!std::isfinite(value) || digits.size() > 400) {
                error = QStringLiteral("number too large %1").arg(at(start));
                return false;
            }
            Token t;
            t.kind = Token::Number;
            t.number = value;
            t.decimals = decimals;
            t.position = start;
            tokens.append(t);
            continue;
        }
        // Either quote opens a string that ends at the next quote of the same kind. There is no
        // escape, so 'say "hi"' holds say "hi", but a quote of the opening kind cannot appear
        // inside.
        if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) {
                error = QStringLiteral("unterminated string %1").arg(at(start));
                return false;
            }
            Token t;
            t.kind = Token::String;
            t.text = text.mid(i + 1, close - i - 1);
            t.position = start;
            tokens.append(t);
            i = close + 1;
            continue;
        }
        // Names start with a letter or underscore and may hold any Unicode letters and digits. NIL
        // in any case becomes a Nil token. T, F, AND, OR and NOT are keywords only in their dotted
        // form, so a bare "and" is a name.
        if (isNameStart(c)) {
            while (i < n && isNamePart(text.at(i))) ++i;
            Token t;
            t.kind = Token::Name;
            t.text = text.mid(start, i - start);
            t.position = start;
            if (t.text.compare(u"NIL", Qt::CaseInsensitive) == 0) t.kind = Token::Nil;
            tokens.append(t);
            continue;
        }
        // The word between the points is matched case-insensitively, so ".and." is accepted. Any
        // other point, as in "a.b" or ".X.", is an error rather than a token.
        if (c == u'.') {
            // .T. .F. .AND. .OR. .NOT.
            qsizetype j = i + 1;
            while (j < n && text.at(j).isLetter()) ++j;
            const QString word = text.mid(i + 1, j - i - 1).toUpper();
            if (j < n && text.at(j) == u'.' && !word.isEmpty()) {
                Token::Kind kind = Token::End;
                if (word == u"T")
                    kind = Token::True;
                else if (word == u"F")
                    kind = Token::False;
                else if (word == u"AND")
                    kind = Token::And;
                else if (word == u"OR")
                    kind = Token::Or;
                else if (word == u"NOT")
                    kind = Token::Not;
                if (kind != Token::End) {
                    add(kind, start);
                    i = j + 1;
                    continue;
                }
            }
            error = QStringLiteral("unexpected \".\" %1").arg(at(start));
            return false;
        }
        // One character of lookahead, null at the end of text, picks the two-character forms "->",
        // "==", "!=", "<=", "<>" and ">=". "#" and "<>" are further spellings of "!=", and a lone
        // "!" is the same Not token as ".NOT.".
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        switch (c.unicode()) {
            case u'(':
                add(Token::LeftParen, start);
                ++i;
                continue;
            case u')':
                add(Token::RightParen, start);
                ++i;
                continue;
            case u',':
                add(Token::Comma, start);
                ++i;
                continue;
            case u'+':
                add(Token::Operator, start, Op::Add);
                ++i;
                continue;
            case u'*':
                add(Token::Operator, start, Op::Multiply);
                ++i;
                continue;
            case u'/':
                add(Token::Operator, start, Op::Divide);
                ++i;
                continue;
            case u'%':
                add(Token::Operator, start, Op::Modulo);
                ++i;
                continue;
            case u'$':
                add(Token::Operator, start, Op::Contains);
                ++i;
                continue;
            case u'#':
                add(Token::Operator, start, Op::NotEqual);
                ++i;
                continue;
            case u'-':
                if (next == u'>') {
                    add(Token::Arrow, start);
                    i += 2;
                } else {
                    add(Token::Operator, start, Op::Subtract);
                    ++i;
                }
                continue;
            case u'=':
                if (next == u'=') {
                    add(Token::Operator, start, Op::ExactEqual);
                    i += 2;
                } else {
                    add(Token::Operator, start, Op::Equal);
                    ++i;
                }
                continue;
            case u'!':
                if (next == u'=') {
                    add(Token::Operator, start, Op::NotEqual);
                    i += 2;
                } else {
                    add(Token::Not, start);
                    ++i;
                }
                continue;
            case u'<':
                if (next == u'=') {
                    add(Token::Operator, start, Op::LessEqual);
                    i += 2;
                } else if (next == u'>') {
                    add(Token::Operator, start, Op::NotEqual);
                    i += 2;
                } else {
                    add(Token::Operator, start, Op::Less);
                    ++i;
                }
                continue;
            case u'>':
                if (next == u'=') {
                    add(Token::Operator, start, Op::GreaterEqual);
                    i += 2;
                } else {
                    add(Token::Operator, start, Op::Greater);
                    ++i;
                }
                continue;
            default:
                break;
        }
        error = QStringLiteral("unexpected \"%1\" %2").arg(c, at(start));
        return false;
    }
    // End sits at the text's length, so for "a +" the message "operand expected at end of text"
    // reports position 4.
    add(Token::End, n);
    return true;
}

}  // namespace expr
