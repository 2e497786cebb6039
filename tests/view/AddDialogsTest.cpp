// The add dialogs driven as the learner does: typed text, clicks, the colour
// button, with the dialogs double answering the boxes.

#include "ViewTestSupport.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "view/AddClusterForm.h"
#include "view/AddCplxForm.h"
#include "view/AddPointForm.h"
#include "scene/SceneState.h"
#include "view/FormHelpers.h"
#include "view/SpinEdit.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {


// Replaces the box's text through real key events, selecting everything and deleting it before
// typing. Whatever the dialog does per keystroke therefore runs as it would for the learner, which
// setText would not trigger.
void Retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Shows the dialog modally and runs `answer` inside it.
template <class TDialog>
int RunModal(TDialog& dialog, std::function<void()> answer)
{
    // The hook is set before ShowModal because ShowModal does not return until the dialog closes.
    // Every answer given here ends with OK, cancel or Close, and the value returned is the modal
    // result that this ending set.
    WhenModalAppears([answer](QWidget*) { answer(); });
    return dialog.ShowModal();
}

class AddClusterDialog : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the recording dialogs
    // are installed before the dialog is created and stay installed until after it is gone.
    TRecordingDialogs Boxes;
    TScopedDialogs Installed{Boxes};
    TForm_AddCluster Dialog;
    // Controls are looked up by object name, so these names must match those the form gives its
    // children.
    QPushButton* BAddOK = Part<QPushButton>(&Dialog, "BAddOK");
    QPushButton* BAddKO = Part<QPushButton>(&Dialog, "BAddKO");
    QPushButton* BAddCol = Part<QPushButton>(&Dialog, "BAddCol");
    QLineEdit* EClusName = Part<QLineEdit>(&Dialog, "EClusName");
    QLineEdit* EClusCol = Part<QLineEdit>(&Dialog, "EClusCol");
    TSpinEdit* SpENbClusPt = Part<TSpinEdit>(&Dialog, "SpENbClusPt");

    // Types into the spin edit's inner line edit rather than setting its value, so the count goes
    // through the same text parsing as a typed one, then confirms with OK.
    int TypeCountAndConfirm(const QString& count)
    {
        return RunModal(Dialog, [this, count]() {
            Retype(SpENbClusPt->findChild<QLineEdit*>(), count);
            QTest::mouseClick(BAddOK, Qt::LeftButton);
        });
    }
};

TEST_F(AddClusterDialog, CountIsReadAsAnIntegerAndKeptInRange)
{
    // The count is clamped to 1..5000: 9999 becomes 5000 and 0 becomes 1, and a lone minus sign,
    // which is no number, also ends at 1. The name stays at its default and no message box
    // appears.
    EXPECT_EQ(TypeCountAndConfirm("9999"), TModalForm::mrOk);
    EXPECT_EQ(NewClusterSize, 5000);
    EXPECT_EQ(TypeCountAndConfirm("0"), TModalForm::mrOk);
    EXPECT_EQ(NewClusterSize, 1);
    EXPECT_EQ(TypeCountAndConfirm("-"), TModalForm::mrOk);
    EXPECT_EQ(NewClusterSize, 1);
    EXPECT_EQ(TypeCountAndConfirm("250"), TModalForm::mrOk);
    EXPECT_EQ(NewClusterSize, 250);
    EXPECT_EQ(NewClusterName, "Galaxie 1");
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

TEST_F(AddClusterDialog, CancelAndCloseBoxLeaveTheResultsAlone)
{
    // Values no dialog would produce, so any write on cancel shows up.
    NewClusterName = "avant";
    NewClusterSize = 7;
    EXPECT_EQ(RunModal(Dialog, [this]() {
                  Retype(EClusName, "Autre");
                  QTest::mouseClick(BAddKO, Qt::LeftButton);
              }),
              TModalForm::mrCancel);
    // Closing the window counts as cancelling, like the cancel button.
    EXPECT_EQ(RunModal(Dialog, [this]() { Dialog.Close(); }), TModalForm::mrCancel);
    EXPECT_EQ(NewClusterName, "avant");
    EXPECT_EQ(NewClusterSize, 7);
    EXPECT_FALSE(Dialog.isVisible());
    // The text of the last use stays for the next one.
    EXPECT_EQ(EClusName->text(), "Autre");
}

TEST_F(AddClusterDialog, ColourButtonRepaintsTheSwatchWhateverTheAnswer)
{
    // The stored colour is 255 and the swatch is then painted 0, so a swatch showing 255 after a
    // cancelled choice proves it was repainted from the stored colour.
    NewClusterColor = 255;
    RunModal(Dialog, [this]() {
        SetSwatchColor(EClusCol, 0); // something else, to see the repaint
        Boxes.ColorAnswer = TColorDialogResult::Cancelled;
        QTest::mouseClick(BAddCol, Qt::LeftButton);
        EXPECT_EQ(SwatchColor(EClusCol), 255);
        EXPECT_EQ(NewClusterColor, 255);

        Boxes.ColorAnswer = TColorDialogResult::Chosen;
        Boxes.ChosenColor = 0x00FF00;
        QTest::mouseClick(BAddCol, Qt::LeftButton);
        EXPECT_EQ(SwatchColor(EClusCol), 0x00FF00);

        // An unavailable colour dialog shows one message, checked after the run, and leaves the
        // colour at the earlier 0x00FF00 rather than taking 0x0000FF.
        Boxes.ColorAnswer = TColorDialogResult::Unavailable;
        Boxes.ChosenColor = 0x0000FF;
        QTest::mouseClick(BAddCol, Qt::LeftButton);
        QTest::mouseClick(BAddKO, Qt::LeftButton);
    });
    // Confirmed colours stay even though the dialog was cancelled.
    EXPECT_EQ(NewClusterColor, 0x00FF00);
    // One request per click, three in all, but only the unavailable case shows a box.
    EXPECT_EQ(Boxes.ColorRequests, 3);
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_EQ(Boxes.Shown[0].Text, QString::fromUtf8("Impossible de charger la boîte de dialogue de sélection de couleurs"));
    // NewClusterColor is program-wide and outlives the fixture, so it is put back for the tests
    // that follow.
    NewClusterColor = 255;
}

TEST_F(AddClusterDialog, IsCentredOnEachShowing)
{
    RunModal(Dialog, [this]() {
        const QRect screen = Dialog.screen()->geometry();
        // half rounds size / 2 computed in long double: with a 1920 wide screen and a 300 wide
        // dialog, the expected left is 960 - 150 = 810.
        const auto half = [](int size) { return static_cast<int>(Round(size / 2.0L)); };
        // A window manager adds its frame after the first placement, which
        // then counted the client area only: allow half the frame.
        const int slackX = (Dialog.Width() - Dialog.width()) / 2;
        const int slackY = (Dialog.Height() - Dialog.height()) / 2;
        EXPECT_NEAR(Dialog.Left(), half(screen.width()) - half(Dialog.Width()), slackX);
        EXPECT_NEAR(Dialog.Top(), half(screen.height()) - half(Dialog.Height()), slackY);
        // The dialog is also expected to stay on top of other windows.
        EXPECT_TRUE(Dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(BAddKO, Qt::LeftButton);
    });
}

// Centred before it was ever shown, a dialog counts with the frame the
// window manager will give it, so that its outer frame is centred from the
// first showing on, like at every later one.
TEST(AddDialogs, FirstCentringCountsTheFrameTheyWillHave)
{
    // The frame extra is set only around the construction, where the first centring happens, and
    // cleared at once so later dialogs are not affected. 281 x 90 is the client size checked at
    // the end of this file.
    SetStandardFrameExtra(QSize(8, 27));
    TForm_AddCplx dialog;
    SetStandardFrameExtra(QSize());
    const QRect screen = dialog.screen()->geometry();
    const auto half = [](int size) { return static_cast<int>(Round(size / 2.0L)); };
    EXPECT_EQ(dialog.Left(), half(screen.width()) - half(281 + 8));
    EXPECT_EQ(dialog.Top(), half(screen.height()) - half(90 + 27));

    // Centred while it appears, before the window manager framed it, a
    // dialog puts its client area where it will sit inside that frame.
    SetStandardFrameExtra(QSize(2, 25), QPoint(1, 20));
    TForm_AddCluster cluster;
    QPoint clientAt;
    // The client position is read from inside the modal hook, while the dialog is appearing and
    // before cancel closes it.
    WhenModalAppears([&](QWidget*) {
        clientAt = cluster.geometry().topLeft();
        QTest::mouseClick(Part<QPushButton>(&cluster, "BAddKO"), Qt::LeftButton);
    });
    cluster.ShowModal();
    SetStandardFrameExtra(QSize());
    // The frame is centred, then offset by the client's place in it: with a 1920 wide screen and a
    // 300 wide client, 960 - half(302) + 1 = 960 - 151 + 1 = 810.
    EXPECT_EQ(clientAt, QPoint(half(screen.width()) - half(cluster.width() + 2) + 1,
                               half(screen.height()) - half(cluster.height() + 25) + 20));
}

// The toolkit's own dialogs, the colour dialog first, speak French.
TEST(ColourDialog, SpeaksFrench)
{
    QColorDialog dialog;
    EXPECT_NE(dialog.windowTitle(), "Select Color");
    QStringList buttons;
    // The ampersand marks the mnemonic letter and is removed before captions are compared.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(buttons.contains("Annuler")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Cancel"));
}

TEST(AddCplxDialog, StoresTheNameOnOkOnly)
{
    TForm_AddCplx dialog;
    auto* EClxName = Part<QLineEdit>(&dialog, "EClxName");
    auto* BAddCplxOK = Part<QPushButton>(&dialog, "BAddCplxOK");
    auto* BAddCplxKO = Part<QPushButton>(&dialog, "BAddCplxKO");
    EXPECT_EQ(RunModal(dialog, [&]() {
                  Retype(EClxName, "");
                  QTest::mouseClick(BAddCplxOK, Qt::LeftButton);
              }),
              TModalForm::mrOk);
    EXPECT_EQ(NewComplexName, ""); // an empty name is accepted
    // Cancel leaves the stored name empty, but the typed text stays in the box for the next
    // showing.
    EXPECT_EQ(RunModal(dialog, [&]() {
                  Retype(EClxName, "Amas 2");
                  QTest::mouseClick(BAddCplxKO, Qt::LeftButton);
              }),
              TModalForm::mrCancel);
    EXPECT_EQ(NewComplexName, "");
    // Enter does not confirm.
    EXPECT_EQ(RunModal(dialog, [&]() {
                  QTest::keyClick(EClxName, Qt::Key_Return);
                  EXPECT_TRUE(dialog.isVisible());
                  QTest::mouseClick(BAddCplxOK, Qt::LeftButton);
              }),
              TModalForm::mrOk);
    EXPECT_EQ(NewComplexName, "Amas 2");
    // 281 x 90 is the size the centring test above computes with.
    EXPECT_EQ(dialog.size(), QSize(281, 90));
}

} // namespace

namespace {

class AddPointDialog : public ::testing::Test {
protected:
    TRecordingDialogs Boxes;
    TScopedDialogs Installed{Boxes};
    TForm_AddPoint Dialog;
    QLineEdit* EPtName = Part<QLineEdit>(&Dialog, "EPtName");
    QLineEdit* EAddPtLat = Part<QLineEdit>(&Dialog, "EAddPtLat");
    QLineEdit* EAddPtLong = Part<QLineEdit>(&Dialog, "EAddPtLong");
    QLineEdit* EAddPtMass = Part<QLineEdit>(&Dialog, "EAddPtMass");
    QLineEdit* EPtCol = Part<QLineEdit>(&Dialog, "EPtCol");
    QPushButton* BAddOK = Part<QPushButton>(&Dialog, "BAddOK");
    QPushButton* BAddKO = Part<QPushButton>(&Dialog, "BAddKO");
    QPushButton* BAddCol = Part<QPushButton>(&Dialog, "BAddCol");
};

TEST_F(AddPointDialog, OkStoresTheValuesUncheckedAgainstTheirRanges)
{
    // The swatch opens on the stored point colour. A latitude of 120 is past any geographic range,
    // yet it is stored, as are the empty name and the other values.
    EXPECT_EQ(RunModal(Dialog, [this]() {
                  EXPECT_EQ(SwatchColor(EPtCol), NewPointColor);
                  Retype(EPtName, "");
                  Retype(EAddPtLat, "120");
                  Retype(EAddPtLong, "-30");
                  Retype(EAddPtMass, "2.5");
                  QTest::mouseClick(BAddOK, Qt::LeftButton);
              }),
              TModalForm::mrOk);
    EXPECT_EQ(NewPointName, "");
    EXPECT_EQ(NewPointLatitude, 120);
    EXPECT_EQ(NewPointLongitude, -30);
    EXPECT_EQ(NewPointMass, 2.5L);
    EXPECT_TRUE(Boxes.Shown.isEmpty());
    // The next showing starts from the texts of this one.
    EXPECT_EQ(EAddPtLat->text(), "120");
}

TEST_F(AddPointDialog, LeavingANumericBoxWithBadTextKeepsTheFocusThere)
{
    RunModal(Dialog, [this]() {
        // Focus moves take effect only in an active window, so the test waits for activation
        // before relying on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
        Retype(EAddPtLat, "12x");
        EXPECT_TRUE(Boxes.Shown.isEmpty()); // typing alone says nothing
        // Moving the focus with the tab reason stands for leaving the box. The check runs then,
        // pulls the focus back and shows one message with the application title as caption.
        EPtName->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), EAddPtLat);
        ASSERT_EQ(Boxes.Shown.size(), 1);
        EXPECT_EQ(Boxes.Shown[0].Text, "Bad floating point format");
        EXPECT_EQ(Boxes.Shown[0].Caption, ApplicationTitle());

        // Valid text lets the focus leave and adds no message.
        Retype(EAddPtLat, "12.5");
        EPtName->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), EPtName);
        EXPECT_EQ(Boxes.Shown.size(), 1);
        QTest::mouseClick(BAddKO, Qt::LeftButton);
    });
}

TEST_F(AddPointDialog, OkWithAnUnconvertibleBoxFailsAfterTheBoxesBeforeIt)
{
    // Sentinel values that only a store by OK could overwrite.
    NewPointName = "avant";
    NewPointLatitude = 5;
    RunModal(Dialog, [this]() {
        Retype(EPtName, "Lune");
        Retype(EAddPtMass, "3");
        // setText sends no key events, so the bad latitude meets only the conversion done by OK.
        EAddPtLat->setText("nord");
        QTest::mouseClick(BAddOK, Qt::LeftButton); // the application reports the error
        // The failing conversion leaves the dialog open with no modal result. Name and mass were
        // stored before it, while the latitude keeps its sentinel 5.
        EXPECT_TRUE(Dialog.isVisible());
        EXPECT_EQ(Dialog.ModalResult(), TModalForm::mrNone);
        EAddPtLat->setText("0");
        QTest::mouseClick(BAddKO, Qt::LeftButton);
    });
    EXPECT_EQ(NewPointName, "Lune");
    EXPECT_EQ(NewPointMass, 3);
    EXPECT_EQ(NewPointLatitude, 5);
    ASSERT_FALSE(Boxes.Shown.isEmpty());
    EXPECT_EQ(Boxes.Shown.last().Kind, "error");
}

TEST_F(AddPointDialog, ColourChoiceChangesTheHandAddedPointColour)
{
    const int before = NewPointColor;
    RunModal(Dialog, [this]() {
        Boxes.ColorAnswer = TColorDialogResult::Chosen;
        Boxes.ChosenColor = 0xFF0000;
        QTest::mouseClick(BAddCol, Qt::LeftButton);
        EXPECT_EQ(SwatchColor(EPtCol), 0xFF0000);
        QTest::mouseClick(BAddKO, Qt::LeftButton);
    });
    EXPECT_EQ(NewPointColor, 0xFF0000);
    NewPointColor = before;
}

} // namespace
