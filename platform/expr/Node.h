#pragma once
// The syntax tree of a parsed expression (internal to the engine).

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/vars/Value.h"

namespace expr {

// The deepest tree the parser builds; deeper texts are refused so that neither
// parsing nor evaluation can exhaust the stack.
inline constexpr int kMaxDepth = 200;

enum class NodeKind {
    Literal,     // value
    Name,        // field or variable: name
    AliasField,  // alias->name
    Call,        // name(children...)
    Unary,       // op child
    Binary,      // child op child
    And,         // short-circuit .AND.
    Or,          // short-circuit .OR.
};

enum class Op {
    None,
    Negate,
    Plus,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Equal,       // =  (prefix comparison of texts unless EXACT is on)
    ExactEqual,  // ==
    NotEqual,    // != <> #
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains,  // $
};

struct Node {
    NodeKind kind = NodeKind::Literal;
    Op op = Op::None;
    vars::Value value;
    QString name;       // as written (messages, callName)
    QString upperName;  // for look-ups
    QString alias;      // upper case, AliasField only
    std::vector<std::unique_ptr<Node>> children;
    int depth = 1;
    // Field position remembered for a field source's layout stamp:
    // (stamp << 24) | (index + 1); 0 = nothing remembered.
    mutable std::atomic<quint64> fieldCache{0};
};

const char* opText(Op op);

}  // namespace expr
