/*
 * Finds fields by name through the header and decodes a field's bytes; memo fields go through the
 * memo reader when one is set.
 */
#include "platform/table/RecordView.h"

#include "platform/table/FieldCodec.h"

namespace dbf {

int RecordView::fieldIndex(const QString& name) const {
    return header_ ? header_->fieldIndex(name) : -1;
}

vars::Value RecordView::fieldValue(int index) const {
    // No header, no record or an index out of range gives an empty value.
    if (!header_ || !record_ || index < 0 || index >= header_->fields.size()) return vars::Value();
    const FieldDef& f = header_->fields[index];
    if (f.type == 'M') return vars::Value(memoReader_ ? memoReader_(f, rawField(index)) : QString());
    return FieldCodec::decode(f, rawField(index));
}

}  // namespace dbf
