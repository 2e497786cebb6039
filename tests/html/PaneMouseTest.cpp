// The viewer control's mouse and keyboard on real widgets: link tracking,
// word selection, drag selection with auto-scroll, right clicks, one-line
// scrolls that repaint only the uncovered strip, and posted submissions.

#include "PaneTestSupport.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Each test writes its own page at this path through Load.
const QString Page = QStringLiteral("C:\\Pages\\m.htm");

class PaneMouseTest : public TPaneTest {
protected:
    // Writes and loads the page, then paints it so that positions read through PointOfChar and
    // HitRect match the screen.
    void Load(const std::string& html)
    {
        AddPage(Page, html);
        Pane.LoadHtmlFile(Page);
        Settle();
    }
    // QTest::mouseMove carries no button state, so a drag's move is built here with the held
    // buttons and sent straight to the paint panel.
    void SendMove(const QPoint& point, Qt::MouseButtons buttons)
    {
        QMouseEvent move(
            QEvent::MouseMove, point, Pane.PaintPanel()->mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Pane.PaintPanel(), &move);
    }
    // A wheel event over the page; true when the viewer took it. (A sent
    // wheel event is not passed on to parents: it goes to the viewer itself.)
    bool SendWheel(QPoint angle, QPoint pixels = QPoint(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(40, 40);
        QWheelEvent wheel(at, Pane.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Pane, &wheel);
        return wheel.isAccepted();
    }
    TImageObj* ImageNamed(const std::string& source)
    {
        // Searches every TSection's images for the source, returning nullptr when none matches.
        for (TObject* item : Pane.SectionList())
            if (auto* section = dynamic_cast<TSection*>(item))
                for (TObject* image : section->Images)
                    if (static_cast<TImageObj*>(image)->Source == source)
                        return static_cast<TImageObj*>(image);
        return nullptr;
    }
};

TEST_F(PaneMouseTest, DoubleClickSelectsAWordWithAccentsAndNothingOnPunctuation)
{
    Load("<p>Le mot \xE9l\xE9phant, puis la fin.</p>");
    const int start = IndexOfText("\xE9l\xE9phant");
    ASSERT_GE(start, 0);
    // The double click falls on the word's fourth byte. The selection covers the eight bytes from
    // start to start + 8 and stops before the comma.
    QTest::mouseDClick(Pane.PaintPanel(), Qt::LeftButton, {}, PointOfChar(start + 3));
    EXPECT_EQ(Pane.SelStart(), start);
    EXPECT_EQ(Pane.SelEnd(), start + 8);
    EXPECT_EQ(Pane.SelectedText(), "\xE9l\xE9phant");

    // The press of a double click clears the selection first.
    const int comma = IndexOfText(",");
    QTest::mouseClick(Pane.PaintPanel(), Qt::LeftButton, {}, PointOfChar(comma) + QPoint(-1, 0));
    QTest::mouseDClick(Pane.PaintPanel(), Qt::LeftButton, {}, PointOfChar(comma) + QPoint(-1, 0));
    EXPECT_EQ(Pane.SelStart(), Pane.SelEnd()) << "punctuation selects nothing";

    // With NoSelect set, the same double click that selected the word leaves the selection empty.
    Pane.SetNoSelect(true);
    QTest::mouseDClick(Pane.PaintPanel(), Qt::LeftButton, {}, PointOfChar(start + 3));
    EXPECT_EQ(Pane.SelStart(), Pane.SelEnd());
}

TEST_F(PaneMouseTest, LinkUnderTheMouseShowsTheHandAndReportsItsText)
{
    Load("<p><a href=\"suite.htm\" target=\"cadre\">la suite</a> et du texte simple</p>");
    std::vector<std::string> covered;
    Pane.OnHotSpotCovered = [&](QObject*, const std::string& src) { covered.push_back(src); };
    // A move with no button held: hovering only.
    SendMove(PointOfChar(IndexOfText("suite")), Qt::NoButton);
    EXPECT_EQ(Pane.PaintPanel()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Pane.LinkURL(), "suite.htm");
    EXPECT_EQ(Pane.LinkTarget(), "cadre");
    SendMove(PointOfChar(IndexOfText("texte")), Qt::NoButton);
    EXPECT_EQ(Pane.PaintPanel()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_TRUE(Pane.LinkURL().empty());
    // The handler fires with the href on entering the link and with an empty string on leaving it.
    EXPECT_EQ(covered, (std::vector<std::string> { "suite.htm", "" }));
}

TEST_F(PaneMouseTest, DragSelectsAndAReleaseOverALinkAfterASelectionDoesNotFollowIt)
{
    Load("<p>Un deux trois <a href=\"b.htm\">quatre</a></p>");
    int clicks = 0;
    Pane.OnHotSpotClick = [&](QObject*, const std::string&, bool&) { ++clicks; };
    const QPoint from = PointOfChar(IndexOfText("deux"));
    const QPoint to = PointOfChar(IndexOfText("quatre") + 2);
    // Press on "deux", move with the button held into "quatre", then release there.
    QTest::mousePress(Pane.PaintPanel(), Qt::LeftButton, {}, from);
    SendMove(to, Qt::LeftButton);
    QTest::mouseRelease(Pane.PaintPanel(), Qt::LeftButton, {}, to);
    // Only the first ten characters are checked, since where the selection ends inside "quatre"
    // depends on the hit position.
    EXPECT_EQ(Pane.SelectedText().substr(0, 10), "deux trois");
    // A release over the link that ends a selecting drag reports no hot-spot click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(PaneMouseTest, RightClickParametersForTextLinksImagesAndLinkedImages)
{
    AddPicture(QStringLiteral("C:\\Pages\\plain.bmp"), 40, 30);
    AddPicture(QStringLiteral("C:\\Pages\\linked.bmp"), 40, 30);
    Load("<p><a href=\"t.htm\" target=\"f\">texte</a> <img src=\"plain.bmp\"> "
         "<a href=\"i.htm\"><img src=\"linked.bmp\"></a></p>");
    // Holds what each right click passed to OnRightClick, copied out of the parameters.
    struct TSeen {
        std::string LinkURL, LinkTarget;
        TImageObj* ClickedImage;
        int ImageClickX, ImageClickY;
    };
    std::vector<TSeen> seen;
    Pane.OnRightClick = [&](QObject*, TRightClickParameters& p) {
        seen.push_back({ p.LinkURL, p.LinkTarget, p.ClickedImage, p.ImageClickX, p.ImageClickY });
    };
    TImageObj* plain = ImageNamed("plain.bmp");
    TImageObj* linked = ImageNamed("linked.bmp");
    ASSERT_TRUE(plain && linked);
    QTest::mouseClick(Pane.PaintPanel(), Qt::RightButton, {}, PointOfChar(IndexOfText("texte")));
    // A click 5 and 7 pixels inside the picture's hit rectangle comes back as ImageClickX 5 and
    // ImageClickY 7, so the coordinates are relative to the image.
    QTest::mouseClick(Pane.PaintPanel(), Qt::RightButton, {}, plain->HitRect().topLeft() + QPoint(5, 7));
    // The centre of the 40 by 30 linked picture reports both the link and the image.
    QTest::mouseClick(Pane.PaintPanel(), Qt::RightButton, {}, linked->HitRect().center());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].LinkURL, "t.htm");
    EXPECT_EQ(seen[0].LinkTarget, "f");
    EXPECT_EQ(seen[0].ClickedImage, nullptr);
    EXPECT_TRUE(seen[1].LinkURL.empty());
    EXPECT_EQ(seen[1].ClickedImage, plain);
    EXPECT_EQ(seen[1].ImageClickX, 5);
    EXPECT_EQ(seen[1].ImageClickY, 7);
    EXPECT_EQ(seen[2].LinkURL, "i.htm");
    EXPECT_EQ(seen[2].ClickedImage, linked);
}

TEST_F(PaneMouseTest, AutoScrollStepsAboveAndBelowTheControl)
{
    // Worked values: y 0 down to -15 gives one line up (-16), and from -16 on gives eight lines
    // (-128). Below the control, 15 past the height gives 16 and 16 past gives 128. The top edge,
    // y 0, already counts as above.
    EXPECT_EQ(Pane.AutoScrollStep(0), -16);
    EXPECT_EQ(Pane.AutoScrollStep(-15), -16);
    EXPECT_EQ(Pane.AutoScrollStep(-16), -128);
    EXPECT_EQ(Pane.AutoScrollStep(Pane.height() + 15), 16);
    EXPECT_EQ(Pane.AutoScrollStep(Pane.height() + 16), 128);
}

TEST_F(PaneMouseTest, DraggingAboveTheControlScrollsUpEveryHundredMilliseconds)
{
    Load(LongBody(80));
    // Starts well down so there is room to scroll up; Settle paints the moved view.
    Pane.ScrollToY(2000);
    Settle();
    const QPoint start(60, 100);
    QTest::mousePress(Pane.PaintPanel(), Qt::LeftButton, {}, start);
    // A y of -40 is 16 or more above the control, so each tick takes the 128 step.
    SendMove(QPoint(60, -40), Qt::LeftButton);
    EXPECT_TRUE(Pane.AutoScrolling());
    QTest::qWait(350);
    const int moved = 2000 - Pane.VScrollPosition();
    // After 350 ms at least two ticks have run, and every move is a whole number of 128 steps.
    EXPECT_GE(moved, 2 * 128);
    EXPECT_EQ(moved % 128, 0);
    // Five pixels above the control switches to the 16 step.
    SendMove(QPoint(60, -5), Qt::LeftButton);
    const int before = Pane.VScrollPosition();
    QTest::qWait(250);
    EXPECT_EQ((before - Pane.VScrollPosition()) % 16, 0);
    EXPECT_GT(before, Pane.VScrollPosition());
    QTest::mouseRelease(Pane.PaintPanel(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_FALSE(Pane.AutoScrolling());
    EXPECT_LT(Pane.SelStart(), Pane.SelEnd()) << "the selection grew while scrolling";
}

TEST_F(PaneMouseTest, OneLineScrollRepaintsOnlyTheUncoveredStrip)
{
    Load(LongBody(80));
    Pane.setFocus();
    TPaintPanel* panel = Pane.PaintPanel();
    // The down arrow moves one 16-pixel line.
    QTest::keyClick(&Pane, Qt::Key_Down);
    EXPECT_EQ(Pane.VScrollPosition(), 16);
    const int count = panel->PaintCount;
    // The repaint comes from the event loop, hence the processing and the wait before the count
    // rises.
    QCoreApplication::processEvents();
    QTest::qWait(20);
    ASSERT_GT(panel->PaintCount, count);
    // Only the newly uncovered strip is repainted: 16 high at the bottom, across the panel's full
    // width.
    EXPECT_EQ(panel->LastPaintRect, QRect(0, panel->height() - 16, panel->width(), 16));

    QTest::keyClick(&Pane, Qt::Key_Up);
    QTest::qWait(20);
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    // Scrolling up repaints the top strip instead.
    EXPECT_EQ(panel->LastPaintRect, QRect(0, 0, panel->width(), 16));

    QTest::keyClick(&Pane, Qt::Key_End);
    EXPECT_EQ(Pane.VScrollPosition(), Pane.DocHeight() - panel->height());
    QTest::keyClick(&Pane, Qt::Key_Home);
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    QTest::keyClick(&Pane, Qt::Key_PageDown);
    // Page Down keeps one 16-pixel line of the old screen, so a panel 298 high would move 282.
    EXPECT_EQ(Pane.VScrollPosition(), panel->height() - 16);
}

TEST_F(PaneMouseTest, TheWheelAndTheBarArrowsScrollByLines)
{
    Load(LongBody(80));
    // The wheel: three lines of 16 pixels a notch (the desktop's wheel lines),
    // on the bar and the document alike; a touchpad's pixels as they come.
    const int notch = QApplication::wheelScrollLines() * 16;
    EXPECT_TRUE(SendWheel(QPoint(0, -120)));
    EXPECT_EQ(Pane.VScrollPosition(), notch);
    EXPECT_EQ(Pane.VScrollBar()->value(), notch);
    // The wheel moves the bar's value and the section list's YOff together with the position.
    EXPECT_EQ(Pane.SectionList().YOff, notch);
    for (int i = 0; i < 120; ++i)
        SendWheel(QPoint(0, -1));
    EXPECT_EQ(Pane.VScrollPosition(), 2 * notch) << "a fine wheel's steps add up to a notch";
    // A zero angle with a pixel delta of 7 moves exactly 7 pixels.
    SendWheel(QPoint(0, 0), QPoint(0, -7));
    EXPECT_EQ(Pane.VScrollPosition(), 2 * notch + 7);
    for (int i = 0; i < 300; ++i)
        SendWheel(QPoint(0, -120));
    const int bottom = Pane.VScrollPosition();
    EXPECT_EQ(Pane.VScrollBar()->value(), Pane.VScrollBar()->maximum());
    QTest::keyClick(&Pane, Qt::Key_End);
    EXPECT_EQ(Pane.VScrollPosition(), bottom) << "the wheel stops where End goes";
    for (int i = 0; i < 300; ++i)
        SendWheel(QPoint(0, 120));
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    EXPECT_EQ(Pane.VScrollBar()->value(), 0);
    // Ctrl+wheel changes the text size instead.
    const int size = Pane.DefFontSize();
    // A Ctrl notch down makes the text smaller and leaves the view at the top; a Ctrl notch up
    // restores the size.
    SendWheel(QPoint(0, -120), QPoint(), Qt::ControlModifier);
    EXPECT_LT(Pane.DefFontSize(), size);
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    SendWheel(QPoint(0, 120), QPoint(), Qt::ControlModifier);
    EXPECT_EQ(Pane.DefFontSize(), size);

    // A bar arrow step is one 16-pixel line, and YOff follows it.
    Pane.VScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Pane.VScrollPosition(), 16);
    EXPECT_EQ(Pane.SectionList().YOff, 16);
    Pane.VScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // The bar's end is the same last screen that End reaches.
    EXPECT_EQ(Pane.VScrollPosition(), Pane.DocHeight() - Pane.PaintPanel()->height());

    // A wide, short page: no vertical bar, so the plain wheel is left to the
    // window; Shift+wheel and a sideways wheel move the horizontal bar.
    AddPicture(QStringLiteral("C:\\Pages\\wide.bmp"), 1000, 40);
    AddPage(QStringLiteral("C:\\Pages\\wide.htm"), "<p><img src=\"wide.bmp\"></p>");
    Pane.LoadHtmlFile(QStringLiteral("C:\\Pages\\wide.htm"));
    Settle();
    ASSERT_TRUE(Pane.VScrollBar()->isHidden());
    ASSERT_FALSE(Pane.HScrollBar()->isHidden());
    // The plain wheel is not accepted, so a parent would receive it, and nothing scrolls.
    EXPECT_FALSE(SendWheel(QPoint(0, -120)));
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    EXPECT_EQ(Pane.HScrollPosition(), 0);
    // A sideways notch moves by the wheel lines times the horizontal bar's single step.
    const int sideways = QApplication::wheelScrollLines() * Pane.HScrollBar()->singleStep();
    EXPECT_TRUE(SendWheel(QPoint(0, -120), QPoint(), Qt::ShiftModifier));
    EXPECT_EQ(Pane.HScrollPosition(), sideways);
    SendWheel(QPoint(-120, 0));
    EXPECT_EQ(Pane.HScrollPosition(), 2 * sideways);
    for (int i = 0; i < 100; ++i)
        SendWheel(QPoint(-120, 0));
    // The horizontal position stops at the bar's maximum and leaves the vertical position
    // untouched.
    EXPECT_EQ(Pane.HScrollPosition(), Pane.HScrollBar()->maximum());
    EXPECT_EQ(Pane.VScrollPosition(), 0);
}

TEST_F(PaneMouseTest, SubmissionIsReportedFromTheEventLoopWithItsResults)
{
    auto results = std::make_unique<TStringList>();
    results->Add(QStringLiteral("nom=Lune"));
    // Without an OnFormSubmit handler the submission is dropped.
    Pane.SubmitForm("envoi.htm", "", "", "GET", std::move(results));
    EXPECT_FALSE(Pane.SubmitInstalled()) << "without a handler forms do nothing";

    std::vector<std::string> reports;
    Pane.SetOnFormSubmit([&](QObject*, const std::string& action, const std::string&, const std::string&,
                             const std::string& method, std::unique_ptr<TStringList> list) {
        reports.push_back(action + " " + method + " " + list->Strings(0).toStdString());
    });
    results = std::make_unique<TStringList>();
    results->Add(QStringLiteral("nom=Terre"));
    Pane.SubmitForm("envoi.htm", "", "", "POST", std::move(results));
    // SubmitForm only posts the call, and the handler runs when the event loop processes it.
    EXPECT_TRUE(reports.empty()) << "posted, not called at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (std::vector<std::string> { "envoi.htm POST nom=Terre" }));
}

} // namespace
