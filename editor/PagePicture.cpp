#include "editor/PagePicture.h"

#include <QList>
#include <utility>

#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"

namespace {

// A few pictures are kept: one per form in use is enough.
constexpr int kKept = 8;

gfx::Bitmap draw(ReportEngineDocument& document, double W, double H, double scale) {
    // The field texts are left out of the drawing and put back afterwards.
    QList<std::pair<ReportEngineElement*, QString>> texts;
    for (auto& [name, element] : document.GetElements())
        if (element && name.contains(QStringLiteral("%FIELD:")) && !element->Text.isEmpty()) {
            texts.append({element.get(), element->Text});
            element->Text.clear();
        }
    // A preview step of scale / 5 and a print step of scale / 5 - 10 make one
    // unit of the page one pixel of the picture.
    ReportEngineRender render(&document, W, H, scale / 5, scale / 5 - 10);
    render.MarginTop = render.MarginLeft = render.MarginBottom = render.MarginRight = 0;
    render.Create();
    const std::optional<gfx::Bitmap> picture = render.Render();
    for (const auto& [element, text] : texts) element->Text = text;
    return picture ? *picture : gfx::Bitmap();
}

}  // namespace

gfx::Bitmap pagePicture(ReportEngineDocument& document, const QString& templateKey, double W, double H,
                        double scale) {
    static QList<std::pair<QString, gfx::Bitmap>> kept;
    if (templateKey.isEmpty()) return draw(document, W, H, scale);
    const QString key = templateKey + u'@' + QString::number(scale, 'g', 17);
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (kept[i].first == key) {
            kept.move(i, kept.size() - 1);
            return kept.last().second;
        }
    gfx::Bitmap picture = draw(document, W, H, scale);
    if (picture.isNull()) return picture;
    if (kept.size() == kKept) kept.removeFirst();
    kept.append({key, picture});
    return picture;
}
