/*
 * Checks the error log on real files: the layout of an entry, the cut of old lines, the encoding,
 * the failures, and the message box that goes with an entry. Test data is written and read back as
 * raw bytes, so that byte-order mark, encoding and line ends stay visible to the checks. Each test
 * starts in a fresh temporary folder without a log. The expected line counts follow from one rule:
 * at most 100 old lines stay below the new entry.
 */
#include "common/utils.h"
#include "scriptedanswers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // A failed check here returns from this helper only; the calling test is marked as failed but
    // runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The log as lines, without its byte-order mark.
QStringList logLines(const QString &path)
{
    QByteArray bytes = readBytes(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // The last CR LF is dropped before the split, or the list would end in an empty string and
    // each size check would be one too high.
    if (text.endsWith(u"\r\n"_s))
        text.chop(2);
    return text.split(u"\r\n"_s);
}

QByteArray numberedLines(int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out;
}

} // namespace

class TestWriteLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void entryFormat();
    void newestOnTop();
    void cutToHundredLines_data();
    void cutToHundredLines();
    void multiLineDetail();
    void keepsGbk();
    void lineEndsOfAnyKind();
    void fileErrorsThrow();
    void errorBoxThenLog();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_log;
};

// Runs before each test and each data row; assigning the new folder deletes the previous one with
// its files.
void TestWriteLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log = m_dir->filePath(u"Log.txt"_s);
}

void TestWriteLog::entryFormat()
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    WriteLog(u"查询失败：table unknown"_s, m_log, 201101261431);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QByteArray bytes = readBytes(m_log);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // so that Windows editors read it as UTF-8
    const QString text = QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression re(
        u"^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}) 错误号：201101261431\r\n    错误内容：查询失败：table unknown\r\n$"_s);
    const auto m = re.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    const QDateTime stamp = QDateTime::fromString(m.captured(1), u"yyyy-MM-dd hh:mm:ss"_s);
    // The stamp has whole seconds, so the milliseconds of the lower bound are dropped: a call at
    // 10:00:05.700 gives a bound of 10:00:04.000 and a stamp of 10:00:05.
    QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
}

void TestWriteLog::newestOnTop()
{
    WriteLog(u"first"_s, m_log, 1);
    WriteLog(u"second"_s, m_log, -2);
    const QStringList lines = logLines(m_log);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].endsWith(u" 错误号：-2"_s));
    QCOMPARE(lines[1], u"    错误内容：second"_s);
    QVERIFY(lines[2].endsWith(u" 错误号：1"_s));
    QCOMPARE(lines[3], u"    错误内容：first"_s);
}

void TestWriteLog::cutToHundredLines_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("kept");
    QTest::newRow("150 lines") << 150 << 100;
    QTest::newRow("101 lines") << 101 << 100;
    QTest::newRow("100 lines stay") << 100 << 100;
    QTest::newRow("99 lines stay") << 99 << 99;
    QTest::newRow("empty file") << 0 << 0;
}

void TestWriteLog::cutToHundredLines()
{
    QFETCH(int, existing);
    QFETCH(int, kept);
    writeBytes(m_log, numberedLines(existing));
    WriteLog(u"new"_s, m_log, 42);
    const QStringList lines = logLines(m_log);
    // The limit applies to the old lines alone: 150 existing lines become 100 + 2 = 102, and an
    // empty file ends with just the 2 new ones.
    QCOMPARE(lines.size(), kept + 2);
    QVERIFY(lines[0].endsWith(u" 错误号：42"_s));
    QCOMPARE(lines[1], u"    错误内容：new"_s);
    for (int i = 1; i <= kept; ++i)
        QCOMPARE(lines[i + 1], u"line %1"_s.arg(i));
}

void TestWriteLog::multiLineDetail()
{
    // An entry of several lines counts as that many lines at the next cut.
    writeBytes(m_log, numberedLines(98));
    WriteLog(u"a\r\nb\r\nc"_s, m_log, 7); // 2 + 2 lines of entry, 98 old: 102 lines
    QCOMPARE(logLines(m_log).size(), 102);
    // The 102 lines are first cut to 100, the 4 of the earlier entry and 96 numbered ones, then 2
    // are added. The earlier entry thus starts at index 2.
    WriteLog(u"next"_s, m_log, 8);
    const QStringList lines = logLines(m_log);
    QCOMPARE(lines.size(), 102);
    QCOMPARE(lines[3], u"    错误内容：a"_s);
    QCOMPARE(lines[5], u"c"_s);
    QCOMPARE(lines.last(), u"line 96"_s);
}

void TestWriteLog::keepsGbk()
{
    QStringEncoder gbk("GBK");
    writeBytes(m_log, gbk.encode(u"旧的记录\r\n第二行\r\n"_s));
    WriteLog(u"数据库无法打开"_s, m_log, 5);
    const QByteArray bytes = readBytes(m_log);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder dec("GBK");
    const QString text = dec.decode(bytes);
    // The file must decode as GBK throughout, so the new entry has to be written in the encoding
    // of the old text.
    QVERIFY(!dec.hasError());
    QVERIFY2(text.endsWith(u" 错误号：5\r\n    错误内容：数据库无法打开\r\n旧的记录\r\n第二行\r\n"_s),
             qPrintable(text));
}

void TestWriteLog::lineEndsOfAnyKind()
{
    // Lines ended by LF or a lone CR count as lines too, and come back with CR LF.
    writeBytes(m_log, "a\nb\rc\r\nd");
    WriteLog(u"x"_s, m_log, 1);
    const QStringList lines = logLines(m_log);
    // The helper splits at CR LF only, so an LF or CR left as it was would join two of these items
    // into one.
    QCOMPARE(lines.mid(2), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

void TestWriteLog::fileErrorsThrow()
{
    // A missing folder is not created; the call throws.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteLog(u"x"_s, m_dir->filePath(u"missing/Log.txt"_s), 1));
    // A folder where the log should be cannot be read as a file.
    QVERIFY(QDir(m_dir->path()).mkdir(u"Log.txt"_s));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteLog(u"x"_s, m_log, 1));
}

void TestWriteLog::errorBoxThenLog()
{
    ScriptedAnswers shown;
    ShowErrorAndLog(u"读取数据失败！"_s, u"connection lost"_s, m_log, 201101261431);
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].kind, MessageKind::Error);
    QCOMPARE(shown.messages[0].caption, u"软件出错："_s);
    // The box shows the message and the number; the detail text goes to the log only.
    QCOMPARE(shown.messages[0].text, u"读取数据失败！错误号为：201101261431"_s);
    const QStringList lines = logLines(m_log);
    QVERIFY(lines[0].endsWith(u" 错误号：201101261431"_s));
    QCOMPARE(lines[1], u"    错误内容：connection lost"_s);

    // The box comes first even when the log then fails, and the failure reaches the caller.
    shown.clear();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ShowErrorAndLog(u"m"_s, u"d"_s, m_dir->filePath(u"missing/Log.txt"_s), 3));
    QCOMPARE(shown.messages.size(), 1);
}

// No GUI application is created, so these tests cannot open a real message box.
QTEST_GUILESS_MAIN(TestWriteLog)
#include "tst_writelog.moc"
