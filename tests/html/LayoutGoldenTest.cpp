// Golden layout dumps: each page of tests/data/layout/*.htm (and each plain
// text file *.text, read as the viewer reads text files), and a handful of
// corpus pages, is laid out at 600 pixels and its dump compared with the
// .txt beside it. KORVALITH_REBASELINE=1 rewrites the expected files after a
// deliberate change. Every corpus page parses, lays out and paints.

#include "LayoutTestSupport.h"
#include "TestSupport.h"

#include "html/HtmlParser.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

// Reads the variable as an integer, so an unset or non-numeric value reads as 0 and only the exact
// value 1 turns on rebaselining.
bool Rebaseline() { return qEnvironmentVariableIntValue("KORVALITH_REBASELINE") == 1; }

// Corpus pages whose dumps are kept.
const QStringList GoldenCorpusPages = {
    QStringLiteral("html/lynx-test/tags.html"),
    QStringLiteral("html/lynx-test/spaces.html"),
    QStringLiteral("html/tidy-testbase/case-427841.html"),
    QStringLiteral("html/tidy-testbase/case-511679.html"),
    QStringLiteral("html/w3c-libwww/Library/Test/User/gluecode.html"),
};

// Parses a fresh document on a white background, lays it out at the given width and returns the
// layout dump. widest and chars are required output arguments, and their values are thrown away.
std::string DumpOfFile(const QString& path, int width)
{
    TSectionList doc;
    doc.SetBackground(clWhite);
    TStringList names;
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    // The folder is captured by value, so each image name the page uses is prefixed with the
    // page's own directory. That directory is converted to Windows-1252 to match the byte strings
    // the engine passes in.
    doc.ImageContext.ExpandImageName = [folder](const std::string& name) {
        return QStringToWin1252(folder) + name;
    };
    // Only the .text suffix picks the text-file parser; .htm, .html and any other suffix go
    // through the HTML parser.
    if (path.endsWith(QStringLiteral(".text")))
        ParseTextFile(doc, names, path);
    else
        ParseHtmlFile(doc, names, path);
    int widest = 0, chars = 0;
    doc.DoLayout(0, width, widest, chars);
    return doc.LayoutDump();
}

void CompareWithGolden(const std::string& dump, const QString& expectedPath)
{
    // In rebaseline mode the dump truncates and overwrites the expected file and nothing is
    // compared, so the run passes for every file it can write.
    if (Rebaseline()) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << expectedPath.toStdString();
        out.write(dump.data(), static_cast<qint64>(dump.size()));
        return;
    }
    QFile in(expectedPath);
    // An ASSERT inside a void helper returns only from this helper, so the caller's loop moves on
    // to the next page.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing " << expectedPath.toStdString()
                                              << " (run with KORVALITH_REBASELINE=1)";
    const QByteArray expected = in.readAll();
    // The file is opened without QIODevice::Text, so the comparison is byte for byte and line
    // endings must match exactly.
    EXPECT_EQ(dump, expected.toStdString()) << expectedPath.toStdString();
}

} // namespace

TEST(LayoutGolden, TestPagesMatchTheirDumps)
{
    const QDir folder(TestDataPath(QStringLiteral("layout")));
    // Name order keeps runs stable. completeBaseName strips only the last suffix, so "a.b.htm"
    // expects "a.b.txt".
    const QStringList pages =
        folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.text")}, QDir::Files, QDir::Name);
    // Stops a wrong data path from passing with no pages checked.
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        const QString path = folder.filePath(page);
        CompareWithGolden(DumpOfFile(path, 600), folder.filePath(QFileInfo(page).completeBaseName() + QStringLiteral(".txt")));
    }
}

TEST(LayoutGolden, CorpusPagesMatchTheirDumps)
{
    const QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << CorpusAbsent();
    for (const QString& page : GoldenCorpusPages) {
        const QString path = corpus + QLatin1Char('/') + page;
        // A listed page that is absent is skipped without failing, so a partial corpus still
        // checks the rest.
        if (!QFileInfo::exists(path))
            continue;
        // The expected dumps sit in the local layout folder with a corpus- prefix, for example
        // tags.html becomes corpus-tags.txt. Two pages with the same base name would share one
        // expected file.
        const QString name = QStringLiteral("corpus-") + QFileInfo(page).completeBaseName() + QStringLiteral(".txt");
        CompareWithGolden(DumpOfFile(path, 600), TestDataPath(QStringLiteral("layout/") + name));
    }
}

TEST(LayoutCorpus, EveryPageParsesLaysOutAndPaints)
{
    const QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << CorpusAbsent();
    QDirIterator it(corpus + QStringLiteral("/html"), {QStringLiteral("*.html"), QStringLiteral("*.htm")},
                    QDir::Files, QDirIterator::Subdirectories);
    int pages = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        TSectionList doc;
        TStringList names;
        // A throw here ends the whole test, not just this page.
        ASSERT_NO_THROW(ParseHtmlFile(doc, names, path));
        // The same parsed document is laid out twice, wide and then narrow, without being parsed
        // again.
        for (int width : {800, 250}) {
            int widest = 0, chars = 0;
            const int height = doc.DoLayout(0, width, widest, chars);
            EXPECT_GE(height, 0);
            QImage image(width, 600, QImage::Format_RGB32);
            QPainter painter(&image);
            // Passing -top as the vertical offset paints the page from its start and again from
            // half its height into the 600-pixel image.
            for (int top : {0, height / 2})
                doc.Draw(painter, QRect(0, 0, width, 600), 2000, 0, -top);
            TCharHit hit;
            // Probes hit-testing every 97 pixels at a third of the width and ignores the results,
            // so only a crash or a throw fails here.
            for (int y = 0; y < height; y += 97)
                doc.CharIndexAt(width / 3, y, hit);
        }
        ++pages;
    }
    // More than 30 pages are required so that an almost empty corpus folder cannot pass by
    // default.
    EXPECT_GT(pages, 30);
}
