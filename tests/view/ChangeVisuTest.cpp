// The view settings dialog against the view parameters: what its creation
// and each showing write back, and what each control changes.

#include "ViewTestSupport.h"

#include "platform/Dialogs.h"
#include "view/ChangeVisuForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Computed in long double so float rounding stays well below the 1e-6 tolerances it is compared
// with.
long double Length(const TVector3f& v) { return std::sqrt((long double)v.x * v.x + (long double)v.y * v.y + (long double)v.z * v.z); }

class ChangeVisuDialog : public ::testing::Test {
protected:
    // Before the dialog below is made: its creation reads the parameters.
    bool Reset = (ResetViewParameters(), true);
    TRecordingDialogs Boxes;
    TScopedDialogs Installed{Boxes};
    // Created after the recording dialogs are installed, so any message from the constructor is
    // recorded.
    std::unique_ptr<TForm_ChangeVisu> Dialog = std::make_unique<TForm_ChangeVisu>();

    QSlider* Bar(const char* name) { return Part<QSlider>(Dialog.get(), name); }
    QLineEdit* ZoomBox() { return Part<QLineEdit>(Dialog.get(), "EditZoomFactor"); }
    // Hiding first makes each call a fresh showing, with whatever that showing writes back.
    void ShowAgain()
    {
        Dialog->hide();
        Dialog->Show();
    }
};

TEST_F(ChangeVisuDialog, CreationRoundsTheInitialViewOntoTheBars)
{
    const char* names[] = {"TrackBarPosDis",  "TrackBarPosLong", "TrackBarPosLat", "TrackBarZoomFin", "TrackBarZoomGros",
                           "TrackBarZNear",   "TrackBarZfar",    "TrackBarRotLong", "TrackBarRotLat"};
    // The bars follow rules seen across these tests. Distance is the bar over 10, so 30 gives the
    // eye distance 3. Far is (100 - p) / 10, so 72 gives 2.8. Longitude is 360 - p, so 315 gives
    // 45. Latitude is minus the bar, so -45 gives 45.
    const int expected[] = {30, 315, -45, 45, 20, 33, 72, 360, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Bar(names[i])->value(), expected[i]) << names[i];
    EXPECT_EQ(ZoomBox()->text(), "45");
    EXPECT_FLOAT_EQ(ZNear, 1.7f);
    EXPECT_FLOAT_EQ(ZFar, 2.8f);
    EXPECT_FLOAT_EQ(FieldOfView, 45);
    EXPECT_TRUE(ProjectionChanged);
    long double longitude, latitude;
    XYZToLatLong(longitude, latitude, EyePosition.x, EyePosition.y, EyePosition.z);
    EXPECT_NEAR(Length(EyePosition), 3, 1e-6);
    EXPECT_NEAR(longitude, 45, 1e-4);
    EXPECT_NEAR(latitude, 45, 1e-4);
    EXPECT_EQ(RotationAxis, (TVector3f{0, 0, 1}));
    EXPECT_TRUE(Boxes.Shown.isEmpty());
    // Fixed border, top bars at their minimum.
    EXPECT_EQ(Dialog->minimumSize(), QSize(463, 239));
    EXPECT_EQ(Dialog->maximumSize(), QSize(463, 239));
    EXPECT_TRUE(Bar("TrackBarPosDis")->invertedAppearance());
}

// Showing the dialog again, or moving any bar away and back, leaves every
// view parameter where it was (the near distance included, which once
// drifted to 10, past the far one, and blanked the scene).
TEST_F(ChangeVisuDialog, ShowingOrMovingABarBackLeavesTheViewAsItWas)
{
    // The tuple compares all five parameters exactly, not within a tolerance.
    const auto view = []() {
        return std::make_tuple(EyePosition, FieldOfView, ZNear, ZFar, RotationAxis);
    };
    const auto before = view();
    for (int i = 0; i < 3; ++i) {
        ShowAgain();
        EXPECT_EQ(view(), before) << "showing " << i + 1;
    }
    EXPECT_EQ(Bar("TrackBarZNear")->value(), 33);
    for (const char* name : {"TrackBarPosDis", "TrackBarPosLong", "TrackBarPosLat", "TrackBarZoomFin", "TrackBarZNear",
                             "TrackBarZfar", "TrackBarRotLong", "TrackBarRotLat"}) {
        QSlider* bar = Bar(name);
        const int at = bar->value();
        // Moves 7 steps away, downward when the bar sits at its maximum, then straight back.
        bar->setValue(at == bar->maximum() ? at - 7 : at + 7);
        bar->setValue(at);
        EXPECT_EQ(view(), before) << name;
    }
    EXPECT_LT(ZNear, ZFar);
}

TEST_F(ChangeVisuDialog, WestLongitudesComeBackAsZero)
{
    // Places the eye 3 away at longitude -90, west of the bars' range, and latitude 20.
    LatLongToXYZ(EyePosition.x, EyePosition.y, EyePosition.z, 3, -90, 20);
    ShowAgain();
    EXPECT_EQ(Bar("TrackBarPosLong")->value(), 360);
    long double longitude, latitude;
    XYZToLatLong(longitude, latitude, EyePosition.x, EyePosition.y, EyePosition.z);
    EXPECT_NEAR(longitude, 0, 1e-4);
    EXPECT_NEAR(latitude, 20, 1e-4);
}

TEST_F(ChangeVisuDialog, ObserverBarsSetTheEyeFromAllThree)
{
    Bar("TrackBarPosDis")->setValue(0); // the top: distance 0
    EXPECT_EQ(EyePosition, (TVector3f{0, 0, 0}));
    Bar("TrackBarPosDis")->setValue(20);
    // With the distance bar at 20, the distance is 2. The pole then gives (0, 0, 2) with no
    // rounding left in x or y, so exact equality holds.
    Bar("TrackBarPosLat")->setValue(-90); // the top: north pole, exactly
    EXPECT_EQ(EyePosition, (TVector3f{0, 0, 2}));
}

TEST_F(ChangeVisuDialog, DecimalZoomBarLeavesTheProjectionAlone)
{
    ProjectionChanged = false;
    Bar("TrackBarZoomGros")->setValue(0);
    EXPECT_EQ(ZoomBox()->text(), "45");
    EXPECT_NEAR(FieldOfView, 45, 1e-6);
    EXPECT_FALSE(ProjectionChanged);
    Bar("TrackBarZoomFin")->setValue(60);
    EXPECT_EQ(ZoomBox()->text(), "60");
    EXPECT_FLOAT_EQ(FieldOfView, 60);
    EXPECT_TRUE(ProjectionChanged);
}

TEST_F(ChangeVisuDialog, ZoomBoxChecksEveryKeystrokeAndPlacesTheBarsOnExit)
{
    Dialog->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    QLineEdit* box = ZoomBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace); // empty: refused at once
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_EQ(Boxes.Shown[0].Text, "Bad floating point format");
    EXPECT_FLOAT_EQ(FieldOfView, 45);
    EXPECT_EQ(QApplication::focusWidget(), box);

    ProjectionChanged = false;
    // Each keystroke is checked, first 3 and then 30, and the field of view follows the text at
    // once.
    QTest::keyClicks(box, "30");
    EXPECT_FLOAT_EQ(FieldOfView, 30);
    EXPECT_TRUE(ProjectionChanged);
    EXPECT_EQ(Bar("TrackBarZoomFin")->value(), 45); // not before leaving the box
    // Leaving the box is what sets the bars from the text.
    Bar("TrackBarRotLat")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Bar("TrackBarZoomFin")->value(), 30);
    EXPECT_EQ(ZoomBox()->text(), "30");
}

TEST_F(ChangeVisuDialog, AxisBarsKeepTheAxisInTheUpperHalfSpace)
{
    // Axis latitude is (180 - p) / 2 and longitude is 180 - p / 2. Latitude bar 180 gives 0 and 90
    // gives 45; longitude bar 180 gives 90 and 0 gives 180.
    Bar("TrackBarRotLat")->setValue(180); // latitude 0
    EXPECT_NEAR(RotationAxis.x, 1, 1e-6);
    EXPECT_NEAR(RotationAxis.z, 0, 1e-6);
    Bar("TrackBarRotLong")->setValue(180); // longitude 90
    EXPECT_NEAR(RotationAxis.y, 1, 1e-6);
    Bar("TrackBarRotLong")->setValue(0); // longitude 180
    EXPECT_NEAR(RotationAxis.x, -1, 1e-6);
    EXPECT_NEAR(RotationAxis.y, 0, 1e-6);
    // Halfway down, the latitude bar is half its range: 45 degrees.
    Bar("TrackBarRotLat")->setValue(90);
    EXPECT_NEAR(RotationAxis.x, -std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(RotationAxis.y, 0, 1e-6);
    EXPECT_NEAR(RotationAxis.z, std::sqrt(0.5), 1e-6);
    // Far bar: (100 - p) / 10.
    Bar("TrackBarZfar")->setValue(0);
    EXPECT_FLOAT_EQ(ZFar, 10);
}

} // namespace
