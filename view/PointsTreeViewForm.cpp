#include "view/PointsTreeViewForm.h"

#include "scene/MyGOPoints.h"
#include "scene/SceneState.h"
#include "view/AddClusterForm.h"
#include "view/AddCplxForm.h"
#include "view/AddPointForm.h"
#include "view/FormHelpers.h"

#include "ui_PointsTreeViewForm.h"

#include <QHeaderView>
#include <QMenu>

TForm_PointsTreeView* Form_PointsTreeView = nullptr;

namespace {

// Set on a node whose children are made only when it is first expanded.
constexpr int UnfilledRole = Qt::UserRole + 1;

QTreeWidgetItem* NewNode(const QString& text, TGObject* object)
{
    auto* node = new QTreeWidgetItem(QStringList(text));
    SetTreeNodeObject(node, object);
    return node;
}

void MarkUnfilled(QTreeWidgetItem* node)
{
    node->setData(0, UnfilledRole, true);
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

// The node of `object` with the text FillTreeNode gives it. Containers
// bring their children at once (there are few); the points of a cluster and
// the detail lines of a point wait until their node is expanded.
QTreeWidgetItem* LazyNode(TGObject* object)
{
    if (auto* container = dynamic_cast<TGObjects*>(object)) {
        QTreeWidgetItem* node = NewNode(container->NodeText(), container);
        for (int i = 0; i < container->Count(); ++i)
            if (QTreeWidgetItem* child = LazyNode(container->GetChild(i)))
                node->addChild(child);
        return node;
    }
    if (auto* cluster = dynamic_cast<TG2DPoints*>(object)) {
        QTreeWidgetItem* node = NewNode(cluster->NodeText(), cluster);
        if (cluster->PointCount() > 0)
            MarkUnfilled(node);
        return node;
    }
    if (auto* point = dynamic_cast<TG2DPoint*>(object)) {
        QTreeWidgetItem* node = NewNode(point->NodeText(), point);
        MarkUnfilled(node);
        return node;
    }
    // Any other kind fills its node itself.
    QTreeWidgetItem scratch;
    object->FillTreeNode(&scratch);
    return scratch.childCount() > 0 ? scratch.takeChild(0) : nullptr;
}

} // namespace

TForm_PointsTreeView::TForm_PointsTreeView(QWidget* owner)
    : TForm(owner, Qt::Window), FUi(std::make_unique<Ui::TForm_PointsTreeView>())
{
    FUi->setupUi(this);
    SetFormFont(this);
    move(231, 139); // the form's position (setupUi sets only the size)
    // Shown by Ctrl+D in the scene window, which keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // One column as wide as its longest line, so that a horizontal scroll
    // bar reaches the end of the detail lines.
    QHeaderView* header = FUi->TVWGobj->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FUi->TVWGobj->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(FUi->TVWGobj, &QTreeWidget::itemExpanded, this, &TForm_PointsTreeView::FillNode);
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("PopupMenuTreeView"));
    FMenu->setAccessibleName(QStringLiteral("Menu de la vue détaillée des points"));
    FMenu->addActions({FUi->PopItHighLigth, FUi->PopItAddPoint, FUi->PopItAddCluster, FUi->PopItAddCplx,
                       FUi->PopItDelete});
    FMenu->setDefaultAction(FUi->PopItHighLigth); // the default item is shown bold
    connect(FMenu, &QMenu::aboutToShow, this, &TForm_PointsTreeView::PopupMenuTreeViewPopup);
    connect(FUi->TVWGobj, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FMenu->popup(FUi->TVWGobj->viewport()->mapToGlobal(at)); });
    ConnectMenuItem(FUi->PopItHighLigth, &TForm_PointsTreeView::PopItHighLigthClick);
    ConnectMenuItem(FUi->PopItAddPoint, &TForm_PointsTreeView::PopItAddPointClick);
    ConnectMenuItem(FUi->PopItAddCluster, &TForm_PointsTreeView::PopItAddClusterClick);
    ConnectMenuItem(FUi->PopItAddCplx, &TForm_PointsTreeView::PopItAddCplxClick);
    ConnectMenuItem(FUi->PopItDelete, &TForm_PointsTreeView::PopItDeleteClick);
}

TForm_PointsTreeView::~TForm_PointsTreeView()
{
    if (Form_PointsTreeView == this)
        Form_PointsTreeView = nullptr;
}

void TForm_PointsTreeView::ConnectMenuItem(QAction* item, void (TForm_PointsTreeView::*handler)())
{
    // The check mark of "HighLight" follows the object, not the click: undo
    // Qt's own flip of a checkable item.
    connect(item, &QAction::triggered, this, [this, item, handler]() {
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

QTreeWidget* TForm_PointsTreeView::TVWGobj() const { return FUi->TVWGobj; }

void TForm_PointsTreeView::FormShow()
{
    // Every change of the scene recompiles the root, so a root compiled as
    // often as when the tree was made holds the tree shown: showing it again
    // needs neither a recompilation nor a new tree. After a change, the
    // change has recompiled the root already, and only the tree is made.
    if (SceneRoot == FShownRoot && SceneRoot != nullptr && SceneRoot->BuildStamp() == FShownStamp)
        return;
    TWaitCursor hourglass;
    RebuildNodes();
}

TGObject* TForm_PointsTreeView::SelectedObject() const
{
    QTreeWidgetItem* node = FUi->TVWGobj->currentItem();
    if (node != nullptr && node->isSelected())
        if (TGObject* object = TreeNodeObject(node))
            return object;
    return SceneRoot;
}

void TForm_PointsTreeView::RefreshTree()
{
    TWaitCursor hourglass;
    if (SceneRoot != nullptr)
        SceneRoot->BuildList(SceneRoot->ListId());
    RebuildNodes();
}

void TForm_PointsTreeView::RebuildNodes()
{
    QTreeWidget* tree = FUi->TVWGobj;
    tree->clear();
    FShownRoot = SceneRoot;
    if (SceneRoot == nullptr)
        return;
    FShownStamp = SceneRoot->BuildStamp();
    // The root node and its containers, clusters and points of the first
    // level; deeper nodes are made on expansion (FillNode). Filled while
    // detached and then inserted once.
    auto* top = new QTreeWidgetItem(QStringList(SceneRoot->Name()));
    SetTreeNodeObject(top, SceneRoot);
    for (int i = 0; i < SceneRoot->Count(); ++i)
        if (QTreeWidgetItem* child = LazyNode(SceneRoot->GetChild(i)))
            top->addChild(child);
    tree->addTopLevelItem(top);
}

void TForm_PointsTreeView::FillNode(QTreeWidgetItem* node)
{
    if (node == nullptr || !node->data(0, UnfilledRole).toBool())
        return;
    node->setData(0, UnfilledRole, QVariant());
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QList<QTreeWidgetItem*> children;
    TGObject* object = TreeNodeObject(node);
    if (auto* cluster = dynamic_cast<TG2DPoints*>(object)) {
        children.reserve(cluster->PointCount());
        for (int i = 0; i < cluster->PointCount(); ++i) {
            TG2DPoint* point = cluster->Point(i);
            QTreeWidgetItem* child = NewNode(point->NodeText(), point);
            MarkUnfilled(child);
            children.append(child);
        }
    } else if (auto* point = dynamic_cast<TG2DPoint*>(object)) {
        // The detail lines carry the point, as FillTreeNode makes them.
        for (const QString& text : point->DetailTexts())
            children.append(NewNode(text, point));
    }
    node->addChildren(children);
}

void TForm_PointsTreeView::PopupMenuTreeViewPopup()
{
    TGObject* object = SelectedObject();
    if (object == nullptr)
        return;
    const bool isCluster = dynamic_cast<TG2DPoints*>(object) != nullptr;
    const bool isContainer = dynamic_cast<TGObjects*>(object) != nullptr;
    FUi->PopItHighLigth->setEnabled(object->PointCount() > 0);
    FUi->PopItAddPoint->setEnabled(isCluster || isContainer);
    FUi->PopItAddCluster->setEnabled(isContainer);
    FUi->PopItAddCplx->setEnabled(isContainer);
    FUi->PopItDelete->setEnabled(true);
    FUi->PopItHighLigth->setChecked(object->Highlighted());
}

void TForm_PointsTreeView::PopItHighLigthClick()
{
    TGObject* object = SelectedObject();
    if (object == nullptr)
        return;
    TWaitCursor hourglass;
    object->Highlight(!object->Highlighted()); // recompiles the root itself
    // The tree shown still holds the same objects.
    if (SceneRoot == FShownRoot && SceneRoot != nullptr)
        FShownStamp = SceneRoot->BuildStamp();
}

void TForm_PointsTreeView::PopItAddPointClick()
{
    if (Form_AddPoint == nullptr || Form_AddPoint->ShowModal() != TModalForm::mrOk)
        return;
    TGObject* target = SelectedObject();
    TVector3 position, velocity;
    LatLongToVector(position, NewPointLongitude, NewPointLatitude, 1);
    InitialVelocity(position, velocity);
    if (auto* container = dynamic_cast<TGObjects*>(target)) {
        auto point = std::make_unique<TG2DPoint>(NewPointName, NewPointColor, NewPointMass, position, velocity,
                                                 container->Count(), container);
        if (container->Add(point.get()))
            point.release(); // owned by the container now
    } else if (auto* cluster = dynamic_cast<TG2DPoints*>(target)) {
        cluster->AddPoint(new TG2DPoint(NewPointName, NewPointColor, NewPointMass, position, velocity,
                                        cluster->PointCount(), cluster));
    } else {
        throw Exception("Ajout d'un point anormal ici");
    }
    RefreshTree(); // recompiles the root once, then rebuilds the tree
}

void TForm_PointsTreeView::PopItAddClusterClick()
{
    if (Form_AddCluster == nullptr || Form_AddCluster->ShowModal() != TModalForm::mrOk)
        return;
    auto* container = dynamic_cast<TGObjects*>(SelectedObject());
    if (container == nullptr)
        throw Exception("Ajout d'un amas impossible");
    TWaitCursor hourglass;
    std::unique_ptr<TG2DPoints> cluster(NewRandomCluster(NewClusterSize, NewClusterName, NewClusterColor, container));
    if (container->Add(cluster.get()))
        cluster.release();
    RefreshTree(); // recompiles the root once, then rebuilds the tree
}

void TForm_PointsTreeView::PopItAddCplxClick()
{
    if (Form_AddCplx == nullptr || Form_AddCplx->ShowModal() != TModalForm::mrOk)
        return;
    auto* container = dynamic_cast<TGObjects*>(SelectedObject());
    if (container == nullptr)
        throw Exception("Ajout d'un complexe anormal ici");
    auto complex = std::make_unique<TGObjects>(NewComplexName, container);
    if (container->Add(complex.get()))
        complex.release();
    RefreshTree(); // recompiles the root once, then rebuilds the tree
}

void TForm_PointsTreeView::PopItDeleteClick()
{
    TWaitCursor hourglass;
    TGObject* object = SelectedObject();
    if (object != nullptr)
        object->RemoveFromParent(); // the root stays: it has no parent
    RefreshTree();
}
