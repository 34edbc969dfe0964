#pragma once
// The in-memory form of one printable form: an ordered list of named drawable
// elements (list order is drawing order) and an ordered list of named text
// properties (`Type`, `Width`, `Height`, `OffsetX`, `OffsetY`; always text, also
// where they stand for numbers).
//
// Names are compared exactly: whole name, case-sensitive, no trimming. A name
// occurs at most once in each list as long as pairs are added through SetElement
// and SetProperty; a replaced pair keeps its position, new pairs go to the end.
//
// The document holds one reference to each listed element. Destroy() (and the
// destructor) release the resources of every element still listed; an element that
// SetElement replaced or removed is left alone for whoever still holds it.

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "report/FieldProperties.h"
#include "report/ReportEngineElement.h"

class ReportEngineDocument {
  public:
    using ElementPtr = std::shared_ptr<ReportEngineElement>;
    using ElementList = QList<std::pair<QString, ElementPtr>>;
    using PropertyList = QList<std::pair<QString, QString>>;

    // Outcome of SaveFile.
    enum class SaveResult { NoName = -1, Failed = 0, Written = 1 };

    ReportEngineDocument();
    // Loads the template file when the name is not blank; the result code is
    // dropped, so a missing or malformed file leaves what was read before the
    // reading stopped.
    explicit ReportEngineDocument(const QString& fileName);
    ~ReportEngineDocument();
    ReportEngineDocument(const ReportEngineDocument&) = delete;
    ReportEngineDocument& operator=(const ReportEngineDocument&) = delete;

    // Destroys every listed element, in list order, and drops both lists.
    void Destroy();

    // Writes the template file (the given name, else the one of the last save or
    // load that had a name). NoName when there is none; Failed when the file could
    // not be written completely (an existing file then keeps its old content).
    SaveResult SaveFile(const QString& fileName = QString(), bool readable = false);
    // Reads a template file into this document, adding to what it holds:
    // 0 read, -1 another version or no name at all, -2 malformed (what was read
    // before the malformed line stays).
    int LoadFile(const QString& fileName = QString());

    // Adds, replaces or removes (element nullptr) the pair of that name. False only
    // when asked to remove a name that is not there.
    bool SetElement(const QString& cName, ElementPtr element = nullptr);
    ElementPtr GetElement(const QString& cName) const;
    // The live list, not a copy. Walk it by index: pairs added during the walk are
    // then seen by it.
    ElementList& GetElements() { return Elements; }
    const ElementList& GetElements() const { return Elements; }
    // The first element whose name contains "%FIELD:" and whose characters 8 to 17
    // equal the field name padded (or cut) to 10 characters; case-sensitive.
    ElementPtr GetField(const QString& fieldName) const;
    // The parsed key of the element GetField finds; all members nothing when none.
    FieldProperties GetFieldProperties(const QString& fieldName) const;
    // The parsed form of a field key (an element name holding "%FIELD:").
    static FieldProperties FieldPropertiesOfKey(const QString& key);
    // Moves the pair of that name to the end of the list (drawn last).
    void BringToFront(const QString& cName);

    bool SetProperty(const QString& cName, std::optional<QString> value = std::nullopt);
    std::optional<QString> GetProperty(const QString& cName) const;
    PropertyList& GetProperties() { return Properties; }
    const PropertyList& GetProperties() const { return Properties; }

  private:
    ElementList Elements;
    PropertyList Properties;
    QString LastFile;
};
