// Include directives and refresh delays as the page window reads them: the
// file name of an include, which files are read, and which delays are
// accepted.

#include "app/PageDirectives.h"

#include "QStringPrinting.h"
#include "TestSupport.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Builds a parameter list with one line per argument, each read as Latin-1. The caller owns it
// through the unique_ptr, and the tests dereference it inside the call expression.
std::unique_ptr<TStringList> Params(std::initializer_list<const char*> lines)
{
    auto list = std::make_unique<TStringList>();
    for (const char* line : lines)
        list->Add(QString::fromLatin1(line));
    return list;
}

} // namespace

TEST(PageDirectives, CommandsCompareWithoutRegardToCase)
{
    // Each command is matched whole and without regard to case: "Includes" is longer than
    // "include" and falls to Other, as does the empty string.
    EXPECT_EQ(IncludeCommandOf("date"), TIncludeCommand::Date);
    EXPECT_EQ(IncludeCommandOf("TIME"), TIncludeCommand::Time);
    EXPECT_EQ(IncludeCommandOf("include"), TIncludeCommand::Include);
    EXPECT_EQ(IncludeCommandOf("Includes"), TIncludeCommand::Other);
    EXPECT_EQ(IncludeCommandOf(""), TIncludeCommand::Other);
}

TEST(PageDirectives, TheIncludedNameRunsFromTheQuoteToTheNextOne)
{
    EXPECT_EQ(IncludedFileName(*Params({ "FILE=\"bas de page.htm\"" })), "bas de page.htm");
    EXPECT_EQ(IncludedFileName(*Params({ "FILE=\"sans-fin.txt" })), "sans-fin.txt") << "no closing quote";
    EXPECT_EQ(IncludedFileName(*Params({ "FILE=\"\"" })), "");
    // Only the first parameter line is read, so a FILE= on the second line is ignored and the
    // result is empty.
    EXPECT_EQ(IncludedFileName(*Params({ "VIRTUAL=\"x.htm\"", "FILE=\"y.htm\"" })), "") << "first line only";
    EXPECT_EQ(IncludedFileName(*Params({})), "");
    // With no closing quote, a 400-character name is cut to 255 characters.
    EXPECT_EQ(IncludedFileName(*Params({ (std::string("FILE=\"") + std::string(400, 'n')).c_str() })).size(), 255);
}

TEST(PageDirectives, DateAndTimeReadFrenchWhateverTheSystem)
{
    // Read twice around the call, in case the date or the second changes in
    // between.
    const QString format = QStringLiteral("dd/MM/yyyy");
    // The date is read before and after the call, and either value is accepted, so a midnight
    // between the readings does not fail the test.
    const QString before = QDate::currentDate().toString(format);
    const QByteArray date = DateText();
    const QString after = QDate::currentDate().toString(format);
    EXPECT_TRUE(date == before.toLatin1() || date == after.toLatin1()) << date.constData();

    const QTime start = QTime::currentTime();
    const QByteArray time = TimeText();
    const QTime end = QTime::currentTime();
    // The text must be exactly two digits, a colon, two digits, a colon and two digits, with
    // nothing before or after.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(QString::fromLatin1(time)).hasMatch())
        << time.constData() << ": no zone, no AM/PM";
    const QTime read = QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss"));
    // The parsed time has whole seconds, so it may fall slightly before start; it must not be
    // after end, and it may be at most one second past start.
    EXPECT_GE(read.secsTo(end), 0) << time.constData();
    EXPECT_LE(start.secsTo(read), 1) << time.constData();
}

TEST(PageDirectives, IncludedFilesComeFromTheCurrentFolderUpToTheSizeLimit)
{
    TMemoryFileSystem files(QStringLiteral("C:\\Korvalith\\"));
    // The current folder differs from the program's Docs folder, and each holds its own pied.htm,
    // so the contents show which folder a relative name is read from.
    files.SetCurrentFolder(QStringLiteral("C:\\Travail\\"));
    TScopedFileSystem installed(files);
    files.AddFile(QStringLiteral("C:\\Travail\\pied.htm"), "<b>pied</b>");
    files.AddFile(QStringLiteral("C:\\Korvalith\\Docs\\pied.htm"), "ailleurs");

    QByteArray contents;
    ASSERT_TRUE(ReadIncludedFile(QStringLiteral("pied.htm"), contents));
    EXPECT_EQ(contents, "<b>pied</b>");
    EXPECT_FALSE(ReadIncludedFile(QStringLiteral("absent.htm"), contents));
    EXPECT_FALSE(ReadIncludedFile(QString(), contents));

    // The size limit is inclusive: a file of exactly MaxIncludeFileSize bytes is read, and one
    // byte more is refused.
    files.AddFile(QStringLiteral("C:\\Travail\\juste.bin"), QByteArray(MaxIncludeFileSize, 'x'));
    EXPECT_TRUE(ReadIncludedFile(QStringLiteral("juste.bin"), contents));
    files.AddFile(QStringLiteral("C:\\Travail\\gros.bin"), QByteArray(MaxIncludeFileSize + 1, 'x'));
    EXPECT_FALSE(ReadIncludedFile(QStringLiteral("gros.bin"), contents));
}

TEST(PageDirectives, OnlyRegularFilesAreIncluded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("tube"));
    // mkfifo makes a named pipe in the temporary folder; this relies on the POSIX call from
    // sys/stat.h.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dossier")));

    QByteArray contents;
    // Reading a pipe with no writer would block for ever.
    EXPECT_FALSE(ReadIncludedFile(pipe, contents));
    EXPECT_FALSE(ReadIncludedFile(folder.filePath(QStringLiteral("dossier")), contents));
    // /dev/zero is a device that never reaches end of file, so it is refused like the pipe and the
    // folder.
    EXPECT_FALSE(ReadIncludedFile(QStringLiteral("/dev/zero"), contents));
}

TEST(PageDirectives, RefreshDelaysWhoseMillisecondsOverflowAreRefused)
{
    EXPECT_EQ(RefreshIntervalMs(1), 1000);
    // 2147483 s × 1000 = 2147483000, which fits in an int (at most 2147483647). 2147484 × 1000 =
    // 2147484000 does not, so it is refused; zero and negative delays are refused too.
    EXPECT_EQ(RefreshIntervalMs(2147483), 2147483000);
    EXPECT_EQ(RefreshIntervalMs(2147484), std::nullopt);
    EXPECT_EQ(RefreshIntervalMs(0), std::nullopt);
    EXPECT_EQ(RefreshIntervalMs(-5), std::nullopt);
}
