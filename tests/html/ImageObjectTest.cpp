// Image objects and the image cache: attributes, sizing, placeholders,
// painting, hit tests, loading through files and the image-request handler.

#include "html/GifImage.h"
#include "html/HtmlImageCache.h"
#include "html/HtmlImages.h"
#include "GifTestFiles.h"
#include "ImageTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Counts the reads, so that tests can tell a file was loaded only once.
class TCountingFileSystem : public TMemoryFileSystem {
public:
    // Counts every call, including reads of files that are not there, and then reads as the
    // in-memory file system does. The counter is mutable because ReadFile is const.
    bool ReadFile(const QString& path, QByteArray& data, qint64 maxBytes = -1) const override
    {
        ++Reads;
        return TMemoryFileSystem::ReadFile(path, data, maxBytes);
    }
    mutable int Reads = 0;
};

// Each test starts with an empty bitmap cache set to the default maximum age. Three pictures are
// stored under C:\Docs. Installed is built from Files, and the tests that follow read those
// in-memory files through it.
class ImageObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BitmapList is shared by every test, so it is emptied here and in TearDown. SetMaxAge
        // restores the default because CacheOperationsRespectUses lowers it to 1.
        BitmapList().Clear();
        BitmapList().SetMaxAge(TStringBitmapList::DefaultMaxAge);
        Files.AddFile(QStringLiteral("C:\\Docs\\pic.bmp"), ReadTestFile(TestDataPath(QStringLiteral("images/rgb24.bmp"))));
        Files.AddFile(QStringLiteral("C:\\Docs\\photo.jpg"), ReadTestFile(TestDataPath(QStringLiteral("images/baseline.jpg"))));
        Files.AddFile(QStringLiteral("C:\\Docs\\pic.png"), ReadTestFile(TestDataPath(QStringLiteral("images/picture.png"))));
    }
    void TearDown() override { BitmapList().Clear(); }

    // Each pair becomes an attribute carrying both its text and its atoi value. For example, "50%"
    // gives 50, and "" or "absmiddle" give 0.
    std::unique_ptr<TImageObj> Image(std::initializer_list<std::pair<TAttrSymbol, std::string>> attributes)
    {
        TAttributeList list;
        for (const auto& [symbol, text] : attributes)
            list.AddAttribute(symbol, std::atoi(text.c_str()), text);
        return std::make_unique<TImageObj>(0, list);
    }

    // Files must be declared before Installed. Members are built in declaration order and
    // destroyed in reverse, so Files exists before Installed takes it and outlives it.
    TCountingFileSystem Files;
    TScopedFileSystem Installed{Files};
    TImageContext Document;
};

} // namespace

// The alignment names are read without regard to case, and "absmiddle" and "baseline" map to other
// values. The map name is trimmed, loses its '#' and is uppercased. A negative HSPACE of -12
// becomes 12.
TEST_F(ImageObjects, AttributesAreReadAndBounded)
{
    auto image = Image({{SrcSy, "pic.bmp"}, {AltSy, "Une image"}, {AlignSy, "absmiddle"}, {BorderSy, "0"},
                        {UseMapSy, " #carte "}, {IsMapSy, ""}, {TranspSy, ""}, {HSpaceSy, "-12"}});
    EXPECT_EQ(image->Source, "pic.bmp");
    EXPECT_EQ(image->AltText, "Une image");
    EXPECT_EQ(image->Alignment, TImageAlign::Middle);
    EXPECT_TRUE(image->NoBorder && image->IsMap && image->Transp && image->UseMap);
    EXPECT_EQ(image->MapName, "CARTE");
    EXPECT_EQ(image->HSpace, 12);
    EXPECT_EQ(Image({{AlignSy, "Left"}})->Alignment, TImageAlign::Left);
    EXPECT_EQ(Image({{AlignSy, "baseline"}})->Alignment, TImageAlign::Bottom);
    EXPECT_EQ(Image({})->HSpace, TImageObj::DefaultHSpace);

    // 2147483648, the magnitude of -2147483648, does not fit an int. The expectation here is the
    // MaxHSpace bound, not a negated value.
    auto huge = Image({{WidthSy, "2000000000"}, {HeightSy, "2000000000"}, {HSpaceSy, "-2147483648"}});
    EXPECT_EQ(huge->SpecWidth, TImageObj::MaxSpecSize);
    EXPECT_EQ(huge->SpecHeight, TImageObj::MaxSpecSize);
    EXPECT_EQ(huge->HSpace, TImageObj::MaxHSpace);
    // A percentage above 100 is not kept as a percent width. A height of 0 is raised to 1.
    EXPECT_FALSE(Image({{WidthSy, "150%"}})->PercentWidth);
    EXPECT_EQ(Image({{HeightSy, "0"}})->SpecHeight, 1);
}

// The second source differs only in case and a trailing space, yet it shares the first one's cache
// entry. That gives one read and a usage count of 2.
TEST_F(ImageObjects, SameSourceIsLoadedOnceAndFreedAtTheFifthAgeingStep)
{
    auto first = Image({{SrcSy, "C:\\Docs\\pic.bmp"}});
    auto second = Image({{SrcSy, "c:\\docs\\PIC.bmp "}});
    first->SizeImage(Document, 500, nullptr);
    second->SizeImage(Document, 500, nullptr);
    EXPECT_EQ(Files.Reads, 1);
    EXPECT_EQ(first->State, TImageState::Loaded);
    EXPECT_EQ(second->ImageWidth, 61);
    ASSERT_EQ(BitmapList().Count(), 1);
    EXPECT_EQ(BitmapList().Item(0)->UsageCount, 2);

    // Ageing step 1 comes while the second image still uses it.
    first.reset();
    // The first Age call comes while the second image still holds a use, so the entry survives it.
    // It goes only at the fifth call overall.
    BitmapList().Age();
    EXPECT_EQ(BitmapList().Count(), 1) << "still used by the second image";
    second.reset();
    for (int step = 2; step <= 4; ++step) {
        BitmapList().Age();
        EXPECT_EQ(BitmapList().Count(), 1) << "step " << step;
    }
    BitmapList().Age();
    EXPECT_EQ(BitmapList().Count(), 0);
}

// The cache key is the path actually read. "Pic.BMP" therefore shares the entry of "pic.bmp" when
// that file is alone. Once "PIC.bmp" exists, the two files get separate entries with their own
// pixels.
TEST_F(ImageObjects, FilesAreCachedByThePathRead)
{
    // The host's files: "pic.bmp" (red) and "PIC.bmp" (blue) are two files
    // there, and "Pic.BMP" finds "pic.bmp" when it is alone.
    TNativeFileSystem native;
    TScopedFileSystem host{native};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto save = [&](const char* name, Qt::GlobalColor color) {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(folder.filePath(QString::fromLatin1(name)), "BMP"));
    };
    save("pic.bmp", Qt::red);
    const std::string base = folder.path().toStdString() + "/";
    auto lower = Image({{SrcSy, base + "pic.bmp"}});
    auto mixed = Image({{SrcSy, base + "Pic.BMP"}});
    lower->SizeImage(Document, 500, nullptr);
    mixed->SizeImage(Document, 500, nullptr);
    EXPECT_EQ(mixed->State, TImageState::Loaded);
    EXPECT_EQ(BitmapList().Count(), 1) << "one file, one entry";

    save("PIC.bmp", Qt::blue);
    auto upper = Image({{SrcSy, base + "PIC.bmp"}});
    upper->SizeImage(Document, 500, nullptr);
    ASSERT_EQ(upper->State, TImageState::Loaded);
    EXPECT_EQ(lower->Image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(upper->Image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(BitmapList().Count(), 2);

    // Each image gives its use back to its own entry.
    lower.reset();
    mixed.reset();
    BitmapList().Purge();
    ASSERT_EQ(BitmapList().Count(), 1);
    EXPECT_EQ(BitmapList().Item(0)->UsageCount, 1);
}

TEST_F(ImageObjects, CacheOperationsRespectUses)
{
    auto item = std::make_unique<TBitmapItem>();
    item->Image = QImage(2, 2, QImage::Format_RGB32);
    // The keys are kept sorted, so "A" is at 0 even though it was added after "B".
    BitmapList().AddObject("B", std::move(item));
    BitmapList().AddObject("A", std::make_unique<TBitmapItem>());
    EXPECT_EQ(BitmapList().Key(0), "A");
    EXPECT_EQ(BitmapList().IndexOf("B"), 1);
    // Release matches " b " to "B", so keys are trimmed and compared without case. B then has no
    // uses left, and Purge removes it.
    BitmapList().Release(" b ");
    BitmapList().Purge();
    ASSERT_EQ(BitmapList().Count(), 1);
    EXPECT_EQ(BitmapList().Key(0), "A");
    // Take adds a use to A. Three releases bring its count to 0, and the count stops there.
    BitmapList().Take(0);
    BitmapList().Release("a");
    BitmapList().Release("a");
    BitmapList().Release("a"); // never below 0
    EXPECT_EQ(BitmapList().Item(0)->UsageCount, 0);
    BitmapList().Age();
    BitmapList().Age();
    // After two ageing steps, lowering the limit to 1 empties the cache at once.
    BitmapList().SetMaxAge(1);
    EXPECT_EQ(BitmapList().Count(), 0);
    EXPECT_EQ(BitmapList().MaxAge(), 1);
}

// A percent width is taken from the available width: 50% of 400 is 200, and 50% of 600 is 300. The
// height stays at the natural 47. With an available width of 0, the result is 1, never 0.
TEST_F(ImageObjects, SizesFollowWidthHeightAndPercent)
{
    auto percent = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {WidthSy, "50%"}});
    percent->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(percent->ImageWidth, 200);
    EXPECT_EQ(percent->ImageHeight, 47);
    percent->SizeImage(Document, 600, nullptr);
    EXPECT_EQ(percent->ImageWidth, 300);
    percent->SizeImage(Document, 0, nullptr);
    EXPECT_EQ(percent->ImageWidth, 1);

    auto width = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {WidthSy, "40"}});
    width->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(width->ImageWidth, 40);
    // Only WIDTH is given, so the height keeps the aspect ratio. 47 * 40 / 61 is 30.8, which
    // rounds to 31.
    EXPECT_EQ(width->ImageHeight, 31); // 47 * 40 / 61, rounded
    EXPECT_TRUE(width->ImageKnown);

    // An explicit HEIGHT of 0 becomes 1, and the explicit width of 10 is kept as given.
    auto flat = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {WidthSy, "10"}, {HeightSy, "0"}});
    flat->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(flat->ImageHeight, 1);
    EXPECT_EQ(flat->ImageWidth, 10);

    // With only HEIGHT given, the width is scaled: 61 * 94 / 47 = 122.
    auto tall = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {HeightSy, "94"}});
    tall->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(tall->ImageWidth, 122);

    // A huge HEIGHT would scale the width far beyond any limit. Both dimensions still end within
    // MaxSpecSize.
    auto huge = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {HeightSy, "2000000000"}});
    huge->SizeImage(Document, 400, nullptr);
    EXPECT_LE(huge->ImageWidth, TImageObj::MaxSpecSize);
    EXPECT_LE(huge->ImageHeight, TImageObj::MaxSpecSize);
}

// Inside a run with a URL, the image gets a one-pixel frame on each side: 61 + 2 = 63 and 47 + 2 =
// 49. BORDER=0, or having no link at all, leaves the object at the image's own width.
TEST_F(ImageObjects, LinkBorderAddsTwoUnlessBorderIsZero)
{
    TMyFont font;
    TFontObj link(font, 0);
    link.UrlTarget.Url = "page.htm";
    auto image = Image({{SrcSy, "C:\\Docs\\pic.bmp"}});
    image->SizeImage(Document, 400, &link);
    EXPECT_TRUE(image->HasBorder);
    EXPECT_EQ(image->ObjWidth, 63);
    EXPECT_EQ(image->ObjHeight, 49);
    auto plain = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {BorderSy, "0"}});
    plain->SizeImage(Document, 400, &link);
    EXPECT_EQ(plain->ObjWidth, 61);
    auto outside = Image({{SrcSy, "C:\\Docs\\pic.bmp"}});
    outside->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(outside->ObjWidth, 61);
}

// This PNG is not decoded, so the image fails and gets a placeholder. The placeholder is at least
// the 24-pixel icon plus 40 pixels wide. Failures are never added to the cache.
TEST_F(ImageObjects, PngShowsTheErrorPlaceholderWithItsAltText)
{
    auto image = Image({{SrcSy, "C:\\Docs\\pic.png"}, {AltSy, "Plan du site"}});
    image->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(image->State, TImageState::Failed);
    EXPECT_GE(image->ImageWidth, 24 + 40);
    EXPECT_GE(image->ImageHeight, 24);
    EXPECT_EQ(BitmapList().Count(), 0);

    QImage canvas(200, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        image->PaintAt(painter, 0, 0, nullptr, clWhite);
    }
    // Scans the area's pixels, edges included, for any pixel darker than grey 100. The silver
    // frame does not count as ink.
    auto inkIn = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(canvas.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(24, 4, image->ImageWidth - 28, image->ImageHeight - 8))) << "ALT text";
    // The box is as wide as the text measured: its last word stays on the
    // first line, which is the only one the box has room for.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(PointsToPixels(8));
    const QFontMetrics metrics(font);
    EXPECT_TRUE(inkIn(QRect(24 + metrics.horizontalAdvance(QStringLiteral("Plan du ")), 4,
                            metrics.horizontalAdvance(QStringLiteral("site")), metrics.height())))
        << "last word of the ALT text";
    EXPECT_TRUE(inkIn(QRect(4, 4, 16, 16))) << "icon";
    // Sunken frame on a white page: the right side takes silver.
    EXPECT_EQ(canvas.pixel(image->ImageWidth - 1, 10), qRgb(192, 192, 192));

    // Too small a box shows no text.
    auto small = Image({{SrcSy, "C:\\Docs\\pic.png"}, {AltSy, "Plan"}, {WidthSy, "20"}, {HeightSy, "20"}});
    // In a 20 x 20 box nothing dark is painted anywhere, so neither the text nor the icon is
    // drawn.
    small->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(small->ImageWidth, 20);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        small->PaintAt(painter, 0, 0, nullptr, clWhite);
    }
    EXPECT_FALSE(inkIn(QRect(0, 0, 40, 40)));
}

TEST_F(ImageObjects, MissingFilesAndDisabledImagesGetPlaceholders)
{
    // A missing file still yields a placeholder picture rather than a null image.
    auto missing = Image({{SrcSy, "C:\\Docs\\absent.jpg"}});
    missing->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(missing->State, TImageState::Failed);
    EXPECT_FALSE(missing->Image.isNull());

    Document.ShowImages = false;
    auto off = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {WidthSy, "100"}, {HeightSy, "80"}});
    off->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(off->State, TImageState::ImagesOff);
    EXPECT_EQ(off->ImageWidth, 100);
    // The missing file's read is the only one counted. The disabled image read nothing and took
    // its size from WIDTH and HEIGHT.
    EXPECT_EQ(Files.Reads, 1);
    Document.ShowImages = true;
    // Sizing again after turning images on loads the file, so ImagesOff is not a final state.
    off->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(off->State, TImageState::Loaded);
}

TEST_F(ImageObjects, ImageRequestHandlerSuppliesDataOrAsksToWait)
{
    const QByteArray jpeg = ReadTestFile(TestDataPath(QStringLiteral("images/baseline.jpg")));
    const QByteArray png = ReadTestFile(TestDataPath(QStringLiteral("images/picture.png")));
    std::vector<std::string> asked;
    // The handler gets SRC as written, without expansion. Pointing stream at WaitStream means
    // "wait", and pointing it at data supplies bytes. Leaving stream unset makes the image fail.
    Document.OnImageRequest = [&](QObject*, const std::string& src, const QByteArray*& stream) {
        asked.push_back(src);
        if (src == "later.jpg")
            stream = &WaitStream();
        else if (src == "photo.jpg")
            stream = &jpeg;
        else if (src == "pic.png")
            stream = &png;
    };
    Document.ExpandImageName = [](const std::string&) -> std::string { return "never used with a handler"; };

    // A waiting name puts the image on WaitingList. A second image with the same name is marked
    // Pending too, without asking the handler again.
    auto later = Image({{SrcSy, "later.jpg"}});
    later->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(later->State, TImageState::Pending);
    ASSERT_EQ(Document.WaitingList.size(), 1u);
    EXPECT_EQ(Document.WaitingList[0].Image, later.get());
    auto again = Image({{SrcSy, "later.jpg"}});
    again->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(again->State, TImageState::Pending);
    EXPECT_EQ(asked.size(), 1u) << "a waiting name is not asked again";

    auto photo = Image({{SrcSy, "photo.jpg"}});
    photo->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(photo->State, TImageState::Loaded);
    EXPECT_EQ(photo->ImageWidth, 61);
    auto broken = Image({{SrcSy, "pic.png"}});
    broken->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(broken->State, TImageState::Failed);
    auto nothing = Image({{SrcSy, "unknown.bmp"}});
    nothing->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(nothing->State, TImageState::Failed);
}

// TRANSP makes the bottom-left pixel's colour transparent. The mask is white where that colour is
// and black elsewhere.
TEST_F(ImageObjects, TranspMasksTheBottomLeftColourAndPaintsThroughIt)
{
    auto image = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {TranspSy, ""}});
    image->SizeImage(Document, 400, nullptr);
    ASSERT_FALSE(image->Mask.isNull());
    EXPECT_EQ(image->Transparency, TTransparency::LowerLeft);
    EXPECT_EQ(image->Mask.pixel(0, image->Mask.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(image->Mask.pixel(30, 23), qRgb(0, 0, 0));

    QImage canvas(80, 60, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&canvas);
        // The image is bottom-aligned on baseline 55, so DrawY = 55 - 47 = 8. Canvas (5, 54) is
        // the image's bottom-left pixel and keeps the background. Canvas (35, 31) is image pixel
        // (30, 23).
        image->PaintImage(painter, 5, nullptr, 55, 0, clWhite); // bottom-aligned on baseline 55
    }
    EXPECT_EQ(image->DrawX, 5);
    EXPECT_EQ(image->DrawY, 8);
    EXPECT_EQ(canvas.pixel(5, 54), qRgb(1, 2, 3)); // transparent corner
    EXPECT_EQ(canvas.pixel(35, 31) & 0xFFFFFF, 0xFFFF00u);

    // A second user of the cached image asking for TRANSP gets the mask too.
    auto second = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {TranspSy, ""}});
    second->SizeImage(Document, 400, nullptr);
    EXPECT_FALSE(second->Mask.isNull());
}

// Image 0 is painted at (10, 20) and image 1 at (110, 20), each 61 x 47. A point maps to a hit
// only inside that painted rectangle.
TEST_F(ImageObjects, HitTestUsesThePaintedRectangleAndFindsMaps)
{
    TFreeList maps;
    auto* map = new TMapItem;
    map->MapKey = "CARTE";
    maps.Add(map);
    TImageObjList images;
    images.Add(Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {UseMapSy, "#carte"}}).release());
    images.Add(Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {IsMapSy, ""}}).release());
    images.Image(1)->Pos = 7;
    QImage canvas(300, 100, QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        for (int i = 0; i < 2; ++i) {
            images.Image(i)->SizeImage(Document, 400, nullptr);
            images.Image(i)->PaintAt(painter, 10 + 100 * i, 20, nullptr, clWhite);
        }
    }
    TImageObjList::THit hit;
    // (15, 25) lies 5 and 5 into image 0. Its USEMAP name "#carte" finds the map keyed "CARTE".
    ASSERT_TRUE(images.ImageHit(15, 25, &maps, hit));
    EXPECT_EQ(hit.Image, images.Image(0));
    EXPECT_EQ(hit.X, 5);
    EXPECT_EQ(hit.Y, 5);
    EXPECT_EQ(hit.Map, map);
    // (170, 66) is the last pixel of image 1: 170 - 110 = 60 and 66 - 20 = 46. ISMAP is reported
    // with no map.
    ASSERT_TRUE(images.ImageHit(170, 66, &maps, hit));
    EXPECT_TRUE(hit.IsMap);
    EXPECT_EQ(hit.Map, nullptr);
    // At x = 71, 71 - 10 = 61, which is one pixel past image 0's width.
    EXPECT_FALSE(images.ImageHit(71, 25, &maps, hit));
    // FindImage looks images up by their Pos, which was set to 7 on image 1.
    EXPECT_EQ(images.FindImage(7), images.Image(1));
    EXPECT_EQ(images.FindImage(3), nullptr);
}

// A still GIF becomes a plain bitmap with no animation. Its mask comes from the GIF's
// transparency.
TEST_F(ImageObjects, GifsGoToTheDecoderStillOnesBecomeBitmaps)
{
    Files.AddFile(QStringLiteral("C:\\Docs\\still.gif"), ReadTestFile(TestDataPath(QStringLiteral("images/still.gif"))));
    Files.AddFile(QStringLiteral("C:\\Docs\\anim.gif"), ReadTestFile(TestDataPath(QStringLiteral("images/anim.gif"))));
    Files.AddFile(QStringLiteral("C:\\Docs\\broken.gif"), QByteArray("GIF89a\x05\x00", 8));

    auto still = Image({{SrcSy, "C:\\Docs\\still.gif"}});
    still->SizeImage(Document, 400, nullptr);
    ASSERT_EQ(still->State, TImageState::Loaded);
    EXPECT_EQ(still->Animated, nullptr);
    EXPECT_EQ(still->ImageWidth, 12);
    EXPECT_EQ(still->Transparency, TTransparency::TGif);
    EXPECT_EQ(still->Mask.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(still->Mask.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(still->Image.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);

    // Two users of one animated GIF each get their own animation object, and both are added to
    // AnimationList. Painting the first sets its PaintedFlag.
    auto first = Image({{SrcSy, "C:\\Docs\\anim.gif"}});
    auto second = Image({{SrcSy, "C:\\Docs\\anim.gif"}});
    first->SizeImage(Document, 400, nullptr);
    second->SizeImage(Document, 400, nullptr);
    ASSERT_NE(first->Animated, nullptr);
    ASSERT_NE(second->Animated, nullptr);
    EXPECT_NE(first->Animated, second->Animated) << "the second user plays a copy";
    EXPECT_EQ(first->ImageWidth, 8);
    EXPECT_EQ(Document.AnimationList.size(), 2u);
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        first->PaintAt(painter, 2, 2, nullptr, clWhite);
    }
    EXPECT_TRUE(first->Animated->PaintedFlag);
    EXPECT_EQ(canvas.pixel(4, 4) & 0xFFFFFF, 0x008000u);

    // A still, opaque frame of 30 x 20 at (15, 10) on a 60 x 40 screen: the
    // page shows around it.
    Files.AddFile(QStringLiteral("C:\\Docs\\inset.gif"),
                  giftest::TGifBuilder(60, 40, giftest::FourColors())
                      .Frame(giftest::SolidFrame(15, 10, 30, 20, 0))
                      .Bytes());
    // The image takes the 60 x 40 screen size, not the 30 x 20 frame. Painted at (2, 2), the
    // corners (2, 2) and (61, 41) stay white. The frame's corners (17, 12) and (46, 31) take
    // colour 0.
    auto inset = Image({{SrcSy, "C:\\Docs\\inset.gif"}});
    inset->SizeImage(Document, 400, nullptr);
    ASSERT_EQ(inset->State, TImageState::Loaded);
    EXPECT_EQ(inset->ImageWidth, 60);
    QImage page(64, 44, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        inset->PaintAt(painter, 2, 2, nullptr, clWhite);
    }
    EXPECT_EQ(page.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.pixel(61, 41) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.pixel(17, 12) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixel(46, 31) & 0xFFFFFF, 0xFF0000u);

    // A GIF cut right after its header fails without a crash.
    auto broken = Image({{SrcSy, "C:\\Docs\\broken.gif"}});
    broken->SizeImage(Document, 400, nullptr);
    EXPECT_EQ(broken->State, TImageState::Failed);
}

TEST_F(ImageObjects, AlignmentPlacesTheImageOnItsLineAndLinksGetAFrame)
{
    TMyFont font;
    font.Color = clRed;
    TFontObj run(font, 0);
    QImage canvas(200, 200, QImage::Format_RGB32);
    QPainter painter(&canvas);

    // With ALIGN=top, DrawY is the top value passed to PaintImage: 80.
    auto top = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {AlignSy, "top"}});
    top->SizeImage(Document, 400, &run);
    top->PaintImage(painter, 0, &run, 100, 80, clWhite);
    EXPECT_EQ(top->DrawY, 80);

    auto middle = Image({{SrcSy, "C:\\Docs\\pic.bmp"}, {AlignSy, "middle"}});
    middle->SizeImage(Document, 400, &run);
    middle->PaintImage(painter, 0, &run, 100, 80, clWhite);
    // Centred on the middle of the run's font box.
    EXPECT_EQ(middle->DrawY, 100 + run.Descent - run.TextHeight / 2 - 47 / 2);

    // Setting the URL turns the run into a link. The image is then framed in the run's font
    // colour, which is red here.
    run.UrlTarget.Url = "page.htm";
    auto linked = Image({{SrcSy, "C:\\Docs\\pic.bmp"}});
    linked->SizeImage(Document, 400, &run);
    canvas.fill(Qt::white);
    linked->PaintImage(painter, 10, &run, 150, 80, clWhite);
    EXPECT_EQ(linked->DrawX, 11); // inside the one-pixel frame
    // The framed object, 49 high, sits on baseline 150 and starts at 101. The image itself starts
    // one pixel lower, at 102.
    EXPECT_EQ(linked->DrawY, 150 - 49 + 1);
    // The painter is ended before the pixels are read, so the painting is finished when they are
    // compared.
    painter.end();
    EXPECT_EQ(canvas.pixel(10, 101), qRgb(255, 0, 0)); // frame in the link colour
    // (72, 149) is the frame's bottom-right corner: 10 + 63 - 1 and 101 + 49 - 1.
    EXPECT_EQ(canvas.pixel(72, 149), qRgb(255, 0, 0));
    // HitRect covers the image alone, without the frame.
    EXPECT_EQ(linked->HitRect(), QRect(11, 102, 61, 47));
}
