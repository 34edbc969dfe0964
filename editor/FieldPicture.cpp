/*
 * Accepts a picture expression only after it parses, calls nothing but pure built-ins, reads no
 * name, and evaluates to a text. Each refusal writes the expression and its reason into `why` when
 * that is given.
 */
#include "editor/FieldPicture.h"

#include "platform/expr/Expression.h"

std::optional<QString> fieldPicture(const QString& expression, QString* why) {
    auto refuse = [&](const QString& reason) -> std::optional<QString> {
        if (why) *why = QStringLiteral("picture \"%1\": %2").arg(expression, reason);
        return std::nullopt;
    };
    const expr::Expression parsed = expr::Expression::parse(expression);
    if (!parsed.isValid()) return refuse(parsed.error());
    // Any name the pure registry cannot resolve refuses the picture before evaluation.
    const QString outside = parsed.unresolvedCall(expr::Registry::pure());
    if (!outside.isEmpty()) return refuse(QStringLiteral("%1 is not a built-in function").arg(outside));
    const QString name = parsed.foreignName(nullptr);
    if (!name.isEmpty())
        return refuse(
            QStringLiteral("it reads %1; a picture holds literals and built-in functions only").arg(name));
    const expr::Result r = parsed.evaluate(expr::fileContext(nullptr));
    if (!r.ok()) return refuse(r.error);
    if (!r.value.isText()) return refuse(QStringLiteral("the value is not a text"));
    return r.value.toText();
}
