/*
 * The tutorial's table of contents builds a TSommaire of four chapters, each with a file and an
 * action, and fills the tree from it. A mouse press on a chapter's label selects it, and a left
 * press runs its action. OpenPage passes the selected chapter's file to the page window and makes
 * this window its return window before hiding itself. OpenExperiment names the page for the
 * information window and shows the 3D points window in this window's place. The destructor frees
 * Sommaire through FormDestroy.
 */
#include "app/SommaireDidacticielForm.h"

#include "app/HtmlPageForm.h"
#include "app/InformationForm.h"
#include "app/KorvalithForm.h"
#include "app/SommaireTreeView.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "view/SGLPointsForm.h"

#include "ui_SommaireDidacticielForm.h"

TForm_SommaireViewer* Form_SommaireViewer = nullptr;

TForm_SommaireViewer::TForm_SommaireViewer(QWidget* owner)
    : TForm(owner), FUi(std::make_unique<Ui::TForm_SommaireViewer>())
{
    FUi->setupUi(this);
    Panel1 = FUi->Panel1;
    TreeViewSommaire = FUi->TreeViewSommaire;
    PanelSommaire = FUi->PanelSommaire;
    BQuit = FUi->BQuit;
    Button_Sommaire = FUi->Button_Sommaire;

    setBackgroundRole(QPalette::Button);
    SetFontPixels(this, QStringLiteral("MS Sans Serif"), 11);
    SetFontPixels(Panel1, QStringLiteral("Times New Roman"), 32);
    SetFontPixels(TreeViewSommaire, QStringLiteral("Times New Roman"), 24);
    SetFontPixels(Button_Sommaire, QStringLiteral("MS Sans Serif"), 16);
    // Blue text on the button colour makes the tree blend with the form.
    QPalette treePalette = TreeViewSommaire->palette();
    treePalette.setColor(QPalette::Text, Qt::blue);
    treePalette.setColor(QPalette::Base, palette().color(QPalette::Button));
    TreeViewSommaire->setPalette(treePalette);

    TreeViewSommaire->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        TreeViewSommaireMouseDown(button, shift, x, y);
    };
    connect(BQuit, &QPushButton::clicked, this, &TForm_SommaireViewer::BQuitClick);
    connect(Button_Sommaire, &QPushButton::clicked, this, &TForm_SommaireViewer::Button_SommaireClick);
    FormCreate();
}

TForm_SommaireViewer::~TForm_SommaireViewer() { FormDestroy(); }

QString TForm_SommaireViewer::ProgramFolder() { return FileSystem().ProgramFolder(); }

QString TForm_SommaireViewer::DocsPage(const QString& name)
{
    const QString folder = ProgramFolder();
    // The folder ends with its separator, and that character is reused. For "C:\Prog\" the result
    // is "C:\Prog\Docs\Introduction.htm". An empty folder falls back to a backslash.
    const QChar separator = folder.isEmpty() ? QLatin1Char('\\') : folder.back();
    return folder + QStringLiteral("Docs") + separator + name;
}

void TForm_SommaireViewer::FormCreate()
{
    BuildSommaire();
    // The tree can be filled only after BuildSommaire has created Sommaire.
    Sommaire->FillTree(TreeViewSommaire);
}

void TForm_SommaireViewer::BuildSommaire()
{
    Sommaire = new TSommaire(QStringLiteral("Sommaire"));
    const QString introduction = DocsPage(QStringLiteral("Introduction.htm"));
    Sommaire->AddItem(QStringLiteral("1 - Introduction"), introduction, [this]() { OpenPage(); });
    Sommaire->AddItem(QStringLiteral("2 - Se familiariser avec l'espace de calcul "),
                      DocsPage(QStringLiteral("VisualisationEspaceDeCalcul.htm")), [this]() { OpenExperiment(); });
    // Chapters 3 and 4 name the introduction page, but their action only shows a message.
    Sommaire->AddItem(QStringLiteral("3 - rien pour l'instant "), introduction, [this]() { ShowNothingYet(); });
    Sommaire->AddItem(QStringLiteral("4 - etc ..."), introduction, [this]() { ShowNothingYet(); });
}

void TForm_SommaireViewer::TreeViewSommaireMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // LabelAt returns null outside a node's text, so a press on the empty part of a row does
    // nothing.
    QTreeWidgetItem* node = TreeViewSommaire->LabelAt(QPoint(x, y));
    if (node == nullptr)
        return;
    // Any button selects the node, but only the left button runs the chapter's action.
    TreeViewSommaire->setCurrentItem(node);
    if (button != Qt::LeftButton)
        return;
    // Node data that is not a TSommaireItem gives null and runs nothing.
    auto* item = dynamic_cast<TSommaireItem*>(TSommaireItem::NodeData(TreeViewSommaire->currentItem()));
    if (item == nullptr)
        return;
    item->Execute();
}

void TForm_SommaireViewer::OpenPage()
{
    // The page window is created on first use and reused afterwards.
    if (Form_Html == nullptr)
        Form_Html = new TForm_Html();
    auto* item = CheckedCast<TSommaireItem>(TSommaireItem::NodeData(TreeViewSommaire->currentItem()));
    // With no item, PageFile keeps the page of the previous opening.
    if (item != nullptr)
        Form_Html->PageFile = item->FileName;
    // Closing the page window maximizes and shows this window again.
    Form_Html->ReturnWindow = this;
    Form_Html->Show();
    Form_Html->SetWindowState(TWindowState::wsMaximized);
    Hide();
}

void TForm_SommaireViewer::OpenExperiment()
{
    TForm_Information* information = InformationWindow();
    information->SetCaption(QStringLiteral("Quelques explications..."));
    // The page is named here again, not taken from the chapter's entry.
    information->PageFile = DocsPage(QStringLiteral("VisualisationEspaceDeCalcul.htm"));
    // The 3D points window is created on first use, then shown with this window as its return
    // window.
    if (Form_SGLPoints == nullptr)
        Form_SGLPoints = new TForm_SGLPoints();
    Form_SGLPoints->ReturnWindow = this;
    Form_SGLPoints->Show();
    Hide();
}

void TForm_SommaireViewer::ShowNothingYet()
{
    Dialogs().ShowMessage(ApplicationTitle(),
                          QStringLiteral(" On a dit :  \"Rien pour l'instant \"   !!!   <:o) "));
}

void TForm_SommaireViewer::Button_SommaireClick() { Close(); }

void TForm_SommaireViewer::FormClose()
{
    // The return window is maximized but not shown here.
    if (ReturnWindow != nullptr)
        ReturnWindow->SetWindowState(TWindowState::wsMaximized);
}

void TForm_SommaireViewer::BQuitClick()
{
    // Closes the main window if it exists.
    if (Form_Korvalith != nullptr)
        Form_Korvalith->Close();
}

void TForm_SommaireViewer::FormDeactivate() { SetWindowState(TWindowState::wsMinimized); }

void TForm_SommaireViewer::FormDestroy() { FreeObjectAndClear(Sommaire); }
