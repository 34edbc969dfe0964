#pragma once
// A compiled help file: a Qt binary resource (made with `rcc --binary`) that
// holds HTML pages and their pictures. Opening it maps its contents under a
// private resource root of its own; a topic ("html\contents.html") is then a
// "qrc:" address that a help window can show, relative links included.
//
// The help file of the system is "NUV_VUDI.rcc" in the program folder.

#include <QString>
#include <QUrl>

namespace os {

inline constexpr const char* kHelpFileName = "NUV_VUDI.rcc";

class HelpFile {
  public:
    HelpFile() = default;
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    // Maps the file; false (with a message) when it is missing or not a
    // compiled resource.
    bool open(const QString& fileName, QString* error = nullptr);
    void close();
    bool isOpen() const { return !root_.isEmpty(); }
    const QString& fileName() const { return fileName_; }

    // The resource path (":/...") and the address ("qrc:/...") of a topic;
    // "\" separators are read as "/". Empty when the file is not open.
    QString topicPath(const QString& topic) const;
    QUrl topicUrl(const QString& topic) const;
    bool hasTopic(const QString& topic) const;

  private:
    QString fileName_;
    QString root_;  // "/vudi-help-N"
};

// The program folder: the folder of the running program (the launcher), or the
// folder set with setProgramFolder (hosted runs and tests).
QString programFolder();
void setProgramFolder(const QString& folder);

}  // namespace os
