/*
 * Loads, sizes and paints the images of a page. A TImageObj reads its IMG attributes, and at its
 * first layout SizeImage loads it through GetImage. GetImage serves the process-wide cache or
 * decodes new bytes, taken from the viewer's request handler or read from a file, and stores them
 * there. Each object keeps its cache key, so a reset or its destruction gives back the use it
 * holds. A handler that answers with the wait stream leaves the image pending in the context's
 * waiting list; failed loads, and images while they are turned off, show placeholders.
 * TImageObjList finds images by position and by point for hit tests.
 */
#include "html/HtmlImages.h"

#include "html/GifImage.h"
#include "html/HtmlBmp.h"
#include "html/HtmlImageCache.h"
#include "html/HtmlJpeg.h"
#include "platform/FileSystem.h"
#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Document side

const QByteArray& WaitStream()
{
    // A handler reports an image that will come later by handing back this very object; LoadNamed
    // compares its address, not its contents.
    static const QByteArray wait("wait");
    return wait;
}

bool TImageContext::IsWaiting(const std::string& name) const
{
    // Names are compared exactly, in the form Load passes: expanded for file loads, raw SRC text
    // when a handler is set.
    return std::any_of(WaitingList.begin(), WaitingList.end(),
                       [&](const TWaiting& waiting) { return waiting.Name == name; });
}

void TImageContext::Clear()
{
    WaitingList.clear();
    AnimationList.clear();
}

TMapItem* FindMapItem(const TFreeList* maps, const std::string& name)
{
    if (maps == nullptr)
        return nullptr;
    // Items that are not TMapItem are skipped, and the first map whose key equals name wins;
    // matching is exact, so MapKey must be in the form MapNameOf produces.
    for (TObject* item : *maps)
        if (auto* map = dynamic_cast<TMapItem*>(item); map && map->MapKey == name)
            return map;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Attributes

namespace {

TImageAlign AlignmentOf(const std::string& value)
{
    const std::string upper = UpperCase1252(value);
    if (upper == "TOP")
        return TImageAlign::Top;
    if (upper == "MIDDLE" || upper == "ABSMIDDLE")
        return TImageAlign::Middle;
    if (upper == "LEFT")
        return TImageAlign::Left;
    if (upper == "RIGHT")
        return TImageAlign::Right;
    // Any other value, including empty text, falls to Bottom.
    return TImageAlign::Bottom;
}

int CappedSize(int64_t value)
{
    // Zero or negative sizes become 1, and sizes above MaxSpecSize are cut to it.
    return static_cast<int>(std::clamp<int64_t>(value, 1, TImageObj::MaxSpecSize));
}

// USEMAP="#name": upper-cased, trimmed, one leading "#" removed.
std::string MapNameOf(const std::string& value)
{
    std::string name = UpperCase1252(TrimSpaces(value));
    // For example " #nav " is trimmed and upper-cased to "#NAV", and this step gives "NAV".
    if (!name.empty() && name.front() == '#')
        name.erase(0, 1);
    return name;
}

} // namespace

TImageObj::TImageObj(int position, const TAttributeList& attributes) : Pos(position)
{
    for (TObject* item : attributes) {
        const auto* attribute = static_cast<const TAttribute*>(item);
        switch (attribute->Symbol) {
        case SrcSy: Source = attribute->Text; break;
        case AltSy: AltText = attribute->Text; break;
        case AlignSy: Alignment = AlignmentOf(attribute->Text); break;
        // Only BORDER=0 removes the link border; any other number keeps it.
        case BorderSy: NoBorder = attribute->Number == 0; break;
        case WidthSy:
            // A percentage outside 1 to 100, or a pixel width of 0 or less, is ignored and leaves
            // any earlier WIDTH in place.
            if (attribute->Text.find('%') != std::string::npos) {
                if (attribute->Number >= 1 && attribute->Number <= 100) {
                    PercentWidth = true;
                    SpecWidth = attribute->Number;
                }
            } else if (attribute->Number > 0) {
                PercentWidth = false;
                SpecWidth = CappedSize(attribute->Number);
            }
            break;
        // Unlike WIDTH, any HEIGHT number is taken and clamped to 1..MaxSpecSize, so HEIGHT=0
        // gives 1.
        case HeightSy: SpecHeight = CappedSize(attribute->Number); break;
        case TranspSy: Transp = true; break;
        case IsMapSy: IsMap = true; break;
        case UseMapSy:
            UseMap = true;
            MapName = MapNameOf(attribute->Text);
            break;
        case HSpaceSy:
            // The absolute value is used, so HSPACE=-5 gives 5, and it is capped at MaxHSpace;
            // widening to 64 bits first keeps abs of the smallest int from overflowing.
            HSpace = static_cast<int>(std::min<int64_t>(std::abs(static_cast<int64_t>(attribute->Number)), MaxHSpace));
            break;
        default: break;
        }
    }
}

TImageObj::~TImageObj() noexcept(false)
{
    ReleaseCachedImage();
}

void TImageObj::ReleaseCachedImage()
{
    // An empty key means this object holds no cache use. Clearing the key afterwards makes a
    // second call do nothing.
    if (!FCacheKey.empty())
        BitmapList().ReleaseKey(FCacheKey);
    FCacheKey.clear();
}

void TImageObj::ResetImage()
{
    // Dropping the cache use and every decoded form puts the object back to NotLoaded, so the next
    // SizeImage loads it again.
    ReleaseCachedImage();
    Image = QImage();
    Mask = QImage();
    Animated.reset();
    FComposed = QImage();
    Transparency = TTransparency::None;
    State = TImageState::NotLoaded;
    ImageKnown = false;
}

// ---------------------------------------------------------------------------
// Loading and sizing

void TImageObj::Load(TImageContext& document)
{
    std::string name = Source;
    // With a request handler set, the raw SRC goes to it; only file loads use the expanded name.
    if (!document.OnImageRequest && document.ExpandImageName)
        name = document.ExpandImageName(Source);
    // A name already waiting is not requested again. This object just stays Pending with the
    // default bitmap and is not added to the waiting list.
    if (document.IsWaiting(name)) {
        State = TImageState::Pending;
    } else {
        TTransparency mode = Transp ? TTransparency::LowerLeft : TTransparency::None;
        TImageResult result;
        try {
            // A decoder may throw, for example EOutOfResources from DecodeStill, and any exception
            // is treated as a failed load.
            result = GetImage(document, name, mode);
        } catch (...) {
            result = TImageResult(); // any failure shows the error placeholder
        }
        if (result.Pending) {
            State = TImageState::Pending;
            // The pair records the name as waiting, so later objects with the same name do not
            // request it again.
            document.WaitingList.push_back({name, this});
        } else if (result.Loaded()) {
            State = TImageState::Loaded;
            // The key is kept so that ReleaseCachedImage can give back the use that Take or
            // AddObject counted.
            FCacheKey = result.CacheKey;
            Image = result.Image;
            Mask = result.Mask;
            Animated = result.Animated;
            if (Animated && result.FromCache) {
                // The first user plays the cached animation itself; later
                // ones play their own copy of it.
                auto copy = std::make_shared<TGIFImage>();
                copy->CopyGif(*result.Animated);
                Animated = std::move(copy);
            }
            // GetImage may have replaced the mode with the image's own GIF or PNG transparency;
            // the mode only counts when a mask came back.
            Transparency = Mask.isNull() ? TTransparency::None : mode;
            if (Animated)
                document.AnimationList.push_back(Animated.get());
            return;
        } else {
            State = TImageState::Failed;
        }
    }
    // Reached by Failed and Pending only, because a load that succeeds has returned already.
    // Failed shows the error bitmap with its mask, and Pending shows the default bitmap.
    if (State == TImageState::Failed) {
        Image = ErrorBitmap();
        Mask = ErrorBitmapMask();
        Transparency = TTransparency::LowerLeft;
    } else {
        Image = DefaultBitmap();
        Mask = QImage();
    }
}

void TImageObj::SizeImage(TImageContext& document, int availableWidth, const TFontObj* run)
{
    // When images are turned on again after a layout with them off, the object is reset so that it
    // loads now.
    if (State == TImageState::ImagesOff && document.ShowImages)
        ResetImage();
    if (State == TImageState::NotLoaded) {
        if (document.ShowImages) {
            Load(document);
        } else {
            State = TImageState::ImagesOff;
            Image = DefaultBitmap();
        }
    }
    // A percentage width keeps ImageKnown false, so its size is computed again at every layout.
    if (!ImageKnown)
        ComputeSize(availableWidth);
    // A border is drawn only for an image in a link run (non-empty UrlTarget) without BORDER=0. It
    // takes one pixel on each side, adding 2 to each dimension.
    HasBorder = run != nullptr && !run->UrlTarget.Empty() && !NoBorder;
    const int border = HasBorder ? 2 : 0;
    ObjWidth = ImageWidth + border;
    ObjHeight = ImageHeight + border;
}

void TImageObj::ComputeSize(int availableWidth)
{
    // The minimum of 1 keeps the proportional divisions below from dividing by zero.
    const int naturalWidth = std::max(1, Animated ? Animated->ImageWidth : Image.width());
    const int naturalHeight = std::max(1, Animated ? Animated->ImageHeight : Image.height());
    const bool pixelWidth = SpecWidth > 0 && !PercentWidth;
    if (IsPlaceholder()) {
        if (pixelWidth && SpecHeight > 0) {
            ImageWidth = SpecWidth;
            ImageHeight = SpecHeight;
        } else {
            // The box holds the icon and the ALT text (Arial 8 points).
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(PointsToPixels(8));
            const QFontMetrics metrics(font);
            const int textWidth = metrics.horizontalAdvance(Win1252ToQString(AltText)) + 2;
            // For example, ALT text measuring 60 pixels gives a box at least 62 + 24 = 86 wide, 24
            // of them for the icon area.
            ImageWidth = std::max(naturalWidth, textWidth + 24);
            ImageHeight = std::max({naturalHeight, 24, metrics.height()});
        }
        ImageKnown = true;
        return;
    }
    if (PercentWidth) {
        // For example WIDTH=50% with 600 pixels available gives 300. A negative available width
        // counts as 0, which CappedSize raises to 1, and the height is not scaled to match.
        ImageWidth = CappedSize(static_cast<int64_t>(std::max(0, availableWidth)) * SpecWidth / 100);
        ImageHeight = SpecHeight > 0 ? SpecHeight : naturalHeight;
        ImageKnown = false; // follows the available width at every layout
        return;
    }
    if (pixelWidth && SpecHeight > 0) {
        ImageWidth = SpecWidth;
        ImageHeight = SpecHeight;
    } else if (pixelWidth) {
        ImageWidth = SpecWidth;
        // The height is scaled to keep the proportions: a 200x100 image with WIDTH=50 gets a
        // height of 25.
        ImageHeight = CappedSize(MulDiv(naturalHeight, SpecWidth, naturalWidth));
    } else if (SpecHeight > 0) {
        ImageHeight = SpecHeight;
        ImageWidth = CappedSize(MulDiv(naturalWidth, SpecHeight, naturalHeight));
    } else {
        ImageWidth = naturalWidth;
        ImageHeight = naturalHeight;
    }
    ImageKnown = true;
}

// ---------------------------------------------------------------------------
// Painting

void TImageObj::PaintImage(QPainter& canvas, int x, const TFontObj* run, int baseline, int lineTop,
                           TColor background, const TGifBackdrop* backdrop)
{
    int y = lineTop;
    switch (Alignment) {
    case TImageAlign::Middle:
        // Middle centres the object on the run's text, whose middle lies TextHeight/2 above its
        // bottom at baseline + Descent; without a run it centres on the baseline.
        y = run ? baseline + run->Descent - run->TextHeight / 2 - ObjHeight / 2 : baseline - ObjHeight / 2;
        break;
    case TImageAlign::Bottom: y = baseline - ObjHeight; break;
    case TImageAlign::Top:
    case TImageAlign::Left:
    case TImageAlign::Right: y = lineTop; break;
    }
    PaintAt(canvas, x, y, run, background, backdrop);
}

void TImageObj::PaintAt(QPainter& canvas, int x, int y, const TFontObj* run, TColor background,
                        const TGifBackdrop* backdrop)
{
    const int inset = HasBorder ? 1 : 0;
    // DrawX and DrawY keep the image's top-left corner inside the border, and ImageHit makes hit
    // coordinates relative to it.
    DrawX = x + inset;
    DrawY = y + inset;
    const QRect target(DrawX, DrawY, ImageWidth, ImageHeight);
    if (IsPlaceholder()) {
        PaintPlaceholder(canvas, DrawX, DrawY, run, background);
    } else if (Animated) {
        Animated->PaintedFlag = true;
        Animated->SetShown(true);
        TGifBackdrop plain;
        // Without a backdrop, the GIF is drawn over the document's background colour.
        plain.DocumentColor = ToQColor(background).rgb();
        Animated->DrawGif(canvas, backdrop ? *backdrop : plain, DrawX, DrawY, ImageWidth, ImageHeight);
    } else if (!Mask.isNull() && Transparency != TTransparency::None) {
        if (FComposed.isNull())
            FComposed = ComposeTransparent(Image, Mask);
        canvas.drawImage(target, FComposed);
    } else if (!Image.isNull()) {
        canvas.drawImage(target, Image);
    }
    if (HasBorder && run != nullptr) {
        canvas.save();
        canvas.setPen(QPen(ToQColor(run->TheFont().Color), 0));
        canvas.setBrush(Qt::NoBrush);
        // The frame spans the whole object from x, y, including the one-pixel inset, not just the
        // image.
        canvas.drawRect(x, y, ObjWidth - 1, ObjHeight - 1);
        canvas.restore();
    }
}

void TImageObj::PaintPlaceholder(QPainter& canvas, int x, int y, const TFontObj* run, TColor background)
{
    // A box 23 pixels or less on either side has no room for the 24-pixel icon area, and it paints
    // nothing at all, not even the bevel.
    if (ImageWidth <= 23 || ImageHeight <= 23)
        return;
    constexpr int Inset = 4;
    constexpr int IconArea = 24;
    const QImage& icon = State == TImageState::Failed ? ErrorBitmap() : DefaultBitmap();
    if (State == TImageState::Failed)
        DrawTransparent(canvas, icon, ErrorBitmapMask(), x + Inset, y + Inset, icon.width(), icon.height());
    else
        canvas.drawImage(QPoint(x + Inset, y + Inset), icon);
    if (!AltText.empty()) {
        canvas.save();
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(PointsToPixels(8));
        canvas.setFont(font);
        canvas.setPen(HasBorder && run ? ToQColor(run->TheFont().Color) : QColor(Qt::black));
        // The box was sized for the icon area and the measured text (+ 2):
        // the text wraps in all of that width, or its last word would go
        // to a line the box cuts off.
        WrapTextInBox(canvas, QRect(x + IconArea, y + Inset, ImageWidth - IconArea, ImageHeight - 2 * Inset),
                      AltText);
        canvas.restore();
    }
    // A linked placeholder gets the link border from PaintAt instead of this sunken bevel.
    if (!HasBorder)
        DrawBevel(background, canvas, x, y, x + ImageWidth - 1, y + ImageHeight - 1, TBevel::Sunken);
}

// ---------------------------------------------------------------------------
// TImageObjList

TImageObj* TImageObjList::FindImage(int pos) const
{
    // The scan is linear, and the first image at that position wins.
    for (TObject* item : *this)
        if (auto* image = static_cast<TImageObj*>(item); image->Pos == pos)
            return image;
    return nullptr;
}

bool TImageObjList::ImageHit(int x, int y, const TFreeList* maps, THit& hit) const
{
    hit = THit();
    for (TObject* item : *this) {
        auto* image = static_cast<TImageObj*>(item);
        // Images are tested in list order, and the first whose rectangle holds the point is the
        // hit, with X and Y made relative to its drawn corner.
        if (!image->HitRect().contains(x, y))
            continue;
        hit.Image = image;
        hit.X = x - image->DrawX;
        hit.Y = y - image->DrawY;
        hit.IsMap = image->IsMap;
        hit.FormControl = image->MyFormControl;
        if (image->UseMap)
            hit.Map = FindMapItem(maps, image->MapName);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// GetImage

namespace {

// Image files larger than this are not read.
constexpr qint64 MaxImageFileBytes = 256LL * 1024 * 1024;

struct TDecoded {
    QImage Image;
    QImage Mask;
    std::shared_ptr<TGIFImage> Animated;
    TTransparency Transparency = TTransparency::None;
};

// BMP or JPEG by content; GIF data goes to the GIF decoder.
bool DecodeStill(const QByteArray& data, TDecoded& decoded)
{
    switch (ImageFileType(data)) {
    case TImageFileType::Bmp:
        decoded.Image = DecodeBmp(data);
        break;
    case TImageFileType::Jpeg: {
        TJpegMod jpeg;
        // The pixel format follows the screen's colour depth: 24-bit above 8 bits per pixel, else
        // 8-bit.
        jpeg.PixelFormat = ColorBits() > 8 ? TJpegMod::TPixelFormat::pf24bit : TJpegMod::TPixelFormat::pf8bit;
        if (jpeg.LoadFromData(data))
            decoded.Image = jpeg.Bitmap();
        break;
    }
    default:
        // GIF has its own decoder; PNG and anything else are not shown.
        return false;
    }
    if (decoded.Image.isNull())
        return false;
    decoded.Image = ToSharedPalette(decoded.Image);
    if (decoded.Image.isNull()) {
        // Only memory can make the conversion fail: give back what the cache
        // holds for nobody before reporting it.
        BitmapList().Purge();
        throw EOutOfResources("Out of memory converting an image");
    }
    return true;
}

// A still GIF becomes a plain bitmap (with its mask when transparent); an
// animated one stays a TGIFImage, drawn and stepped by its image objects.
bool DecodeGif(const QByteArray& data, TDecoded& decoded)
{
    // The function-local static sets the purge hook once, when the first GIF is decoded.
    static const bool purgeInstalled = [] {
        // A GIF that fails to decode drops the unused cached images.
        SetGifCachePurge([] { BitmapList().Purge(); });
        return true;
    }();
    (void)purgeInstalled;
    bool isStill = true;
    std::unique_ptr<TGIFImage> gif = LoadGifFromBytes(data, isStill);
    if (!gif)
        return false;
    if (!isStill) {
        // An animated GIF is kept whole, and each image object showing it draws and steps it.
        decoded.Animated = std::shared_ptr<TGIFImage>(std::move(gif));
        return true;
    }
    // A still GIF is reduced to its first frame.
    const QImage* frame = gif->FirstFrameBitmap();
    if (frame == nullptr || frame->isNull())
        return false;
    decoded.Image = ToSharedPalette(*frame);
    // Transparent pixels and the screen around a smaller frame show the page.
    if (const QImage* mask = gif->FirstFrameMask()) {
        decoded.Mask = *mask;
        decoded.Transparency = TTransparency::TGif;
    }
    return !decoded.Image.isNull();
}

bool DecodeData(const QByteArray& data, TDecoded& decoded)
{
    const TImageFileType type = ImageFileType(data);
    if (type == TImageFileType::Gif87 || type == TImageFileType::Gif89)
        return DecodeGif(data, decoded);
    return DecodeStill(data, decoded);
}

bool LoadNamed(TImageContext& document, const std::string& name, TDecoded& decoded, bool& pending)
{
    if (document.OnImageRequest) {
        const QByteArray* stream = nullptr;
        document.OnImageRequest(document.Viewer, name, stream);
        if (stream == &WaitStream()) {
            pending = true;
            return false;
        }
        // A missing or empty stream counts as a failed load, not as pending.
        return stream != nullptr && !stream->isEmpty() && DecodeData(*stream, decoded);
    }
    QByteArray data;
    if (!FileSystem().ReadFile(Win1252ToQString(name), data, MaxImageFileBytes))
        return false;
    // ".gif" goes to the GIF decoder first; content decides otherwise and
    // when that decoder refuses the file.
    const std::string lower = LowerCase1252(TrimSpaces(name));
    // For example " Pic.GIF " is trimmed and lower-cased to "pic.gif" and tried as a GIF first.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".gif") == 0 && DecodeGif(data, decoded))
        return true;
    return DecodeStill(data, decoded);
}

} // namespace

TImageResult GetImage(TImageContext& document, const std::string& name, TTransparency& transparency)
{
    TImageResult result;
    // A name that is blank after trimming fails at once, without touching the cache.
    if (ImageCacheKey(name).empty())
        return result;
    // Handler images are keyed by name and file images by path, which lets the same file reached
    // by names of different case share one entry.
    const std::string key = document.OnImageRequest ? ImageCacheKey(name) : ImageFileCacheKey(name);
    result.CacheKey = key;
    TStringBitmapList& cache = BitmapList();
    if (const int index = cache.IndexOf(key); index >= 0) {
        // Take counts one more use and resets the age, so the item cannot be aged out while this
        // object holds it.
        TBitmapItem* item = cache.Take(index);
        result.FromCache = true;
        result.Animated = item->Animated;
        result.Image = item->Image;
        if (!item->Animated) {
            // Cached GIF or PNG transparency overrides the mode asked for. A LowerLeft request on
            // a cached item without a mask builds one, and the item stores it so that later users
            // share it.
            if (item->Transparency == TTransparency::TGif || item->Transparency == TTransparency::TPng)
                transparency = item->Transparency;
            else if (transparency == TTransparency::LowerLeft && item->Mask.isNull()) {
                item->Mask = MakeMask(item->Image, false);
                item->Transparency = TTransparency::LowerLeft;
            }
            result.Mask = item->Mask;
        }
        return result;
    }

    TDecoded decoded;
    // Both a failed and a pending load return with nothing cached.
    if (!LoadNamed(document, name, decoded, result.Pending))
        return result;
    if (decoded.Transparency != TTransparency::None)
        transparency = decoded.Transparency;
    else if (transparency == TTransparency::LowerLeft && !decoded.Animated)
        decoded.Mask = MakeMask(decoded.Image, false);

    auto item = std::make_unique<TBitmapItem>();
    item->Image = decoded.Image;
    item->Mask = decoded.Mask;
    item->Animated = decoded.Animated;
    // Transparency is recorded only when there is a mask, so an animated GIF is stored with None.
    item->Transparency = decoded.Mask.isNull() ? TTransparency::None : transparency;
    // AddObject counts the first use, just as Take does on a cache hit, and the object gives it
    // back through its cache key.
    cache.AddObject(key, std::move(item));
    result.Image = decoded.Image;
    result.Mask = decoded.Mask;
    result.Animated = decoded.Animated;
    return result;
}
