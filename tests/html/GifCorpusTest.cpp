// Third-party GIF files (../shared/corpus/gif, see its MANIFEST.tsv): every
// file decodes or is refused cleanly, and where the suites carry reference
// pictures our frames match them.

#include "html/GifImage.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Returns the gif folder inside the shared corpus, or an empty string when the corpus or its gif
// folder is absent; each test treats that empty string as its signal to skip.
QString GifCorpus()
{
    const QString corpus = CorpusFolder();
    return corpus.isEmpty() || !QDir(corpus + "/gif").exists() ? QString() : corpus + "/gif";
}

// The composed picture as RGBA, transparent pixels with alpha 0.
QImage ComposedRgba(const TGIFImage& gif)
{
    // Converting to ARGB32 gives every pixel an alpha channel, so setPixel(x, y, 0) below can
    // write fully transparent black.
    QImage rgba = gif.ComposedBitmap.convertToFormat(QImage::Format_ARGB32);
    // The mask is tested in the loop condition, so a picture without a mask comes back unchanged
    // and fully opaque; a non-zero mask byte at column x marks a transparent pixel.
    for (int y = 0; !gif.ComposedMask.isNull() && y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            if (gif.ComposedMask.constScanLine(y)[x] != 0)
                rgba.setPixel(x, y, 0);
    return rgba;
}

// Pixels that differ; two fully transparent pixels are equal whatever
// their colour.
int DifferentPixels(const QImage& ours, const QImage& reference)
{
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    // A size mismatch returns -1, which fails the callers' expectation of zero just as differing
    // pixels would.
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Two pixels differ only if they are unequal and at least one has alpha; for example,
            // 0x00FF0000 and 0x00000000 match, but 0x00FF0000 against opaque red 0xFFFF0000
            // counts.
            if (p != q && (qAlpha(p) != 0 || qAlpha(q) != 0))
                ++count;
        }
    return count;
}

} // namespace

TEST(GifCorpus, EveryFileDecodesOrIsRefusedCleanly)
{
    const QString corpus = GifCorpus();
    if (corpus.isEmpty())
        GTEST_SKIP() << CorpusAbsent(QStringLiteral("gif"));
    int files = 0, decoded = 0;
    QDirIterator it(corpus, { QStringLiteral("*.gif") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        bool isStill = false;
        auto gif = LoadGifFromFile(path, isStill);
        // A refused file still counts toward files, so the totals at the end measure how much of
        // the corpus decodes.
        if (!gif)
            continue;
        ++decoded;
        EXPECT_EQ(isStill, gif->FrameCount == 1) << path.toStdString();
        EXPECT_LE(gif->FrameCount, MaxGifFrames);
        // Widening to int64_t before multiplying keeps a declared 65535 x 65535 screen from
        // overflowing int.
        EXPECT_LE(int64_t { gif->ImageWidth } * gif->ImageHeight, MaxGifPixels);
        if (isStill) {
            ASSERT_NE(gif->FirstFrameBitmap(), nullptr) << path.toStdString();
            // A mask where the page may show: transparent pixels, or screen
            // that the frame leaves uncovered.
            const bool covers = gif->Frame(1).Area().contains(QRect(0, 0, gif->ImageWidth, gif->ImageHeight));
            // A mask is expected exactly when frame 1 has a transparent colour or its area leaves
            // part of the screen uncovered.
            EXPECT_EQ(gif->FirstFrameMask() != nullptr, gif->Frame(1).Transparent || !covers) << path.toStdString();
        }
        // Play every frame and draw each kind of way.
        gif->Shown = true;
        QImage canvas(64, 64, QImage::Format_RGB32);
        QPainter painter(&canvas);
        for (int i = 0; i < gif->FrameCount; ++i) {
            // Asking FrameCount times for FrameIndex + 1 walks every frame once from wherever
            // playback stands.
            gif->SetFrameIndex(gif->FrameIndex + 1);
            // The width cycles through 40, 41 and 42 against a fixed height of 20, so successive
            // frames are stretched by different ratios.
            gif->DrawGif(painter, {}, 3, 3, 40 + i % 3, 20);
        }
    }
    // These lower bounds stop a corpus that is mostly missing or mostly refused from passing
    // silently.
    EXPECT_GT(files, 200);
    EXPECT_GT(decoded, 100);
}

TEST(GifCorpus, GifTestSuiteFramesMatchTheirReferences)
{
    const QString corpus = GifCorpus();
    if (corpus.isEmpty())
        GTEST_SKIP() << CorpusAbsent(QStringLiteral("gif"));
    const QDir suite(corpus + "/gif-test-suite/gifs");
    const QStringList files = suite.entryList({ QStringLiteral("*.gif") }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    int compared = 0;
    for (const QString& file : files) {
        // chopped(4) drops ".gif", so "foo.gif" gives the base "foo".
        const QString base = file.chopped(4);
        TGIFImage gif;
        ASSERT_TRUE(gif.LoadFromFile(suite.filePath(file))) << file.toStdString();
        for (int i = 1; i <= gif.FrameCount; ++i) {
            gif.SetFrameIndex(i);
            // Reference pictures count frames from 0 while SetFrameIndex counts from 1, so frame 1
            // of foo.gif is frames/foo-0.png, falling back to frames/foo.png when no numbered file
            // exists.
            QString reference = suite.filePath(QStringLiteral("frames/%1-%2.png").arg(base).arg(i - 1));
            if (!QFile::exists(reference))
                reference = suite.filePath(QStringLiteral("frames/%1.png").arg(base));
            const QImage expected(reference);
            ASSERT_FALSE(expected.isNull()) << reference.toStdString();
            EXPECT_EQ(DifferentPixels(ComposedRgba(gif), expected), 0) << file.toStdString() << " frame " << i;
            ++compared;
        }
    }
    EXPECT_GE(compared, 30);
}

TEST(GifCorpus, StillPicturesMatchTheRawReferenceDumps)
{
    // giflib's expected/*.rgb: the screen as red-green-blue bytes.
    const QString corpus = GifCorpus();
    if (corpus.isEmpty())
        GTEST_SKIP() << CorpusAbsent(QStringLiteral("gif"));
    for (const char* name : { "gifgrid", "solid2", "treescap", "treescap-interlaced" }) {
        const QString folder = corpus + "/giflib/";
        QFile dump(folder + "expected/" + name + ".rgb");
        TGIFImage gif;
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly) && gif.LoadFromFile(folder + name + ".gif")) << name;
        const QByteArray rgb = dump.readAll();
        // The dump must hold three bytes per screen pixel; a 10 x 4 screen needs exactly 120
        // bytes.
        ASSERT_EQ(rgb.size(), qsizetype(gif.ImageWidth) * gif.ImageHeight * 3) << name;
        int differences = 0;
        for (int y = 0; y < gif.ImageHeight; ++y)
            for (int x = 0; x < gif.ImageWidth; ++x) {
                // Row-major offset: pixel (x, y) starts at (y x width + x) x 3, computed in
                // qsizetype.
                const qsizetype at = (qsizetype(y) * gif.ImageWidth + x) * 3;
                const QRgb expected = qRgb(uchar(rgb[at]), uchar(rgb[at + 1]), uchar(rgb[at + 2]));
                // Masking with 0xFFFFFF drops alpha so only colours are compared; each mismatch
                // adds 1 through the bool.
                differences += (gif.ComposedBitmap.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
            }
        EXPECT_EQ(differences, 0) << name;
    }
}
