/*
 * Shows help pages in a top-level window that a QTextBrowser fills edge to edge, following links
 * inside the browser and titling the window after each page. The window deletes itself when closed
 * and holds keepAlive_ until then; keyPressEvent adds Esc to close and Alt+Left and Alt+Right for
 * the browser's history.
 */
#include "platform/gui/HelpWindow.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/gui/Desktop.h"

namespace xb {

HelpWindow::HelpWindow(QWidget* owner, const QUrl& page, std::shared_ptr<void> keepAlive)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)), keepAlive_(std::move(keepAlive)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    // Connected before setSource so the first page titles the window too; a page without a title
    // shows the last part of its address, so a source ending in "intro.html" gives "intro.html".
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(browser_->documentTitle().isEmpty() ? browser_->source().fileName()
                                                           : browser_->documentTitle());
    });
    browser_->setSource(page);
    const QRect area = workAreaRect();
    // At most 720 by 540, shrunk to a smaller work area, then centred in it: on a 1920-wide area
    // starting at x 0 the left edge is (1920 - 720) / 2 = 600.
    const QSize size(qMin(720, area.width()), qMin(540, area.height()));
    resize(size);
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QUrl HelpWindow::currentPage() const {
    return browser_->source();
}

QString HelpWindow::pageTitle() const {
    return browser_->documentTitle();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Left) {
        browser_->backward();
        return;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Right) {
        browser_->forward();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace xb
