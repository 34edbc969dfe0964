/*
 * Holds the current record's working bytes, their original copy and the memo texts not yet
 * written. blank() and loaded() make the original equal the record and drop the pending memos.
 * clear() also releases the field texts. Pending memos stay sorted by field index, with at most
 * one entry per field.
 */
#include "platform/table/RecordBuffer.h"

#include <algorithm>
#include <cstring>

namespace dbf {

void RecordBuffer::blank(int length) {
    record_ = QByteArray(length, ' ');
    original_ = record_;
    pendingMemos_.clear();
}

void RecordBuffer::loaded() {
    // Two unshared buffers, so moving on allocates nothing.
    if (original_.size() != record_.size()) original_.resize(record_.size());
    std::memcpy(original_.data(), record_.constData(), size_t(record_.size()));
    clearPendingMemos();
}

void RecordBuffer::clear() {
    texts_.clear();
    record_.clear();
    original_.clear();
    pendingMemos_.clear();
}

const QByteArray* RecordBuffer::pendingMemo(int index) const {
    for (const auto& [field, text] : pendingMemos_)
        if (field == index) return &text;
    return nullptr;
}

void RecordBuffer::setPendingMemo(int index, QByteArray text) {
    // Finds the first entry at or past `index`. An equal index is overwritten; otherwise the new
    // entry goes there. With entries for fields 2 and 5, index 3 is inserted between them.
    auto at = std::find_if(pendingMemos_.begin(), pendingMemos_.end(),
                           [&](const auto& p) { return p.first >= index; });
    if (at != pendingMemos_.end() && at->first == index)
        at->second = std::move(text);
    else
        pendingMemos_.insert(at, {index, std::move(text)});
}

}  // namespace dbf
