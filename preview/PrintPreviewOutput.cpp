// The outputs of the print preview: the print job and the exported picture.

#include <QTime>

#include "platform/fs/FileSystem.h"
#include "platform/gfx/Printer.h"
#include "platform/vars/Store.h"
#include "preview/ImageExportFormats.h"
#include "preview/PrintPreview.h"
#include "ui/ButtonsBox.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

namespace {

// The export density when the setting holds none of its values.
constexpr int kDefaultExportQuality = 3;

// The window shown while a picture is written: no title bar, one line of text.
class WaitWindow {
  public:
    // CENTERCOORDS fills pos so that a 400 by 100 window sits in the middle of the desktop.
    WaitWindow() {
        QPointF pos;
        QSizeF size(400, 100);
        CENTERCOORDS(pos, size);
        window_ = new xb::Dialog(nullptr, nullptr, pos, size, xb::PresParams(), false);
        window_->setBorder(xb::Dialog::None);
        window_->setTaskList(false);
        window_->drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog")));
        window_->create();
        const QSize area = window_->drawingArea()->currentSize();
        auto* text = new xb::Static(window_->drawingArea(), nullptr, QPointF(0, 0), QSizeF(area),
                                    PresArray(QStringLiteral("aStaticPP")));
        text->setCaption(QStringLiteral("Моля, изчакайте записването на файл..."));
        text->setOptions(xb::Static::Centred | xb::Static::VCentred);
        text->create();
        text->setFocus();
        window_->show();
        // Nothing is served while the picture is written: paint it now.
        if (window_->widget()) window_->widget()->repaint();
    }
    ~WaitWindow() {
        if (window_) window_->destroy();
    }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

  private:
    // QPointer, so the destructor skips a window already deleted elsewhere.
    QPointer<xb::Dialog> window_;
};

}  // namespace

bool PrintPreview::Print() {
    gfx::Printer* printer = chosenPrinter();
    // A missing printer and an invalid one give the same message, and nothing is rendered.
    if (!printer || !printer->isValid()) {
        tell(QStringLiteral("Внимание!"),
             QStringLiteral("Документът не е отпечатан: не е избран принтер.#"
                            "Изберете принтер от менюто \"Системни\", \"Настройки\"."));
        return false;
    }
    // Render exists only after Create; without it nothing is printed and nothing is said.
    if (!Render) return false;
    // The renderer draws on the printer for the job and is switched back to the surface below,
    // whatever the outcome.
    Render->SetDevice(*printer);
    bool printed = printer->startJob(QStringLiteral("НУВ Документи - ") + editorTitle());
    if (printed) {
        printed = Render->Render(true).has_value();
        // The second copy goes on a new page only after the first rendered; any failure leaves
        // printed false but still reaches endJob.
        if (printed && DoublePrint_) printed = printer->newPage() && Render->Render(true).has_value();
        // The job is ended in every case, so that the printer is free again.
        printed = printer->endJob() && printed;
    }
    const QString reason = printer->lastError();
    Render->SetDevice(Surface_ ? Surface_->widget() : nullptr);
    // The surface is repainted by the renderer now pointed back at it.
    if (Surface_) Surface_->invalidate();
    if (!printed)
        tell(QStringLiteral("Грешка:"),
             QStringLiteral("Документът не е отпечатан: принтерът \"%1\" не прие заданието.")
                     .arg(printer->name()) +
                 (reason.isEmpty() ? QString() : u'#' + reason));
    return printed;
}

void PrintPreview::ImageExport() {
    // The name is taken before the choice, so it carries the time the export started.
    const QString name = exportFileStem(fs::currentDir(), QTime::currentTime().msecsSinceStartOfDay());
    const int choice =
        (new ButtonsBox(this, QStringLiteral("Моля, изберете:"),
                        QStringLiteral("Изберете файлов формат за изображението: "), exportChoiceCaptions()))
            ->Create()
            ->Run();
    // The focus after the choice is restored at the end, after the wait window and the message box
    // have taken it.
    const QPointer<xb::Part> focus = xb::focusPart();
    const std::optional<ExportFormat> format = exportFormatOfChoice(choice);
    // Cancel or a closed box: nothing is rendered or written.
    if (!format) return;
    const QString file = name + format->extension;

    // 1 to 5, and 0 for the renderer's own density; anything else takes the default.
    const int quality = vars::Store::global()
                            .get(QStringLiteral("N_ExportQuality"))
                            .toInteger(0, 5)
                            .value_or(kDefaultExportQuality);
    // The density is twice the quality: the default 3 gives 6, and 5 gives 10, the screen
    // renderer's value in Create.
    ReportEngineRender exporter(Document_.get(), PageWidth_ / 10, PageHeight_ / 10, 2 * quality, 10);
    exporter.Create();
    // The picture takes the screen renderer's margins; without Render it keeps the exporter's own.
    if (Render) {
        exporter.MarginLeft = Render->MarginLeft;
        exporter.MarginRight = Render->MarginRight;
        exporter.MarginTop = Render->MarginTop;
        exporter.MarginBottom = Render->MarginBottom;
        exporter.Gutter = Render->Gutter;
    }
    exporter.Render(false);
    bool saved = false;
    {
        // The wait window exists only while the file is written and is destroyed at the closing
        // brace, whether or not the save succeeded.
        WaitWindow wait;
        saved = exporter.SaveImage(file, format->format);
    }
    if (saved)
        (new ButtonsBox(this, QStringLiteral("Съобщение:"),
                        QStringLiteral("Документът е запазен в:#") + file))
            ->Create()
            ->Run();
    else
        (new ButtonsBox(this, QStringLiteral("Грешка:"),
                        QStringLiteral("Грешка при запазване на документа!") + file))
            ->Create()
            ->Run();
    if (focus) focus->setFocus();
    exporter.Destroy();
}
