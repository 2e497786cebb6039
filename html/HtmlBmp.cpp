#include "html/HtmlBmp.h"

#include "html/HtmlBitmaps.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

uint32_t Read32(const QByteArray& data, int at)
{
    if (at + 4 > data.size())
        return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data[at + i]);
    return value;
}

uint16_t Read16(const QByteArray& data, int at)
{
    if (at + 2 > data.size())
        return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8));
}

// The red, green and blue masks of a 16- or 32-bit BMP: its bit fields when
// it has them, the default 5-5-5 layout for 16-bit files without; nothing
// for the other depths.
std::array<uint32_t, 3> ChannelMasks(const QByteArray& data)
{
    constexpr int InfoHeader = 14; // after the file header
    constexpr int BiBitfields = 3;
    constexpr int BiAlphaBitfields = 6;
    const uint32_t headerSize = Read32(data, InfoHeader);
    const int bits = Read16(data, InfoHeader + 14);
    const uint32_t compression = Read32(data, InfoHeader + 16);
    if (headerSize < 40 || (bits != 16 && bits != 32))
        return {0, 0, 0};
    if (compression == BiBitfields || compression == BiAlphaBitfields) {
        // The masks follow a 40-byte header, or are part of a longer one.
        const int at = InfoHeader + 40;
        return {Read32(data, at), Read32(data, at + 4), Read32(data, at + 8)};
    }
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0, 0, 0};
}

// The reader widens a channel of n < 8 bits by shifting it left (31 -> 248
// for 5 bits); full intensity must stay full (31 -> 255), so the channel is
// scaled to 0..255 instead.
std::array<uint8_t, 256> WideningTable(uint32_t mask)
{
    std::array<uint8_t, 256> table{};
    const int n = std::popcount(mask);
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    if (n < 1 || n >= 8)
        return table;
    const int maximum = (1 << n) - 1;
    const int step = 256 >> n;
    for (int v = 0; v < 256; ++v) {
        const int c = std::min(v / step, maximum);
        table[static_cast<size_t>(v)] = static_cast<uint8_t>((c * 255 + maximum / 2) / maximum);
    }
    return table;
}

void WidenNarrowChannels(QImage& image, const std::array<uint32_t, 3>& masks)
{
    if (std::popcount(masks[0]) >= 8 && std::popcount(masks[1]) >= 8 && std::popcount(masks[2]) >= 8)
        return;
    if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0)
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const auto red = WideningTable(masks[0]);
    const auto green = WideningTable(masks[1]);
    const auto blue = WideningTable(masks[2]);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)], qAlpha(p));
        }
    }
}

// Where a channel sits in a pixel: the shift of its lowest bit and its
// largest value there (0 when the mask is empty).
struct TChannel {
    int Shift = 0;
    uint32_t Maximum = 0;
};

TChannel ChannelOf(uint32_t mask)
{
    if (mask == 0)
        return {};
    const int shift = std::countr_zero(mask);
    return {shift, mask >> shift};
}

uint8_t ScaledChannel(uint32_t pixel, uint32_t mask, const TChannel& channel)
{
    if (channel.Maximum == 0)
        return 0;
    const uint64_t value = (pixel & mask) >> channel.Shift;
    return static_cast<uint8_t>((value * 255 + channel.Maximum / 2) / channel.Maximum);
}

// Qt's reader scales a channel by 256 / (its largest value + 1), which is 0
// for channels of more than 8 bits: 10-10-10-2 and 3-10-3 files came out
// black. Files with such a channel are decoded here instead, each channel
// scaled to 0..255 (0 stays 0, full stays 255). A null image when the file
// has no such channel.
QImage DecodeWideChannels(const QByteArray& data)
{
    constexpr int InfoHeader = 14;
    constexpr int BiBitfields = 3;
    constexpr int BiAlphaBitfields = 6;
    const uint32_t headerSize = Read32(data, InfoHeader);
    const int bits = Read16(data, InfoHeader + 14);
    const uint32_t compression = Read32(data, InfoHeader + 16);
    if (headerSize < 40 || (bits != 16 && bits != 32)
        || (compression != BiBitfields && compression != BiAlphaBitfields))
        return {};
    const int at = InfoHeader + 40;
    // Red, green, blue, then alpha when the header or the compression has one.
    std::array<uint32_t, 4> masks = {Read32(data, at), Read32(data, at + 4), Read32(data, at + 8), 0};
    if (headerSize >= 56 || compression == BiAlphaBitfields)
        masks[3] = Read32(data, at + 12);
    if (bits == 16)
        for (uint32_t& mask : masks)
            mask &= 0xFFFF;
    if (std::none_of(masks.begin(), masks.end(), [](uint32_t mask) { return std::popcount(mask) > 8; }))
        return {};
    const auto width = static_cast<int32_t>(Read32(data, InfoHeader + 4));
    const auto height = static_cast<int32_t>(Read32(data, InfoHeader + 8));
    const int64_t rows = std::abs(static_cast<int64_t>(height));
    if (!ImageSizeAllowed(width, rows, 4))
        return {};
    const bool topDown = height < 0;
    const int64_t stride = (static_cast<int64_t>(bits) * width + 31) / 32 * 4;
    const int64_t pixelsAt = Read32(data, 10);
    QImage image(width, static_cast<int>(rows), masks[3] != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(masks[3] != 0 ? 0u : 0xFF000000u); // rows the file lacks stay black
    std::array<TChannel, 4> channels{};
    for (size_t i = 0; i < 4; ++i)
        channels[i] = ChannelOf(masks[i]);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    for (int64_t row = 0; row < rows; ++row) {
        const int64_t start = pixelsAt + row * stride;
        if (start < 0 || start + stride > data.size())
            break;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(topDown ? row : rows - 1 - row)));
        const uint8_t* source = bytes + start;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bits == 16)
                pixel = source[2 * x] | (uint32_t{source[2 * x + 1]} << 8);
            else
                pixel = source[4 * x] | (uint32_t{source[4 * x + 1]} << 8) | (uint32_t{source[4 * x + 2]} << 16)
                        | (uint32_t{source[4 * x + 3]} << 24);
            const uint8_t alpha = masks[3] != 0 ? ScaledChannel(pixel, masks[3], channels[3]) : 255;
            line[x] = qRgba(ScaledChannel(pixel, masks[0], channels[0]), ScaledChannel(pixel, masks[1], channels[1]),
                            ScaledChannel(pixel, masks[2], channels[2]), alpha);
        }
    }
    return image;
}

} // namespace

QImage DecodeBmp(const QByteArray& data)
{
    if (ImageFileType(data) != TImageFileType::Bmp)
        return {};
    if (QImage wide = DecodeWideChannels(data); !wide.isNull())
        return wide;
    QByteArray bytes = data; // shared, not copied
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // The format is forced: the reader never guesses from content or name.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // The header only. A negative height is a file stored top row first.
    const QSize size = reader.size();
    if (!ImageSizeAllowed(size.width(), std::abs(static_cast<int64_t>(size.height())), 4))
        return {};
    // Our caps decide what is too large, not the reader's default limit.
    if (QImageReader::allocationLimit() < 256)
        QImageReader::setAllocationLimit(256);
    QImage image;
    if (!reader.read(&image))
        return {};
    WidenNarrowChannels(image, ChannelMasks(data));
    return image;
}
