// setup_pictures <folder>: draws the installer's pictures into PNG files.

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "setup/SetupPictures.h"

int main(int argc, char** argv) {
    // Setting QT_QPA_PLATFORM before QGuiApplication is built selects the offscreen platform, so
    // the pictures can be drawn where no display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: setup_pictures <folder>\n");
        return 1;
    }
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed save
    // below.
    QDir().mkpath(args.at(0));
    for (SetupPicture p : {SetupPicture::Product, SetupPicture::Program, SetupPicture::Help,
                           SetupPicture::Warning, SetupPicture::Icon}) {
        const QString file = QDir(args.at(0)).filePath(setupPictureFile(p));
        // The first file that cannot be written ends the run with status 1, and the files already
        // written stay.
        if (!drawSetupPicture(p).save(file, gfx::ImageFormat::Png)) {
            std::fprintf(stderr, "setup_pictures: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
