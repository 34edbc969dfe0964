#pragma once
// Draws one ReportEngineDocument onto a preview bitmap made in memory, a window
// or a printer page, through one presentation space of the graphics layer.
//
// A full render pass records the whole page into one retained segment and then
// draws it; later renders only refit the page to the target and replay that
// segment, until SetDocument, SetPageSize, SetPreviewQuality, SetPrintQuality or
// SetDevice marks the picture stale. Changing the margins, the gutter or the
// document's elements does not: re-render after one of those calls.
//
// Element geometry is in cm, origin at the lower-left corner of the page, y
// upwards; a drawing method turns cm into page units by multiplying by
// PrintQuality. On screen targets the pass adds marks for the non-printable
// margins and the binding gutter; a printing pass blanks those margins instead.
//
// Usage:
//   preview bitmap:  ReportEngineRender r(&doc, 21, 29.7, 10, 10); r.Create();
//                    if (auto bmp = r.Render()) r.SaveImage("page.png", gfx::ImageFormat::Png);
//   window:          r.SetDevice(widget); then r.Render() from the widget's paint handler
//   printer:         r.SetDevice(printer); printer.startJob(title); r.Render(true); ...
//                    printer.endJob(); r.SetDevice(surface);

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PresentationSpace.h"
#include "platform/gfx/Printer.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"

class QWidget;

class ReportEngineRender {
  public:
    // The target: none (the preview bitmap), a printer or a window.
    using RenderDevice = std::variant<std::monostate, gfx::Printer, QPointer<QWidget>>;

    // The document is not owned; it must outlive its use by the renderer. A step
    // of 0 takes the default: 25 pixels per cm for the preview, 100 page units per
    // cm for drawing; otherwise 5 x preview step and 50 + 5 x print step.
    ReportEngineRender(ReportEngineDocument* document, double pageWidth, double pageHeight,
                       double previewStep = 0, double printStep = 0);
    ~ReportEngineRender();
    ReportEngineRender(const ReportEngineRender&) = delete;
    ReportEngineRender& operator=(const ReportEngineRender&) = delete;

    // A presentation space bound to nothing (the preview bitmap target).
    ReportEngineRender& Create();
    // Drops the presentation space and the bitmap. Device and Segment stay.
    void Destroy();
    // Draws the page. The result is the preview bitmap (a null bitmap on the
    // window and printer targets), or nothing when the page cannot be drawn: a
    // page size, quality or paper that is not positive, printing without a
    // printer, or a target that refuses drawing (a window outside its paint
    // event, a printer without a running job). A full pass paints over the
    // bitmap of the previous pass when its size is unchanged: clone() a
    // returned bitmap to keep an earlier picture.
    std::optional<gfx::Bitmap> Render(bool printing = false);
    void SetDocument(ReportEngineDocument* document);
    // With at least one size not 0, sets both; returns the page size in force.
    std::pair<double, double> SetPageSize(double width = 0, double height = 0);
    void SetPreviewQuality(double step);
    void SetPrintQuality(double step);
    // A printer, a window, or nothing (the preview bitmap); a new presentation
    // space every time.
    void SetDevice(const gfx::Printer& printer);
    void SetDevice(QWidget* window);
    void SetDevice(std::nullptr_t = nullptr);
    // Writes the preview bitmap of the last full pass. False, writing nothing,
    // when there is no bitmap or the picture is stale, or when the write fails
    // (an existing file of that name then keeps its content). quality is used
    // by JPEG only (-1: the encoder's default).
    bool SaveImage(const QString& fileName, gfx::ImageFormat format, int quality = -1);

    ReportEngineDocument* Document = nullptr;
    double PreviewQuality = 25;  // device pixels per cm of the preview bitmap
    double PrintQuality = 100;   // page units per cm
    gfx::Bitmap Bitmap;          // null when there is none
    double MarginTop = 0.75;
    double MarginLeft = 0.78;
    double MarginBottom = 0.75;
    double MarginRight = 0.78;
    double Gutter = 0;
    std::unique_ptr<gfx::PresentationSpace> PS;
    int Segment = 0;  // 0: none
    RenderDevice Device;

  private:
    void FitToPage();
    void DrawElement(ReportEngineElement& element);
    void DrawRectangle(ReportEngineElement& element);
    void DrawText(ReportEngineElement& element);
    void DrawMultilineText(ReportEngineElement& element);
    void DrawEllipse(ReportEngineElement& element);
    void DrawLine(ReportEngineElement& element);
    void DrawBitmap(ReportEngineElement& element);
    void DrawTable(ReportEngineElement& element);
    void DrawGrid(ReportEngineElement& element);

    // Helpers of the pass.
    void makeSpace();
    bool pageDrawable(bool printing) const;
    void drawPreviewMarks(double leftBand);
    // The four margin bands, moved by (-shiftX, -shiftY) cm.
    void fillMarginBands(double leftBand, double shiftX = 0, double shiftY = 0);
    gfx::LineAttributes setBorder(const ReportEngineElementBorder& border);
    QPointF at(double x, double y) const { return QPointF(x * PrintQuality, y * PrintQuality); }

    double PageSizeX = 0;
    double PageSizeY = 0;
    bool Ready = false;
};
