/*
 * Opens the help file and shows a help window at the link's topic, using the program folder's
 * default file when no file was named.
 */
#include "ui/HelpLink.h"

#include <memory>

#include "platform/fs/Path.h"
#include "platform/gui/HelpWindow.h"
#include "platform/os/HelpFile.h"
#include "ui/ButtonsBox.h"

HelpLink::HelpLink(xb::Part* owner, QString topic, QString file)
    : owner_(owner), topic_(std::move(topic)), file_(std::move(file)) {}

QWidget* HelpLink::Show() const {
    // The help file is shared so that the help window keeps it open after Show returns.
    auto help = std::make_shared<os::HelpFile>();
    const QString file =
        !file_.isEmpty() ? file_ : os::programFolder() + QLatin1Char('/') + QLatin1String(os::kHelpFileName);
    if (!help->open(file)) {
        (new ButtonsBox(
             owner_, QStringLiteral("Помощ"),
             QStringLiteral("Файлът за помощ \"%1\" не може да бъде отворен.").arg(fs::displayPath(file))))
            ->Create()
            ->Run();
        return nullptr;
    }
    // owner_ is a guarded pointer, so an owner deleted in the meantime reads as null and the help
    // window opens without a parent.
    QWidget* window = owner_ && owner_->widget() ? owner_->widget()->window() : nullptr;
    auto* helpWindow = new xb::HelpWindow(window, help->topicUrl(topic_), help);
    helpWindow->show();
    return helpWindow;
}
