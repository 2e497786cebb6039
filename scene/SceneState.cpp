/*
 * Holds the scene and view settings the windows share, each starting at the value given here,
 * along with the angle and track-bar helpers. Angles are converted to radians in long double, the
 * trigonometry is done in long double, and results are narrowed to float only when stored.
 * LatLongToXYZ goes through LatLongToVector except at the two poles, where it writes exact values.
 * XYZToLatLong reverses that mapping with acos of z over the distance and atan2. MakeLinearMap
 * fixes a slope and an offset from two position/value pairs; MapToValue applies them and
 * MapToPosition undoes them.
 */
#include "scene/SceneState.h"

#include <cmath>
#include <numbers>

namespace {

// A long double Pi keeps the degree and radian conversions in extended precision until the final
// float cast.
constexpr long double Pi = std::numbers::pi_v<long double>;

long double DegToRad(long double degrees) { return degrees * Pi / 180.0L; }
long double RadToDeg(long double radians) { return radians * 180.0L / Pi; }

TVector3f InitialEyePosition()
{
    // Distance 3, longitude 45, latitude 45 (polar angle 45).
    const long double a = DegToRad(45.0L);
    // With a = 45 degrees, sin a cos a and sin² a are both 0.5, so x = y = 3 × 0.5 = 1.5 and z = 3
    // cos a ≈ 2.1213. One angle can serve as both the polar angle and the longitude only because
    // both are 45 here.
    return { static_cast<float>(3.0L * std::sin(a) * std::cos(a)), static_cast<float>(3.0L * std::sin(a) * std::sin(a)),
        static_cast<float>(3.0L * std::cos(a)) };
}

} // namespace

TGObjects* SceneRoot = nullptr;
TGAxes* SceneAxes = nullptr;
TGSphereRepere* SceneFrame = nullptr;

bool ShowFrame = true;
bool ShowAxes = true;
int NextListId = 10;
int NewPointColor = 255;

float RotationAngle = 0.0f;
float RotationStep = 1.0f;
TVector3f RotationAxis { 0.0f, 0.0f, 1.0f };
TVector3f EyePosition = InitialEyePosition();
TVector3f LookAtPoint { 0.0f, 0.0f, 0.0f };
TVector3f UpVector { 0.0f, 0.0f, 1.0f };
float FieldOfView = 45.0f;
float ZNear = 1.7f;
float ZFar = 2.8f;
bool ProjectionChanged = true;

void LatLongToVector(TVector3& v, long double longitude, long double latitude, long double radius)
{
    // This converts latitude to the polar angle, so latitude 90 gives theta 0 and latitude 0 gives
    // theta 90, on the equator.
    const long double theta = DegToRad(90.0L - latitude);
    const long double phi = DegToRad(longitude);
    v.x = radius * std::sin(theta) * std::cos(phi);
    v.y = radius * std::sin(theta) * std::sin(phi);
    v.z = radius * std::cos(theta);
}

void InitialVelocity(const TVector3& /*position*/, TVector3& velocity) { velocity = ZeroVector; }

void MakeLinearMap(
    TLinearMap& m, long double valueAtMax, long double valueAtMin, long double maxPosition, long double minPosition)
{
    // The slope is taken through the two points. With positions 0 and 100 and values 10 at 0 and 0
    // at 100, Slope = (10 - 0) / (0 - 100) = -0.1 and Offset = 0 + 0.1 × 100 = 10, so
    // MapToValue(50) = 5. Equal positions divide by zero.
    m.Slope = (valueAtMin - valueAtMax) / (minPosition - maxPosition);
    m.Offset = valueAtMax - m.Slope * maxPosition;
}

long double MapToValue(const TLinearMap& m, long double position) { return position * m.Slope + m.Offset; }

// This divides by the slope, so a map built from two equal values gives infinity or NaN here.
long double MapToPosition(const TLinearMap& m, long double value) { return (value - m.Offset) / m.Slope; }

void LatLongToXYZ(float& x, float& y, float& z, long double radius, long double longitude, long double latitude)
{
    // The poles are exact, so that an observer dragged onto a pole sits on
    // the Z axis and not a rounding error away from it.
    if (latitude == 90.0L) {
        x = 0.0f;
        y = 0.0f;
        z = static_cast<float>(radius);
        return;
    }
    if (latitude == -90.0L) {
        x = 0.0f;
        y = 0.0f;
        z = static_cast<float>(-radius);
        return;
    }
    // Every latitude other than the poles goes through the long double formula and is narrowed to
    // float afterwards.
    TVector3 v;
    LatLongToVector(v, longitude, latitude, radius);
    x = static_cast<float>(v.x);
    y = static_cast<float>(v.y);
    z = static_cast<float>(v.z);
}

void XYZToLatLong(long double& longitude, long double& latitude, float x, float y, float z)
{
    const long double lx = x;
    const long double ly = y;
    const long double lz = z;
    const long double d = std::sqrt(lx * lx + ly * ly + lz * lz);
    // The polar angle comes from acos of z over the distance. For (0, 0, 1), acos 1 = 0 gives
    // latitude 90; for (1, 0, 0), acos 0 = 90 degrees gives latitude 0.
    latitude = 90.0L - RadToDeg(std::acos(lz / d));
    // Dividing by the distance keeps the direction and makes the origin
    // (0 / 0) give NaN here too, where atan2(0, 0) alone would give 0.
    longitude = RadToDeg(std::atan2(ly / d, lx / d));
}
