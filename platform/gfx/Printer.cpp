/*
 * Wraps a QPrinter that prints either to a system queue or to a PDF file. Every copy of a Printer
 * shares one Data, so copies also share the running job. Paper forms are numbered from 1 in the
 * order of the printer's size list, and all lengths handed out are in 0.1 mm. A job follows a
 * fixed order: startJob() creates the painter, newPage() moves to the next page, and endJob() ends
 * the job and, for a system queue, reads the answer CUPS gave. Resolution and page setup cannot be
 * changed while a job runs.
 */
#include "platform/gfx/Printer.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include <cups/cups.h>

namespace gfx {

// State shared by all copies of a Printer. The painter exists only between a successful startJob()
// and endJob(). The page counts from 1 during a job and is 0 otherwise.
struct Printer::Data {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    QString name;
    QList<QPageSize> sizes;
    QPageSize defaultSize;  // invalid when the printer names none
    int page = 0;
    QString error;
};

namespace {

// Rounds millimetres to whole tenths of a millimetre; for example, 297.04 mm becomes 2970.
int tenths(double millimetres) {
    return int(std::lround(millimetres * 10));
}

// Qt's print support hands a finished job to CUPS when its painter ends and
// does not look at the answer. The answer stays behind as the last status of
// the CUPS library on this thread, so a small request about the printer just
// before sets that status to success, and the status after the painter ended
// is the answer to the job (or to this request, when no job was handed over).
void resetCupsStatus(const QString& printer) {
    // Builds the IPP URI of this queue on the local CUPS server. The reply is deleted at once
    // because only the status it leaves behind matters.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
}

// The reason CUPS gave for refusing the last request of this thread, or an
// empty text when it was accepted.
QString cupsRefusal() {
    // Any status from the bad-request code upwards counts as a refusal. When CUPS gives no reason
    // text, the standard name of the status is used instead.
    if (cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST) return QString();
    const char* reason = cupsLastErrorString();
    return reason && *reason ? QString::fromUtf8(reason) : QString::fromUtf8(ippErrorString(cupsLastError()));
}

}  // namespace

QStringList Printer::names() {
    return QPrinterInfo::availablePrinterNames();
}

QString Printer::defaultName() {
    return QPrinterInfo::defaultPrinterName();
}

Printer Printer::open(const QString& name) {
    // CUPS itself finds a queue without regard to letter case; a printer is
    // the one of exactly this name, as the list of names shows it.
    if (name.isEmpty() || !names().contains(name)) return {};
    // A name that Qt knows but cannot describe yields an invalid Printer, that is, one with no
    // Data.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return {};
    Printer p;
    p.d_ = std::make_shared<Data>();
    p.d_->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p.d_->name = info.printerName();
    p.d_->sizes = info.supportedPageSizes();
    p.d_->defaultSize = info.defaultPageSize();
    return p;
}

// The PDF printer offers a fixed list of seven sizes with A4 selected. It uses 600 dpi when dpi is
// zero or negative. Margins start at zero, so the printable area is the whole sheet until
// setMargins() changes it.
Printer Printer::pdf(const QString& filePath, int dpi) {
    Printer p;
    p.d_ = std::make_shared<Data>();
    p.d_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& q = *p.d_->printer;
    q.setOutputFormat(QPrinter::PdfFormat);
    q.setOutputFileName(filePath);
    q.setResolution(dpi > 0 ? dpi : 600);
    q.setFullPage(false);
    p.d_->name = filePath;
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5,
                                     QPageSize::Letter, QPageSize::Legal, QPageSize::Executive})
        p.d_->sizes.append(QPageSize(id));
    p.d_->defaultSize = QPageSize(QPageSize::A4);
    q.setPageSize(p.d_->defaultSize);
    q.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return p;
}

QString Printer::name() const {
    return d_ ? d_->name : QString();
}

std::vector<PaperForm> Printer::forms() const {
    std::vector<PaperForm> out;
    if (!d_) return out;
    // Each form's id is its list index plus 1; for example, the second size gets id 2.
    for (int i = 0; i < d_->sizes.size(); ++i) {
        const QSizeF mm = d_->sizes[i].size(QPageSize::Millimeter);
        out.push_back({i + 1, d_->sizes[i].name(), QSizeF(tenths(mm.width()), tenths(mm.height()))});
    }
    return out;
}

int Printer::form() const {
    if (!d_) return 0;
    // Returns 0 when the selected page size matches no size in the list.
    const QPageSize current = d_->printer->pageLayout().pageSize();
    for (int i = 0; i < d_->sizes.size(); ++i)
        if (d_->sizes[i].isEquivalentTo(current)) return i + 1;
    return 0;
}

int Printer::defaultForm() const {
    if (!d_ || d_->sizes.isEmpty()) return 0;
    const QPageSize& wanted = d_->defaultSize;
    // When the printer names no default size, the first form is used.
    if (!wanted.isValid()) return 1;
    // The driver's own name first: sizes of equal dimensions (11x17 and ANSI B)
    // may stand side by side in a list.
    for (int i = 0; i < d_->sizes.size(); ++i)
        if (d_->sizes[i].key() == wanted.key()) return i + 1;
    for (int i = 0; i < d_->sizes.size(); ++i)
        if (d_->sizes[i].isEquivalentTo(wanted)) return i + 1;
    return 1;
}

bool Printer::selectForm(int id) {
    // Valid ids run from 1 to the number of sizes.
    if (!d_ || id < 1 || id > d_->sizes.size()) return false;
    return d_->printer->setPageSize(d_->sizes[id - 1]);
}

PaperSize Printer::paperSize() const {
    if (!d_) return {};
    const QPageLayout layout = d_->printer->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // Returns the sheet's width and height, plus the left and bottom offsets of the printable
    // area. Qt measures from the top, so the bottom offset is the full height minus the paint
    // rectangle's bottom edge. For example, 297 − 290 mm gives 70 tenths.
    return {tenths(full.width()), tenths(full.height()), tenths(paint.left()),
            tenths(full.height() - paint.bottom())};
}

void Printer::setMargins(int left, int top, int right, int bottom) {
    // Margins are applied only to PDF output; a system queue keeps the margins its driver reports.
    if (!d_ || d_->printer->outputFormat() != QPrinter::PdfFormat) return;
    d_->printer->setPageMargins(QMarginsF(left / 10.0, top / 10.0, right / 10.0, bottom / 10.0),
                                QPageLayout::Millimeter);
}

Orientation Printer::orientation() const {
    if (!d_) return Orientation::Portrait;
    return d_->printer->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                             : Orientation::Portrait;
}

void Printer::setOrientation(Orientation orientation) {
    if (!d_) return;
    d_->printer->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

int Printer::resolution() const {
    return d_ ? d_->printer->resolution() : 0;
}

void Printer::setResolution(int dpiOrQuality) {
    // Has no effect during a job. A positive value is taken as dpi. Otherwise the quality constant
    // picks from the sorted list of supported resolutions: draft and low take the lowest, medium
    // takes the middle entry (600 of {300, 600, 1200}), and anything else takes the highest.
    if (!d_ || d_->painter) return;
    if (dpiOrQuality > 0) {
        d_->printer->setResolution(dpiOrQuality);
        return;
    }
    QList<int> supported = d_->printer->supportedResolutions();
    if (supported.isEmpty()) return;
    std::sort(supported.begin(), supported.end());
    int dpi = supported.last();
    if (dpiOrQuality == kDraftQuality || dpiOrQuality == kLowQuality)
        dpi = supported.first();
    else if (dpiOrQuality == kMediumQuality)
        dpi = supported[supported.size() / 2];
    d_->printer->setResolution(dpi);
}

bool Printer::setupDialog(QWidget* parent) {
    // The dialog is refused while a job runs, because it would change the page under an active
    // painter.
    if (!d_ || d_->painter) return false;
    QPageSetupDialog dialog(d_->printer.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Printer::startJob(const QString& title) {
    if (!d_) return false;
    // Only one job at a time can run on the shared Data.
    if (d_->painter) {
        d_->error = QStringLiteral("вече се печата друго задание");
        return false;
    }
    d_->error.clear();
    d_->printer->setDocName(title);
    auto painter = std::make_unique<QPainter>();
    // The painter is kept only when begin() succeeds, so a failed start leaves the Printer out of
    // any job.
    if (!painter->begin(d_->printer.get())) {
        d_->error = QStringLiteral("заданието за печат не може да бъде започнато");
        return false;
    }
    d_->painter = std::move(painter);
    d_->page = 1;
    return true;
}

bool Printer::newPage() {
    if (!inJob()) return false;
    d_->error.clear();
    // The page number advances only when QPrinter accepts the new page.
    if (!d_->printer->newPage()) {
        d_->error = QStringLiteral("не може да бъде започната нова страница");
        return false;
    }
    ++d_->page;
    return true;
}

bool Printer::endJob() {
    if (!inJob()) return false;
    d_->error.clear();
    // Native format means a CUPS queue; PDF output has no CUPS answer to read.
    const bool system = d_->printer->outputFormat() == QPrinter::NativeFormat;
    // This reset must come before end(), so that the status read afterwards belongs to the job.
    if (system) resetCupsStatus(d_->name);
    bool ok = d_->painter->end();
    // The painter is dropped even when end() fails, so the job is over either way and a new one
    // can start.
    d_->painter.reset();
    d_->page = 0;
    if (!ok) {
        d_->error = QStringLiteral("заданието за печат не може да бъде завършено");
        return false;
    }
    if (system) d_->error = cupsRefusal();
    return d_->error.isEmpty();
}

QString Printer::lastError() const {
    return d_ ? d_->error : QString();
}

bool Printer::inJob() const {
    // A painter that exists but is no longer active does not count as a running job.
    return d_ && d_->painter && d_->painter->isActive();
}

int Printer::pageNumber() const {
    return inJob() ? d_->page : 0;
}

QPainter* Printer::jobPainter() const {
    return inJob() ? d_->painter.get() : nullptr;
}

QPrinter* Printer::qprinter() const {
    return d_ ? d_->printer.get() : nullptr;
}

}  // namespace gfx
