/*
 * Builds the agreement page on top of the common controls. Next starts disabled, and the two radio
 * buttons' handlers enable or disable it, while Back is hidden.
 */
#include "setup/WelcomePage.h"

#include "platform/gui/MultiLineEdit.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/Static.h"
#include "setup/SetupResources.h"

WelcomePage::WelcomePage(SetupApplication* setup) : SetupPage(setup) {
    setTitle(QStringLiteral("Добре дошли в инсталационната програма на НУВ Документи!"));
}

WelcomePage* WelcomePage::Create() {
    SetupPage::Create();
    return this;
}

void WelcomePage::InitControls() {
    SetupPage::InitControls();
    PrevButton->hide();
    xb::DrawingArea* area = drawingArea();

    auto* heading = new xb::Static(area, nullptr, QPointF(144, 444), QSizeF(448, 20));
    heading->setOptions(xb::Static::Left | xb::Static::VCentred);
    heading->setCaption(QStringLiteral("Моля, прочетете внимателно следния текст:"));
    heading->create();

    Agreement = new xb::MultiLineEdit(area, nullptr, QPointF(144, 92), QSizeF(448, 352));
    Agreement->setEditable(false);
    Agreement->setHorizontalScroll(false);
    Agreement->setTabStop(true);
    Agreement->create();
    // The text is set after create(); if the resource is missing it is empty.
    Agreement->setData(agreementText());

    Decline = new xb::RadioButton(area, nullptr, QPointF(144, 64), QSizeF(224, 20));
    Decline->setCaption(QStringLiteral("Не съм съгласен с условията"));
    Decline->setTabStop(true);
    // Decline is preset before creation, so the page opens declined.
    Decline->setData(true);
    Decline->create();
    Decline->onSelected = [this](bool on, xb::Part*) {
        if (on) NextButton->disable();
    };

    Accept = new xb::RadioButton(area, nullptr, QPointF(368, 64), QSizeF(224, 20));
    Accept->setCaption(QStringLiteral("Съгласен съм с условията"));
    Accept->setTabStop(true);
    Accept->create();
    Accept->onSelected = [this](bool on, xb::Part*) {
        if (on) NextButton->enable();
    };

    // Next is disabled here as well, so the opening state does not depend on whether the handlers
    // fire on creation.
    NextButton->disable();
}

QString agreementText() {
    // Read from the texts resource by file name.
    return setupText(QStringLiteral("agreement.txt"));
}
