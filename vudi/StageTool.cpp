// vudi_stage: the build's helper for the staged program and data folders.
//   vudi_stage firm-list <program folder>
//       makes an empty firm list "FIRMS.DBF" when the folder holds none
//   vudi_stage registry <store file> <program folder> <data folder>
//       writes `Program` and `Data` under the installation's key
//   vudi_stage pictures <folder>
//       draws the pictures BACKGROUND (a palette BMP file) and ABOUTBOX (a PNG file)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "app/FirmFolders.h"
#include "app/FirmList.h"
#include "platform/fs/FileSystem.h"
#include "platform/os/RegistryStore.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vudi_stage: %s\n", qPrintable(message));
    return 1;
}

int firmList(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("FIRMS.DBF"));
    if (fs::exists(path)) return 0;
    QString error;
    if (!createFirmList(path, &error)) return fail(error);
    return 0;
}

int registry(const QString& file, const QString& program, const QString& data) {
    os::RegistryStore store(file);
    QString error;
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("Program"), program}, std::pair{QStringLiteral("Data"), data}})
        if (!store.setString(os::kHKeyLocalMachine, installationKey(), name, QDir::cleanPath(value), &error))
            return fail(error);
    return 0;
}

// A sheet of a payment form, slightly turned: the motif of both pictures.
void drawForm(QPainter& p, const QRectF& r, qreal angle) {
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF sheet(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(120, 140, 170), 1.5));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(QPen(QColor(150, 170, 200), 1));
    const qreal line = sheet.height() / 9;
    for (int i = 1; i < 8; ++i) {
        const qreal y = sheet.top() + i * line + line / 2;
        const qreal end = sheet.right() - (i % 3 == 0 ? sheet.width() * 0.4 : 8);
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(end, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 170));
    p.drawRect(QRectF(sheet.left() + 8, sheet.top() + 6, sheet.width() * 0.35, line * 0.6));
    p.restore();
}

int pictures(const QString& folder) {
    QDir().mkpath(folder);
    {
        QImage image(600, 240, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 600, 240);
        g.setColorAt(0, QColor(236, 241, 248));
        g.setColorAt(1, QColor(206, 218, 234));
        p.fillRect(image.rect(), g);
        drawForm(p, QRectF(410, 60, 130, 110), -8);
        drawForm(p, QRectF(450, 80, 130, 110), 6);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(34);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(70, 100, 145, 150));
        p.drawText(QRectF(30, 70, 380, 50), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("НУВ Документи"));
        font.setPixelSize(15);
        font.setBold(false);
        p.setFont(font);
        p.drawText(QRectF(32, 118, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Попълване и печат на платежни документи"));
        p.end();
        // A palette picture, uncompressed: every start reads it, and an
        // uncompressed palette picture reads some 25 times faster than the
        // same picture deflated (140 KB in the library instead of 45 KB).
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
        if (!indexed.save(QDir(folder).filePath(QStringLiteral("BACKGROUND.bmp"))))
            return fail(QStringLiteral("BACKGROUND"));
    }
    {
        QImage image(240, 240, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 240);
        g.setColorAt(0, QColor(62, 104, 160));
        g.setColorAt(1, QColor(178, 200, 228));
        p.fillRect(image.rect(), g);
        drawForm(p, QRectF(50, 70, 120, 100), -10);
        drawForm(p, QRectF(80, 90, 120, 100), 8);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 14, 240, 36), Qt::AlignCenter, QStringLiteral("НУВ Документи"));
        p.end();
        if (!image.save(QDir(folder).filePath(QStringLiteral("ABOUTBOX.png"))))
            return fail(QStringLiteral("ABOUTBOX"));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("firm-list")) return firmList(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("registry")) return registry(args[1], args[2], args[3]);
    if (args.size() == 2 && args[0] == QLatin1String("pictures")) return pictures(args[1]);
    return fail(
        QStringLiteral("usage: vudi_stage firm-list <folder> | registry <file> <program> <data> | "
                       "pictures <folder>"));
}
