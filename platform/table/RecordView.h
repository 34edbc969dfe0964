#pragma once
// A read-only view of one record's bytes as an expression field source, so
// key expressions and filters can be evaluated on any record image (the
// current record, an old image before a write, a record read while building
// an index).

#include <functional>

#include "platform/expr/Expression.h"
#include "platform/table/TableHeader.h"

namespace dbf {

class RecordView : public expr::FieldSource {
  public:
    using MemoReader = std::function<QString(const FieldDef& field, const char* bytes)>;

    RecordView() = default;
    RecordView(const TableHeader* header, const char* record) : header_(header), record_(record) {}

    void setRecord(const char* record) { record_ = record; }
    const char* record() const { return record_; }
    const TableHeader* header() const { return header_; }
    void setMemoReader(MemoReader reader) { memoReader_ = std::move(reader); }

    // The raw bytes of a field (0-based).
    const char* rawField(int index) const { return record_ + header_->fields[index].offset; }

    int fieldIndex(const QString& name) const override;
    vars::Value fieldValue(int index) const override;

  private:
    const TableHeader* header_ = nullptr;
    const char* record_ = nullptr;
    MemoReader memoReader_;
};

}  // namespace dbf
