#pragma once
// The picture of a document's page as the editor shows it: the template drawn
// by the report renderer at the editor's scale, one screen pixel per unit.
// The field elements are drawn without their texts: an entry field lies over
// every one of them, and their texts are only written for printing.
//
// Pictures are kept by the template's content and the scale, so the next
// window of the same form shows its page without drawing it again.

#include <QString>

#include "platform/gfx/Bitmap.h"

class ReportEngineDocument;

// The page of `document` (W x H cm) at `scale` pixels per cm. `templateKey`
// names the template's content (TemplateCopy::key); with an empty key the
// picture is drawn and not kept. A null bitmap when the page cannot be drawn.
gfx::Bitmap pagePicture(ReportEngineDocument& document, const QString& templateKey, double W, double H,
                        double scale);
