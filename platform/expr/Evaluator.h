#pragma once
// Evaluates a syntax tree in a context (internal to the engine).

#include <QString>

#include "platform/expr/Expression.h"
#include "platform/expr/Node.h"

namespace expr {

class Evaluator {
  public:
    explicit Evaluator(const Context& context) : context_(context) {}

    // Evaluates `node` into `out`; false with error() set on failure.
    bool run(const Node& node, Value& out);
    const QString& error() const { return error_; }

  private:
    bool fail(const QString& message);
    bool name(const Node& node, Value& out);
    bool aliasField(const Node& node, Value& out);
    bool call(const Node& node, Value& out);
    bool unary(const Node& node, Value& out);
    bool binary(const Node& node, Value& out);
    bool logical(const Node& node, Value& out);
    bool arithmetic(Op op, const Value& a, const Value& b, Value& out);
    bool compare(Op op, const Value& a, const Value& b, Value& out);

    const Context& context_;
    QString error_;
};

// Position of a field in a source, remembered in the node for the source's layout stamp.
int fieldPosition(const Node& node, const FieldSource& source);

}  // namespace expr
