// Every caption of every window of the program is whole: each label, button,
// check box, radio button and group box title fits the room its widget
// gives it, measured with the widget's own font. A window whose form font
// is missing falls back to the toolkit's larger default and cuts them.

#include "app/InformationForm.h"
#include "view/AddClusterForm.h"
#include "view/AddCplxForm.h"
#include "view/AddPointForm.h"
#include "view/ChangeVisuForm.h"
#include "view/PointsTreeViewForm.h"
#include "view/SGLPointsForm.h"

#include "TutorialFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace {

// The width a caption needs and the width it has, for the widgets that
// show one; false for the others.
bool CaptionRoom(QWidget* widget, QString& text, int& needed, int& room)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const auto width = [&metrics](const QString& caption) {
        return metrics.size(Qt::TextShowMnemonic, caption).width();
    };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        if (text.isEmpty() || Qt::mightBeRichText(text) || label->wordWrap())
            return false;
        needed = width(text);
        room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        text = group->title();
        if (text.isEmpty())
            return false;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        needed = width(text);
        room = std::min(title.right(), group->width() - 1) - std::max(title.left(), 0) + 1;
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
        if (text.isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        needed = width(text);
        room = button->style()->subElementRect(contents, &option, button).width();
        return true;
    }
    return false;
}

// "Name: text (needs N px, has M)" for every visible caption that does not fit.
QStringList CutCaptions(QWidget* window)
{
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString text;
        int needed = 0, room = 0;
        if (CaptionRoom(widget, text, needed, room) && needed > room)
            cut << QStringLiteral("%1 %2: \"%3\" needs %4 px, has %5")
                       .arg(window->objectName(), widget->objectName(), text)
                       .arg(needed)
                       .arg(room);
    }
    return cut;
}

class CaptionsFit : public TTutorialFixture {
protected:
    void TearDown() override
    {
        if (Form_SGLPoints != nullptr) {
            Form_SGLPoints->ReturnWindow = nullptr;
            Form_SGLPoints->Close();
        }
        TTutorialFixture::TearDown();
    }
};

TEST_F(CaptionsFit, EveryCaptionOfEveryWindowIsWhole)
{
    PressChapter(0); // the page window
    ASSERT_NE(Form_Html, nullptr);
    PressChapter(1); // the information and scene windows and their companions
    ASSERT_NE(Form_SGLPoints, nullptr);
    const QList<QWidget*> companions{Form_ChangeVisu, Form_PointsTreeView, Form_AddPoint, Form_AddCluster,
                                     Form_AddCplx};
    for (QWidget* companion : companions)
        companion->show();
    const QList<QWidget*> windows{Form_Korvalith, Form_SommaireViewer, Form_Html,    InformationWindow(),
                                  Form_SGLPoints, Form_ChangeVisu,     Form_PointsTreeView, Form_AddPoint,
                                  Form_AddCluster, Form_AddCplx};
    int captions = 0;
    QStringList cut;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            QString text;
            int needed, room;
            captions += widget->isVisibleTo(window) && CaptionRoom(widget, text, needed, room) ? 1 : 0;
        }
        cut << CutCaptions(window);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(captions, 50) << "the windows' captions were all looked at";
    for (QWidget* companion : companions)
        companion->hide();
}

} // namespace
