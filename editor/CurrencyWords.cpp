/*
 * Looks up a currency's words by opening the engine's CURRENCY table under an alias and scanning
 * it for the code, then closes the alias and selects the earlier work area again, whatever the
 * outcome.
 */
#include "editor/CurrencyWords.h"

#include "data/DatabaseEngine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"

std::optional<CurrencyWords> findCurrencyWords(const QString& code) {
    const QString wanted = text::allTrim(code);
    DatabaseEngine* engine = DbEngine();
    if (!engine) return std::nullopt;
    dbf::Engine& tables = engine->tables();
    // The work area selected on entry is restored at the end, even when the table does not open or
    // no record matches, so the caller keeps its selection.
    const int selected = tables.selected();
    const QString alias = engine->UseConf(QStringLiteral("CURRENCY"));
    std::optional<CurrencyWords> words;
    if (dbf::WorkArea* area = alias.isEmpty() ? nullptr : tables.area(alias)) {
        const auto text = [area](const char* column) { return area->value(QLatin1String(column)).toText(); };
        const auto matches = [&] {
            return text::allTrim(text("CURR_CODE")).compare(wanted, Qt::CaseInsensitive) == 0;
        };
        if (area->locate(matches))
            words = CurrencyWords{text("WORD1"), text("WORDN"), text("CENT1"), text("CENTN"), text("ROD")};
    }
    if (!alias.isEmpty()) engine->Close(alias);
    tables.select(selected);
    return words;
}
