/*
 * The information window holds a viewer that fills it, shows no images and carries a find bar. It
 * loads PageFile each time it is shown, when a page is set. InformationWindow creates the global
 * window on first use and returns it as this class.
 */
#include "app/InformationForm.h"

#include "app/FindBar.h"
#include "app/TutorialViewer.h"
#include "html/HtmlPane.h"
#include "platform/Exceptions.h"

#include "ui_InformationForm.h"

TForm_Information::TForm_Information(QWidget* owner)
    : TForm(owner)
    , FUi(std::make_unique<Ui::TForm_Information>())
{
    FUi->setupUi(this);
    htmlInformation = FUi->htmlInformation;
    SetUpTutorialViewer(*htmlInformation, TViewImages::Hidden);
    FindBar = new TFindBar(htmlInformation, this, this);
    FUi->FormLayout->addWidget(FindBar);
}

TForm_Information::~TForm_Information()
{
    if (Form_Information == this)
        Form_Information = nullptr;
}

void TForm_Information::FormShow()
{
    // An empty PageFile leaves the viewer as it was.
    if (!PageFile.isEmpty())
        ReportFailures([this]() { htmlInformation->LoadHtmlFile(PageFile); });
}

TForm_Information* InformationWindow()
{
    if (Form_Information == nullptr)
        Form_Information = new TForm_Information();
    // Throws EInvalidCast if the global holds a window of another class.
    auto* window = dynamic_cast<TForm_Information*>(Form_Information);
    if (window == nullptr)
        throw EInvalidCast("Invalid class typecast");
    return window;
}
