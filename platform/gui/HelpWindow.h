#pragma once
// The help window: shows the pages of a compiled help file (or any "qrc:" or
// file address) with their links, over an owner window. It lives until it is
// closed (close box or Esc) and then deletes itself; Alt+Left and Alt+Right go
// back and forward through the pages seen.

#include <QUrl>
#include <QWidget>
#include <memory>

class QTextBrowser;

namespace xb {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `owner` may be null; `keepAlive` is held as long as the window (the
    // mapped help file whose pages it shows).
    HelpWindow(QWidget* owner, const QUrl& page, std::shared_ptr<void> keepAlive = {});

    QUrl currentPage() const;
    QString pageTitle() const;
    QTextBrowser* browser() const { return browser_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTextBrowser* browser_;
    std::shared_ptr<void> keepAlive_;
};

}  // namespace xb
