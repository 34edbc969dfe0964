/*
 * Lists the picture formats of the preview's export, turns a 1-based button number back into one
 * of them, and builds the exported file's name from a folder and a time of day. The buttons from
 * exportChoiceCaptions follow the order of exportFormats, so button n is format n-1.
 */
#include "preview/ImageExportFormats.h"

#include <cmath>

#include "platform/text/XbaseString.h"

const QList<ExportFormat>& exportFormats() {
    static const QList<ExportFormat> formats = {
        {QStringLiteral("BMP"), QStringLiteral(".bmp"), gfx::ImageFormat::Bmp},
        {QStringLiteral("JPG"), QStringLiteral(".jpg"), gfx::ImageFormat::Jpeg},
        {QStringLiteral("PNG"), QStringLiteral(".png"), gfx::ImageFormat::Png},
        {QStringLiteral("GIF"), QStringLiteral(".gif"), gfx::ImageFormat::Gif},
    };
    return formats;
}

QStringList exportChoiceCaptions() {
    QStringList captions;
    for (const ExportFormat& f : exportFormats()) captions << f.caption;
    return captions << QStringLiteral("Отказ");
}

std::optional<ExportFormat> exportFormatOfChoice(int choice) {
    // Anything outside 1..size() gives nothing. That covers the cancel caption appended after the
    // four formats and any result below 1.
    if (choice < 1 || choice > exportFormats().size()) return std::nullopt;
    return exportFormats().at(choice - 1);
}

QString exportFileStem(const QString& folder, int msecsSinceMidnight) {
    // Example: 45678123 ms becomes 4567812.3 hundredths, which rounds to 4567812 and is padded to
    // 04567812.
    const long hundredths = std::lround(msecsSinceMidnight / 10.0);
    QString stem = folder;
    if (!stem.endsWith(u'/')) stem += u'/';
    return stem + text::strZero(double(hundredths), 8);
}
