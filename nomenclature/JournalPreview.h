#pragma once
// The journal's preview of a stored document: its form filled with its saved
// values, drawn to scale in an area that stands centred in a fixed frame and
// grows and shrinks by zoom steps.
//
// Filling: each line of the field value text gives its value to every field
// element of its field name. The value loses the blanks around it and is made
// exactly as long as the field (alignment "L": blanks on the right, "C": on
// both sides, "R": on the left; a longer value keeps its first characters),
// because spread text draws one character per cell. A date field shows its
// date as "dd.mm.yyyy", cut to a shorter field. A field without a line keeps
// its template text; a line of a field the form does not have is ignored.
//
// Zoom: in tenths, from 1 to 100 (0.1 to 10), one tenth a step, 10 at first;
// kept as a whole number so that ten steps from 1 give exactly 2. The area is
// 20 pixels per centimetre of the form at zoom 1.

#include <QPoint>
#include <QSize>
#include <QString>

class ReportEngineDocument;

void fillJournalPreview(ReportEngineDocument& form, const QString& docData);

inline constexpr int kZoomFirst = 10;
inline constexpr int kZoomLeast = 1;
inline constexpr int kZoomMost = 100;
inline int zoomedIn(int tenths) {
    return tenths + 1 > kZoomMost ? kZoomMost : tenths + 1;
}
inline int zoomedOut(int tenths) {
    return tenths - 1 < kZoomLeast ? kZoomLeast : tenths - 1;
}

// The preview area in its frame: its size (whole pixels, rounded) and the
// position of its lower-left corner that centres it (negative when the area
// is larger than the frame; the frame cuts it).
struct PreviewPlace {
    QPoint pos;
    QSize size;
};
PreviewPlace previewPlace(double widthCm, double heightCm, int zoomTenths, QSize frame);
