#pragma once
// The maker's details: product name, maker, contact line, web address and the
// bank lines of the about box. They live in one resource file ("maker.ini",
// UTF-8 "key=value" lines) compiled into the program; a file "maker.ini" in the
// program folder (the current folder while the program runs) overrides it key by
// key, so a release can set the contact details without a rebuild.

#include <QByteArray>
#include <QString>

class MakerDetails {
  public:
    QString Product = QStringLiteral("НУВ Документи");
    QString Name = QStringLiteral("Тиверон ООД");
    QString Contact;    // contact line of the form footer; empty: left out
    QString Web;        // link of the about box
    QString Copyright;  // about box, line 5
    QString Bank;       // about box, line 6 (with BIC)
    QString BIC;
    QString IBAN;  // about box, line 7

    // The compiled-in details, overridden by "maker.ini" in the given folder
    // (the current folder when none is given) when that file exists.
    static MakerDetails load(const QString& folder = QString());
    // Applies the "key=value" lines of a text to these details: known keys
    // (case-insensitive) replace their value, blanks around key and value are
    // dropped, "[section]" and ";" comment lines are skipped.
    void apply(const QByteArray& utf8Text);

    // The text of the printed footer "Copyright": product and maker, then the
    // contact line when one is set.
    QString footerText() const;
    // Lines 5 to 7 of the about box.
    QString copyrightLine() const { return Copyright; }
    QString bankLine() const;
    QString accountLine() const;
};
