/*
 * Builds the shared ball mesh once, then draws each point as a ball scaled from that mesh around
 * its position. A cluster owns its points in a vector of unique pointers and passes drawing,
 * highlighting, tree building and info lines on to each point in order. NewRandomCluster checks
 * the colour and the machine's memory before building, and memory failures on the way are turned
 * into EOutOfResources. AddPointTo puts one point into a container and then recompiles the
 * container's root list.
 */
#include "scene/MyGOPoints.h"

#include "platform/Forms.h"
#include "platform/GL.h"
#include "platform/Numbers.h"

#include <unistd.h>

#include <QTreeWidgetItem>

#include <chrono>
#include <cmath>
#include <new>
#include <numbers>
#include <random>
#include <stdexcept>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// Real numbers in the tree and info texts: general format, 5 digits.
QString Num(long double value) { return FloatToStrG(value, 5); }

QString VectorText(const TVector3& v)
{
    return Num(v.x) + QStringLiteral(" ; ") + Num(v.y) + QStringLiteral(" ; ") + Num(v.z);
}

void Vertex(const TVector3& p, long double s, const TVector3& unit)
{
    GL().Vertex3d(static_cast<GLdouble>(p.x + s * unit.x), static_cast<GLdouble>(p.y + s * unit.y),
        static_cast<GLdouble>(p.z + s * unit.z));
}

[[noreturn]] void ClusterTooLarge(long long count)
{
    throw EOutOfResources(QStringLiteral("Mémoire insuffisante pour un amas de %1 points").arg(count));
}

// A point costs its object, its name and its slot in the cluster; a
// request that the machine cannot hold at all is refused before anything
// is allocated, instead of running the system out of memory.
void CheckClusterFitsInMemory(int count)
{
    // The 64 bytes are an allowance on top of the object and its slot; the product is compared
    // with physical memory, pages times page size, so only requests beyond the whole machine are
    // refused here.
    constexpr long double bytesPerPoint = sizeof(TG2DPoint) + sizeof(std::unique_ptr<TG2DPoint>) + 64;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return; // unknown: allocation failures are still caught
    if (static_cast<long double>(count) * bytesPerPoint > static_cast<long double>(pages) * pageSize)
        ClusterTooLarge(count);
}

} // namespace

TPointMesh BuildPointMesh()
{
    TPointMesh mesh {};
    for (int j = 0; j < PointMeshLongCount; ++j) {
        // Dividing by LongCount - 1 = 8 makes j = 8 land on 2π, so the last column repeats the
        // first and each strip closes its ring.
        const long double phi = j * 2.0L * Pi / (PointMeshLongCount - 1);
        for (int i = 0; i < PointMeshLatCount; ++i) {
            // Dividing by LatCount + 1 = 6 leaves out both poles: i = 0 gives π/6 (30°) and i = 4
            // gives 5π/6 (150°); the fans supply the poles.
            const long double theta = (i + 1) * Pi / (PointMeshLatCount + 1);
            mesh[j][i] = { std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta) };
        }
    }
    return mesh;
}

// Computed once during static initialisation and only read afterwards.
const TPointMesh PointMesh = BuildPointMesh();

// TG2DPoint

TG2DPoint::TG2DPoint(const QString& name, int color, long double mass, const TVector3& position,
    const TVector3& velocity, int number, TGObject* parent)
    : TGObject(name, parent)
    , FColor(color)
    , FColorBits(ColorToBits(color))
    , FMass(mass)
    , FPosition(position)
    , FVelocity(velocity)
    , FNumber(number)
{
}

void TG2DPoint::FillOpenList()
{
    GL().PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const TColorBits& bits = FHighlighted ? HighlightBits : FColorBits;
    GL().Color3f(bits.Red, bits.Green, bits.Blue);

    // Mass 1 gives (1 + 3) × 0.002 = 0.008, or 0.016 when highlighted.
    long double s = (FMass + 3.0L) * 0.002L;
    if (FHighlighted)
        s = 2.0L * s;
    const TVector3& p = FPosition;
    constexpr TVector3 north { 0, 0, 1 };
    constexpr TVector3 south { 0, 0, -1 };

    // North cap, four bands, south cap; the poles stay along Z.
    GL().Begin(GL_TRIANGLE_FAN);
    // The fan's centre is the north pole and its rim is the 30° row, taken across all nine
    // columns, the last closing the fan.
    Vertex(p, s, north);
    for (int j = 0; j < PointMeshLongCount; ++j)
        Vertex(p, s, PointMesh[j][0]);
    GL().End();
    // Four strips join each row to the next: 30–60, 60–90, 90–120 and 120–150 degrees.
    for (int i = 0; i < PointMeshLatCount - 1; ++i) {
        GL().Begin(GL_QUAD_STRIP);
        for (int j = 0; j < PointMeshLongCount; ++j) {
            Vertex(p, s, PointMesh[j][i]);
            Vertex(p, s, PointMesh[j][i + 1]);
        }
        GL().End();
    }
    GL().Begin(GL_TRIANGLE_FAN);
    Vertex(p, s, south);
    for (int j = 0; j < PointMeshLongCount; ++j)
        Vertex(p, s, PointMesh[j][PointMeshLatCount - 1]);
    GL().End();
}

std::array<QString, 4> TG2DPoint::DetailTexts() const
{
    return {
        QStringLiteral("Couleur = (%1 , %2 , %3 ) ").arg(FColorBits.Red).arg(FColorBits.Green).arg(FColorBits.Blue),
        QStringLiteral("Masse = ") + Num(FMass),
        QStringLiteral("Position = ( ") + VectorText(FPosition) + QStringLiteral(" )"),
        QStringLiteral("Vitesse = (") + VectorText(FVelocity) + QStringLiteral(" )")
    };
}

void TG2DPoint::FillTreeNode(QTreeWidgetItem* node)
{
    if (node == nullptr)
        return;
    // The detail nodes hang under the point's own node, and each of them carries the point as its
    // data too.
    QTreeWidgetItem* own = AddTreeNode(node, NodeText(), this);
    for (const QString& text : DetailTexts())
        AddTreeNode(own, text, this);
}

QString TG2DPoint::NodeText() const
{
    return FName + QStringLiteral(" (") + QString::number(FNumber) + QStringLiteral(")");
}

void TG2DPoint::AddInfo(TStringList& lines, const QString& indent) const
{
    lines.Add(indent + FName);
    for (const QString& text : DetailTexts())
        lines.Add(indent + QStringLiteral("  ") + text);
}

// TG2DPoints

TG2DPoints::TG2DPoints(const QString& name, TGObject* parent)
    : TGObject(name, parent)
{
}

TG2DPoints::~TG2DPoints()
{
    for (auto& point : FPoints)
        point.reset();
}

void TG2DPoints::FillOpenList()
{
    // Entries are never null, since AddPoint refuses a null point.
    for (auto& point : FPoints)
        point->FillOpenList();
}

void TG2DPoints::SetHighlighted(bool value)
{
    FHighlighted = value;
    for (auto& point : FPoints)
        point->SetHighlighted(value);
}

bool TG2DPoints::RemoveChild(TGObject* child)
{
    if (child == nullptr || FPoints.empty())
        return false;
    for (auto it = FPoints.begin(); it != FPoints.end(); ++it) {
        if (it->get() == child) {
            // The point is moved out before the erase, so it is destroyed only after it has left
            // the vector; later points shift down one index.
            std::unique_ptr<TG2DPoint> doomed = std::move(*it);
            FPoints.erase(it);
            doomed.reset();
            return true;
        }
    }
    return false;
}

void TG2DPoints::FillTreeNode(QTreeWidgetItem* node)
{
    if (node == nullptr)
        return;
    QTreeWidgetItem* own = AddTreeNode(node, NodeText(), this);
    for (auto& point : FPoints)
        point->FillTreeNode(own);
}

QString TG2DPoints::NodeText() const
{
    return FName + QStringLiteral(" (") + QString::number(PointCount()) + QStringLiteral(")");
}

void TG2DPoints::AddInfo(TStringList& lines, const QString& indent) const
{
    lines.Add(indent + FName);
    // The points are listed with a fixed indent, whatever the cluster's.
    for (const auto& point : FPoints)
        point->AddInfo(lines, QStringLiteral("  "));
}

void TG2DPoints::AddPoint(TG2DPoint* point)
{
    if (point == nullptr)
        return;
    std::unique_ptr<TG2DPoint> owned(point);
    // The parent is reset here even when the point was built with another parent.
    owned->FParent = this;
    FPoints.push_back(std::move(owned));
}

void TG2DPoints::NewPoint(int color, const TVector3& position, long double mass, const TVector3& velocity, int number)
{
    // The name counts the points held before this one, so the first is "Pt : 0", while its number
    // is passed separately.
    auto* point = new TG2DPoint(
        QStringLiteral("Pt : ") + QString::number(PointCount()), color, mass, position, velocity, number, this);
    if (FGLPanel)
        point->SetGLPanel(FGLPanel);
    AddPoint(point);
}

void TG2DPoints::ReservePoints(int count)
{
    if (count <= 0)
        return;
    try {
        // Room for the existing points plus count is made in one step, so the appends that follow
        // do not reallocate; a size beyond the vector's maximum raises length_error.
        FPoints.reserve(FPoints.size() + static_cast<size_t>(count));
    } catch (const std::length_error&) {
        ClusterTooLarge(count);
    } catch (const std::bad_alloc&) {
        ClusterTooLarge(count);
    }
}

TG2DPoint* TG2DPoints::Point(int index) const
{
    if (index < 0 || index >= PointCount())
        return nullptr;
    return FPoints[static_cast<size_t>(index)].get();
}

TG2DPoints* NewRandomCluster(int count, const QString& name, int color, TGObject* parent)
{
    // A point's colour and the cluster's size are checked before anything
    // is built.
    if (count > 0) {
        // The result is discarded: the call is there so that a bad colour raises ERangeError
        // before any memory is checked or allocated.
        ColorToBits(color);
        CheckClusterFitsInMemory(count);
    }
    // If anything raises later, the unique pointer destroys the partly filled cluster.
    auto cluster = std::make_unique<TG2DPoints>(name, parent);
    // Seeded from the clock, so calls made at different moments give different clusters.
    std::mt19937_64 generator(
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<long double> uniform(0.0L, 1.0L);
    try {
        cluster->ReservePoints(count);
        for (int i = 1; i <= count; ++i) {
            // Uniform over the sphere: z uniform in [-1, 1), longitude
            // uniform, the ring radius from z.
            const long double z = 2.0L * uniform(generator) - 1.0L;
            // The ring radius at height z: z = 0.6 gives rho = 0.8, so the point lies on the unit
            // sphere.
            const long double rho = std::sqrt(1.0L - z * z);
            const long double phi = 2.0L * Pi * uniform(generator);
            cluster->NewPoint(color, { rho * std::cos(phi), rho * std::sin(phi), z }, 1.0L, ZeroVector, i);
        }
    } catch (const std::bad_alloc&) {
        ClusterTooLarge(count);
    }
    // Ownership passes to the caller, who still has to add the cluster to a container.
    return cluster.release();
}

void AddPointTo(const QString& name, int color, const TVector3& position, long double mass, const TVector3& velocity,
    TGObject* container)
{
    // A failed cast raises here, before any point exists.
    TGObjects* target = CheckedCast<TGObjects>(container);
    if (target == nullptr)
        throw EInvalidCast("Invalid class typecast");
    // The number is the child count before the add: in an empty container the point gets 0.
    auto point = std::make_unique<TG2DPoint>(name, color, mass, position, velocity, target->Count(), target);
    // When Add refuses, the unique pointer still owns the point and destroys it on return, and
    // nothing is recompiled.
    if (!target->Add(point.get()))
        return;
    point.release();
    // The root is recompiled into its current list number; BuildList refuses a root that has no
    // list yet (number -1), but its build count still goes up.
    TGObjectL* root = target->GetRootL();
    root->BuildList(root->ListId());
}
