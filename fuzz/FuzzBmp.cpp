// BMP: DecodeBmp itself (our reading of bit-field and top-down files, then
// Qt's reader behind our size caps), then the file as the image loader runs
// it. Pictures within the caps but beyond the fuzzing budget are left to
// the unit tests: a header of 64 M pixels makes DecodeBmp fill 256 MB, and
// the loader's copies of it pass the fuzzer's memory limit.

#include "fuzz/FuzzImageLoad.h"
#include "fuzz/FuzzPixels.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "html/HtmlBitmaps.h"
#include "html/HtmlBmp.h"

#include <cstdlib>

KORVALITH_FUZZ_TARGET(bmp)(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    // Headers beyond the caps (as read here) go to DecodeBmp alone, which
    // refuses them from Qt's reading of the header; those within the caps
    // but beyond the budget are not decoded.
    int64_t width = 0;
    int64_t height = 0;
    const bool beyondCaps = BmpHeaderSize(bytes, width, height) && !ImageSizeAllowed(width, height, 4);
    if (!beyondCaps && !PictureWithinFuzzBudget(bytes))
        return 0;
    const QImage image = DecodeBmp(bytes);
    // Whatever decodes stays within the picture caps.
    if (!image.isNull() && !ImageSizeAllowed(image.width(), image.height(), 4))
        std::abort();
    // Other content never reaches the BMP code through the loader.
    if (!beyondCaps && ImageFileType(bytes) == TImageFileType::Bmp)
        LoadThroughImageLoader(data, size, "fuzz.bmp");
    return 0;
}
