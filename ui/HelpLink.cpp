#include "ui/HelpLink.h"

#include <QWidget>
#include <memory>

#include "platform/fs/Path.h"
#include "platform/gui/HelpWindow.h"
#include "platform/os/HelpFile.h"
#include "ui/ButtonsBox.h"

HelpLink::HelpLink(xb::Part* owner, QString topic) : owner_(owner), topic_(std::move(topic)) {}

void HelpLink::Show() const {
    auto help = std::make_shared<os::HelpFile>();
    const QString file = os::programFolder() + QLatin1Char('/') + QLatin1String(os::kHelpFileName);
    if (!help->open(file)) {
        (new ButtonsBox(
             owner_, QStringLiteral("Помощ"),
             QStringLiteral("Файлът за помощ \"%1\" не може да бъде отворен.").arg(fs::displayPath(file))))
            ->Create()
            ->Run();
        return;
    }
    QWidget* window = owner_ && owner_->widget() ? owner_->widget()->window() : nullptr;
    (new xb::HelpWindow(window, help->topicUrl(topic_), help))->show();
}
