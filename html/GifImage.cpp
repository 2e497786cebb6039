// Reading GIF files: the block structure, the frames and their pixels, and
// the entry points of the image loader. Composition and playback are in
// GifAnimation.cpp.

#include "html/GifImage.h"

#include "html/GifRaster.h"
#include "html/GifReader.h"
#include "html/LzwDecoder.h"
#include "platform/FileSystem.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Bytes that open each top-level block after the screen descriptor; ParseStructure dispatches on
// them, and any other byte reads nothing, so the progress check at the end of that loop stops
// parsing there.
constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ImageSeparator = 0x2C;
constexpr uint8_t Trailer = 0x3B;
constexpr uint8_t PlainTextLabel = 0x01;
constexpr uint8_t GraphicControlLabel = 0xF9;
constexpr uint8_t CommentLabel = 0xFE;
constexpr uint8_t ApplicationLabel = 0xFF;
// Caps the text gathered from one comment extension; longer comments are cut to this many bytes.
constexpr size_t MaxCommentBytes = 64 * 1024;

// Size of an 8-bit picture whose rows are padded to a multiple of four bytes, as QImage pads them.
// For example, width 5 and height 3 give 8 * 3 = 24 bytes.
int64_t IndexedBytes(int64_t width, int64_t height) { return ((width + 3) & ~int64_t { 3 }) * height; }

// A function-local static, so SetGifCachePurge and LoadGifFromBytes share one callback. It stays
// empty until a purge is installed, and callers test it before calling.
std::function<void()>& CachePurge()
{
    static std::function<void()> purge;
    return purge;
}

// Turns an allocation failure into std::bad_alloc; Load catches every exception, so the failure
// ends as a false result with everything cleared.
QImage NewImageOrThrow(int width, int height, QImage::Format format, QRgb color)
{
    QImage image = NewFilledImage(width, height, format, color);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

// Reads one byte more than the cap, so an oversized stream shows up as a size above
// MaxGifFileBytes and is refused, rather than being silently cut to an exact-cap file.
bool ReadCapped(QIODevice& stream, QByteArray& data)
{
    data = stream.read(MaxGifFileBytes + 1);
    return data.size() <= MaxGifFileBytes;
}

} // namespace

// ---------------------------------------------------------------------------
// TFrame

int64_t TFrame::DecodedBytes() const
{
    // Mirrors what ReadImageBlock allocates: an indexed bitmap, a grayscale mask when transparent,
    // and an RGB32 copy plus a mask when the disposal is restore-to-previous. For example, a 10x10
    // transparent frame with disposal 3 costs 120 + 120 + 400 + 120 = 760 bytes.
    const int64_t w = FrameWidth, h = FrameHeight;
    int64_t bytes = IndexedBytes(w, h);
    if (Transparent)
        bytes += IndexedBytes(w, h);
    if (Disposal == DisposalPrevious)
        bytes += w * h * 4 + IndexedBytes(w, h);
    return bytes;
}

void TFrame::ApplyGraphicControl(const TGraphicControl& control)
{
    // GIF89a, section 23: disposal in bits 2 to 4, transparency in bit 0.
    // The undefined disposals 4 to 7 are taken as "restore to background".
    const uint8_t disposal = (control.Packed >> 2) & 7;
    // Disposals 0 to 3 are kept as they are; anything higher becomes DisposalBackground.
    Disposal = disposal <= DisposalPrevious ? disposal : DisposalBackground;
    // The delay is stored in hundredths of a second, so a value of 5 becomes 50 ms.
    DelayMs = control.Delay * 10;
    Transparent = (control.Packed & 1) != 0;
    TransparentIndex = control.TransparentIndex;
}

TImageBlockResult TFrame::ReadImageBlock(TGifReader& reader, const uint8_t* globalTable, const TGraphicControl& control)
{
    // GIF89a, section 20: Image Descriptor.
    if (!reader.Has(10) || reader.Peek() != ImageSeparator)
        return TImageBlockResult::Failed;
    reader.Skip(1);
    FrameLeft = reader.U16();
    FrameTop = reader.U16();
    FrameWidth = reader.U16();
    FrameHeight = reader.U16();
    const uint8_t packed = reader.U8();
    const bool scanOnly = OwnerGif->ScanOnly;

    // The caller's table, which is the default palette when the file has no global table, applies
    // unless a local table replaces it.
    ColorTable = globalTable;
    if (packed & 0x80) {
        // Section 21: Local Color Table.
        LocalColorBits = (packed & 7) + 1;
        // Set even in scan mode, so that SetBitmapColors and ParseStructure see the local table's
        // bit count.
        OwnsColorTable = true;
        // The table holds 2^bits triples, from 6 bytes up to 768 bytes; for example, low bits 7
        // give 8 bits and 3 << 8 = 768 bytes, which fits TGifPalette.
        const size_t size = size_t { 3 } << LocalColorBits;
        if (!reader.Has(size))
            return TImageBlockResult::Failed;
        if (scanOnly) {
            reader.Skip(size);
        } else {
            FLocalTable = std::make_unique<TGifPalette>();
            // Zeroing first means that an index past the declared entries, such as
            // TransparentIndex, reads black rather than stale bytes.
            FLocalTable->fill(0);
            reader.Read(FLocalTable->data(), size);
            ColorTable = FLocalTable->data();
        }
    }
    Interlaced = (packed & 0x40) != 0;
    // The control is the one pending from the extensions before this descriptor; ParseStructure
    // resets it after every image block, including skipped ones.
    ApplyGraphicControl(control);

    // A zero-sized frame still has a code size byte and data sub-blocks, which are passed over so
    // that the reader stays on a block boundary; the caller drops the frame.
    if (FrameWidth == 0 || FrameHeight == 0) {
        reader.Skip(1);
        reader.SkipSubBlocks();
        reader.SkipZeroBytes();
        return TImageBlockResult::Skipped;
    }
    // Computed in 64 bits: 65535 * 65535 would overflow int, and it far exceeds the 64 Mi pixel
    // cap.
    if (int64_t { FrameWidth } * FrameHeight > MaxGifPixels)
        return TImageBlockResult::Refused;
    // The LZW minimum code size byte must still be present.
    if (!reader.Has(1))
        return TImageBlockResult::Failed;

    if (scanOnly) {
        reader.Skip(1);
        reader.SkipSubBlocks();
    } else {
        // Allocation failures throw, so a half-built frame never reaches FrameList; Load catches
        // the exception.
        FrameBitmap = QImage(FrameWidth, FrameHeight, QImage::Format_Indexed8);
        if (FrameBitmap.isNull())
            throw std::bad_alloc();
        if (Transparent)
            FrameMask = NewImageOrThrow(FrameWidth, FrameHeight, QImage::Format_Grayscale8, RasterBlack);
        // The saved pictures are allocated during decoding rather than during playback, matching
        // what DecodedBytes counted for the memory budget.
        if (Disposal == DisposalPrevious) {
            SavedImage = NewImageOrThrow(FrameWidth, FrameHeight, QImage::Format_RGB32, RasterBlack);
            SavedMask = NewImageOrThrow(FrameWidth, FrameHeight, QImage::Format_Grayscale8, RasterWhite);
        }
        DecodeLzw(reader);
        SetBitmapColors();
        // The local table is zero-filled, and the global table is too, so any index up to 255
        // reads a defined colour here.
        if (Transparent) {
            const uint8_t* rgb = ColorTable + 3 * TransparentIndex;
            TransparentRGB = { rgb[0], rgb[1], rgb[2] };
        }
    }
    reader.SkipZeroBytes();
    return TImageBlockResult::Read;
}

void TFrame::DecodeLzw(TGifReader& reader)
{
    // The LZW minimum code size that opens the image data.
    const int minCodeSize = reader.U8();
    std::vector<uint8_t>& codes = OwnerGif->CodeBuffer();
    codes.clear();
    // All of the frame's sub-blocks are gathered into one scratch buffer owned by the image; that
    // buffer is reused across frames and emptied by Load.
    reader.GatherSubBlocks(codes, reader.Remaining());

    // Rows in file order go straight into the bitmap when it has no row
    // padding; interlaced or padded frames go through a flat buffer.
    const size_t pixelCount = size_t(FrameWidth) * size_t(FrameHeight);
    // QImage pads 8-bit rows to four bytes, so only widths that are a multiple of 4 decode in
    // place. For example, width 8 gives 8 bytes per line and decodes directly, while width 10
    // gives 12 and goes through the buffer.
    const bool direct = !Interlaced && FrameBitmap.bytesPerLine() == FrameWidth;
    uint8_t* indices;
    if (direct) {
        indices = FrameBitmap.bits();
    } else {
        std::vector<uint8_t>& buffer = OwnerGif->IndexBuffer();
        buffer.resize(pixelCount);
        indices = buffer.data();
    }
    const TLzwResult result = OwnerGif->Decoder().Decode(codes, minCodeSize, { indices, pixelCount });
    // What damaged data never reaches shows colour 0.
    std::fill(indices + result.PixelsWritten, indices + pixelCount, uint8_t { 0 });
    if (!direct)
        PlaceRows(indices);
    // Runs after PlaceRows because it reads the bitmap's final rows.
    if (Transparent)
        BuildMask();
}

KORVALITH_PIXEL_LOOP void TFrame::PlaceRows(const uint8_t* indices)
{
    // The source row advances once per place() call, so rows are taken from the buffer in the
    // order they were decoded.
    int fileRow = 0;
    auto place = [&](int y) KORVALITH_PIXEL_LOOP {
        std::memcpy(FrameBitmap.scanLine(y), indices + size_t(fileRow++) * size_t(FrameWidth), size_t(FrameWidth));
    };
    if (!Interlaced) {
        for (int y = 0; y < FrameHeight; ++y)
            place(y);
        return;
    }
    // GIF89a, appendix E: four passes over every 8th row from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static constexpr int PassStart[4] = { 0, 4, 2, 1 };
    static constexpr int PassStep[4] = { 8, 8, 4, 2 };
    // For a height of 10 the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9, so each row is written exactly once.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = PassStart[pass]; y < FrameHeight; y += PassStep[pass])
            place(y);
}

KORVALITH_PIXEL_LOOP void TFrame::BuildMask()
{
    // Mask bytes are 255 where the pixel has the transparent index and 0 elsewhere, so every mask
    // pixel is rewritten.
    const uint8_t transparent = TransparentIndex;
    for (int y = 0; y < FrameHeight; ++y) {
        const uchar* pixels = FrameBitmap.constScanLine(y);
        uchar* mask = FrameMask.scanLine(y);
        for (int x = 0; x < FrameWidth; ++x)
            mask[x] = pixels[x] == transparent ? 0xFF : 0;
    }
}

void TFrame::SetBitmapColors()
{
    // The count follows the table in use: 2^LocalColorBits for a local table, else 2^global bits,
    // else all 256 default entries. For example, 4 local bits give 16 colours, and indices 16 to
    // 255 stay black.
    int count = 256; // the default palette
    if (OwnsColorTable)
        count = 1 << LocalColorBits;
    else if (OwnerGif->GlobalColorBits() > 0)
        count = 1 << OwnerGif->GlobalColorBits();
    // Indices beyond the table are black, and so are transparent pixels:
    // composing then needs no separate clearing pass.
    QList<QRgb> colors(256, qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i)
        colors[i] = qRgb(ColorTable[3 * i], ColorTable[3 * i + 1], ColorTable[3 * i + 2]);
    // Making the transparent index black matches FrameBitmap's contract of black where
    // transparent.
    if (Transparent)
        colors[TransparentIndex] = qRgb(0, 0, 0);
    FrameBitmap.setColorTable(colors);
}

// OwnerGif is not copied: the frame keeps the owner it was built with, and the palette pointer
// below is resolved against that owner.
void TFrame::CopyFrom(const TFrame& source)
{
    FrameLeft = source.FrameLeft;
    FrameTop = source.FrameTop;
    FrameWidth = source.FrameWidth;
    FrameHeight = source.FrameHeight;
    LocalColorBits = source.LocalColorBits;
    DelayMs = source.DelayMs;
    Disposal = source.Disposal;
    OwnsColorTable = source.OwnsColorTable;
    Interlaced = source.Interlaced;
    Transparent = source.Transparent;
    TransparentIndex = source.TransparentIndex;
    TransparentRGB = source.TransparentRGB;
    // Bitmaps are shared until written (only the saved areas ever are).
    FrameBitmap = source.FrameBitmap;
    FrameMask = source.FrameMask;
    SavedImage = source.SavedImage;
    SavedMask = source.SavedMask;
    FrameComment = source.FrameComment;
    // A local table is copied so ColorTable points into this frame's own storage. Otherwise the
    // pointer is taken from the new owner, which is why CopyGif copies GlobalPalette and
    // FGlobalBits before it copies the frames.
    if (source.FLocalTable) {
        FLocalTable = std::make_unique<TGifPalette>(*source.FLocalTable);
        ColorTable = FLocalTable->data();
    } else {
        ColorTable = OwnerGif->GlobalColorBits() > 0 ? OwnerGif->GlobalPalette.data() : TGIFImage::DefaultPalette();
    }
}

// ---------------------------------------------------------------------------
// TGIFImage: loading and parsing

TGIFImage::TGIFImage() = default;
TGIFImage::~TGIFImage() noexcept(false) = default;

// Built once; index 0 is black, index 1 is white, and every other index i is the grey (i, i, i).
const uint8_t* TGIFImage::DefaultPalette()
{
    // A file without any colour table: index 0 black, 1 white, then greys,
    // so that two-colour pictures stay readable.
    static const TGifPalette palette = [] {
        TGifPalette p {};
        for (int i = 0; i < 256; ++i)
            p[size_t(3 * i)] = p[size_t(3 * i + 1)] = p[size_t(3 * i + 2)] = uint8_t(i == 1 ? 255 : i);
        return p;
    }();
    return palette.data();
}

// Created on first use and then kept, so every frame of a parse shares one decoder.
TLzwDecoder& TGIFImage::Decoder()
{
    if (!FDecoder)
        FDecoder = std::make_unique<TLzwDecoder>();
    return *FDecoder;
}

bool TGIFImage::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    // The file read is capped at MaxGifFileBytes; on failure the image is cleared, as it is after
    // a failed parse.
    if (!FileSystem().ReadFile(fileName, data, MaxGifFileBytes)) {
        ClearAll();
        return false;
    }
    return Load(data, false);
}

bool TGIFImage::LoadFromStream(QIODevice& stream)
{
    QByteArray data;
    if (!ReadCapped(stream, data)) {
        ClearAll();
        return false;
    }
    return Load(data, false);
}

// Unlike the file and stream loaders, this applies no size cap of its own.
bool TGIFImage::LoadFromBytes(const QByteArray& data) { return Load(data, false); }

bool TGIFImage::ScanFile(const QString& fileName)
{
    QByteArray data;
    if (!FileSystem().ReadFile(fileName, data, MaxGifFileBytes)) {
        ClearAll();
        return false;
    }
    return Load(data, true);
}

bool TGIFImage::ScanStream(QIODevice& stream)
{
    QByteArray data;
    if (!ReadCapped(stream, data)) {
        ClearAll();
        return false;
    }
    return Load(data, true);
}

bool TGIFImage::ScanBytes(const QByteArray& data) { return Load(data, true); }

// Every path releases GifData and the scratch buffers. ScanOnly stays as set, and
// FirstFrameBitmap, FirstFrameMask and CopyGif later check it.
bool TGIFImage::Load(const QByteArray& data, bool scanOnly)
{
    bool ok = false;
    // Exceptions, such as bad_alloc from the frame allocations, are turned into a false result.
    try {
        GifData = data;
        ScanOnly = scanOnly;
        ok = ParseGifData();
    } catch (...) {
        ok = false;
    }
    GifData.clear();
    FCodeBuffer = {};
    FIndexBuffer = {};
    if (!ok)
        ClearAll();
    return ok;
}

bool TGIFImage::ParseGifData()
{
    if (!ScanOnly) {
        // Learn what the whole file needs before allocating any picture.
        ScanOnly = true;
        const bool fits = ParseStructure() && FitsMemoryBudget();
        ScanOnly = false;
        if (!fits)
            return false;
    }
    // In scan-only mode this is the only pass; in a full load, ParseStructure starts by clearing
    // the frames of the checking pass.
    if (!ParseStructure() || !FitsMemoryBudget())
        return false;

    // Drops the composed pictures and the cached first-frame images left by any earlier load.
    ReleasePictures();
    FFirstBitmap.reset();
    FFirstMask.reset();
    if (!ScanOnly && !CreateComposedPictures())
        return false;
    IsMultiFrame = FrameCount > 1;
    IsEmpty = false;
    ComposeFrame();
    GifData.clear();
    return true;
}

bool TGIFImage::ParseStructure()
{
    // Parsing always starts from an empty frame list with counters reset.
    ClearFrames();
    TGraphicControl control;
    std::string comment;

    TGifReader reader({ reinterpret_cast<const uint8_t*>(GifData.constData()), size_t(GifData.size()) });
    // Only the "GIF" signature is checked; the three version characters are skipped without being
    // read.
    if (!reader.StartsWith("GIF")) {
        GifData.clear();
        return false;
    }
    // GIF89a, sections 17 and 18: header, Logical Screen Descriptor.
    reader.Skip(6);
    // The Logical Screen Descriptor is 7 bytes: width, height, packed byte, background index and
    // aspect ratio.
    if (!reader.Has(7))
        return false;
    const int screenWidth = reader.U16();
    const int screenHeight = reader.U16();
    const uint8_t packed = reader.U8();
    reader.Skip(2); // background colour index, pixel aspect ratio
    // Zeroed so that entries past a short or truncated table read black.
    GlobalPalette.fill(0);
    FHasGlobalTable = (packed & 0x80) != 0;
    FGlobalBits = 0;
    if (FHasGlobalTable) {
        // Section 19: Global Color Table.
        FGlobalBits = (packed & 7) + 1;
        // ColorBits starts at the global depth and is then raised to the deepest local table.
        ColorBits = FGlobalBits;
        reader.Read(GlobalPalette.data(), size_t { 3 } << FGlobalBits);
    }
    const uint8_t* globalTable = FHasGlobalTable ? GlobalPalette.data() : DefaultPalette();

    while (!reader.AtEnd()) {
        const size_t before = reader.Position();
        const uint8_t introducer = reader.Peek();
        if (introducer == ExtensionIntroducer) {
            ReadExtension(reader, control, comment);
        } else if (introducer == ImageSeparator) {
            // Parsing stops after MaxGifFrames kept frames; the frames already read remain.
            if (FrameCount == MaxGifFrames)
                break;
            auto frame = std::make_unique<TFrame>(this);
            const TImageBlockResult result = frame->ReadImageBlock(reader, globalTable, control);
            // Refused rejects the whole file, while Failed keeps the frames already read. Skipped
            // frames are dropped, but they still consume the pending comment and control.
            if (result == TImageBlockResult::Refused)
                return false;
            if (result == TImageBlockResult::Failed)
                break;
            if (result == TImageBlockResult::Read) {
                ColorBits = std::max(ColorBits, frame->LocalColorBits);
                HasTransparency = HasTransparency || frame->Transparent;
                frame->FrameComment = std::move(comment);
                FrameList.push_back(std::move(frame));
                ++FrameCount;
            }
            comment.clear();
            control = {};
        } else if (introducer == Trailer) {
            break;
        }
        // A block that consumes no bytes, such as an unknown introducer, would otherwise loop
        // forever.
        if (reader.Position() == before)
            break;
    }
    if (FrameCount == 0)
        return false;

    // The picture covers the logical screen and every frame.
    int64_t width = screenWidth, height = screenHeight;
    // The picture grows to reach each frame's far edge. For example, a 100x100 screen with a frame
    // at left 90 and width 20 becomes 110 wide.
    for (const auto& frame : FrameList) {
        width = std::max<int64_t>(width, frame->FrameLeft + frame->FrameWidth);
        height = std::max<int64_t>(height, frame->FrameTop + frame->FrameHeight);
    }
    if (width * height > MaxGifPixels)
        return false;
    ImageWidth = int(width);
    ImageHeight = int(height);
    // The page shows through what no frame has painted yet, what a frame
    // disposes of to the background, and transparent pixels: the file
    // needs a mask when any of these can happen.
    const QRect screen(0, 0, ImageWidth, ImageHeight);
    // Frame(1) exists because FrameCount > 0 here; the disposal test covers both background (2)
    // and previous (3).
    NeedsMask = HasTransparency || !Frame(1).Area().contains(screen)
        || std::any_of(FrameList.begin(), FrameList.end(),
            [](const auto& frame) { return frame->Disposal >= DisposalBackground; });
    return true;
}

void TGIFImage::ReadExtension(TGifReader& reader, TGraphicControl& control, std::string& comment)
{
    reader.Skip(1);
    // A file that ends right after the introducer leaves the control and comment unchanged.
    if (reader.AtEnd())
        return;
    const uint8_t label = reader.U8();
    // Every size read below is a uint8_t, so 255 bytes hold any block.
    uint8_t block[255];
    switch (label) {
    case GraphicControlLabel: {
        // GIF89a, section 23: a block of (normally 4) bytes: packed fields,
        // delay, transparent colour index. Read by its declared size.
        const uint8_t size = reader.U8();
        const size_t got = reader.Read(block, size);
        // A block shorter than 4 bytes leaves the pending control unchanged. The delay is
        // little-endian: bytes 0x0A and 0x00 give 10, which becomes 100 ms.
        if (size >= 4 && got >= 4)
            control = { block[0], uint16_t(block[1] | (block[2] << 8)), block[3] };
        // A size of 0 was itself the terminator; otherwise the remaining sub-blocks and their
        // terminator are consumed.
        if (size != 0)
            reader.SkipSubBlocks();
        return;
    }
    case CommentLabel: {
        // Section 24: the text of all sub-blocks; a later comment replaces
        // an earlier one.
        std::vector<uint8_t> text;
        reader.GatherSubBlocks(text, MaxCommentBytes);
        comment.assign(text.begin(), text.end());
        return;
    }
    case ApplicationLabel: {
        // Section 26: an identifier block, then data sub-blocks. The
        // looping extension has the identifier "NETSCAPE2.0" and a data
        // block 1, loop count (16 bits).
        const uint8_t size = reader.U8();
        const size_t got = reader.Read(block, size);
        // An empty identifier block is already the terminator.
        if (size == 0)
            return;
        // The data block's first byte must be 1; the loop count is little-endian, so 0x03 0x00
        // gives 3, and 0 means play without end.
        if (got == 11 && size == 11 && std::memcmp(block, "NETSCAPE2.0", 11) == 0 && !reader.AtEnd()) {
            const uint8_t dataSize = reader.U8();
            if (dataSize == 0)
                return;
            const size_t dataGot = reader.Read(block, dataSize);
            if (dataGot >= 3 && block[0] == 1)
                PlayCount = block[1] | (block[2] << 8);
        }
        reader.SkipSubBlocks();
        return;
    }
    case PlainTextLabel:
    default:
        // Plain text (section 25) is not drawn; unknown extensions have the
        // same sub-block form and are passed over too.
        reader.SkipSubBlocks();
        return;
    }
}

bool TGIFImage::FitsMemoryBudget() const
{
    // The frames' own pictures; the composed ones are bounded by the pixel
    // cap on the screen.
    int64_t total = 0;
    // Stops as soon as the running total exceeds MaxGifMemory, without summing the remaining
    // frames.
    for (const auto& frame : FrameList) {
        total += frame->DecodedBytes();
        if (total > MaxGifMemory)
            return false;
    }
    return true;
}

bool TGIFImage::CreateComposedPictures()
{
    // Returns false instead of throwing. The mask starts white (255, transparent), so the page
    // shows until frames are composed.
    ComposedBitmap = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_RGB32, RasterBlack);
    if (ComposedBitmap.isNull())
        return false;
    if (NeedsMask) {
        ComposedMask = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_Grayscale8, RasterWhite);
        WorkBitmap = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_RGB32, RasterBlack);
        if (ComposedMask.isNull() || WorkBitmap.isNull())
            return false;
    }
    return true;
}

void TGIFImage::ReleasePictures()
{
    ComposedBitmap = QImage();
    ComposedMask = QImage();
    WorkBitmap = QImage();
}

void TGIFImage::ClearFrames()
{
    IsEmpty = true;
    // Removing the frames destroys them along with their bitmaps and local tables.
    while (!FrameList.empty())
        FrameList.pop_back();
    FrameCount = 0;
    // FrameIndex is 1-based, so a reset points at the first frame.
    FrameIndex = 1;
    PlayCount = 1;
    LoopsDone = 1;
    HoldFirstTick = true;
    ColorBits = 0;
    HasTransparency = false;
    NeedsMask = false;
}

void TGIFImage::ClearAll()
{
    ClearFrames();
    FFirstBitmap.reset();
    FFirstMask.reset();
    ReleasePictures();
}

void TGIFImage::CopyGif(const TGIFImage& source)
{
    // Starts from an empty image, so no frames or pictures of this object survive the copy.
    ClearAll();
    IsMultiFrame = source.IsMultiFrame;
    IsEmpty = source.IsEmpty;
    ImageWidth = source.ImageWidth;
    ImageHeight = source.ImageHeight;
    PlayCount = source.PlayCount;
    SpeedPercent = source.SpeedPercent;
    HasTransparency = source.HasTransparency;
    NeedsMask = source.NeedsMask;
    Shown = source.Shown;
    ColorBits = source.ColorBits;
    GlobalPalette = source.GlobalPalette;
    FGlobalBits = source.FGlobalBits;
    FHasGlobalTable = source.FHasGlobalTable;
    ScanOnly = source.ScanOnly;
    // Marks this object as a copy.
    OwnedCopy = true;
    for (const auto& from : source.FrameList) {
        auto frame = std::make_unique<TFrame>(this);
        frame->CopyFrom(*from);
        FrameList.push_back(std::move(frame));
    }
    FrameCount = int(FrameList.size());
    FrameIndex = 1;
    LoopsDone = 1;
    Running = false;
    // Empty or scan-only copies keep their frames' metadata but get no composed pictures.
    if (IsEmpty || ScanOnly)
        return;
    ComposedBitmap = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_RGB32, RasterBlack);
    if (NeedsMask)
        ComposedMask = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_Grayscale8, RasterWhite);
    if (ComposedBitmap.isNull() || (NeedsMask && ComposedMask.isNull())) {
        ClearAll(); // out of memory: the copy stays empty and draws nothing
        return;
    }
    ComposeFrame();
}

const QImage* TGIFImage::FirstFrameBitmap()
{
    if (IsEmpty || ScanOnly || FrameCount == 0)
        return nullptr;
    // Made on first call and kept. A failed allocation returns null without caching, so a later
    // call tries again.
    if (!FFirstBitmap) {
        // Frame 1 placed on the screen, so that an offset or smaller frame
        // keeps its place in the picture.
        QImage picture = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_RGB32, RasterBlack);
        if (picture.isNull())
            return nullptr;
        RasterBlit(picture, Frame(1).Area().topLeft(), Frame(1).FrameBitmap, TRasterOp::Copy);
        FFirstBitmap = std::make_unique<QImage>(std::move(picture));
    }
    return FFirstBitmap.get();
}

const QImage* TGIFImage::FirstFrameMask()
{
    if (IsEmpty || ScanOnly || FrameCount == 0)
        return nullptr;
    // An opaque frame 1 that covers the screen needs no mask.
    if (!Frame(1).Transparent && Frame(1).Area().contains(QRect(0, 0, ImageWidth, ImageHeight)))
        return nullptr;
    // Starts all white (transparent); a transparent frame copies its 255-where-transparent mask
    // into place, while an opaque frame blackens its area. The result is then converted to a
    // Format_Mono mask.
    if (!FFirstMask) {
        QImage mask = NewFilledImage(ImageWidth, ImageHeight, QImage::Format_Grayscale8, RasterWhite);
        if (mask.isNull())
            return nullptr;
        const TFrame& first = Frame(1);
        if (first.Transparent)
            RasterBlit(mask, first.Area().topLeft(), first.FrameMask, TRasterOp::Copy);
        else
            RasterFill(mask, first.Area(), RasterBlack);
        QImage mono = MonoMaskFromGray(mask);
        if (mono.isNull())
            return nullptr;
        FFirstMask = std::make_unique<QImage>(std::move(mono));
    }
    return FFirstMask.get();
}

// ---------------------------------------------------------------------------
// Entry points of the image loader

void SetGifCachePurge(std::function<void()> purge) { CachePurge() = std::move(purge); }

// isStill defaults to true, so it is true whenever null is returned.
std::unique_ptr<TGIFImage> LoadGifFromBytes(const QByteArray& data, bool& isStill)
{
    isStill = true;
    auto gif = std::make_unique<TGIFImage>();
    // A first pass over the structure only tells still from animated.
    if (!gif->ScanBytes(data))
        return nullptr;
    gif->SetRunning(false);
    gif->Shown = false;
    isStill = !gif->IsMultiFrame;
    // Only a failed full decode calls the purge callback; a failed scan or read does not.
    if (!gif->LoadFromBytes(data)) {
        if (CachePurge())
            CachePurge()();
        return nullptr;
    }
    return gif;
}

std::unique_ptr<TGIFImage> LoadGifFromFile(const QString& fileName, bool& isStill)
{
    isStill = true;
    QByteArray data;
    // A read failure returns null without calling the purge callback.
    if (!FileSystem().ReadFile(fileName, data, MaxGifFileBytes))
        return nullptr;
    return LoadGifFromBytes(data, isStill);
}

std::unique_ptr<TGIFImage> LoadGifFromStream(QIODevice& stream, bool& isStill)
{
    isStill = true;
    QByteArray data;
    // An oversized or unreadable stream returns null without calling the purge callback.
    if (!ReadCapped(stream, data))
        return nullptr;
    return LoadGifFromBytes(data, isStill);
}
