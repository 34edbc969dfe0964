#pragma once
// Splits an expression text into tokens (internal to the engine).

#include <QList>
#include <QString>

#include "platform/expr/Node.h"

namespace expr {

struct Token {
    enum Kind {
        End,
        Number,
        String,
        Name,
        LeftParen,
        RightParen,
        Comma,
        Arrow,     // ->
        Operator,  // op says which
        True,
        False,
        Nil,
        And,
        Or,
        Not,
    };
    Kind kind = End;
    Op op = Op::None;
    QString text;  // names and strings
    double number = 0.0;
    int decimals = 0;
    qsizetype position = 0;  // 0-based index of the first character
};

class Tokenizer {
  public:
    // Tokenizes the whole text; on failure returns false with `error` set.
    static bool run(const QString& text, QList<Token>& tokens, QString& error);
};

}  // namespace expr
