#pragma once
// The parsed form of a field key, the name of a data field element:
//   "%FIELD:" name padded to 10 ":" type ":" options ":" picture ":" align ":" length "%"
// ReportEngineDocument::GetFieldProperties makes it; every member is nothing when
// no field of the asked name exists.

#include <QString>
#include <optional>

class FieldProperties {
  public:
    std::optional<QString> Name;     // the 10 characters of the field name, trailing blanks kept
    std::optional<QString> Type;     // "C", "T", "D" or "N" ("F" is read as "C")
    std::optional<QString> Options;  // nomenclature table of a "T" field, else ""
    std::optional<QString> Picture;  // the picture expression, unevaluated
    std::optional<QString> Align;    // "L", "R" or "C"
    std::optional<int> Length;       // characters of the printed value
};
