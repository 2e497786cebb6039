/*
 * Finds out whether page bytes are UTF-8 and turns UTF-8 into the engine's Windows-1252 single
 * bytes. DetectPageEncoding accepts a leading byte-order mark, or else lower-cases at most the
 * first 8192 bytes, cuts them at the first "<body" and hands each "<meta" tag's text, up to its
 * '>', to DeclaresUtf8. Utf8ToWin1252 walks the input one code point at a time through
 * NextCodePoint and writes one result per code point. PageBytesAs1252 and TextBytesAs1252 return
 * their input unchanged unless UTF-8 is detected: by either test for pages, by the byte-order mark
 * alone for text.
 */
#include "html/HtmlUtf8.h"

#include "html/HtmlSupport.h"

#include <QString>

#include <algorithm>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A head longer than this is not looked into.
constexpr size_t HeadLimit = 8192;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "charset" followed by blanks, "=", blanks and quotes, then "utf-8" (or
// "utf8"), inside one META tag's text (lower-cased).
bool DeclaresUtf8(std::string_view tag)
{
    for (size_t at = tag.find("charset"); at != std::string_view::npos; at = tag.find("charset", at + 1)) {
        // 7 is the length of "charset". The search restarts at at + 1, so a later "charset" is
        // still tried when this one has no '='.
        size_t i = at + 7;
        while (i < tag.size() && IsBlank(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '"' || tag[i] == '\''))
            ++i;
        const std::string_view value = tag.substr(i);
        // Matching by prefix lets a value end in a quote, ';' or blank, as in utf-8" or utf-8;.
        if (value.starts_with("utf-8") || value.starts_with("utf8"))
            return true;
    }
    return false;
}

// The code point of the sequence at bytes[i], advancing i; -1 (one byte
// consumed) for a byte that starts no valid sequence: a stray continuation
// byte, an overlong form, a surrogate, a value beyond U+10FFFF or a sequence
// cut short.
long NextCodePoint(std::string_view bytes, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    long value = 0;
    long minimum = 0;
    // Lead bytes C0 and C1 could only encode overlong forms, and F5 to FF would exceed U+10FFFF,
    // so they fall to the final else. Example: E2 82 AC gives 0x02, then 0x82, then 0x20AC, which
    // is at least 0x800, so i advances by 3.
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // Callers only pass i below the size, so the subtraction cannot wrap.
    if (bytes.size() - i < static_cast<size_t>(length)) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read again as
            // a lead and an ASCII character after a cut-short sequence survives.
            ++i;
            return -1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms such as E0 80 80, which would otherwise decode to 0.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<size_t>(length);
    return value;
}

} // namespace

TPageEncoding DetectPageEncoding(std::string_view bytes)
{
    if (bytes.starts_with(ByteOrderMark))
        return TPageEncoding::Utf8;
    std::string head(bytes.substr(0, HeadLimit));
    std::transform(head.begin(), head.end(), head.begin(), AsciiLower);
    const size_t body = head.find("<body");
    if (body != std::string::npos)
        head.resize(body);
    for (size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5)) {
        // A tag with no '>' runs to the end of the head.
        const size_t end = head.find('>', at);
        if (DeclaresUtf8(std::string_view(head).substr(at, end == std::string::npos ? std::string::npos : end - at)))
            return TPageEncoding::Utf8;
    }
    return TPageEncoding::Windows1252;
}

std::string Utf8ToWin1252(std::string_view bytes)
{
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    std::string result;
    result.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const long code = NextCodePoint(bytes, i);
        // Code points above 0xFFFF do not fit in the single QChar used below.
        if (code < 0 || code > 0xFFFF) {
            result.push_back('?');
        } else if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code >= 0x80 && code <= 0x9F) {
            // C1 controls: Windows-1252 uses these bytes for other letters.
            result.push_back('?');
        } else {
            result += QStringToWin1252(QString(QChar(static_cast<char16_t>(code))));
        }
    }
    return result;
}

QByteArray PageBytesAs1252(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (DetectPageEncoding(view) != TPageEncoding::Utf8)
        return bytes;
    return QByteArray::fromStdString(Utf8ToWin1252(view));
}

QByteArray TextBytesAs1252(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!view.starts_with(ByteOrderMark))
        return bytes;
    return QByteArray::fromStdString(Utf8ToWin1252(view));
}
