// Pages written in UTF-8: how they are recognised (byte-order mark, META in
// the head) and decoded to the engine's Windows-1252 text, for pages, text
// files and included files alike; pages with neither stay byte for byte.

#include "TestSupport.h"

#include "html/HtmlParser.h"
#include "html/HtmlUtf8.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

std::string PageText(TSectionList& doc)
{
    std::string text;
    for (TObject* item : doc)
        if (auto* s = dynamic_cast<TSection*>(item); s && !s->Buff.empty())
            text += (text.empty() ? "" : "|") + s->Buff;
    return text;
}

} // namespace

TEST(PageEncoding, Utf8BecomesWindows1252WithQuestionMarksForTheRest)
{
    // é à œ « » € and the curly quotes all have a Windows-1252 byte.
    EXPECT_EQ(Utf8ToWin1252("\xC3\xA9\xC3\xA0\xC5\x93\xC2\xAB\xC2\xBB\xE2\x82\xAC\xE2\x80\x9C"),
        "\xE9\xE0\x9C\xAB\xBB\x80\x93");
    // Greek, a character beyond the 16-bit plane (one "?", not two) and a C1
    // control have none.
    EXPECT_EQ(Utf8ToWin1252("a\xCE\xA9" "b\xF0\x9F\x98\x80" "c\xC2\x81"), "a?b?c?");
    // Each byte that starts no valid sequence: stray continuation, overlong
    // form, surrogate, beyond U+10FFFF, cut short at the end.
    EXPECT_EQ(Utf8ToWin1252("\x80x\xC0\xAFy\xED\xA0\x80z\xF4\x90\x80\x80w\xE2\x82"), "?x??y???z????w??");
    EXPECT_EQ(Utf8ToWin1252("\xEF\xBB\xBFok"), "ok");

    EXPECT_EQ(DetectPageEncoding("\xEF\xBB\xBF<p>x"), TPageEncoding::Utf8);
    EXPECT_EQ(DetectPageEncoding("<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\">"),
        TPageEncoding::Utf8);
    EXPECT_EQ(DetectPageEncoding("<meta charset = 'utf8'>"), TPageEncoding::Utf8);
    EXPECT_EQ(DetectPageEncoding("<meta content=\"text/html; charset=windows-1252\">"), TPageEncoding::Windows1252);
    // Only the head counts, and only a META tag.
    EXPECT_EQ(DetectPageEncoding("<body><meta charset=utf-8>"), TPageEncoding::Windows1252);
    EXPECT_EQ(DetectPageEncoding("<p>charset=utf-8</p>"), TPageEncoding::Windows1252);
}

TEST(PageEncoding, PagesTextFilesAndIncludedFilesAreDecoded)
{
    TMemoryFileSystem files;
    TScopedFileSystem scoped(files);
    files.AddFile(QStringLiteral("C:\\bom.htm"), "\xEF\xBB\xBF<p>\xC3\x89" "cole \xE2\x82\xAC</p>");
    files.AddFile(QStringLiteral("C:\\meta.htm"),
        "<html><head><META CHARSET=\"utf-8\"></head><body><p>\xC2\xAB" "a\xC2\xBB</p><p>\xFF</p></body>");
    files.AddFile(QStringLiteral("C:\\plain.htm"), "<p>\xC3\xA9\xE9</p>");
    files.AddFile(QStringLiteral("C:\\bom.txt"), "\xEF\xBB\xBF\xC5\x93uf");
    files.AddFile(QStringLiteral("C:\\meta.txt"), "<meta charset=utf-8>\xC3\xA9");

    TStringList names;
    auto textOf = [&](const QString& name, bool html, const TIncludeType& include = {}) {
        TSectionList doc;
        if (html)
            ParseHtmlFile(doc, names, name, include);
        else
            ParseTextFile(doc, names, name);
        return PageText(doc);
    };
    EXPECT_EQ(textOf(QStringLiteral("C:\\bom.htm"), true), "\xC9" "cole \x80");
    EXPECT_EQ(textOf(QStringLiteral("C:\\meta.htm"), true), "\xAB" "a\xBB|?");
    // Neither mark nor META: every byte as it stands.
    EXPECT_EQ(textOf(QStringLiteral("C:\\plain.htm"), true), "\xC3\xA9\xE9");
    EXPECT_EQ(textOf(QStringLiteral("C:\\bom.txt"), false), "\x9Cuf");
    // A text file has no head: only the mark counts.
    EXPECT_EQ(textOf(QStringLiteral("C:\\meta.txt"), false), "<meta charset=utf-8>\xC3\xA9");

    // An included file is decoded on its own, whatever the including page.
    files.AddFile(QStringLiteral("C:\\inc.htm"), "<p>avant <!--#include file=\"x\"--> apr\xE8s</p>");
    const TIncludeType include
        = [](const QString&, std::unique_ptr<TStringList>, QByteArray& buffer, int& size) {
              buffer = QByteArray("\xEF\xBB\xBF\xC3\xA0 inclus");
              size = static_cast<int>(buffer.size());
          };
    EXPECT_EQ(textOf(QStringLiteral("C:\\inc.htm"), true, include), "avant \xE0 inclus apr\xE8s");
}
