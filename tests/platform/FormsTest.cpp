/*
 * Checks how TForm places windows, tracks window states, shows and closes, and how it reports
 * activation, along with TQtDialogs' boxes and the application's handling of exceptions thrown
 * from a signal handler. TProbeForm overrides the form's hooks to count each call and to accept or
 * refuse a close, so each test drives a form and then reads the counters. Every box that blocks is
 * answered by a callback given to WhenModalAppears before the call that opens it.
 * TRecordingDialogs, put in place by TScopedDialogs, records boxes instead of showing them.
 */
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include "TestSupport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The counters go up only when TForm calls the matching hook, and FormCloseQuery returns
// AllowClose, so a test can refuse a close.
class TProbeForm : public TForm {
public:
    int Shows = 0;
    int Activations = 0;
    int Deactivations = 0;
    int Closes = 0;
    bool AllowClose = true;

protected:
    bool FormCloseQuery() override { return AllowClose; }
    void FormClose() override { ++Closes; }
    void FormShow() override { ++Shows; }
    void FormActivate() override { ++Activations; }
    void FormDeactivate() override { ++Deactivations; }
};

// Shows the form and waits up to 3000 ms for the window system to make it active; callers ASSERT
// on the result so they never read counters from a form that did not become active.
bool Activate(TForm& form)
{
    form.Show();
    return QTest::qWaitForWindowActive(&form, 3000);
}

} // namespace

// The form keeps its width of 250 and is placed so that its right edge meets the reference's left
// edge at 100, giving 100 - 250 = -150; it takes the reference's top and height.
TEST(Forms, PlaceFormLeftOfMayGiveANegativeLeftEdge)
{
    TProbeForm reference, form;
    reference.SetBounds(100, 50, 300, 400);
    form.SetBounds(0, 0, 250, 100);
    PlaceFormLeftOf(&form, &reference);
    EXPECT_EQ(form.Left(), -150);
    EXPECT_EQ(form.Top(), 50);
    EXPECT_EQ(form.Height(), 400);
    EXPECT_EQ(form.Width(), 250);

    // Hidden windows count with the frame the window manager will give
    // them, so that the outer frames meet edge to edge once shown.
    SetStandardFrameExtra(QSize(2, 25));
    reference.SetBounds(426, 78, 599, 547);
    // SetWidth(288) counts the frame: the client width becomes 288 - 2 = 286, so the outer right
    // edge is at 426, and the client height 547 - 25 = 522 makes the outer height match the
    // reference.
    form.SetWidth(288);
    PlaceFormLeftOf(&form, &reference);
    EXPECT_EQ(form.width(), 286);
    EXPECT_EQ(form.Left() + form.Width(), 426);
    EXPECT_EQ(form.height(), 547 - 25);
    // Goes back to an empty size so that later tests place hidden windows without a frame.
    SetStandardFrameExtra(QSize());
}

// On a hidden form, SetWindowState records the state and does not show it.
TEST(Forms, WindowStatesDoNotShowAHiddenWindow)
{
    TProbeForm form;
    form.SetWindowState(TWindowState::wsMinimized);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
    form.SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    // Minimised from maximised, it stays maximised underneath.
    form.SetWindowState(TWindowState::wsMinimized);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
    // Qt keeps the maximised flag beneath the minimised one.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.SetWindowState(TWindowState::wsNormal);
    // wsNormal clears every Qt state flag.
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(form.Visible());
}

// When FormCloseQuery refuses, the form stays visible and FormClose is not called; an accepted
// close hides the form, which can be shown again.
TEST(Forms, CloseAsksFirstAndOnlyHides)
{
    TProbeForm form;
    form.Show();
    EXPECT_EQ(form.Shows, 1);
    form.AllowClose = false;
    EXPECT_FALSE(form.Close());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Closes, 0);
    form.AllowClose = true;
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Closes, 1);
    form.Show();
    EXPECT_EQ(form.Shows, 2);
    form.Show();
    EXPECT_EQ(form.Shows, 2) << "already shown";
    // A minimised window is still visible; bringing it back is a showing.
    form.SetWindowState(TWindowState::wsMinimized);
    form.Show();
    EXPECT_EQ(form.Shows, 3);
}

TEST(Forms, AnotherProgramWindowDeactivatesButABoxDoesNot)
{
    TProbeForm first, second;
    ASSERT_TRUE(Activate(first));
    ASSERT_TRUE(Activate(second));
    // Activating the second form deactivates the first exactly once.
    EXPECT_EQ(first.Deactivations, 1);
    EXPECT_EQ(TForm::ActiveForm(), &second);

    // A message box opened by the active window does not count.
    bool answered = false;
    // Escape dismisses the box, so ShowMessage returns and the test can go on.
    WhenModalAppears([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        answered = true;
    });
    TQtDialogs real;
    real.ShowMessage("caption", "text");
    EXPECT_TRUE(answered);
    EXPECT_EQ(second.Deactivations, 0);
    EXPECT_EQ(TForm::ActiveForm(), &second);
}

// Confirm returns true only when OK is pressed; dismissing the box in any other way gives false.
TEST(Dialogs, ConfirmationBoxAnswersOkOnlyForOk)
{
    TQtDialogs real;
    // Escape and the close box count as "Annuler".
    WhenModalAppears([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(real.Confirm("Confirmation", "Quitter l'application ?"));
    WhenModalAppears([](QWidget* box) { box->close(); });
    EXPECT_FALSE(real.Confirm("Confirmation", "Quitter l'application ?"));

    QString caption, text;
    QStringList buttons;
    // Records the box's title, text and button labels, and checks that OK is the default before
    // Return presses it.
    WhenModalAppears([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        EXPECT_EQ(box->defaultButton()->text(), "OK");
        QTest::keyClick(box, Qt::Key_Return); // the default button
    });
    EXPECT_TRUE(real.Confirm("Confirmation", "Quitter l'application ?"));
    EXPECT_EQ(caption, "Confirmation");
    EXPECT_EQ(text, "Quitter l'application ?");
    EXPECT_TRUE(buttons.contains("OK"));
    EXPECT_TRUE(buttons.contains("Annuler"));
}

// The exception is caught outside the slot and shown once as an "error" box titled with the
// application's name, and the second click shows that events are still handled.
TEST(Application, AFailureInAHandlerIsShownAndTheProgramGoesOn)
{
    TRecordingDialogs dialogs;
    TScopedDialogs installed(dialogs);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw EProcessError("Table has too many Columns"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(dialogs.Shown.size(), 1);
    EXPECT_EQ(dialogs.Shown[0].Kind, "error");
    EXPECT_EQ(dialogs.Shown[0].Caption, ApplicationTitle());
    EXPECT_EQ(dialogs.Shown[0].Text, "Table has too many Columns");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(dialogs.Shown.size(), 2);
}
