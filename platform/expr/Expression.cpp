/*
 * Turns an expression text into a shared, read-only syntax tree once and evaluates it any number
 * of times, each time with a fresh Evaluator so that error state is not shared. The tree's field
 * caches are the only state that evaluations of one Expression share. The name and call queries
 * walk the whole tree without evaluating it, so they also reach branches a short circuit would
 * skip. The context builders choose which registry, fields and variables an evaluation sees.
 */
#include "platform/expr/Expression.h"

#include <QSet>

#include "platform/expr/Evaluator.h"
#include "platform/expr/Node.h"
#include "platform/expr/Parser.h"

namespace expr {

// The text is kept whether or not it parses. On failure the tree stays null, and the parser's
// message is kept for evaluate() and error().
Expression Expression::parse(const QString& text) {
    Expression e;
    e.text_ = text;
    QString error;
    std::unique_ptr<Node> root = Parser::parse(text, error);
    if (root)
        e.root_ = std::shared_ptr<const Node>(std::move(root));
    else
        e.error_ = error;
    return e;
}

Result Expression::evaluate(const Context& context) const {
    // A default-constructed Expression has neither a tree nor a message, so it reports an empty
    // expression.
    if (!root_) return Result::failure(error_.isEmpty() ? QStringLiteral("empty expression") : error_);
    Evaluator evaluator(context);
    Value out;
    if (!evaluator.run(*root_, out)) return Result::failure(evaluator.error());
    return Result::success(out);
}

namespace {

// A pre-order walk that lists each name at its first appearance, so "A+B*A" gives A, B. Alias
// fields are listed as ALIAS->NAME.
void collectNames(const Node& node, QStringList& names, QSet<QString>& seen) {
    QString name;
    if (node.kind == NodeKind::Name)
        name = node.upperName;
    else if (node.kind == NodeKind::AliasField)
        name = node.alias + QStringLiteral("->") + node.upperName;
    if (!name.isEmpty() && !seen.contains(name)) {
        seen.insert(name);
        names.append(name);
    }
    for (const auto& child : node.children) collectNames(*child, names, seen);
}

// A call is checked before its arguments, so the outermost unknown call is found first.
const Node* firstCallOutside(const Node& node, const Registry& registry) {
    if (node.kind == NodeKind::Call && !registry.has(node.upperName)) return &node;
    for (const auto& child : node.children)
        if (const Node* found = firstCallOutside(*child, registry)) return found;
    return nullptr;
}

// An ALIAS->FIELD always counts as foreign, and so does every name when `fields` is null.
const Node* firstNameOutside(const Node& node, const FieldSource* fields) {
    if (node.kind == NodeKind::AliasField ||
        (node.kind == NodeKind::Name && (!fields || fields->fieldIndex(node.upperName) < 0)))
        return &node;
    for (const auto& child : node.children)
        if (const Node* found = firstNameOutside(*child, fields)) return found;
    return nullptr;
}

}  // namespace

Context commandContext() {
    Context context;
    context.registry = &Registry::global();
    return context;
}

Context fileContext(const FieldSource* fields, qsizetype maxText) {
    Context context;
    context.fields = fields;
    context.registry = &Registry::pure();
    // With no variables, a name that is not a field fails to resolve.
    context.variables = nullptr;
    context.maxText = maxText;
    return context;
}

QStringList Expression::names() const {
    QStringList names;
    QSet<QString> seen;
    if (root_) collectNames(*root_, names, seen);
    return names;
}

QString Expression::callName() const {
    return root_ && root_->kind == NodeKind::Call ? root_->name : QString();
}

QString Expression::unresolvedCall(const Registry& registry) const {
    const Node* call = root_ ? firstCallOutside(*root_, registry) : nullptr;
    return call ? call->name : QString();
}

QString Expression::foreignName(const FieldSource* fields) const {
    const Node* name = root_ ? firstNameOutside(*root_, fields) : nullptr;
    if (!name) return QString();
    return name->kind == NodeKind::AliasField ? name->alias + QStringLiteral("->") + name->name : name->name;
}

// Parses anew on each call, so nothing cached in the tree carries over between calls.
Result evaluate(const QString& text, const Context& context) {
    return Expression::parse(text).evaluate(context);
}

}  // namespace expr
