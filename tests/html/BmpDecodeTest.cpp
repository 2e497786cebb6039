// BMP decoding: good bmpsuite files match their reference pictures, every
// corpus file loads or is refused without crashing, and the reader never
// decodes another format or an oversized picture.

#include "html/HtmlBitmaps.h"
#include "html/HtmlBmp.h"
#include "ImageTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

namespace {

QStringList CorpusBmps(const QString& subfolder)
{
    QStringList files;
    const QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        return files;
    QDirIterator it(corpus + QStringLiteral("/bmp/") + subfolder, {QStringLiteral("*.bmp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Little-endian field writers for hand-made headers.
void Put16(QByteArray& data, int at, int value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char((value >> 8) & 0xFF);
}
void Put32(QByteArray& data, int at, qint64 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A 24-bit BMP with an INFO header: 14-byte file header, 40-byte info
// header, then the rows (not all of them need to be present).
QByteArray BmpHeader(qint64 width, qint64 height, int pixelBytes)
{
    QByteArray data(54 + pixelBytes, '\0');
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, data.size()); // file size
    Put32(data, 10, 54);         // pixel offset
    Put32(data, 14, 40);         // info header size
    Put32(data, 18, width);
    Put32(data, 22, height);
    Put16(data, 26, 1);          // planes
    Put16(data, 28, 24);         // bits per pixel
    return data;
}

} // namespace

TEST(BmpDecode, GoodSuiteFilesMatchReferencePictures)
{
    const QStringList files = CorpusBmps(QStringLiteral("g"));
    if (files.isEmpty())
        GTEST_SKIP() << CorpusAbsent(QStringLiteral("bmp/g"));
    int compared = 0;
    for (const QString& path : files) {
        const QString reference = CorpusFolder() + QStringLiteral("/bmp/reference/") + QFileInfo(path).completeBaseName() + QStringLiteral(".png");
        const QImage expected(reference);
        if (expected.isNull())
            continue;
        SCOPED_TRACE(path.toStdString());
        const QImage image = DecodeBmp(ReadTestFile(path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(FirstPixelDifference(image, expected), QString());
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

TEST(BmpDecode, EveryCorpusFileLoadsOrIsRefused)
{
    const QStringList files = CorpusBmps(QString());
    if (files.isEmpty())
        GTEST_SKIP() << CorpusAbsent(QStringLiteral("bmp"));
    int loaded = 0;
    for (const QString& path : files) {
        const QImage image = DecodeBmp(ReadTestFile(path));
        if (!image.isNull()) {
            ++loaded;
            EXPECT_TRUE(ImageSizeAllowed(image.width(), image.height())) << path.toStdString();
        }
    }
    EXPECT_GT(loaded, 20);
}

TEST(BmpDecode, OwnFileDecodesAndOtherFormatsAreNeverGuessed)
{
    const QImage image = DecodeBmp(ReadTestFile(TestDataPath(QStringLiteral("images/rgb24.bmp"))));
    ASSERT_EQ(image.size(), QSize(61, 47));
    EXPECT_EQ(image.pixel(30, 23) & 0xFFFFFF, 0xFFFF00u); // the yellow disc
    EXPECT_TRUE(DecodeBmp(ReadTestFile(TestDataPath(QStringLiteral("images/baseline.jpg")))).isNull());
    EXPECT_TRUE(DecodeBmp(ReadTestFile(TestDataPath(QStringLiteral("images/picture.png")))).isNull());
    EXPECT_TRUE(DecodeBmp(QByteArray()).isNull());
}

TEST(BmpDecode, RefusesPicturesAboveTheCapsBeforeReading)
{
    EXPECT_TRUE(DecodeBmp(BmpHeader(20000, 10, 0)).isNull());
    EXPECT_TRUE(DecodeBmp(BmpHeader(10000, 10000, 0)).isNull()); // 100 megapixels
    EXPECT_TRUE(DecodeBmp(BmpHeader(0x7FFFFFFF, 0x7FFFFFFF, 0)).isNull());
    // A small picture whose rows are missing still must not crash.
    DecodeBmp(BmpHeader(16, 16, 10));
    EXPECT_FALSE(DecodeBmp(BmpHeader(2, 2, 16)).isNull());
}

namespace {

// A BMP with a 40-byte info header and BI_BITFIELDS: file header, info
// header, the three channel masks, then the rows as given.
QByteArray BitfieldsBmp(int width, int height, int bits, uint32_t red, uint32_t green, uint32_t blue,
                        const QByteArray& rows)
{
    QByteArray data(14 + 40 + 12, '\0');
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, data.size() + rows.size()); // file size
    Put32(data, 10, data.size());              // pixel offset: after the masks
    Put32(data, 14, 40);                       // info header size
    Put32(data, 18, width);
    Put32(data, 22, height);                   // negative: top row first
    Put16(data, 26, 1);                        // planes
    Put16(data, 28, bits);                     // bits per pixel
    Put32(data, 30, 3);                        // compression: BI_BITFIELDS
    Put32(data, 34, rows.size());              // image size
    Put32(data, 54, red);
    Put32(data, 58, green);
    Put32(data, 62, blue);
    return data + rows;
}

// The picture ImageMagick reads from BMP data; null without it.
QImage ImageMagickRead(const QByteArray& bmp)
{
    QProcess process;
    process.start(QStringLiteral("convert"), {QStringLiteral("bmp:-"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("png:-")});
    if (!process.waitForStarted(10000))
        return {};
    process.write(bmp);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

QByteArray Little(std::initializer_list<uint32_t> pixels, int bytes)
{
    QByteArray out;
    for (const uint32_t pixel : pixels)
        for (int i = 0; i < bytes; ++i)
            out.append(char((pixel >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

TEST(BmpDecode, TopDownFilesAndChannelsWiderThanEightBits)
{
    // 24-bit, 1 x 2, height -2: the first row in the file is the top one.
    // Each row is 3 bytes of blue, green, red and one byte of padding.
    QByteArray topDown = BmpHeader(1, -2, 8);
    topDown.replace(54, 8, QByteArray("\x00\x00\xFF\x00" "\xFF\x00\x00\x00", 8)); // red row, blue row
    QImage image = DecodeBmp(topDown);
    ASSERT_EQ(image.size(), QSize(1, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0000FFu);

    // 32-bit 10-10-10 (the top 2 bits unused), 3 x 1: full red; green 512
    // of 1023 and blue 1; white.
    const QByteArray wide32 = BitfieldsBmp(3, 1, 32, 0x3FF00000, 0x000FFC00, 0x000003FF,
                                           Little({0x3FF00000, (512u << 10) | 1u, 0x3FFFFFFF}, 4));
    image = DecodeBmp(wide32);
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0x008000u); // 512 * 255 / 1023 = 127.6, blue 1 -> 0
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);

    // 16-bit 3-10-3, top down, 2 x 2 (rows of 4 bytes): red 7 of 7, green
    // 1023; then blue 4 of 7, green 256 of 1023.
    const QByteArray wide16 =
        BitfieldsBmp(2, -2, 16, 0xE000, 0x1FF8, 0x0007, Little({0xE000, 0x1FF8, 0x0004, 256u << 3}, 2));
    image = DecodeBmp(wide16);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x000092u); // 4 * 255 / 7 = 145.7
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x004000u); // 256 * 255 / 1023 = 63.8

    // ImageMagick reads the 32-bit file alike, where it is installed, within
    // its rounding (it scales 10 bits by 255 / 1024: full is 254). It widens
    // 3-bit channels by shifting, so 7 gives 224: the 16-bit file is not
    // compared.
    const QImage reference = ImageMagickRead(wide32);
    if (!reference.isNull()) {
        ASSERT_EQ(reference.size(), QSize(3, 1));
        const QImage ours = DecodeBmp(wide32);
        for (int x = 0; x < 3; ++x) {
            const QRgb a = ours.pixel(x, 0), b = reference.pixel(x, 0);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 3)
                << x;
        }
    }
}
