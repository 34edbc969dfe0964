/*
 * Turns an expression text into a tree of Node objects by recursive descent: Tokenizer::run
 * supplies tokens ending in End, and parseOr down to parsePrimary each handle one precedence
 * level, calling the next tighter level for operands and looping to chain operators left to right.
 * All parse methods share the position pos_, the first message in error_ and the recursion counter
 * nesting_. A null NodePtr means failure, and each caller passes it straight up. enter() bounds
 * the recursion, while make() and parseCall bound the depth of the finished tree.
 */
#include "platform/expr/Parser.h"

namespace expr {

namespace {

// Raises the counter it is given on construction and lowers it on every way out of the parsing
// method, so nesting_ counts the guarded calls currently active.
struct Nesting {
    int& level;
    explicit Nesting(int& l) : level(l) { ++level; }
    ~Nesting() { --level; }
};

}  // namespace

// Parses from the first token and then requires the whole input to be used. A list holding only
// End means the text was empty or blank. For "a b", parseOr returns the name a with the name b
// still ahead, giving 'unexpected name "b" at position 3'.
std::unique_ptr<Node> Parser::parse(const QString& text, QString& error) {
    QList<Token> tokens;
    if (!Tokenizer::run(text, tokens, error)) return nullptr;
    if (tokens.size() == 1) {
        error = QStringLiteral("empty expression");
        return nullptr;
    }
    Parser parser(tokens);
    NodePtr root = parser.parseOr();
    if (root && parser.peek().kind != Token::End) {
        const Token& t = parser.peek();
        parser.fail(t.kind == Token::RightParen ? QStringLiteral("unbalanced \")\"")
                                                : QStringLiteral("unexpected %1").arg(parser.describe(t)),
                    t.position);
        root.reset();
    }
    if (!root) error = parser.error_;
    return root;
}

// Keeps only the first message, so the earliest cause survives while the callers unwind with
// nullptr. Token positions are 0-based and shown 1-based: index 4 reads "at position 5".
bool Parser::fail(const QString& message, qsizetype position) {
    if (error_.isEmpty())
        error_ = QStringLiteral("%1 at position %2").arg(message, QString::number(position + 1));
    return false;
}

// Guards each method that can recurse back into parseOr or into itself. A parenthesis or call
// level costs two counts, one for it and one for parseOr, hence twice kMaxDepth. Parentheses add
// no tree depth, since they return their inner node, so for input like "((((x))))" this counter is
// the only bound.
bool Parser::enter() {
    if (nesting_ >= 2 * kMaxDepth) {
        if (error_.isEmpty()) error_ = QStringLiteral("expression nested too deeply");
        return false;
    }
    return true;
}

QString Parser::describe(const Token& t) const {
    switch (t.kind) {
        case Token::End:
            return QStringLiteral("end of text");
        case Token::Number:
            return QStringLiteral("number");
        case Token::String:
            return QStringLiteral("string");
        case Token::Name:
            return QStringLiteral("name \"%1\"").arg(t.text);
        case Token::LeftParen:
            return QStringLiteral("\"(\"");
        case Token::RightParen:
            return QStringLiteral("\")\"");
        case Token::Comma:
            return QStringLiteral("\",\"");
        case Token::Arrow:
            return QStringLiteral("\"->\"");
        case Token::Operator:
            return QStringLiteral("\"%1\"").arg(QString::fromLatin1(opText(t.op)));
        case Token::True:
            return QStringLiteral("\".T.\"");
        case Token::False:
            return QStringLiteral("\".F.\"");
        case Token::Nil:
            return QStringLiteral("NIL");
        case Token::And:
            return QStringLiteral("\".AND.\"");
        case Token::Or:
            return QStringLiteral("\".OR.\"");
        case Token::Not:
            return QStringLiteral("\".NOT.\"");
    }
    return QStringLiteral("token");
}

// The depth is one more than the deeper child's. If it exceeds kMaxDepth, the new node and its
// children are dropped and nullptr is returned, which the parse loops pass up as failure.
Parser::NodePtr Parser::make(NodeKind kind, Op op, NodePtr a, NodePtr b) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->op = op;
    int depth = 0;
    if (a) depth = std::max(depth, a->depth);
    if (b) depth = std::max(depth, b->depth);
    node->depth = depth + 1;
    if (a) node->children.push_back(std::move(a));
    if (b) node->children.push_back(std::move(b));
    if (node->depth > kMaxDepth) {
        if (error_.isEmpty()) error_ = QStringLiteral("expression nested too deeply");
        return nullptr;
    }
    return node;
}

Parser::NodePtr Parser::parseOr() {
    if (!enter()) return nullptr;
    Nesting guard(nesting_);
    NodePtr left = parseAnd();
    while (left && peek().kind == Token::Or) {
        ++pos_;
        NodePtr right = parseAnd();
        if (!right) return nullptr;
        left = make(NodeKind::Or, Op::None, std::move(left), std::move(right));
    }
    return left;
}

// Needs no enter(): it comes back to parseOr only through parsePrimary or parseCall, which guard
// themselves.
Parser::NodePtr Parser::parseAnd() {
    NodePtr left = parseNot();
    while (left && peek().kind == Token::And) {
        ++pos_;
        NodePtr right = parseNot();
        if (!right) return nullptr;
        left = make(NodeKind::And, Op::None, std::move(left), std::move(right));
    }
    return left;
}

// .NOT. or "!" applies to a whole comparison: ".NOT. a = b" is Not(a = b). Each repeated negation
// recurses and passes enter().
Parser::NodePtr Parser::parseNot() {
    if (peek().kind == Token::Not) {
        if (!enter()) return nullptr;
        Nesting guard(nesting_);
        ++pos_;
        NodePtr operand = parseNot();
        if (!operand) return nullptr;
        return make(NodeKind::Unary, Op::Not, std::move(operand));
    }
    return parseComparison();
}

Parser::NodePtr Parser::parseComparison() {
    NodePtr left = parseSum();
    // "a < b < c" is (a < b) < c. An operator that is not a comparison ends the loop and is left
    // for the callers.
    while (left && peek().kind == Token::Operator) {
        const Op op = peek().op;
        if (op != Op::Equal && op != Op::ExactEqual && op != Op::NotEqual && op != Op::Less &&
            op != Op::LessEqual && op != Op::Greater && op != Op::GreaterEqual && op != Op::Contains)
            break;
        ++pos_;
        NodePtr right = parseSum();
        if (!right) return nullptr;
        left = make(NodeKind::Binary, op, std::move(left), std::move(right));
    }
    return left;
}

// "a - b * c" is Subtract(a, Multiply(b, c)); "a - b - c" is (a - b) - c.
Parser::NodePtr Parser::parseSum() {
    NodePtr left = parseProduct();
    while (left && peek().kind == Token::Operator && (peek().op == Op::Add || peek().op == Op::Subtract)) {
        const Op op = peek().op;
        ++pos_;
        NodePtr right = parseProduct();
        if (!right) return nullptr;
        left = make(NodeKind::Binary, op, std::move(left), std::move(right));
    }
    return left;
}

Parser::NodePtr Parser::parseProduct() {
    NodePtr left = parseUnary();
    while (left && peek().kind == Token::Operator &&
           (peek().op == Op::Multiply || peek().op == Op::Divide || peek().op == Op::Modulo)) {
        const Op op = peek().op;
        ++pos_;
        NodePtr right = parseUnary();
        if (!right) return nullptr;
        left = make(NodeKind::Binary, op, std::move(left), std::move(right));
    }
    return left;
}

// Signs bind tighter than * / %: "-a * b" is Multiply(Negate(a), b). A sign becomes Negate or
// Plus, not the binary Subtract or Add. t stays valid after ++pos_, as tokens_ is not changed
// while parsing.
Parser::NodePtr Parser::parseUnary() {
    const Token& t = peek();
    if (t.kind == Token::Operator && (t.op == Op::Subtract || t.op == Op::Add)) {
        if (!enter()) return nullptr;
        Nesting guard(nesting_);
        ++pos_;
        NodePtr operand = parseUnary();
        if (!operand) return nullptr;
        return make(NodeKind::Unary, t.op == Op::Subtract ? Op::Negate : Op::Plus, std::move(operand));
    }
    return parsePrimary();
}

Parser::NodePtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
        case Token::Number:
        case Token::String:
        case Token::True:
        case Token::False:
        case Token::Nil: {
            ++pos_;
            auto node = std::make_unique<Node>();
            node->kind = NodeKind::Literal;
            // A Nil token keeps the default value, the same form nil() in parseCall gives a
            // left-out argument; a number keeps its count of decimals.
            if (t.kind == Token::Number)
                node->value = vars::Value(t.number, t.decimals);
            else if (t.kind == Token::String)
                node->value = vars::Value(t.text);
            else if (t.kind == Token::True)
                node->value = vars::Value(true);
            else if (t.kind == Token::False)
                node->value = vars::Value(false);
            return node;
        }
        case Token::Name: {
            ++pos_;
            if (peek().kind == Token::LeftParen) return parseCall(t);
            auto node = std::make_unique<Node>();
            if (peek().kind == Token::Arrow) {
                ++pos_;
                const Token& field = peek();
                if (field.kind != Token::Name) {
                    fail(QStringLiteral("field name expected after \"->\""), field.position);
                    return nullptr;
                }
                ++pos_;
                node->kind = NodeKind::AliasField;
                node->alias = t.text.toUpper();
                node->name = field.text;
                node->upperName = field.text.toUpper();
                return node;
            }
            node->kind = NodeKind::Name;
            node->name = t.text;
            node->upperName = t.text.toUpper();
            return node;
        }
        // Parentheses only regroup: the inner tree comes back as it is, with no added depth. For
        // "(a + b" the error reads 'missing ")" for "(" at position 1, found end of text at
        // position 7'.
        case Token::LeftParen: {
            if (!enter()) return nullptr;
            Nesting guard(nesting_);
            ++pos_;
            NodePtr inner = parseOr();
            if (!inner) return nullptr;
            if (peek().kind != Token::RightParen) {
                fail(QStringLiteral("missing \")\" for \"(\" at position %1, found %2")
                         .arg(t.position + 1)
                         .arg(describe(peek())),
                     peek().position);
                return nullptr;
            }
            ++pos_;
            return inner;
        }
        // No failure branch advances pos_, so the parser never moves past End.
        case Token::RightParen:
            fail(QStringLiteral("unbalanced \")\""), t.position);
            return nullptr;
        case Token::End:
            fail(QStringLiteral("operand expected at end of text"), t.position);
            return nullptr;
        default:
            fail(QStringLiteral("operand expected, found %1").arg(describe(t)), t.position);
            return nullptr;
    }
}

// Entered with pos_ on the "(". Each argument is a full parseOr expression, and a left-out one
// becomes an empty Literal: "F(a,,b)" gives a, NIL, b; "F(a,)" gives a, NIL; "F(,)" gives NIL,
// NIL; "F()" returns at once with no children. A call may have any number of children, so its
// depth is worked out here rather than in make(), against the same kMaxDepth.
Parser::NodePtr Parser::parseCall(const Token& name) {
    if (!enter()) return nullptr;
    Nesting guard(nesting_);
    const qsizetype open = peek().position;
    ++pos_;  // "("
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Call;
    node->name = name.text;
    node->upperName = name.text.toUpper();
    int depth = 0;
    auto nil = [] {
        auto n = std::make_unique<Node>();
        n->kind = NodeKind::Literal;
        return n;
    };
    if (peek().kind == Token::RightParen) {
        ++pos_;
        return node;
    }
    for (;;) {
        // An argument left out ("Foo(a,,b)") is NIL.
        NodePtr arg;
        if (peek().kind == Token::Comma || peek().kind == Token::RightParen)
            arg = nil();
        else
            arg = parseOr();
        if (!arg) return nullptr;
        depth = std::max(depth, arg->depth);
        node->children.push_back(std::move(arg));
        if (peek().kind == Token::Comma) {
            ++pos_;
            if (peek().kind == Token::RightParen) {
                node->children.push_back(nil());
                ++pos_;
                break;
            }
            continue;
        }
        if (peek().kind == Token::RightParen) {
            ++pos_;
            break;
        }
        // Anything else after an argument, as in "F(a b)", is reported against the opening "(".
        fail(QStringLiteral("missing \")\" for \"(\" at position %1, found %2")
                 .arg(open + 1)
                 .arg(describe(peek())),
             peek().position);
        return nullptr;
    }
    node->depth = depth + 1;
    if (node->depth > kMaxDepth) {
        if (error_.isEmpty()) error_ = QStringLiteral("expression nested too deeply");
        return nullptr;
    }
    return node;
}

// Spells an operator for messages. Negate and Subtract both print "-", and Plus and Add both print
// "+". NotEqual prints "!=" whether "!=", "<>" or "#" was written.
const char* opText(Op op) {
    switch (op) {
        case Op::None:
            return "";
        case Op::Negate:
            return "-";
        case Op::Plus:
            return "+";
        case Op::Not:
            return ".NOT.";
        case Op::Add:
            return "+";
        case Op::Subtract:
            return "-";
        case Op::Multiply:
            return "*";
        case Op::Divide:
            return "/";
        case Op::Modulo:
            return "%";
        case Op::Equal:
            return "=";
        case Op::ExactEqual:
            return "==";
        case Op::NotEqual:
            return "!=";
        case Op::Less:
            return "<";
        case Op::LessEqual:
            return "<=";
        case Op::Greater:
            return ">";
        case Op::GreaterEqual:
            return ">=";
        case Op::Contains:
            return "$";
    }
    return "";
}

}  // namespace expr
