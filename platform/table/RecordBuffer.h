#pragma once
// The value buffers of a work area's current record: the record's bytes with
// the changes not yet written, the bytes as last read or written (the
// original), the memo texts set and not yet written, and one text per
// character and memo field that values are read into.
//
// The buffers are reused from record to record, so moving on allocates
// nothing: a value handed out shares its field's text buffer, and once the
// caller has let go of it the next value of that field is read into the same
// buffer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "platform/table/FieldCodec.h"
#include "platform/table/FieldDef.h"

namespace dbf {

class RecordBuffer {
  public:
    // The record with its changes, and as it was last read or written.
    QByteArray& bytes() { return record_; }
    const QByteArray& bytes() const { return record_; }
    QByteArray& original() { return original_; }
    const QByteArray& original() const { return original_; }
    bool isEmpty() const { return record_.isEmpty(); }

    // A blank record of `length` bytes, unchanged.
    void blank(int length);
    // Room for the `length` bytes of a record to be read into.
    char* prepare(int length) {
        if (record_.size() != length) record_.resize(length);
        return record_.data();
    }
    // The bytes read into prepare()'s room are the record as the file has it.
    void loaded();
    // The changes are in the file now.
    void written() { original_ = record_; }
    // Forgets the changes not yet written.
    void revert() {
        record_ = original_;
        pendingMemos_.clear();
    }
    // Releases every buffer (the table is closed).
    void clear();

    // Memo texts (code page 1251) set and not yet written, by field index in
    // field order.
    using PendingMemos = std::vector<std::pair<int, QByteArray>>;
    const PendingMemos& pendingMemos() const { return pendingMemos_; }
    bool hasPendingMemos() const { return !pendingMemos_.empty(); }
    const QByteArray* pendingMemo(int index) const;
    void setPendingMemo(int index, QByteArray text);
    void clearPendingMemos() {
        if (!pendingMemos_.empty()) pendingMemos_.clear();
    }

    // The value of field `index` of `fields` in the record (with its changes).
    // readMemo(field, bytes, text) reads a memo's text into `text` and says
    // whether it could; a memo that cannot be read gives an empty text.
    template <class ReadMemo>
    vars::Value value(const QList<FieldDef>& fields, int index, ReadMemo readMemo) const;

  private:
    QByteArray record_;
    QByteArray original_;
    PendingMemos pendingMemos_;
    // The last text read of each character and memo field.
    mutable std::vector<QString> texts_;
};

template <class ReadMemo>
vars::Value RecordBuffer::value(const QList<FieldDef>& fields, int index, ReadMemo readMemo) const {
    if (index < 0 || index >= fields.size() || record_.isEmpty()) return vars::Value();
    const FieldDef& f = fields[index];
    const char* bytes = record_.constData() + f.offset;
    if (f.type != 'M' && f.type != 'C') return FieldCodec::decode(f, bytes);
    if (texts_.size() != size_t(fields.size())) texts_.resize(fields.size());
    QString& text = texts_[index];
    if (f.type == 'C') {
        FieldCodec::decodeTextInto(text, bytes, f.length);
        return vars::Value(text);
    }
    if (const QByteArray* pending = pendingMemo(index))
        return vars::Value(FieldCodec::decodeText(pending->constData(), pending->size()));
    if (!readMemo(f, bytes, text)) return vars::Value(QString());
    return vars::Value(text);
}

}  // namespace dbf
