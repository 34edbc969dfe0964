#pragma once
// A CUPS scheduler of the tests' own, whether or not another one runs on the
// machine: cupsd started from a fresh temporary folder that holds its server
// root, spool, cache, state, logs and its socket (unique to each run, no
// network port), stopped and removed again at the end. While it runs, this
// process talks to it (CUPS_SERVER and the CUPS library's server), and so do
// the CUPS tools that run() starts.
//
// Queues that print into PDF files (the CUPS-PDF backend) are added with
// lpadmin; each writes its files into a folder of its own below the temporary
// folder. The backend reads its settings from "/etc/cups/cups-pdf-<tag>.conf",
// where the tag is the path of the queue's device address "cups-pdf:/<tag>";
// the tag carries the process id, so runs side by side never share the file,
// and the fixture removes it again when it stops.
//
// The queue's driver turns each job into PostScript for the backend, which
// makes a PDF file of it again; on the way the text of some glyphs (mostly
// digits and Latin letters) is lost for text extraction, though not on the
// page. The document a job carried in is kept (jobDocuments()) for checks of
// the text itself.
//
// A queue of another kind, with another list of paper forms, is made from
// the "Generic PostScript Printer" sample driver of CUPS on a `file:` device
// (addPostScriptQueue): its forms start with US Letter where the CUPS-PDF
// queue's start with 11x14, and A4 is its sixth. The scheduler accepts
// `file:` devices (FileDevice Yes) for it.
//
// The scheduler is started as a child that the kernel ends when this process
// ends, so a test that crashes leaves no scheduler behind.
//
// Use (a test executable, or a benchmark):
//     PrivateCups cups;                       // started; cups.error() when not
//     const QString queue = cups.addPdfQueue();
//     ... print on `queue` through Qt's print support ...
//     const QStringList pdfs = cups.waitForPdfs(queue, 1);
// A second queue is one more addPdfQueue(), or an addPostScriptQueue().

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class PrivateCups {
  public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return cupsd_ && cupsd_->state() == QProcess::Running; }
    // Why the scheduler, the last queue or the last tool failed.
    const QString& error() const { return error_; }
    // The scheduler's socket (the value of CUPS_SERVER).
    QString socket() const;

    // Adds an enabled queue of that name that accepts jobs and writes each
    // job as a PDF file; its name, or "" with error() set.
    QString addPdfQueue(const QString& name = QStringLiteral("VUDI_PDF"));
    // Adds an enabled queue of that name made from CUPS's generic PostScript
    // sample driver, whose jobs are written as PostScript into one file
    // "<name>.ps" in its output folder; its name, or "" with error() set.
    QString addPostScriptQueue(const QString& name = QStringLiteral("VUDI_PS"));
    // Adds an enabled queue of that name whose driver names no paper forms at
    // all (a driver file of the fixture's own, writing to a file as the
    // PostScript queue does); its name, or "" with error() set.
    QString addFormlessQueue(const QString& name = QStringLiteral("VUDI_NOFORMS"));
    // Deletes a queue (lpadmin -x).
    bool removeQueue(const QString& queue);
    // The folder the queue's PDF files land in.
    QString outputFolder(const QString& queue) const;
    // Lets the queue accept new jobs, or refuse them (cupsaccept / cupsreject).
    bool setAccepting(const QString& queue, bool accepting);

    // Waits until the queue has no unfinished job and its folder holds at
    // least `count` PDF files; the files, oldest first (fewer on time-out).
    QStringList waitForPdfs(const QString& queue, int count, int timeoutMs = 120000);
    // The titles of the queue's finished jobs, oldest first.
    QStringList completedJobTitles(const QString& queue) const;
    // The documents of the queue's finished jobs as the scheduler took them
    // in (it keeps them), oldest first: what the printing program handed
    // over, before the queue's filters.
    QStringList jobDocuments(const QString& queue) const;

    // The scheduler's and the backend's logs (for the message of a failed test).
    QString logs() const;

    // Runs a CUPS tool against this scheduler; what it printed, or nothing
    // when it failed (error() then holds its messages).
    std::optional<QString> run(const QString& program, const QStringList& arguments);

  private:
    bool start();
    void stop();
    bool writeFile(const QString& path, const QString& text);

    QTemporaryDir dir_;
    QString root_;
    std::unique_ptr<QProcess> cupsd_;
    QStringList backendConfigs_;  // the files written below /etc/cups
    QByteArray previousServer_;
    bool hadServer_ = false;
    QString error_;
};
