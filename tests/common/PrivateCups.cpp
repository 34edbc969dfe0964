/*
 * Runs a scheduler of its own for the tests: cupsd in a temporary folder, listening on a socket
 * there, with every path it uses inside that folder. While it runs, CUPS_SERVER and the CUPS
 * library of this process both point at that socket, and so does each command-line tool run()
 * starts. Queues are made with lpadmin, and results are read back as PDFs in per-queue folders,
 * completed jobs from the library, spooled documents and logs. The constructor starts the
 * scheduler and stop() ends it and restores the former server. When starting fails, error_ says
 * why and cupsd_ is null, so every add…Queue returns an empty text.
 */
#include "common/PrivateCups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {

// The cups-pdf backend of a device "cups-pdf:/tag" reads its settings from cups-pdf-tag.conf in
// this folder. This is why files are written here, outside the private folder, and removed again
// in stop().
const QString kBackendConfigFolder = QStringLiteral("/etc/cups");
const QString kPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// A sample driver that comes with CUPS itself.
const QString kPostScriptDriver = QStringLiteral("drv:///sample.drv/generic.ppd");

// Numbers the queues of this process. Combined with the process id it makes each tag distinct
// across test programs running at once, e.g. pid 4242 and the second queue give "vudi4242n2".
int queueCounter = 0;

}  // namespace

PrivateCups::PrivateCups() : dir_(QDir::tempPath() + QStringLiteral("/vudi-cups-XXXXXX")) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    root_ = dir_.path();
    // Both are recorded before start() changes the variable, so that stop() can tell a variable
    // set to an empty value from one not set at all.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer_ = qgetenv("CUPS_SERVER");
    if (!start()) {
        const QString why = error_;
        stop();
        error_ = why;
    }
}

PrivateCups::~PrivateCups() {
    stop();
}

QString PrivateCups::socket() const {
    return root_ + QStringLiteral("/cups.sock");
}

QString PrivateCups::outputFolder(const QString& queue) const {
    return root_ + QStringLiteral("/out/") + queue;
}

// On failure error_ names the path; the caller only sees false.
bool PrivateCups::writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

bool PrivateCups::start() {
    // The scheduler's filters run as the user "lp": every folder it reads
    // must be open to others.
    QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
    // These are the folders that the two configuration files below name; all of them must exist
    // before cupsd starts.
    for (const char* sub : {"conf/ppd", "conf/ssl", "spool/tmp", "cache", "state", "log", "out", "pdf-spool"})
        if (!QDir().mkpath(root_ + u'/' + QLatin1String(sub))) {
            error_ = QStringLiteral("cannot make the folders of the scheduler");
            return false;
        }
    // cups-files.conf moves every root, cache, state and log path into the private folder, and
    // "FileDevice Yes" permits the file: devices of the PostScript and formless queues. cupsd.conf
    // listens only on the socket, asks for no authentication, and keeps job histories and files,
    // which completedJobTitles() and jobDocuments() rely on.
    const QString r = root_;
    if (!writeFile(r + QStringLiteral("/conf/cups-files.conf"), QStringLiteral("ServerRoot %1/conf\n"
                                                                               "RequestRoot %1/spool\n"
                                                                               "TempDir %1/spool/tmp\n"
                                                                               "CacheDir %1/cache\n"
                                                                               "StateDir %1/state\n"
                                                                               "AccessLog %1/log/access_log\n"
                                                                               "ErrorLog %1/log/error_log\n"
                                                                               "PageLog %1/log/page_log\n"
                                                                               "Printcap %1/printcap\n"
                                                                               "SystemGroup root\n"
                                                                               "FileDevice Yes\n")
                                                                    .arg(r)) ||
        !writeFile(r + QStringLiteral("/conf/cupsd.conf"),
                   QStringLiteral("Listen %1/cups.sock\n"
                                  "Browsing No\n"
                                  "BrowseLocalProtocols none\n"
                                  "DefaultAuthType None\n"
                                  "WebInterface No\n"
                                  "LogLevel warn\n"
                                  "PreserveJobHistory Yes\n"
                                  "PreserveJobFiles Yes\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n"
                                  "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                  "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                  "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                  "</Policy>\n")
                       .arg(r)))
        return false;

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler's own output goes to log/cupsd.out, which logs() then includes.
    cupsd_->setStandardOutputFile(r + QStringLiteral("/log/cupsd.out"));
    // Ends with this process, whatever way it ends.
    cupsd_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground so that this QProcess is the scheduler itself; -c and -s
    // give it the two files written above.
    cupsd_->start(QStringLiteral("cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), r + QStringLiteral("/conf/cupsd.conf"),
                   QStringLiteral("-s"), r + QStringLiteral("/conf/cups-files.conf")});
    if (!cupsd_->waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd does not start (is the package cups installed?)");
        return false;
    }

    // The variable covers tools run by others; cupsSetServer covers library calls in this process,
    // such as cupsGetJobs2.
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    cupsSetServer(socket().toLocal8Bit().constData());
    QElapsedTimer t;
    t.start();
    // Polls lpstat -r every 100 ms for up to 30 s until it reports the scheduler running; the loop
    // stops early if cupsd has exited.
    while (t.elapsed() < 30000) {
        if (cupsd_->state() != QProcess::Running) break;
        const std::optional<QString> state = run(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        if (state && state->contains(QStringLiteral("is running"))) {
            error_.clear();
            return true;
        }
        if (!state) error_.clear();
        QThread::msleep(100);
    }
    // The scheduler's error log becomes the message; when the log cannot be read the message ends
    // with an empty text.
    QFile log(r + QStringLiteral("/log/error_log"));
    log.open(QIODevice::ReadOnly);
    error_ = QStringLiteral("cupsd did not come up: ") + QString::fromUtf8(log.readAll());
    return false;
}

// Called by the destructor and by a failed constructor. A second call finds cupsd_ null and the
// list empty, and only sets the server again.
void PrivateCups::stop() {
    if (cupsd_) {
        cupsd_->terminate();
        // A scheduler that ignores terminate for 10 s is killed.
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
        cupsd_.reset();
    }
    for (const QString& file : std::as_const(backendConfigs_)) QFile::remove(file);
    backendConfigs_.clear();
    if (hadServer_)
        qputenv("CUPS_SERVER", previousServer_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(hadServer_ ? previousServer_.constData() : nullptr);
}

// Every tool gets CUPS_SERVER set to the private socket, whatever this process's environment says.
// A tool that runs past 60 s, crashes or exits non-zero yields nullopt and leaves its name and
// standard error in error_. Otherwise its standard output is returned.
std::optional<QString> PrivateCups::run(const QString& program, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the queue name, or an empty text with error_ set. Out and AnonDirName both point at the
// queue's output folder, so its PDFs land there whichever user the job has.
QString PrivateCups::addPdfQueue(const QString& name) {
    if (!cupsd_) return QString();
    const QString out = outputFolder(name);
    if (!QDir().mkpath(out)) {
        error_ = QStringLiteral("cannot make ") + out;
        return QString();
    }
    const QString tag =
        QStringLiteral("vudi%1n%2").arg(QCoreApplication::applicationPid()).arg(++queueCounter);
    const QString config =
        kBackendConfigFolder + QStringLiteral("/cups-pdf-") + tag + QStringLiteral(".conf");
    if (!writeFile(config, QStringLiteral("Out %1\n"
                                          "AnonDirName %1\n"
                                          "Spool %2/pdf-spool\n"
                                          "Log %2/log\n"
                                          "LogType 1\n"
                                          "Grp root\n"
                                          "UserUMask 0022\n")
                               .arg(out, root_)))
        return QString();
    // Recorded as soon as it is written, so stop() removes it even when lpadmin then fails.
    backendConfigs_ << config;
    // The queue's driver is a PostScript one: the PDF of a job is turned into
    // PostScript with pdftocairo, which keeps the text of the fonts, so that
    // the PDF the backend makes of it again can be read back as text.
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("cups-pdf:/") + tag, QStringLiteral("-P"), kPdfDriver, QStringLiteral("-o"),
              QStringLiteral("pdftops-renderer-default=pdftocairo")}))
        return QString();
    return name;
}

// The file: device writes each job's output to out/<name>/<name>.ps, overwriting the previous
// job's file.
QString PrivateCups::addPostScriptQueue(const QString& name) {
    if (!cupsd_) return QString();
    const QString out = outputFolder(name);
    if (!QDir().mkpath(out)) {
        error_ = QStringLiteral("cannot make ") + out;
        return QString();
    }
    // lpadmin warns that drivers are deprecated; the queue is made all the same.
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("file:") + out + u'/' + name + QStringLiteral(".ps"), QStringLiteral("-m"),
              kPostScriptDriver}))
        return QString();
    return name;
}

// The PPD written here declares no page sizes or other options, only the header entries. It lives
// in the private folder and is handed to lpadmin with -P.
QString PrivateCups::addFormlessQueue(const QString& name) {
    if (!cupsd_) return QString();
    const QString out = outputFolder(name);
    const QString ppd = root_ + QStringLiteral("/") + name + QStringLiteral(".ppd");
    if (!QDir().mkpath(out) || !writeFile(ppd, QStringLiteral("*PPD-Adobe: \"4.3\"\n"
                                                              "*FormatVersion: \"4.3\"\n"
                                                              "*FileVersion: \"1.0\"\n"
                                                              "*LanguageVersion: English\n"
                                                              "*LanguageEncoding: ISOLatin1\n"
                                                              "*PCFileName: \"FORMLESS.PPD\"\n"
                                                              "*Manufacturer: \"Test\"\n"
                                                              "*Product: \"(Formless)\"\n"
                                                              "*ModelName: \"Formless\"\n"
                                                              "*ShortNickName: \"Formless\"\n"
                                                              "*NickName: \"Formless\"\n"
                                                              "*PSVersion: \"(3010.000) 0\"\n"
                                                              "*LanguageLevel: \"3\"\n"
                                                              "*ColorDevice: False\n"
                                                              "*DefaultColorSpace: Gray\n"
                                                              "*FileSystem: False\n"
                                                              "*Throughput: \"1\"\n")))
        return QString();
    if (!run(
            QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file:") + out + u'/' + name + QStringLiteral(".ps"), QStringLiteral("-P"), ppd}))
        return QString();
    return name;
}

// True only when lpadmin exits normally with code 0.
bool PrivateCups::removeQueue(const QString& queue) {
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}).has_value();
}

// cupsaccept or cupsreject; true only when the tool succeeds.
bool PrivateCups::setAccepting(const QString& queue, bool accepting) {
    return run(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {queue}).has_value();
}

// Looks every 20 ms until lpstat lists no unfinished job on the queue and at least count PDFs are
// in its folder. The files are oldest first, since Time alone sorts newest first and Reversed
// turns that around. Because of the do-while, even a timeout of 0 gets one look. On timeout it
// returns whatever it found last. A failed lpstat never counts as an empty queue.
QStringList PrivateCups::waitForPdfs(const QString& queue, int count, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QStringList files;
    do {
        const std::optional<QString> pending =
            run(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue});
        files.clear();
        const QFileInfoList found =
            QDir(outputFolder(queue))
                .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo& f : found) files << f.absoluteFilePath();
        if (pending && pending->trimmed().isEmpty() && files.size() >= count) return files;
        QThread::msleep(20);
    } while (t.elapsed() < timeoutMs);
    return files;
}

namespace {

// The queue's finished jobs: id and title, oldest first.
QList<std::pair<int, QString>> completedJobs(const QString& queue) {
    cups_job_t* jobs = nullptr;
    // CUPS_HTTP_DEFAULT uses the server set by cupsSetServer; 0 asks for the jobs of all users,
    // not only this user's.
    const int n =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    QList<std::pair<int, QString>> byId;
    for (int i = 0; i < n; ++i) byId.append({jobs[i].id, QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(n, jobs);
    // Pairs sort by id first, and ids grow as jobs are submitted.
    std::sort(byId.begin(), byId.end());
    return byId;
}

}  // namespace

QStringList PrivateCups::completedJobTitles(const QString& queue) const {
    QStringList titles;
    for (const auto& [id, title] : completedJobs(queue)) titles << title;
    return titles;
}

QStringList PrivateCups::jobDocuments(const QString& queue) const {
    QStringList files;
    for (const auto& [id, title] : completedJobs(queue)) {
        // The spool file of a job's first document: job 42 gives spool/d00042-001. Jobs whose file
        // is gone are skipped, so the list can be shorter than the job list.
        const QString file = root_ + QStringLiteral("/spool/d%1-001").arg(id, 5, 10, QLatin1Char('0'));
        if (QFile::exists(file)) files << file;
    }
    return files;
}

// Every file in the log folder, in name order, each preceded by a "---- name" line. Files that
// cannot be opened are left out.
QString PrivateCups::logs() const {
    QString all;
    const QFileInfoList files = QDir(root_ + QStringLiteral("/log")).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        QFile file(f.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            all += QStringLiteral("---- ") + f.fileName() + u'\n' + QString::fromUtf8(file.readAll());
    }
    return all;
}
