// Parse and evaluation cost of the expressions that index builds and record
// filters run once per record.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QList>
#include <QPair>

#include "platform/expr/Expression.h"

namespace {

using vars::Value;

// A record of a few fields with a stable layout (as a work area on one table).
class Record : public expr::FieldSource {
  public:
    Record(quint64 stamp) : stamp_(stamp) {
        fields_ = {{"CLAS", Value(20.0, 0)},
                   {"NUMBER", Value(3.0, 0)},
                   {"PAY_IBAN", Value("BG80BNBG96611020345678")},
                   {"PAY_TEXT", Value(QString::fromUtf8("Данък върху доходите"))},
                   {"DOC_DATE", Value(QDate(2024, 3, 5))},
                   {"DOC_TYPE", Value("pnvb      ")}};
    }
    int fieldIndex(const QString& name) const override {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    Value fieldValue(int index) const override { return fields_.at(index).second; }
    quint64 layoutStamp() const override { return stamp_; }

  private:
    QList<QPair<QString, Value>> fields_;
    quint64 stamp_;
};

const char* const kTexts[] = {
    "PAY_IBAN+PAY_TEXT",
    "10*CLAS+NUMBER",
    "DOC_DATE",
    "DToS(DOC_DATE)+Upper(PAY_TEXT)",
    ".T.  .AND. Day(DOC_DATE)=5  .AND. Month(DOC_DATE)=3  .AND. Year(DOC_DATE)=2024  .AND. "
    "Upper(Trim(DOC_TYPE))=\"PNVB\"",
    "NomEdit(\"BANK\")",
};

void Parse(benchmark::State& state) {
    const QString text = QString::fromUtf8(kTexts[state.range(0)]);
    state.SetLabel(text.left(40).toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(expr::Expression::parse(text));
}

// stamp 1: field positions remembered; stamp 0: looked up by name every time.
void Evaluate(benchmark::State& state) {
    const QString text = QString::fromUtf8(kTexts[state.range(0)]);
    state.SetLabel(text.left(40).toStdString() + (state.range(1) ? " (stamped)" : " (by name)"));
    const expr::Expression e = expr::Expression::parse(text);
    Record record(quint64(state.range(1)));
    expr::Context context;
    context.fields = &record;
    if (!e.evaluate(context).ok()) {
        state.SkipWithError("evaluation failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(e.evaluate(context));
}

}  // namespace

BENCHMARK(Parse)->DenseRange(0, 4);
BENCHMARK(Evaluate)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});

BENCHMARK_MAIN();
