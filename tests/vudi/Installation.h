#pragma once
// A program folder as the installer leaves it, in a folder of the caller's:
// the delivered tables in "dbf" (copied from the staged program), an empty
// firm list, the help file, and a
// registry store whose installation key names the program folder and a data
// folder. The program folder becomes the current folder, as the launcher
// makes it; the previous one comes back when the installation goes.

#include <QString>
#include <QStringList>
#include <utility>

namespace journey {

class Installation {
  public:
    // `program` and `data` are made when missing; `registry` is the store's file.
    Installation(QString program, QString data, QString registry);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& program() const { return program_; }
    const QString& data() const { return data_; }

    // Appends a row to the firm list, as the firm editors write it.
    bool addFirm(const QString& name, const QString& folder, int year, int number);

  private:
    QString program_;
    QString data_;
    QString previousDir_;
    QString error_;
};

}  // namespace journey
