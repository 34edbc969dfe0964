#pragma once
// The picture formats of the print preview's export and the names of the
// exported files: the current folder, the hundredths of a second since
// midnight in eight digits, and the extension of the format.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/gfx/Bitmap.h"

struct ExportFormat {
    QString caption;    // the button that chooses it
    QString extension;  // with its dot
    gfx::ImageFormat format = gfx::ImageFormat::Bmp;
};

// The four formats in the order of their buttons: BMP, JPG, PNG, GIF.
const QList<ExportFormat>& exportFormats();
// The buttons of the choice: the four formats and "Отказ".
QStringList exportChoiceCaptions();
// The format of a 1-based button number; nothing for "Отказ" or a closed box.
std::optional<ExportFormat> exportFormatOfChoice(int choice);
// The file name without its extension: `folder`, "/", and the hundredths of a
// second of `msecsSinceMidnight`, rounded and padded with "0" to 8 digits.
QString exportFileStem(const QString& folder, int msecsSinceMidnight);
