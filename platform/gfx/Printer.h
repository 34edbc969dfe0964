#pragma once
// A printer object: an installed printer (CUPS through Qt's print support)
// found by name, or a PDF file that stands in for a printer.
//
// Printer is a handle: copies refer to the same printer and the same print
// job. Lengths are in tenths of a millimetre. A presentation space bound to a
// printer draws onto the current page of the running print job.

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace gfx {

// One paper form the printer offers.
struct PaperForm {
    int id = 0;  // 1-based position in the printer's list of forms
    QString name;
    QSizeF size;  // width and height in 0.1 mm, portrait
};

// The selected paper in the current orientation: width and height, and the
// offsets of the printable area from the left and the bottom paper edge.
struct PaperSize {
    int width = 0;
    int height = 0;
    int left = 0;
    int bottom = 0;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

enum class Orientation : int { Portrait = 1, Landscape = 2 };

class Printer {
  public:
    // Print quality codes accepted by setResolution() besides a number of dpi.
    static constexpr int kHighQuality = -4;
    static constexpr int kMediumQuality = -3;
    static constexpr int kLowQuality = -2;
    static constexpr int kDraftQuality = -1;

    Printer() = default;

    // Names of the installed printers, in the order the system reports them;
    // empty when there are none.
    static QStringList names();
    // The system's default printer; empty when there is none.
    static QString defaultName();
    // The printer of exactly that name (letter case and blanks count); an
    // invalid printer when there is no such printer.
    static Printer open(const QString& name);
    // A printer that writes its print jobs to a PDF file. Its paper forms are
    // the common standard sizes; it starts on A4 with no unprintable margins
    // at `dpi` dots per inch.
    static Printer pdf(const QString& filePath, int dpi = 600);

    bool isValid() const { return d_ != nullptr; }
    QString name() const;

    std::vector<PaperForm> forms() const;
    int form() const;  // id of the selected form, 0 when none is known
    // Id of the printer's own default paper size (its driver's default), or
    // of the first form when it reports none that is among its forms; 0 when
    // the printer has no forms.
    int defaultForm() const;
    bool selectForm(int id);
    PaperSize paperSize() const;
    // Only for a PDF printer: the unprintable margins in 0.1 mm.
    void setMargins(int left, int top, int right, int bottom);

    Orientation orientation() const;
    void setOrientation(Orientation orientation);
    int resolution() const;  // dots per inch
    // A number of dots per inch, or one of the quality codes above.
    void setResolution(int dpiOrQuality);

    // The printer's own setup dialog, modal; true when accepted.
    bool setupDialog(QWidget* parent);

    // A print job: title, pages, end. False when the job cannot be started
    // (or when one is already running), when no job runs, or when ending fails.
    // Ending a job on an installed printer hands it to the print system; a job
    // the print system refuses (a queue that does not accept jobs, a printer
    // that is gone) makes endJob() false as well. lastError() then says why.
    bool startJob(const QString& title);
    bool newPage();
    bool endJob();
    // Why the last startJob(), newPage() or endJob() failed; empty after success.
    QString lastError() const;
    bool inJob() const;
    int pageNumber() const;  // 1-based page of the running job, 0 outside a job

    // The painter of the running job (nullptr outside a job) and the device.
    QPainter* jobPainter() const;
    QPrinter* qprinter() const;

    bool sameAs(const Printer& other) const { return d_ == other.d_; }

  private:
    struct Data;
    std::shared_ptr<Data> d_;
};

}  // namespace gfx
