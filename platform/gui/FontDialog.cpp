/*
 * Builds a fresh modal dialog on each display() call: a list of the font families that can write
 * Cyrillic, a sample label that redraws in the current family at 14 points, and accept and reject
 * buttons. The stored family is made current when the list holds it. The text of the selected
 * entry is returned only when the dialog is accepted.
 */
#include "platform/gui/FontDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/Part.h"

namespace xb {

// Only the pointer is kept; the owner's window is looked up in display(), so a part whose widget
// is created later still parents the dialog.
FontDialog::FontDialog(Part* owner) : owner_(owner) {}

QStringList FontDialog::families() {
    // Filtered by writing system: only the families the font database reports as able to write
    // Cyrillic.
    return QFontDatabase::families(QFontDatabase::Cyrillic);
}

std::optional<QString> FontDialog::display() {
    // Parented to the owner's top-level window, so the modal dialog belongs to that window; with
    // no owner or no widget it becomes a window of its own.
    QWidget* parent = owner_ && owner_->widget() ? owner_->widget()->window() : nullptr;
    QDialog dialog(parent);
    dialog.setWindowTitle(title_);
    dialog.setModal(true);

    // The child widgets are owned by the dialog on the stack and are deleted with it when
    // display() returns.
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("families"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addItems(families());
    auto* sample = new QLabel(QStringLiteral("АаБбВвГгДд AaBbCc 0123456789"), &dialog);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumHeight(48);
    sample->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отказ"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking a family accepts at once, just as the accept button does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // The label is the connection's context object, so the connection ends with the label; the
    // point size is always set to 14, whatever the label's font had.
    QObject::connect(list, &QListWidget::currentTextChanged, sample, [sample](const QString& family) {
        QFont font = sample->font();
        font.setFamily(family);
        font.setPointSize(14);
        sample->setFont(font);
    });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    dialog.resize(320, 360);

    // MatchFixedString compares without regard to case, so a family given in another case still
    // becomes current; an unknown family leaves no item current.
    const QList<QListWidgetItem*> found = list->findItems(family_, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        list->setCurrentItem(found.first());
        list->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    }
    // Focus on the list lets the arrow keys change the family straight away.
    list->setFocus();

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    // Accepted with nothing selected, for instance when no family was preset and none was clicked,
    // still returns nothing.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first()->text();
}

}  // namespace xb
