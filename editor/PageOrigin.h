#pragma once
// A template whose form does not start at the page's corner (its properties
// `OffsetX` and `OffsetY`, in cm) is moved there: every element coordinate
// that is not 0 loses the origin's. Every shipped template has the origin 0.

class ReportEngineDocument;

void moveToPageOrigin(ReportEngineDocument& document);
