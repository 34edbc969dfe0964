#include "app/DefaultPrinter.h"

#include <climits>
#include <memory>

#include "app/AppMessage.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "preview/PaperPosition.h"

namespace {

std::unique_ptr<gfx::Printer>& slot() {
    static std::unique_ptr<gfx::Printer> printer;
    return printer;
}

PrinterLookup& lookup() {
    static PrinterLookup f;
    return f;
}

const QString kVariable = QStringLiteral("D_DefaultPrinterObject");

}  // namespace

void makeDefaultPrinterObject(xb::Part* owner) {
    vars::Store& store = vars::Store::global();
    releaseDefaultPrinterObject();
    const QString name = text::rTrim(store.get(QStringLiteral("N_DefaultPrinter")).toText());
    if (name.isEmpty()) return;
    gfx::Printer printer = lookup() ? lookup()(name) : gfx::Printer::open(name);
    if (!printer.isValid()) return;
    const std::vector<gfx::PaperForm> forms = printer.forms();
    // A stored value that is no whole number is no position: the first form.
    const int stored = store.get(QStringLiteral("N_DefaultPaper")).toInteger(INT_MIN, INT_MAX).value_or(0);
    const PaperPosition paper = paperPosition(stored, static_cast<int>(forms.size()));
    if (paper.position > 0) printer.selectForm(forms[paper.position - 1].id);
    // 1 is portrait; any other value, a fraction or a number out of range too, landscape.
    const bool portrait = store.get(QStringLiteral("N_DefaultOrientation")).toInteger(1, 1).has_value();
    printer.setOrientation(portrait ? gfx::Orientation::Portrait : gfx::Orientation::Landscape);
    printer.setResolution(gfx::Printer::kHighQuality);
    slot() = std::make_unique<gfx::Printer>(printer);
    store.declare(kVariable, vars::Value::object<gfx::Printer>(slot().get(), QStringLiteral("Printer")));
    if (paper.fellBack)
        appMessage(owner, QStringLiteral("Внимание!"),
                   paperFallbackText(name, stored, paper.position > 0 ? forms.front().name : QString()));
}

void releaseDefaultPrinterObject() {
    vars::Store& store = vars::Store::global();
    if (store.exists(kVariable)) store.set(kVariable, vars::Value());
    slot().reset();
}

gfx::Printer* defaultPrinterObject() {
    return slot().get();
}

void setPrinterLookup(PrinterLookup f) {
    lookup() = std::move(f);
}
