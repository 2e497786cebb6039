// What forms submit, driven through their real widgets: Enter in a single
// field, radio groups per form, check boxes, lists, memos, submit, reset
// and image buttons, and controls outside any FORM.

#include "FormTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Pairs = std::vector<std::string>;

// Each helper works a real Qt widget of a form control, so the test goes through the same signal
// path a user's input would. Submissions and Clicks hold what the page reported.
class FormSubmitTest : public TFormTest {
protected:
    void PressEnterIn(TEditFormControlObj* control)
    {
        QLineEdit* edit = Widget<QLineEdit>(control);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // Delivers posted events before returning, so the caller sees any submission the key led
        // to.
        DeliverPosted();
    }
    void Click(TButtonFormControlObj* control)
    {
        QPushButton* button = Widget<QPushButton>(control);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Delivers posted events after the click for the same reason as PressEnterIn.
        DeliverPosted();
    }
    void Click(TRadioButtonFormControlObj* control)
    {
        ASSERT_NE(control, nullptr);
        // The click goes to the inner Button, not to WindowControl, which is the panel around it.
        // No posted events are delivered here.
        QTest::mouseClick(qobject_cast<QRadioButton*>(control->Button.data()), Qt::LeftButton);
    }
};

TEST_F(FormSubmitTest, EnterSubmitsAFormWithOneVisibleFieldOnly)
{
    // The first form has one visible text field plus a hidden one, so Enter submits it. The second
    // form has two text fields, so Enter does not. The é and à bytes must come back unchanged in
    // the results.
    Load("<form action=\"cherche.htm\" method=\"POST\" target=\"t\" enctype=\"text/plain\">"
         "<input name=q value=\"d\xE9j\xE0\"><input type=hidden name=h value=1></form>"
         "<form action=\"deux.htm\"><input name=a value=1><input name=b value=2></form>");
    PressEnterIn(Control<TEditFormControlObj>(0));
    ASSERT_EQ(Submissions.size(), 1u);
    EXPECT_EQ(Submissions[0].Action, "cherche.htm");
    EXPECT_EQ(Submissions[0].Method, "POST");
    EXPECT_EQ(Submissions[0].Target, "t");
    EXPECT_EQ(Submissions[0].EncType, "text/plain");
    // Pairs come back in document order, and the hidden field is included.
    EXPECT_EQ(Submissions[0].Results, (Pairs { "q=d\xE9j\xE0", "h=1" }));

    PressEnterIn(Control<TEditFormControlObj>(1));
    PressEnterIn(Control<TEditFormControlObj>(2));
    EXPECT_EQ(Submissions.size(), 1u) << "two text fields: Enter does not submit";
}

TEST_F(FormSubmitTest, TypedTextIsSubmittedAndResetRestoresThePage)
{
    // TYPE select and textarea are unknown types for INPUT: text fields.
    Load("<form><input name=q value=abc> <input type=checkbox name=c checked>"
         "<input type=select name=s value=x><input type=TextArea name=t value=y>"
         "<input type=submit name=go value=\"Envoyer\"> <input type=reset></form>");
    // Indices 1 and 2 are the TYPE=select and TYPE=TextArea inputs, created as edit boxes.
    EXPECT_NE(Control<TEditFormControlObj>(1), nullptr);
    EXPECT_NE(Control<TEditFormControlObj>(2), nullptr);
    EXPECT_EQ(Control<TListFormControlObj>(), nullptr);
    EXPECT_EQ(Control<TTextAreaFormControlObj>(), nullptr);
    QLineEdit* edit = Widget<QLineEdit>(Control<TEditFormControlObj>());
    edit->clear();
    QTest::keyClicks(edit, "xyz");
    // The click unchecks the box that started checked, so c is missing from the results.
    QTest::mouseClick(Widget<QCheckBox>(Control<TCheckBoxFormControlObj>()), Qt::LeftButton);
    Click(Control<TButtonFormControlObj>(0));
    ASSERT_EQ(Submissions.size(), 1u);
    EXPECT_EQ(Submissions[0].Method, "Get");
    // The method defaults to "Get". Only the clicked submit button adds its pair; the reset button
    // adds nothing.
    EXPECT_EQ(Submissions[0].Results, (Pairs { "q=xyz", "s=x", "t=y", "go=Envoyer" }));

    // Index 1 is the reset button. It restores both the typed text and the check box, and without
    // VALUE its caption is "Reset".
    Click(Control<TButtonFormControlObj>(1));
    EXPECT_EQ(edit->text(), "abc");
    EXPECT_TRUE(Control<TCheckBoxFormControlObj>()->Checked());
    EXPECT_EQ(Submissions.size(), 1u) << "reset submits nothing";
    EXPECT_EQ(Widget<QPushButton>(Control<TButtonFormControlObj>(1))->text(), "Reset");
}

TEST_F(FormSubmitTest, RadioNamesMatchWithoutCaseWithinOneFormOnly)
{
    // Names "a" and "A" form one group in the first form. The radio with value 3 has no NAME, and
    // the second form has its own "a".
    Load("<form><input type=radio name=a value=1 checked onclick=\"choix(1)\">"
         "<input type=radio name=A value=2><input type=radio value=3 checked>"
         "<input type=submit></form>"
         "<form><input type=radio name=a value=4 checked></form>");
    auto* first = Control<TRadioButtonFormControlObj>(0);
    auto* second = Control<TRadioButtonFormControlObj>(1);
    auto* unnamed = Control<TRadioButtonFormControlObj>(2);
    auto* otherForm = Control<TRadioButtonFormControlObj>(3);
    Click(second);
    EXPECT_FALSE(first->Checked());
    EXPECT_TRUE(second->Checked());
    EXPECT_TRUE(unnamed->Checked()) << "a radio without NAME is in no group";
    EXPECT_TRUE(otherForm->Checked()) << "the same name in another form is another group";

    Click(second);
    EXPECT_TRUE(second->Checked()) << "clicking a checked radio keeps it checked";
    Click(first);
    EXPECT_FALSE(second->Checked());
    // Every radio click is recorded, even on radios without ONCLICK, so three clicks give three
    // entries. The third one is the click on the first radio, with its ONCLICK text.
    ASSERT_EQ(Clicks.size(), 3u);
    EXPECT_EQ(Clicks[2].first, first);
    EXPECT_EQ(Clicks[2].second, "choix(1)");

    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 1u);
    // The radio without NAME submits an empty name with its value: "=3".
    EXPECT_EQ(Submissions[0].Results, (Pairs { "a=1", "=3" }));
}

TEST_F(FormSubmitTest, CheckBoxWithoutValueSubmitsOn)
{
    Load("<form><input type=checkbox name=c onclick=\"coche\"><input type=checkbox name=d value=oui>"
         "<input type=checkbox name=e value=non checked><input type=submit></form>");
    QTest::mouseClick(Widget<QCheckBox>(Control<TCheckBoxFormControlObj>(0)), Qt::LeftButton);
    QTest::mouseClick(Widget<QCheckBox>(Control<TCheckBoxFormControlObj>(2)), Qt::LeftButton);
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 1u);
    // c, checked without VALUE, sends "On". d was never checked, and e was unchecked by its click,
    // so neither appears.
    EXPECT_EQ(Submissions[0].Results, (Pairs { "c=On" }));
    // Both check box clicks are recorded; the first one carries c's ONCLICK text.
    ASSERT_GE(Clicks.size(), 2u);
    EXPECT_EQ(Clicks[0].second, "coche");
}

TEST_F(FormSubmitTest, ListsSubmitValuesElseCaptions)
{
    Load("<form><select name=m multiple><option value=1 selected>Un<option selected>Deux"
         "<option value=3>Trois</select>"
         "<select name=s><option value=a selected>A<option selected>Bee<option>C</select>"
         "<select name=n size=3><option>X<option selected>Y<option selected>Z</select>"
         "<select name=none><option>Premier<option>Second</select>"
         "<input type=submit></form>");
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 1u);
    // An option sends its VALUE, or its caption when it has none: m=1 and m=Deux. The one-line
    // list with two selected options sends the last (Bee). The SIZE=3 list without MULTIPLE
    // likewise keeps Z. A list with nothing selected sends its first option.
    EXPECT_EQ(Submissions[0].Results, (Pairs { "m=1", "m=Deux", "s=Bee", "n=Z", "none=Premier" }));

    // The learner's own choice replaces the page's.
    QListWidget* list = Widget<QListWidget>(Control<TListBoxFormControlObj>(0));
    list->item(0)->setSelected(false);
    list->item(2)->setSelected(true);
    // Index 2 of the drop-down is C.
    Widget<QComboBox>(Control<TComboFormControlObj>(0))->setCurrentIndex(2);
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 2u);
    EXPECT_EQ(Submissions[1].Results, (Pairs { "m=Deux", "m=3", "s=C", "n=Z", "none=Premier" }));
    // Only MULTIPLE gives multi-selection; SIZE alone keeps single selection.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(
        Widget<QListWidget>(Control<TListBoxFormControlObj>(1))->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(FormSubmitTest, TextAreaSubmitsOnePairPerLine)
{
    Load("<form><textarea name=t>un\ndeux &amp; <b>trois</b>\n</TEXTAREA>"
         "<textarea name=vide></textarea><input type=submit></form>");
    QPlainTextEdit* memo = Widget<QPlainTextEdit>(Control<TTextAreaFormControlObj>());
    EXPECT_EQ(memo->textCursor().position(), 0) << "the caret starts at the top";
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 1u);
    // The content is taken as written apart from the entity, so "&amp;" becomes "&" and "<b>"
    // stays as text. The trailing newline adds no empty pair, and the empty TEXTAREA sends
    // nothing.
    EXPECT_EQ(Submissions[0].Results, (Pairs { "t=un", "t=deux & <b>trois</b>" }));

    memo->setPlainText("a\nb\nc");
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 2u);
    EXPECT_EQ(Submissions[1].Results, (Pairs { "t=a", "t=b", "t=c" }));
}

TEST_F(FormSubmitTest, ControlsOutsideAnyFormGetAFormOfTheirOwn)
{
    Load("<input name=a value=1><form action=f.htm><input name=b value=2><input name=c></form>"
         "<input name=d value=4>");
    // The controls before and after the FORM each get an implicit form of their own, giving three
    // forms in all.
    ASSERT_EQ(Pane.SectionList().FormList.Count(), 3);
    EXPECT_EQ(Form(0)->Method, "Get");
    EXPECT_TRUE(Form(0)->Action.empty());
    EXPECT_EQ(Form(1)->ControlList.size(), 2u);
    EXPECT_EQ(Form(2)->ControlList.size(), 1u) << "after the end of FORM a control is alone again";
    PressEnterIn(Control<TEditFormControlObj>(0));
    // Index 3 is d: b and c, in the middle form, are indices 1 and 2. Each implicit form holds one
    // field, so Enter submits it alone.
    PressEnterIn(Control<TEditFormControlObj>(3));
    ASSERT_EQ(Submissions.size(), 2u);
    EXPECT_EQ(Submissions[0].Results, (Pairs { "a=1" }));
    EXPECT_EQ(Submissions[1].Results, (Pairs { "d=4" }));
}

TEST_F(FormSubmitTest, ImageButtonSubmitsTheClickPositionOnce)
{
    // A 40 x 30 picture is registered at this path; both image buttons name it in their SRC.
    AddPicture(QStringLiteral("C:\\Pages\\bouton.bmp"), 40, 30);
    Load("<form action=img.htm><input type=hidden name=h value=v>"
         "<input type=image name=pic src=\"bouton.bmp\"> <input type=image src=\"bouton.bmp\">"
         "<input type=submit name=s></form>");
    std::vector<TImageObj*> images;
    // The image objects are collected section by section in document order, so index 0 is the
    // named button.
    for (TObject* item : Pane.SectionList())
        if (auto* section = dynamic_cast<TSection*>(item))
            for (TObject* image : section->Images)
                images.push_back(static_cast<TImageObj*>(image));
    ASSERT_EQ(images.size(), 2u);
    ASSERT_NE(images[0]->MyFormControl, nullptr);
    // Clicking 7, 11 pixels inside the hit rectangle yields pic.x=7 and pic.y=11. The unnamed
    // button below yields plain x and y.
    QTest::mouseClick(Pane.PaintPanel(), Qt::LeftButton, {}, images[0]->HitRect().topLeft() + QPoint(7, 11));
    DeliverPosted();
    QTest::mouseClick(Pane.PaintPanel(), Qt::LeftButton, {}, images[1]->HitRect().topLeft() + QPoint(3, 4));
    DeliverPosted();
    Click(Control<TButtonFormControlObj>());
    ASSERT_EQ(Submissions.size(), 3u);
    EXPECT_EQ(Submissions[0].Action, "img.htm");
    EXPECT_EQ(Submissions[0].Results, (Pairs { "h=v", "pic.x=7", "pic.y=11" }));
    EXPECT_EQ(Submissions[1].Results, (Pairs { "h=v", "x=3", "y=4" }));
    // The third submission has no coordinates, so a click position is sent only with the
    // submission it caused. The submit button without VALUE sends "Submit".
    EXPECT_EQ(Submissions[2].Results, (Pairs { "h=v", "s=Submit" }));
}

TEST_F(FormSubmitTest, AClickHandlerMayReplaceThePage)
{
    Load("<form><input type=button value=Suite onclick=\"suite\"><input type=checkbox></form>");
    const QString next = QStringLiteral("C:\\Pages\\suite.htm");
    AddPage(next, "<p>Page suivante</p>");
    // The handler loads another page while the click is still being handled.
    Pane.SetOnObjectClick([&](QObject*, TObject*, const std::string& onClick) {
        if (onClick == "suite")
            Pane.LoadHtmlFile(next);
    });
    // QPointer becomes null once the old button is destroyed.
    QPointer<QPushButton> button = Widget<QPushButton>(Control<TButtonFormControlObj>());
    QTest::mouseClick(button, Qt::LeftButton);
    DeliverPosted();
    // Runs pending deferred deletions before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Pane.SectionList().FormControlList.empty());
    EXPECT_GE(IndexOfText("suivante"), 0);
    EXPECT_TRUE(button.isNull()) << "the old page's widgets are gone";
}

TEST_F(FormSubmitTest, NothingIsCollectedWithoutASubmitHandler)
{
    Load("<form><input name=q value=1></form>");
    // With no handler, SubmitInstalled is false and Enter has nothing to report to.
    Pane.SetOnFormSubmit(nullptr);
    EXPECT_FALSE(Pane.SubmitInstalled());
    TEditFormControlObj* field = Control<TEditFormControlObj>();
    PressEnterIn(field);
    // Nothing was kept for later: a handler installed afterwards hears
    // only the submissions that follow.
    Widget<QLineEdit>(field)->setText("2");
    std::vector<std::string> heard;
    Pane.SetOnFormSubmit([&heard](QObject*, const std::string&, const std::string&, const std::string&,
                             const std::string&, std::unique_ptr<TStringList> results) {
        for (int i = 0; i < results->Count(); ++i)
            heard.push_back(QStringToWin1252(results->Strings(i)));
    });
    PressEnterIn(field);
    EXPECT_EQ(heard, (Pairs { "q=2" }));
    EXPECT_TRUE(Submissions.empty()) << "the removed handler heard nothing";
    // The handler captures the local vector by reference, so it is removed before the vector goes
    // out of scope.
    Pane.SetOnFormSubmit(nullptr);
}

} // namespace
