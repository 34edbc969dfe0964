// Parses and evaluates arbitrary bytes, read as UTF-8 and as code page 1251,
// over a small record with every type of field, a few variables and the
// built-in functions. Nothing may crash, hang or grow without bound.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/expr/Comparison.h"
#include "platform/expr/Expression.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"

namespace {

using vars::Value;

// A field source of eight fields covering every value type: numbers with decimals, text with
// trailing blanks, a valid and an empty date, a logical, an empty value and a list. The two
// instances differ only in the stamp that layoutStamp returns.
class Record : public expr::FieldSource {
  public:
    Record(quint64 stamp) : stamp_(stamp) {
        fields_ = {{"CLAS", Value(20.0, 0)},
                   {"NUMBER", Value(3.5, 1)},
                   {"NAME", Value(QString::fromUtf8("Иван  "))},
                   {"DOC_DATE", Value(QDate(2024, 2, 29))},
                   {"NODATE", Value(QDate())},
                   {"FLAG", Value(true)},
                   {"NOTHING", Value()},
                   {"LIST", Value(QList<Value>{Value(1), Value("a")})}};
    }
    int fieldIndex(const QString& name) const override {
        // Names match without regard to letter case, first match wins, and -1 means no such field.
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // The index must be one that fieldIndex returned.
    Value fieldValue(int index) const override { return fields_.at(index).second; }
    const expr::FieldSource* aliasSource(const QString& alias) const override {
        // Only the exact alias "SELF" resolves, to this record; any other gives null.
        return alias == u"SELF" ? this : nullptr;
    }
    quint64 layoutStamp() const override { return stamp_; }

  private:
    QList<QPair<QString, Value>> fields_;
    quint64 stamp_;
};

void run(const QString& text, const expr::Context& context) {
    const expr::Expression e = expr::Expression::parse(text);
    // A parse must be valid exactly when its error text is empty, and an invalid expression must
    // not evaluate successfully; either breach traps.
    if (e.isValid() == !e.error().isEmpty()) __builtin_trap();
    const expr::Result r = e.evaluate(context);
    if (!e.isValid() && r.ok()) __builtin_trap();
    (void)e.names();
    (void)e.callName();
    (void)e.unresolvedCall(*context.registry);
    (void)r.value.display();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs above 4096 bytes are skipped, which bounds the time spent on each input.
    if (size > 4096) return 0;
    // The variables are declared once and shared by every input of the process.
    static vars::Store store = [] {
        vars::Store s;
        s.declare("N_RATE", Value(1.5, 1));
        s.declare("F_NAME", Value("Firm"));
        s.declare("D_DATE", Value(QDate(2000, 1, 1)));
        return s;
    }();
    static const Record stamped(1);
    static const Record plain(0);
    expr::Context context;
    context.variables = &store;
    // The low bit of the size picks the stamped or the plain record, and the next bit sets exact
    // mode. For example, size 3 gives the stamped record with exact mode on.
    context.fields = (size & 1) ? &stamped : &plain;
    expr::setExact(size & 2);
    const char* bytes = reinterpret_cast<const char*>(data);
    run(QString::fromUtf8(bytes, qsizetype(size)), context);
    // The same bytes read as code page 1251 reach the parser as different characters, since UTF-8
    // decoding replaces invalid sequences with U+FFFD.
    run(text::fromCp1251(bytes, qsizetype(size)), context);
    return 0;
}
