// Form controls as page objects: sizes from their fonts, caps on absurd
// attributes, placement on the line, the radio panel's background, focus
// handling on long pages, scrolling, and many controls on one page.

#include "FormTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

class FormLayoutTest : public TFormTest {
protected:
    // Gives the width of one 'A' in the widget's own font. The expected widths below are this unit
    // times a column count plus a fixed margin; for example, size=10 gives 10 * a + 5.
    static int CharWidth(const QWidget* widget)
    {
        return QFontMetrics(widget->font()).horizontalAdvance(QLatin1Char('A'));
    }
    // Loads, lays out and paints a page; milliseconds.
    qint64 TimeLoadAndPaint(const std::string& html)
    {
        // The timer covers the whole of Load, so whatever layout and painting Load does is
        // counted. Callers keep the minimum of several runs to damp noise.
        QElapsedTimer timer;
        timer.start();
        Load(html);
        return timer.elapsed();
    }
};

TEST_F(FormLayoutTest, SizesFollowTheControlFonts)
{
    // The edit boxes come first in document order as indices 0, 1 and 2: SIZE 10, SIZE "7, 2"
    // (only the 7 counts) and no SIZE at all.
    Load("<form><input name=a size=10><input name=b size=\"7, 2\"><input name=c>"
         "<input type=submit value=\"Envoyer\"><input type=checkbox><input type=radio>"
         "<select name=s><option>Court<option>Bien plus long</select>"
         "<select name=l size=4><option>Un<option>Deux</select>"
         "<select name=m multiple><option>Un<option>Deux</select>"
         "<textarea name=t></textarea></form>");
    auto* sized = Widget<QLineEdit>(Control<TEditFormControlObj>(0));
    const int a = CharWidth(sized);
    EXPECT_EQ(sized->font().pixelSize(), 13) << "pre font at 10 points";
    // The 20-pixel height is fixed and does not follow the character width.
    EXPECT_EQ(sized->width(), 10 * a + 5);
    EXPECT_EQ(sized->height(), 20);
    EXPECT_EQ(Widget<QLineEdit>(Control<TEditFormControlObj>(1))->width(), 7 * a + 5);
    // Without SIZE an edit box is 20 columns wide: 20 * a + 5.
    EXPECT_EQ(Widget<QLineEdit>(Control<TEditFormControlObj>(2))->width(), 20 * a + 5);

    auto* button = Widget<QPushButton>(Control<TButtonFormControlObj>());
    const QFontMetrics buttonMetrics(button->font());
    // A button is its caption's advance plus 20 wide and its font's line height plus 8 tall.
    EXPECT_EQ(button->width(), buttonMetrics.horizontalAdvance("Envoyer") + 20);
    EXPECT_EQ(button->height(), buttonMetrics.height() + 8);

    // As large as the style's indicators (13 x 13 at least), so that none
    // is cut; the radio's panel is a pixel taller.
    const QStyle* style = QApplication::style();
    const auto metric = [&](QStyle::PixelMetric which) { return std::max(13, style->pixelMetric(which)); };
    EXPECT_EQ(Control<TCheckBoxFormControlObj>()->WindowControl()->size(),
              QSize(metric(QStyle::PM_IndicatorWidth), metric(QStyle::PM_IndicatorHeight)));
    auto* radio = Control<TRadioButtonFormControlObj>();
    const QSize round(metric(QStyle::PM_ExclusiveIndicatorWidth), metric(QStyle::PM_ExclusiveIndicatorHeight));
    EXPECT_EQ(radio->Button->size(), round);
    EXPECT_EQ(radio->WindowControl()->size(), round + QSize(0, 1));

    auto* combo = Widget<QComboBox>(Control<TComboFormControlObj>());
    // The drop-down is measured with the application font, not the combo's own. 14 matches the
    // length of the longest option, "Bien plus long", and 30 is added on top.
    EXPECT_EQ(combo->width(), 14 * QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char('A')) + 30);
    // Its popup list, made when first opened, has the list's font.
    combo->showPopup();
    EXPECT_EQ(combo->view()->font(), combo->font());
    // Closing the popup again keeps it from staying open over the rest of the test.
    combo->hidePopup();

    auto* rows4 = Widget<QListWidget>(Control<TListBoxFormControlObj>(0));
    const QFontMetrics listMetrics(rows4->font());
    const int frame = 2 * rows4->frameWidth();
    // With SIZE=4 the list is four rows tall although it holds only two options. The frame counts
    // twice, once on each side.
    EXPECT_EQ(rows4->height(), 4 * listMetrics.height() + frame);
    EXPECT_EQ(rows4->width(), 4 * CharWidth(rows4) + 15 + frame) << "longest caption, at least 3";
    // Index 1 is the MULTIPLE list without SIZE; its two options give two rows.
    EXPECT_EQ(Widget<QListWidget>(Control<TListBoxFormControlObj>(1))->height(), 2 * listMetrics.height() + frame)
        << "without SIZE: one row per option";

    auto* memo = Widget<QPlainTextEdit>(Control<TTextAreaFormControlObj>());
    // A TEXTAREA without ROWS or COLS gets a 30 x 5 character viewport, plus 5 pixels each way. It
    // does not wrap, and its horizontal bar always shows.
    EXPECT_EQ(memo->viewport()->width(), 30 * CharWidth(memo) + 5);
    EXPECT_EQ(memo->viewport()->height(), 5 * QFontMetrics(memo->font()).height() + 5);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // An edit box too short for its VALUE shows the start of it, also after
    // a reset.
    Load("<form><input name=v size=5 value=abcdefghij><input type=reset></form>");
    auto* shortBox = Widget<QLineEdit>(Control<TEditFormControlObj>());
    // The value has 10 characters but only 5 columns show, so the caret starts at 0 and the text
    // is shown from its start.
    EXPECT_EQ(shortBox->cursorPosition(), 0);
    // Moving the caret to the end of the value first shows that ResetAll itself puts it back at 0.
    shortBox->setCursorPosition(10);
    Form(0)->ResetAll();
    EXPECT_EQ(shortBox->cursorPosition(), 0);
}

TEST_F(FormLayoutTest, AbsurdAttributesGiveBoundedWidgets)
{
    // The page yields eight controls: three edit boxes, the submit button, the two SELECTs and the
    // two TEXTAREAs. The 3000 'o' characters are text inside the MULTIPLE list, not options.
    Load("<form><input name=a size=2147483647 maxlength=-5><input name=b size=99999999999 maxlength=4>"
         "<input name=c size=-3 maxlength=0><input type=submit value=\""
        + std::string(5000, 'W')
        + "\">"
          "<select name=s size=2147483647><option>x</select><select name=m multiple size=-1>"
        + std::string(3000, 'o')
        + "</select>"
          "<textarea rows=2147483647 cols=2147483647 wrap=HARD>x</textarea><textarea rows=-1 cols=0></textarea>"
          "</form>");
    const TSectionList& doc = Pane.SectionList();
    ASSERT_EQ(doc.FormControlList.size(), 8u);
    for (TSectionControl* item : doc.FormControlList) {
        auto* control = dynamic_cast<TFormControlObj*>(item);
        ASSERT_NE(control, nullptr);
        const QWidget* widget = control->WindowControl();
        ASSERT_NE(widget, nullptr);
        // Whatever the attribute, each widget stays between 1 and MaxExtent pixels on both axes.
        EXPECT_LE(widget->width(), TFormControlObj::MaxExtent);
        EXPECT_LE(widget->height(), TFormControlObj::MaxExtent);
        EXPECT_GT(widget->width(), 0);
        EXPECT_GT(widget->height(), 0);
    }
    auto* unlimited = Widget<QLineEdit>(Control<TEditFormControlObj>(0));
    QTest::keyClicks(unlimited, "0123456789");
    EXPECT_EQ(unlimited->text().size(), 10) << "a negative MAXLENGTH sets no limit";
    auto* limited = Widget<QLineEdit>(Control<TEditFormControlObj>(1));
    QTest::keyClicks(limited, "0123456789");
    EXPECT_EQ(limited->text(), "0123");
    // SIZE 99999999999 does not fit and falls back to 20 columns; MAXLENGTH 4 still caps typing at
    // "0123".
    EXPECT_EQ(limited->width(), 20 * CharWidth(limited) + 5) << "a SIZE that does not fit counts as none";
    auto* memo = Control<TTextAreaFormControlObj>(1);
    // rows=-1 and cols=0 fall back to the default size.
    EXPECT_EQ(memo->Rows, TTextAreaFormControlObj::DefaultRows);
    EXPECT_EQ(memo->Cols, TTextAreaFormControlObj::DefaultCols);
    // WRAP=HARD on the first TEXTAREA sets Wrap, even with its huge ROWS and COLS.
    EXPECT_TRUE(Control<TTextAreaFormControlObj>(0)->Wrap);
}

TEST_F(FormLayoutTest, APageMakesAtMostItsShareOfControlsAndOptions)
{
    std::string html = "<form><select name=s>";
    // MaxOptions + 5 options go into the SELECT, and MaxControlsPerPage + 5 hidden fields follow
    // it. That makes MaxControlsPerPage + 6 candidate controls, and the page must keep exactly
    // MaxControlsPerPage of them.
    for (int i = 0; i < TListFormControlObj::MaxOptions + 5; ++i)
        html += "<option>o" + std::to_string(i);
    html += "</select>";
    for (size_t i = 0; i < MaxControlsPerPage + 5; ++i)
        html += "<input type=hidden name=h value=" + std::to_string(i) + ">";
    Load(html + "<p>fin</p></form>");
    EXPECT_EQ(Pane.SectionList().FormControlList.size(), MaxControlsPerPage);
    // The option cap holds both for the stored options and for the combo widget's items.
    EXPECT_EQ(Control<TComboFormControlObj>()->TheOptions.Count(), TListFormControlObj::MaxOptions);
    EXPECT_EQ(Widget<QComboBox>(Control<TComboFormControlObj>())->count(), TListFormControlObj::MaxOptions);
    EXPECT_GE(IndexOfText("fin"), 0) << "the page goes on after the last control";
}

TEST_F(FormLayoutTest, PasswordsShowStars)
{
    Load("<form><input type=PASSWORD name=p value=\"abc\"></form>");
    auto* edit = Widget<QLineEdit>(Control<TEditFormControlObj>());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // The echo character is checked through the widget's own style hint.
    EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), '*');
}

TEST_F(FormLayoutTest, ControlsStandOnTheirLinesAndRadiosTakeThePageBackground)
{
    // The body background is pure green, so the radio panel's window colour can be compared
    // exactly.
    Load("<body bgcolor=\"#00FF00\"><p>Nom <input name=n> choix <input type=radio name=r> fin</p></body>");
    QWidget* edit = Control<TEditFormControlObj>()->WindowControl();
    QWidget* panel = Control<TRadioButtonFormControlObj>()->WindowControl();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(panel->isVisible());
    // The edit box must lie between the start of "Nom" and the start of "choix", and the radio
    // must lie after "choix". Each control is placed inline with the text around it.
    EXPECT_GT(edit->x(), PointOfChar(IndexOfText("Nom")).x());
    EXPECT_LT(edit->x() + edit->width(), PointOfChar(IndexOfText("choix")).x());
    EXPECT_GT(panel->x(), PointOfChar(IndexOfText("choix")).x());
    // Radios sit on the baseline, a descent above the bottom of the edit.
    EXPECT_LT(panel->geometry().bottom(), edit->geometry().bottom());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(FormLayoutTest, ControlsOutOfViewWaitOffScreenAndTabbingBringsThemIntoView)
{
    // LongBody(80) pushes the second field far below the first screen, so it is never painted on
    // load.
    Load("<form><input name=haut>" + LongBody(80) + "<input name=bas></form>");
    QWidget* top = Control<TEditFormControlObj>(0)->WindowControl();
    QWidget* bottom = Control<TEditFormControlObj>(1)->WindowControl();
    EXPECT_LT(bottom->y(), 0) << "never painted: waits above the page";
    top->setFocus();
    // The focus change is only acted on once pending events are processed.
    QCoreApplication::processEvents();
    // A control out of view with focus elsewhere on the page is parked at OffScreenX instead of
    // being hidden, so Tab can still reach it.
    EXPECT_EQ(bottom->x(), TFormControlObj::OffScreenX);
    EXPECT_FALSE(bottom->isHidden()) << "kept in the tab order";
    // Focusing the top field must not scroll the page.
    EXPECT_EQ(Pane.VScrollPosition(), 0);

    // Tab moves focus to the parked field, and the pane scrolls until that field fits inside the
    // paint panel.
    QTest::keyClick(top, Qt::Key_Tab);
    Settle();
    EXPECT_TRUE(bottom->hasFocus());
    EXPECT_GT(Pane.VScrollPosition(), 0);
    const QRect panel = Pane.PaintPanel()->rect();
    EXPECT_TRUE(panel.contains(bottom->geometry())) << "the focused control is brought into view";
    EXPECT_EQ(top->x(), TFormControlObj::OffScreenX) << "scrolled away while a control has the focus";
}

TEST_F(FormLayoutTest, OneLineScrollKeepsVisibleControlsAndHidesScrolledAway)
{
    Load("<p>Avant</p><form><input name=a></form>" + LongBody(60));
    QWidget* edit = Control<TEditFormControlObj>()->WindowControl();
    ASSERT_TRUE(edit->isVisible());
    // The position at scroll 0 is the baseline for the pixel scroll that follows.
    const int y = edit->y();
    Pane.setFocus();
    QTest::keyClick(&Pane, Qt::Key_Down);
    Settle();
    EXPECT_TRUE(edit->isVisible()) << "carried along by the pixel scroll";
    // After one Down key the control has moved up by exactly the scroll distance.
    EXPECT_EQ(edit->y(), y - Pane.VScrollPosition());

    QTest::keyClick(&Pane, Qt::Key_End);
    Settle();
    // Unlike the previous test, no control on the page has focus, so a control scrolled away is
    // hidden rather than parked off screen.
    EXPECT_TRUE(edit->isHidden()) << "no control of the page has the focus";
}

TEST_F(FormLayoutTest, RelayoutMovesControlsWithTheirText)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "mot" + std::to_string(i) + " ";
    // Forty words ahead of the field make sure that narrowing the pane wraps more lines above it.
    Load("<p>" + words + "<input name=a> fin</p>" + LongBody(40) + "<p><input name=loin></p>");
    QWidget* edit = Control<TEditFormControlObj>(0)->WindowControl();
    QWidget* far = Control<TEditFormControlObj>(1)->WindowControl();
    ASSERT_TRUE(edit->isVisible());
    const QPoint before = edit->pos();
    Pane.resize(250, Pane.height());
    Settle();
    EXPECT_TRUE(edit->isVisible());
    // The field's y must grow after the resize to 250 pixels, so it follows its text rather than
    // keeping its old place.
    EXPECT_GT(edit->y(), before.y()) << "a narrower page has more lines above the control";
    EXPECT_TRUE(far->isHidden()) << "never in view";
}

TEST_F(FormLayoutTest, ManyControlsGrowLinearly)
{
    // A <br> follows every tenth control, so the page has ten controls per line.
    auto page = [](int count, const std::string& control) {
        std::string html = "<form>";
        for (int i = 0; i < count; ++i)
            html += control + " " + (i % 10 == 9 ? "<br>" : "");
        return html + "</form>";
    };
    const std::string edit = "<input name=f size=4>";
    const std::string list = "<select name=s><option>un<option>deux</select>";
    // This first run is discarded; it only pays the one-off costs.
    TimeLoadAndPaint(page(100, edit)); // warm the font caches
    qint64 small = TimeLoadAndPaint(page(500, edit));
    qint64 large = TimeLoadAndPaint(page(4000, edit));
    qint64 lists = TimeLoadAndPaint(page(4000, list));
    // Two more rounds, so each figure is the best of three runs. The last call loads the 4000 edit
    // boxes, so the checks below inspect that page and its control 3999.
    for (int again = 0; again < 2; ++again) {
        small = std::min(small, TimeLoadAndPaint(page(500, edit)));
        lists = std::min(lists, TimeLoadAndPaint(page(4000, list)));
        large = std::min(large, TimeLoadAndPaint(page(4000, edit)));
    }
    // RecordProperty attaches each timing to the Google Test results.
    RecordProperty("LoadAndPaint500Controls_ms", static_cast<int>(small));
    RecordProperty("LoadAndPaint4000Controls_ms", static_cast<int>(large));
    RecordProperty("LoadAndPaint4000Selects_ms", static_cast<int>(lists));
    EXPECT_EQ(Pane.SectionList().FormControlList.size(), 4000u);
    // Eight times the controls: a quadratic cost would be 64 times.
    EXPECT_LT(large, std::max<qint64>(20, small) * 20) << small << " ms for 500, " << large << " ms for 4000";
    // Drop-down lists cost about what edit boxes do (each once cost more
    // with every list made before it: 4000 took 12 times as long).
    EXPECT_LT(lists, std::max<qint64>(20, large) * 4) << lists << " ms for 4000 lists, " << large << " for edits";
    // Still usable: the last control shows at the end of the page and takes typing.
    Pane.ScrollToY(Pane.DocHeight());
    // Settle lets the scroll and control placement finish before the last field is checked.
    Settle();
    auto* last = Widget<QLineEdit>(Control<TEditFormControlObj>(3999));
    EXPECT_TRUE(last->isVisible());
    // The last field must lie wholly inside the paint panel and must take typed text.
    EXPECT_TRUE(Pane.PaintPanel()->rect().contains(last->geometry()));
    QTest::keyClicks(last, "ok");
    EXPECT_EQ(last->text(), "ok");
}

} // namespace
