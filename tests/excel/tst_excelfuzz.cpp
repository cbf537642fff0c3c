// Bounded mutation fuzzing of the workbook reader, seeded from the shared fixtures. Each round mutates a seed,
// opens it and reads every sheet; the reader may refuse it but must neither crash nor hang. For .xlsx every
// other round mutates the XML inside the package and packs it again, so that the parts get past the zip
// checksums. A round that crashes ends the run with its number in the log; one that takes over 10 s is a hang
// and aborts it.
//
// SENDORA_FUZZ_ROUNDS (default 1000 per format) and SENDORA_FUZZ_SEED (default 1) change the run;
// SENDORA_FUZZ_SAVE=dir writes each round's input there before it runs.

#include "excel/excelworkbook.h"
#include "fuzzhangguard.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <unzip.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Feeds damaged workbooks to ExcelWorkbook and checks that each is either read in full shape or
// refused with a reason. Seeds are loaded once, and each round picks one, changes it with
// mutate(), writes it to a file and hands that file to runOne(), which opens it and walks its
// sheets. The .xlsx rounds also use unpack() and pack() to change a single part inside the
// package. One random generator drives every choice, so the seed number and the order of the draws
// decide the whole run.
struct Part
{
    QByteArray name;
    QByteArray bytes;
};

// The parts of a zip package, or nothing when it cannot be read.
QList<Part> unpack(const QString &file)
{
    QList<Part> parts;
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    if (!z)
        return parts;
    // Ends at the last entry or at the first error, since both return something other than UNZ_OK.
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(z) != UNZ_OK)
            break;
        Part p{name, {}};
        char buf[16384];
        int n = 0;
        // 0 marks the end of the entry and a negative value an error; either way the part keeps
        // the bytes read so far.
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            p.bytes.append(buf, n);
        unzCloseCurrentFile(z);
        parts.append(p);
    }
    unzClose(z);
    return parts;
}

bool pack(const QString &file, const QList<Part> &parts)
{
    zipFile z = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    for (const Part &p : parts) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(z, p.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
            break;
        // minizip computes the checksum from the bytes written here, so a mutated part gets one
        // that matches.
        zipWriteInFileInZip(z, p.bytes.constData(), unsigned(p.bytes.size()));
        zipCloseFileInZip(z);
    }
    // Closing writes the package's central directory, without which the file could not be opened
    // as a zip.
    return zipClose(z, nullptr) == ZIP_OK;
}

} // namespace

// xls() runs before xlsx() and both draw from m_random, so running xlsx() alone gives other inputs
// than the same round numbers in a full run.
class TestExcelFuzz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void xls();
    void xlsx();

private:
    void loadSeeds(const QString &folder, QList<QByteArray> &seeds);
    QByteArray mutate(QByteArray bytes);
    void runOne(const QString &file, const QByteArray &what);

    QList<QByteArray> m_xls, m_xlsx;
    int m_rounds = 1000;
    quint32 m_seed = 1;
    QRandomGenerator m_random;
    QTemporaryDir m_dir;
    // Totals over both formats, printed by cleanupTestCase().
    int m_opened = 0, m_refused = 0, m_childCrashes = 0;

    // Created in initTestCase() after the seeds are loaded; runOne() arms it for each input.
    std::unique_ptr<FuzzHangGuard> m_hang;
};

void TestExcelFuzz::loadSeeds(const QString &folder, QList<QByteArray> &seeds)
{
    const QDir dir(QStringLiteral(SENDORA_SHARED_DIR) + u"/fixtures/"_s + folder);
    // Sorted by name, so that a random index picks the same fixture on every run.
    for (const QString &f : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        // the 65,536-row sheet and the largest files make slow rounds without new structure
        if (file.size() <= 120 * 1024 && file.open(QIODevice::ReadOnly))
            seeds.append(file.readAll());
    }
}

void TestExcelFuzz::initTestCase()
{
    bool ok = false;
    // ok is false when the variable is unset or no number, and the default then stays.
    const int rounds = qEnvironmentVariableIntValue("SENDORA_FUZZ_ROUNDS", &ok);
    if (ok && rounds > 0)
        m_rounds = rounds;
    const int seed = qEnvironmentVariableIntValue("SENDORA_FUZZ_SEED", &ok);
    // A negative value wraps round: -1 becomes 4294967295.
    if (ok)
        m_seed = quint32(seed);
    m_random.seed(m_seed);
    QVERIFY(m_dir.isValid());
    loadSeeds(u"xls"_s, m_xls);
    loadSeeds(u"xlsx"_s, m_xlsx);
    // Guards against a missing or nearly empty fixture folder; the rounds also need a non-empty
    // list to pick from.
    QVERIFY(m_xls.size() > 10);
    QVERIFY(m_xlsx.size() > 10);
    qInfo("fuzz: %d .xls and %d .xlsx seeds, %d rounds per format, seed %u", int(m_xls.size()), int(m_xlsx.size()),
          m_rounds, m_seed);
    m_hang = std::make_unique<FuzzHangGuard>(10);
}

void TestExcelFuzz::cleanupTestCase()
{
    m_hang.reset();
    qInfo("fuzz: %d inputs opened, %d refused (%d of them crashed freexl's child)", m_opened, m_refused,
          m_childCrashes);
}

// Works on its own copy, so the seed lists stay unchanged from round to round.
QByteArray TestExcelFuzz::mutate(QByteArray bytes)
{
    // The binary values carry explicit lengths because a plain C string would stop at its first
    // zero byte. Both formats draw from the whole list, XML fragments included.
    static const QList<QByteArray> interesting{QByteArray("\xff\xff\xff\xff", 4),
                                               QByteArray("\x00\x00\x00\x00", 4),
                                               QByteArray("\xfe\xff\xff\xff", 4),
                                               QByteArray("\x00\x10", 2),
                                               QByteArray("\xff\x7f", 2),
                                               QByteArray("\x80", 1),
                                               "t=\"s\"",
                                               "<v>99999</v>",
                                               "r=\"XFD1048576\"",
                                               "numFmtId=\"14\"",
                                               "date1904=\"1\"",
                                               "<c r=\"A1\" t=\"inlineStr\"><is>",
                                               "</row><row r=\"0\">",
                                               "&#0;",
                                               "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>"};
    // One to four edits, as bounded(4) gives 0 to 3. The loop stops early once removals have
    // emptied the data, since no position is left to choose.
    const int edits = 1 + int(m_random.bounded(4));
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const int at = int(m_random.bounded(qsizetype(bytes.size())));
        switch (m_random.bounded(6)) {
        case 0:
            bytes[at] = char(m_random.bounded(256));
            break;
        case 1:
            // Flips a single bit: with bit 3 chosen, 0x41 becomes 0x49.
            bytes[at] = char(bytes.at(at) ^ (1 << m_random.bounded(8)));
            break;
        case 2:
            // Removes 1 to 64 bytes, or fewer when the end comes first.
            bytes.remove(at, 1 + int(m_random.bounded(64)));
            break;
        case 3: {
            const int from = int(m_random.bounded(qsizetype(bytes.size())));
            // Repeats a piece of the input of up to 256 bytes at another place, which duplicates
            // records or tags.
            bytes.insert(at, bytes.mid(from, 1 + int(m_random.bounded(256))));
            break;
        }
        case 4: {
            const QByteArray &w = interesting.at(int(m_random.bounded(qsizetype(interesting.size()))));
            // Overwrites in place, but near the end the data grows: with 100 bytes, at = 98 and a
            // value of 4 bytes, 2 bytes are replaced by 4 and the result has 102.
            bytes.replace(at, qMin(qsizetype(w.size()), bytes.size() - at), w);
            break;
        }
        default:
            // Inserts instead of overwriting, so everything after it shifts and stored offsets no
            // longer fit.
            bytes.insert(at, interesting.at(int(m_random.bounded(qsizetype(interesting.size())))));
            break;
        }
    }
    return bytes;
}

void TestExcelFuzz::runOne(const QString &file, const QByteArray &what)
{
    static const QString save = qEnvironmentVariable("SENDORA_FUZZ_SAVE");
    if (!save.isEmpty())
        QFile::copy(file, save + u"/current."_s + QFileInfo(file).suffix());
    // The carriage return lets each round overwrite the one before on a terminal.
    std::fprintf(stderr, "%s\r", what.constData()); // the last one stands in the log of a crash
    m_hang->arm(what);
    ExcelFailure failure;
    QString detail;
    auto book = ExcelWorkbook::open(file, failure, &detail);
    if (book) {
        ++m_opened;
        const QStringList names = book->sheetNames();
        // Reads at most 16 sheets, so that a damaged sheet count cannot stretch a round.
        for (int i = 0; i < names.size() && i < 16; ++i) {
            ExcelSheet sheet;
            // A sheet that cannot be read is passed over; the workbook still counts as opened.
            if (book->readSheet(i, sheet, failure, &detail)) {
                for (const ExcelRow &r : std::as_const(sheet.rows)) {
                    // Every row must have one cell per column, however damaged the input. On a
                    // mismatch QCOMPARE leaves this function, and the callers notice through
                    // currentTestFailed().
                    QCOMPARE(r.cells.size(), sheet.columns.size());
                    // The converted values are dropped, as no right answer is known for damaged
                    // input; the conversions just have to return.
                    for (const ExcelCell &c : r.cells) {
                        double n;
                        QDateTime dt;
                        (void)c.toText();
                        (void)c.toNumber(n);
                        (void)c.toDateTime(dt);
                    }
                }
            }
        }
    } else {
        ++m_refused;
        // A refusal must come with a reason.
        QVERIFY(failure != ExcelFailure::None);
        if (detail.contains(u"crashed"_s))
            ++m_childCrashes; // freexl fell over in its child; the test process did not
    }
    m_hang->disarm();
}

void TestExcelFuzz::xls()
{
    const QString file = m_dir.filePath(u"round.xls"_s);
    for (int round = 0; round < m_rounds; ++round) {
        const QByteArray input = mutate(m_xls.at(int(m_random.bounded(qsizetype(m_xls.size())))));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(input);
        // The data must be on disk before runOne() opens the file by its name.
        f.close();
        runOne(file, "xls round " + QByteArray::number(round));
        // A failed check in runOne() returns from that function alone, so the loop has to stop
        // here, at the first failing round.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestExcelFuzz::xlsx()
{
    const QString seedFile = m_dir.filePath(u"seed.xlsx"_s);
    const QString file = m_dir.filePath(u"round.xlsx"_s);
    for (int round = 0; round < m_rounds; ++round) {
        const QByteArray seed = m_xlsx.at(int(m_random.bounded(qsizetype(m_xlsx.size()))));
        QFile::remove(file);
        // Even rounds damage the package as raw bytes, zip structure included; odd rounds leave
        // the container intact and change one part.
        if (round % 2 == 0) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(mutate(seed));
        } else {
            QFile s(seedFile);
            QVERIFY(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
            s.write(seed);
            s.close();
            // unpack() reads from a path, which is why the seed was written out first.
            QList<Part> parts = unpack(seedFile);
            QVERIFY(!parts.isEmpty());
            // the XML parts: workbook, relationships, strings, styles and sheets
            Part &p = parts[int(m_random.bounded(qsizetype(parts.size())))];
            // p refers to the element in the list, so pack() below writes the changed bytes along
            // with the untouched parts.
            p.bytes = mutate(p.bytes);
            QVERIFY(pack(file, parts));
        }
        runOne(file, "xlsx round " + QByteArray::number(round));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(TestExcelFuzz)
#include "tst_excelfuzz.moc"
