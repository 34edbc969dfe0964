// A small program that opens a document editor over a firm in a scratch
// folder and fills in some of its fields as a user would type them. With a
// file name it saves a picture of the screen there once the window has
// settled and ends; otherwise it runs until the editor is closed.
//
//   editor_demo <vb|nr|sdd|pnkp|pndd|pnvb|pnvbm> [picture.png]

#include <QStyleFactory>
#include <cstdio>

#include "EditorWorld.h"
#include "common/DemoRun.h"
#include "platform/text/Cp1251.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;

namespace {

// What the demo types, per document type: {field, text}; the last field keeps the focus.
QList<std::pair<QString, QString>> sample(const QString& type) {
    if (type == u"vb")
        return {{QStringLiteral("ДО БАНКА"), QStringLiteral("Банка ДСК")},
                {QStringLiteral("КЛОН"), QStringLiteral("Централен")},
                {QStringLiteral("МЯСТО"), QStringLiteral("София")},
                {QStringLiteral("IBAN"), QStringLiteral("BG80BNBG96611020345678")},
                {QStringLiteral("ПРИ БАНКА"), QStringLiteral("БНБ, Централно управление")},
                {QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("BGN")},
                {QStringLiteral("ЛЕВА"), QStringLiteral("1250")},
                {QStringLiteral("ВНОСИТЕЛ"), QStringLiteral("Иван Петров")}};
    if (type == u"pnkp")
        return {{QStringLiteral("ДО БАНКА"), QStringLiteral("Обединена българска банка")},
                {QStringLiteral("КЛОН"), QStringLiteral("Пловдив")},
                {QStringLiteral("ИМЕ"), QStringLiteral("Алфа ЕООД")},
                {QStringLiteral("IBAN"), QStringLiteral("BG18RZBB91550123456789")},
                {QStringLiteral("BIC ПОЛ"), QStringLiteral("RZBBBGSF")},
                {QStringLiteral("ПРИ БАНКА"), QStringLiteral("Райфайзенбанк")},
                {QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("BGN")},
                {QStringLiteral("ОСНОВАНИЕ"), QStringLiteral("Фактура 1024")}};
    return {};
}

void typeInto(XbpGet* get, const QString& text) {
    get->setFocus();
    editortest::settle();
    for (QChar c : text) xb::sendAppEvent(xb::event::Keyboard, vars::Value(int(text::toCp1251(c))), {}, get);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString type = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("vb");
    const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "%s\n", world.error.toLocal8Bit().constData());
        return 1;
    }
    DocumentEditor* editor = world.fromMenu(type.toUpper() + QStringLiteral("()"));
    if (!editor) return 1;
    XbpGet* last = nullptr;
    for (const auto& [field, value] : sample(type))
        if (DocumentEditor::EditField* e = editor->editField(field); e && e->get) {
            typeInto(e->get, value);
            last = e->get;
        }
    if (last) last->setFocus();

    return runDemo(qapp, picture, editor);
}
