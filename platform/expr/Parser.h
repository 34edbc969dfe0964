#pragma once
// Builds the syntax tree of an expression from its tokens (internal to the engine).
//
// Precedence, lowest first: .OR.; .AND.; .NOT. !; comparisons = == != <> # < <=
// > >= $; + -; * / %; unary + -; then literals, names, ALIAS->FIELD, calls and
// parentheses.

#include <QList>
#include <QString>
#include <memory>

#include "platform/expr/Node.h"
#include "platform/expr/Tokenizer.h"

namespace expr {

class Parser {
  public:
    // The tree of a text, or nullptr with `error` set.
    static std::unique_ptr<Node> parse(const QString& text, QString& error);

  private:
    explicit Parser(const QList<Token>& tokens) : tokens_(tokens) {}

    using NodePtr = std::unique_ptr<Node>;
    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseSum();
    NodePtr parseProduct();
    NodePtr parseUnary();
    NodePtr parsePrimary();
    NodePtr parseCall(const Token& name);

    NodePtr make(NodeKind kind, Op op, NodePtr a, NodePtr b = nullptr);
    bool fail(const QString& message, qsizetype position);
    bool enter();  // false when nested too deeply
    const Token& peek() const { return tokens_.at(pos_); }
    QString describe(const Token& t) const;

    const QList<Token>& tokens_;
    qsizetype pos_ = 0;
    int nesting_ = 0;
    QString error_;
};

}  // namespace expr
