#pragma once
// The template file: the text form of one ReportEngineDocument, in code page 1251,
// every line ended by CR LF:
//
//   [ReportEngineDocument Version='1.0']
//     [ElementsBlock]
//       [Element Name='<name>']
//         <Member>:='<value text>'        one line per member that is not empty
//     [PropertiesBlock]
//       [Property Name='<name>']
//         '<value>'
//
// Indentation (as shown) is written only in readable mode; the reader trims every
// line. Names and property values are written as they are. Value texts: a border
// "pattern,width,colour"; a number in plain decimal notation (rounded to 15
// significant digits, no exponent, whole numbers without a point); true ".T."; a
// text escaped (" -> %QUOTE%, then ' -> %APOSTROPHE%, then CR LF -> %CRLF%) and
// put in double quotes; the reader unescapes every text it reads back (so a
// text cannot hold "%QUOTE%", "%APOSTROPHE%" or "%CRLF%" as such). Font,
// Parent, Headers, Rows and a loaded picture in Image are not written. A member
// value that the reader finds in the file is a literal it parses itself (text
// in either quote, number, .T./.F., NIL); it never evaluates anything else.
//
// The file is written completely under a temporary name and then renamed over the
// old one, so a failed write leaves the old template in place and reports false.

#include <QByteArray>
#include <QString>
#include <string>

class ReportEngineDocument;
class ReportEngineElement;

class ReportEngineFileOperator {
  public:
    // Result codes of Read.
    static constexpr int READ_OK = 0;
    static constexpr int READ_OTHER_VERSION = -1;
    static constexpr int READ_MALFORMED = -2;

    explicit ReportEngineFileOperator(ReportEngineDocument* document);

    // Writes the document to the file; false when it could not be written
    // completely (an existing file then keeps its old content).
    bool Write(const QString& fileName, bool readable = false);
    // Adds what the file holds to the document: READ_OK, READ_OTHER_VERSION (a
    // version other than 1.0; nothing read) or READ_MALFORMED (what was read
    // before the malformed line stays). A missing, empty or truncated file is
    // malformed; the reader never reads past its last line.
    int Read(const QString& fileName);
    void Destroy();

    // The bytes Write writes, and Read from bytes in place of a file.
    QByteArray writeBytes(bool readable);
    int readBytes(const QByteArray& data);

  private:
    void WriteElement(std::string& out, const QString& name, const ReportEngineElement* element, int i);

    QString Filename;
    ReportEngineDocument* Document = nullptr;
};
