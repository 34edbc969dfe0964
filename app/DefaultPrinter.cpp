/*
 * Keeps at most one printer object in a function-local slot and publishes a pointer to it in a
 * global variable. makeDefaultPrinterObject() always releases the old one first, and a replaceable
 * lookup finds printers by name.
 */
#include "app/DefaultPrinter.h"

#include <memory>

#include "app/AppMessage.h"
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
    // Released first, so an early return leaves the variable empty rather than pointing at an
    // older printer.
    releaseDefaultPrinterObject();
    // The printer of exactly that name, as the settings dialog finds it.
    const QString name = store.get(QStringLiteral("N_DefaultPrinter")).toText();
    if (name.isEmpty()) return;
    gfx::Printer printer = lookup() ? lookup()(name) : gfx::Printer::open(name);
    if (!printer.isValid()) return;
    const std::vector<gfx::PaperForm> forms = printer.forms();
    const int stored = storedPaperPosition(store.get(QStringLiteral("N_DefaultPaper")));
    const PaperPosition paper = paperPosition(stored, static_cast<int>(forms.size()), printer.defaultForm());
    // The position is 1-based, so position 3 selects forms[2]; with 0 no form is selected here.
    if (paper.position > 0) printer.selectForm(forms[paper.position - 1].id);
    // 1 is portrait; any other value, a fraction or a number out of range too, landscape.
    const bool portrait = store.get(QStringLiteral("N_DefaultOrientation")).toInteger(1, 1).has_value();
    printer.setOrientation(portrait ? gfx::Orientation::Portrait : gfx::Orientation::Landscape);
    printer.setResolution(gfx::Printer::kHighQuality);
    // The slot owns a copy; the variable holds a raw pointer to it, valid until
    // releaseDefaultPrinterObject() resets the slot.
    slot() = std::make_unique<gfx::Printer>(printer);
    store.declare(kVariable, vars::Value::object<gfx::Printer>(slot().get(), QStringLiteral("Printer")));
    const QString notice =
        paperNotice(name, stored, paper, paper.position > 0 ? forms.front().name : QString());
    if (!notice.isEmpty()) appMessage(owner, QStringLiteral("Внимание!"), notice);
}

void releaseDefaultPrinterObject() {
    vars::Store& store = vars::Store::global();
    // The variable is emptied before the object it points to is freed.
    if (store.exists(kVariable)) store.set(kVariable, vars::Value());
    slot().reset();
}

gfx::Printer* defaultPrinterObject() {
    return slot().get();
}

void setPrinterLookup(PrinterLookup f) {
    lookup() = std::move(f);
}
