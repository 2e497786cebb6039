/*
 * Sizes picture files for the harnesses' pixel budget. BMPs are measured by reading their header
 * by hand, GIFs by scanning their structure, and other formats by Qt's reader.
 * PictureWithinFuzzBudget tries these in that order.
 */
#include "fuzz/FuzzPixels.h"

#include "html/GifImage.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

int64_t PixelsToDecode(const TGIFImage& gif)
{
    // Products are taken in 64 bits, so large dimensions cannot overflow int.
    int64_t pixels = int64_t{gif.ImageWidth} * gif.ImageHeight;
    for (const auto& frame : gif.FrameList)
        pixels += int64_t{frame->FrameWidth} * frame->FrameHeight;
    return pixels;
}

int64_t PixelsToPlay(const TGIFImage& gif)
{
    // A frame count of zero counts as one, so a still picture composes once.
    return int64_t{gif.ImageWidth} * gif.ImageHeight * std::max(gif.FrameCount, 1);
}

namespace {

int64_t LittleEndian(const QByteArray& bytes, int at, int length)
{
    uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    // Bytes are gathered from the highest down; only 4-byte fields are sign-extended, e.g. FF FF
    // FF FF gives -1, while 2-byte fields stay unsigned.
    return length == 4 ? int64_t{static_cast<int32_t>(value)} : static_cast<int64_t>(value);
}

} // namespace

bool BmpHeaderSize(const QByteArray& bytes, int64_t& width, int64_t& height)
{
    constexpr int InfoHeader = 14;
    // 14 bytes of file header, then the size field and two dimensions.
    if (!bytes.startsWith("BM") || bytes.size() < InfoHeader + 12)
        return false;
    if (LittleEndian(bytes, InfoHeader, 4) == 12) { // the old core header: 16-bit sizes
        width = LittleEndian(bytes, InfoHeader + 4, 2);
        height = LittleEndian(bytes, InfoHeader + 6, 2);
    } else {
        width = std::abs(LittleEndian(bytes, InfoHeader + 4, 4));
        height = std::abs(LittleEndian(bytes, InfoHeader + 8, 4));
    }
    return true;
}

bool PictureWithinFuzzBudget(const QByteArray& bytes)
{
    if (int64_t width = 0, height = 0; BmpHeaderSize(bytes, width, height))
        return width * height <= MaxFuzzedPixels;
    if (bytes.startsWith("GIF")) {
        TGIFImage scanned;
        if (!scanned.ScanBytes(bytes))
            return true;
        // A GIF must fit both what decoding allocates and what one round of play composes.
        return PixelsToDecode(scanned) <= MaxFuzzedPixels && PixelsToPlay(scanned) <= MaxFuzzedPixels;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return !size.isValid() || int64_t{size.width()} * size.height() <= MaxFuzzedPixels;
}
