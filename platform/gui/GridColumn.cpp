/*
 * Implements a browse column's setters. Settings are stored by key and copied into the heading,
 * footer and width only by create(). Each visible change goes through changed() to invalidate the
 * owning browse, while a width change calls the browse's columnsChanged() instead. With no browse
 * set, changes are only stored.
 */
#include "platform/gui/GridColumn.h"

#include "platform/gui/GridBrowse.h"

namespace xb {

GridColumn::GridColumn(QObject* parent) : QObject(parent) {}

GridColumn::~GridColumn() = default;

void GridColumn::setPresParam(int key, const vars::Value& value) {
    presParams_.set(key, value);
}

void GridColumn::create() {
    if (auto h = presParams_.get(colpp::HeadingText)) heading_ = h->toText();
    // The footer's presentation is reset first, so a repeated create() carries only the four
    // footer keys set now.
    footer.presParams = PresParams();
    for (int key : {colpp::FooterForeground, colpp::FooterBackground, colpp::FooterFont, colpp::FooterAlign})
        if (auto v = presParams_.get(key)) footer.presParams.set(key, *v);
    if (auto t = presParams_.get(colpp::FooterText)) footer.text = t->toText();
    // A width that is not a number is ignored; 0.4 or -5 becomes 1.
    if (auto w = presParams_.get(colpp::DataCellWidth); w && w->isNumber())
        width_ = qMax(1, static_cast<int>(w->toNumber()));
    created_ = true;
    changed();
}

void GridColumn::setHeadingText(const QString& text) {
    heading_ = text;
    changed();
}

void GridColumn::setFooterText(const QString& text) {
    footer.text = text;
    changed();
}

CellRect GridColumn::cellRect(int row) const {
    return browse_ ? browse_->cellRect(row, browse_->columnNumber(this)) : CellRect();
}

void GridColumn::hiliteCell(int row, bool on, bool) {
    if (on)
        hilited_.insert(row);
    else
        hilited_.remove(row);
    changed();
}

void GridColumn::setWidth(int pixels) {
    width_ = qMax(1, pixels);
    if (browse_) browse_->columnsChanged();
}

int GridColumn::alignment(int key, int fallback) const {
    const auto v = presParams_.get(key);
    // A missing or non-number setting gives the fallback.
    return v && v->isNumber() ? static_cast<int>(v->toNumber()) : fallback;
}

void GridColumn::changed() {
    if (browse_) browse_->invalidate();
}

}  // namespace xb
