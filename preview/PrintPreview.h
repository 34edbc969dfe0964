#pragma once
// PrintPreview: the window in which a filled document is shown on a sheet of
// the paper chosen in the settings before it is printed, or through which it
// is printed at once without being shown.
//
// The preview never changes the editor's document: construction writes it to
// a backup file ("red\temp" + 10 digits + ".red") and reads its own working
// copy back from that file, which is then placed on the sheet (SheetPlacement.h),
// shown, printed and exported. A backup file that cannot be written or read
// back leaves the preview not ready(): the caller says why (problem()) and
// destroys it without creating a window.
//
// Calling order (PreviewEntries.cpp): construction, PrintOnly, Create(), Run().
// Run() disables the editor and either shows the window (the main event loop
// serves it until it is closed) or prints and destroys it before returning.
// Destroy() erases the backup file, leaves the window queue and enables and
// focuses the editor again, when the editor still exists (it is held weakly:
// at program end the editor may go first).
//
// What the user does in the window (PrintPreviewView.cpp): "+" / "-" zoom by
// 0.1 between 0.1 and 10, "*" puts the page back in its place, F2 shows it at
// its real size, F3 fits its width, F4 the whole page; Ctrl+P prints,
// Ctrl+E exports a picture; a left click zooms in, a right click out, the
// wheel on the page zooms; dragging with the left button moves the page
// anywhere (keys and other mouse input are ignored while the button is held).
// The menu bar offers the same in "Изглед" and "Печат".

#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"
#include "ui/XMenuBar.h"

class DocumentEditor;
namespace gfx {
class Printer;
}

class PrintPreview : public xb::Dialog {
    Q_OBJECT
  public:
    // Init: the editor's filled document (written to the backup file at once
    // and not used afterwards) and the editor (may be nullptr).
    PrintPreview(ReportEngineDocument& document, DocumentEditor* editor);
    ~PrintPreview() override;

    // The working copy exists; otherwise problem() says why.
    bool ready() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

    // Set by the caller before Create: print at once without showing the window.
    bool PrintOnly = false;
    // The renderer of the working copy: on the page surface, and on the
    // printer while printing. Made by Create.
    std::unique_ptr<ReportEngineRender> Render;

    PrintPreview* Create();
    void Run();
    void Destroy();
    void destroy() override { Destroy(); }

    // ---- zoom, pan and keys
    void ZoomIn();
    void ZoomOut();
    // 0 keeps the zoom, 1 real size, -1 fits the width, -2 fits the whole page;
    // every mode puts the page back in its place.
    void ZoomFree(int nMode);
    void KeyHandler(int nKey, xb::Part* oXbp);
    // Starts moving the page with the pointer; aPos is where the left button
    // went down, relative to the page surface (y upwards).
    void Drag(QPoint aPos);

    // ---- outputs
    // Prints the page on the printer chosen in the settings (twice when the
    // placement asked for it). False, after saying why, when nothing was
    // printed: no printer chosen, or the job refused.
    bool Print();
    // Saves the page as a picture in a format the user picks.
    void ImageExport();

    // ---- what the window's users and tests read
    double Zoom() const { return Zoom_; }
    ReportEngineDocument* Document() const { return Document_.get(); }
    const QString& DocumentBackup() const { return DocumentBackup_; }
    xb::Static* Surface() const { return Surface_; }
    XMenuBar* MenuBar() const { return MenuBar_; }
    double PageWidth() const { return PageWidth_; }
    double PageHeight() const { return PageHeight_; }
    double SurfaceWidth() const { return SurfaceWidth_; }
    double SurfaceHeight() const { return SurfaceHeight_; }
    bool DoublePrint() const { return DoublePrint_; }
    bool dragging() const { return dragging_; }

    // Screen pixels per millimetre: the screen's width in pixels over its width
    // in millimetres, or its logical dots per inch when it reports no physical
    // width.
    static double pixelsPerMillimetre(double screenWidthPixels, double screenWidthMillimetres,
                                      double logicalDpi);
    // The backup file name for a time of day: "red\temp" + the hundredths of
    // a second since midnight in ten digits + ".red".
    static QString backupFileName(int hundredthsSinceMidnight);

  private:
    void CreateMenu();
    void MeasureProperties();
    void PositionAndScale();

    // The page surface's size and place by the zoom (the page placement rule).
    void placeSurface();
    void showZoomInTitle();
    QString editorTitle() const;
    // The printer chosen in the settings (`D_DefaultPrinterObject`), or nullptr.
    static gfx::Printer* chosenPrinter();
    // Moves every element by the document offsets and pads the field texts.
    void finishWorkingCopy();
    // A message box owned by the shown preview, or by the editor while the
    // preview is not shown.
    void tell(const QString& title, const QString& text);
    // Dragging.
    void dragTo(QPoint pointer);
    void endDrag();
    void clicked();

    QPointer<xb::Static> Surface_;
    QPointer<XMenuBar> MenuBar_;
    std::unique_ptr<ReportEngineDocument> Document_;
    QString DocumentBackup_;
    QPointer<DocumentEditor> Editor_;
    QString lastEditorTitle_;  // the editor's title when the editor is gone
    double SurfaceWidth_ = 0;
    double SurfaceHeight_ = 0;
    double PageWidth_ = 210;
    double PageHeight_ = 297;
    double Zoom_ = 1;
    bool DoublePrint_ = false;

    QString problem_;
    bool backupWritten_ = false;
    bool shown_ = false;
    bool destroying_ = false;

    // A drag: where the button went down on the page, and whether the page has
    // moved since (a press and release without moving is a click).
    bool dragging_ = false;
    QPoint dragAnchor_;
    int dragTravel_ = 0;
    bool clickAfterDrag_ = false;
    std::unique_ptr<QObject> inputBlock_;

    friend class PreviewInputBlock;
};
