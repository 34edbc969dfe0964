/*
 * Reads the F_DIR column of a table through the shared table engine, read-only, and returns its
 * trimmed, non-empty values in record order, or nothing with a reason in `error` and the engine's
 * error on standard error. The work area selected on entry is selected again on every return, and
 * an area that was opened is closed on each path.
 */
#include "uninstall/FirmListFolders.h"

#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"
#include "setup/StandardError.h"

std::optional<QStringList> firmListFolders(const QString& file, QString* error) {
    dbf::Engine& engine = dbf::Engine::global();
    // Remembered so that each return, through `failed` or at the end, selects it again.
    const int selected = engine.selected();
    dbf::OpenOptions options;
    options.readOnly = true;
    dbf::WorkArea* area = engine.use(file, options);
    auto failed = [&](const QString& reason) {
        if (error) *error = reason;
        engine.select(selected);
        return std::nullopt;
    };
    if (!area) {
        toStandardError(file, engine.lastError());
        // A network error from the engine gives the "used by another program" reason; any other
        // failure to open gives "not a table the program can read".
        return failed(engine.netErr() ? QStringLiteral("използва се от друга програма")
                                      : QStringLiteral("не е таблица, която програмата може да прочете"));
    }
    const int dir = area->fieldPos(QStringLiteral("F_DIR"));
    // A position of 0 means the field is not there; a field of any type but character is refused
    // as well.
    if (dir == 0 || area->fieldType(dir) != u'C') {
        engine.closeArea(area->number());
        return failed(QStringLiteral("няма текстово поле F_DIR"));
    }
    QStringList folders;
    for (area->goTop(); !area->eof(); area->skip()) {
        // Blanks on both sides are cut, so a row whose F_DIR is all blanks adds nothing.
        const QString folder = text::allTrim(area->value(dir).toText());
        if (!folder.isEmpty()) folders << folder;
    }
    // A walk that stopped short is no list: the firms of the rows not read
    // would be taken for another installation's.
    if (const auto stopped = area->moveFailure(); stopped != dbf::WorkArea::MoveFailure::None) {
        toStandardError(file, area->lastError());
        engine.closeArea(area->number());
        return failed(stopped == dbf::WorkArea::MoveFailure::Busy
                          ? QStringLiteral("използва се от друга програма")
                          : QStringLiteral("не може да бъде прочетен докрай"));
    }
    engine.closeArea(area->number());
    engine.select(selected);
    return folders;
}
