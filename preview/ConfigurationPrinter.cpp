// The printer, paper, position, page-preview and font methods of the settings
// dialog.

#include <algorithm>

#include "platform/gfx/Printer.h"
#include "platform/gui/FontDialog.h"
#include "preview/ConfigurationEditor.h"

namespace {

// The page last measured, for the whole run: the printer, the form and the
// orientation it was measured for, and its size in cm after the orientation.
// Keyed by names, so a printer added or removed meanwhile (which moves the
// entries of the printer list) never brings back another printer's page.
struct PageSizeCache {
    QString printer;
    QString form;
    int orientation = -1;
    double width = 0;
    double height = 0;
    int measurements = 0;
};

PageSizeCache& cache() {
    static PageSizeCache c;
    return c;
}

QString selectedText(const xb::ComboBox* list) {
    return list ? list->getItem(ConfigurationEditor::selectedIndex(list)) : QString();
}

constexpr double kA4Width = 21;
constexpr double kA4Height = 29.7;

}  // namespace

bool ConfigurationEditor::printerChosen() const {
    return PrinterChoice && PrinterChoice->isEnabled() && selectedIndex(PrinterChoice) > 0;
}

int ConfigurationEditor::selectedIndex(const xb::ComboBox* list) {
    const QList<int> selection = list ? list->getData() : QList<int>();
    return selection.isEmpty() ? 0 : selection.first();
}

int ConfigurationEditor::pageMeasurements() {
    return cache().measurements;
}

// ---- SetPossiblePages ------------------------------------------------------------------------

void ConfigurationEditor::SetPossiblePages() {
    if (!printerChosen() || !PaperChoice) return;
    const gfx::Printer printer = gfx::Printer::open(selectedText(PrinterChoice));
    PaperChoice->clear();
    for (const gfx::PaperForm& form : printer.forms()) PaperChoice->addItem(form.name);
    // The printer's own default paper, not whatever its driver lists first
    // (11x14 on a PDF queue).
    PaperChoice->setData({std::max(printer.defaultForm(), 1)});
}

// ---- PrinterProperties -----------------------------------------------------------------------

void ConfigurationEditor::PrinterProperties() {
    if (!printerChosen()) return;
    gfx::Printer printer = gfx::Printer::open(selectedText(PrinterChoice));
    if (!printer.isValid()) return;
    // The printer's own dialog; what is set there stays with that dialog.
    disable();
    printer.setupDialog(widget());
    if (!isDestroyed()) enable();
}

// ---- SetPositionChoices ----------------------------------------------------------------------

void ConfigurationEditor::SetPositionChoices() {
    if (!PositionChoice) return;
    const int scale = selectedIndex(ScalingChoice);
    const QStringList normal = {QStringLiteral("Горе ляво"),  QStringLiteral("Горе център"),
                                QStringLiteral("Горе дясно"), QStringLiteral("Център на страницата"),
                                QStringLiteral("Долу ляво"),  QStringLiteral("Долу център"),
                                QStringLiteral("Долу дясно")};
    const QStringList stretched = {QStringLiteral("Горе"), QStringLiteral("Център"), QStringLiteral("Долу")};
    PositionChoice->clear();
    for (const QString& entry : scale == 2 || scale == 3 ? stretched : normal) PositionChoice->addItem(entry);
    PositionChoice->setData({1});
}

// ---- the page: its size, the preview --------------------------------------------------------

std::pair<double, double> ConfigurationEditor::pageSize() {
    if (!printerChosen()) return {kA4Width, kA4Height};
    const QString printerName = selectedText(PrinterChoice);
    const QString formName = selectedText(PaperChoice);
    const int orientation = selectedIndex(OrientationChoice);
    PageSizeCache& c = cache();
    if (c.printer == printerName && c.form == formName && c.orientation == orientation)
        return {c.width, c.height};

    gfx::Printer printer = gfx::Printer::open(printerName);
    if (!printer.isValid()) return {kA4Width, kA4Height};  // gone since the list was made
    const std::vector<gfx::PaperForm> forms = printer.forms();
    const int position = selectedIndex(PaperChoice);
    int id = 0;
    for (const gfx::PaperForm& form : forms)
        if (form.name == formName) {
            id = form.id;
            break;
        }
    if (id == 0 && position >= 1 && position <= int(forms.size())) id = forms[position - 1].id;
    if (id) printer.selectForm(id);
    printer.setOrientation(gfx::Orientation::Portrait);
    const gfx::PaperSize paper = printer.paperSize();
    ++c.measurements;
    c.printer = printerName;
    c.form = formName;
    c.orientation = orientation;
    c.width = paper.width / 100.0;
    c.height = paper.height / 100.0;
    if (orientation != 1) std::swap(c.width, c.height);
    return {c.width, c.height};
}

void ConfigurationEditor::SetPreviewPage() {
    if (!printerChosen() || !PrintPreview || !Render) return;
    const auto [width, height] = pageSize();
    Document->SetProperty(QStringLiteral("Width"), QString::number(width));
    Document->SetProperty(QStringLiteral("Height"), QString::number(height));
    Render->SetPageSize(width, height);
    Render->MarginLeft = marginValue(MarginLeft) / 10;
    Render->MarginRight = marginValue(MarginRight) / 10;
    Render->MarginTop = marginValue(MarginTop) / 10;
    Render->MarginBottom = marginValue(MarginBottom) / 10;
    Render->Gutter = marginValue(Gutter) / 10;

    // Six pixels a centimetre, centred in the panel.
    const QSizeF size(width * 6, height * 6);
    const QSize panel = PrintPreview->parentPart()->currentSize();
    PrintPreview->setPosAndSize(
        QPointF((panel.width() - size.width()) / 2, (panel.height() - size.height()) / 2), size);
    // A new drawing surface: the next paint draws the page anew.
    Render->SetDevice(PrintPreview->widget());
    previewPlaced_ = true;
    PrintPreview->invalidate();
}

// ---- SelectFont ------------------------------------------------------------------------------

void ConfigurationEditor::SelectFont() {
    if (!FontChoice) return;
    xb::FontDialog dialog(this);
    dialog.setTitle(QStringLiteral("Моля, изберете шрифт за документите:"));
    dialog.setFamily(FontChoice->caption());
    if (const std::optional<QString> family = dialog.display(); family && FontChoice)
        FontChoice->setCaption(*family);
}
