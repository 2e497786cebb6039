#pragma once
// Pages written in UTF-8: recognised by their byte-order mark or by a META
// declaring the charset in their head, and turned into the engine's
// Windows-1252 text before they are read. A page with neither is left as it
// is, byte for byte.

#include <QByteArray>

#include <string>
#include <string_view>

enum class TPageEncoding { Windows1252, Utf8 };

// The byte-order mark EF BB BF, or, in the head (before BODY, within the
// first 8 KB), <META HTTP-EQUIV="Content-Type" CONTENT="...; charset=utf-8">
// or <META CHARSET="utf-8">, in any case.
TPageEncoding DetectPageEncoding(std::string_view bytes);

// UTF-8 to Windows-1252: a character Windows-1252 lacks becomes "?", as
// does each byte that starts no valid sequence. A leading byte-order mark
// is dropped.
std::string Utf8ToWin1252(std::string_view bytes);

// The page's bytes as the scanner reads them: decoded when UTF-8, else as
// given (the same buffer, no copy).
QByteArray PageBytesAs1252(const QByteArray& bytes);

// A plain text file: decoded only when it starts with the byte-order mark.
QByteArray TextBytesAs1252(const QByteArray& bytes);
