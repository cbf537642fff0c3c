// Settings files in every shape a user's machine has (GBK, UTF-8 with and without a mark, UTF-16, truncated
// characters, stray bytes, mixed line ends) keep every value through an unrelated write: read -> write one
// other key -> read gives the same values. A bounded number of generated files, the same ones every run.

#include "common/inifile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Values = QMap<QString, QString>; // "section\nkey" -> value

// The reader keeps the parsed form of bytes it has seen; a copy under a new name is read as another program
// would read the file.
QString freshCopy(const QString &path)
{
    static int n = 0;
    const QString copy = path + u".copy%1"_s.arg(++n);
    QFile::copy(path, copy);
    return copy;
}

Values readAll(const QString &path)
{
    const IniFile ini(freshCopy(path));
    Values v;
    for (const QString &s : ini.sections()) {
        for (const QString &k : ini.keys(s))
            v.insert(s.toLower() + u'\n' + k.toLower(), ini.readString(s, k));
    }
    return v;
}

QByteArray gbk(const QString &text)
{
    QStringEncoder enc("GBK");
    return enc(text);
}

const QStringList kTexts = {u"公司A"_s, u"送货单"_s, u"甲乙丙"_s,   u"鍏徃"_s,     u"涓枃"_s,   u"值"_s,
                            u"abc"_s,   u"x=y"_s,    u"  空格  "_s, u"\"引号\""_s, u"Ａｂｃ"_s, u"€"_s};

// A settings file as bytes, from pieces the generator picks.
QByteArray makeFile(QRandomGenerator &rng)
{
    const int encoding = rng.bounded(5); // 0 GBK, 1 UTF-8, 2 UTF-8 with mark, 3 ASCII only, 4 mixed
    QByteArray out;
    if (encoding == 2)
        out += "\xEF\xBB\xBF";
    const int lines = rng.bounded(1, 12);
    for (int i = 0; i < lines; ++i) {
        const QString text = kTexts.at(rng.bounded(kTexts.size()));
        QByteArray t;
        switch (encoding) {
        case 0:
            t = gbk(text);
            break;
        case 3:
            t = "value" + QByteArray::number(i);
            break;
        case 4:
            t = rng.bounded(2) ? gbk(text) : text.toUtf8();
            break;
        default:
            t = text.toUtf8();
        }
        switch (rng.bounded(6)) {
        case 0:
            out += "[S" + QByteArray::number(rng.bounded(3)) + (rng.bounded(2) ? t : QByteArray()) + "]";
            break;
        case 1:
            out += "; comment " + t;
            break;
        case 2:
            out += "";
            break;
        default:
            out += "k" + QByteArray::number(rng.bounded(6)) + " = " + t;
        }
        out += rng.bounded(4) == 0 ? "\n" : "\r\n";
    }
    // the damage a file may carry: half a character at the end, a stray byte, no line end
    switch (rng.bounded(5)) {
    case 0:
        out += QByteArray("k9=\xE5\x85", 5);
        break;
    case 1:
        out += QByteArray("k8=\xB9", 4);
        break;
    case 2:
        out += QByteArray(1, char(rng.bounded(128, 256)));
        break;
    default:
        break;
    }
    return out;
}

QString describe(const QByteArray &original, const Values &expected, const Values &got)
{
    QString out = QString::fromLatin1(original.toPercentEncoding());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (got.value(it.key(), u"<missing>"_s) != it.value())
            out += u"\n  "_s + it.key() + u": expected \""_s + it.value() + u"\" got \""_s +
                   got.value(it.key(), u"<missing>"_s) + u'"';
    }
    for (auto it = got.cbegin(); it != got.cend(); ++it) {
        if (!expected.contains(it.key()))
            out += u"\n  extra "_s + it.key();
    }
    return out;
}

} // namespace

class TstIniFileRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // The two ways a file changed its encoding after one write.
    void encodingKeptOnWrite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // written
        QTest::addColumn<QString>("name");  // what name= reads before and after
        // UTF-8 whose last bytes are half a character: read as UTF-8, and so after the write too
        QTest::newRow("utf-8, half a character at the end")
            << (u"[a]\r\nname=公司A\r\nx="_s.toUtf8() + QByteArray("\xE5\x85", 2)) << u"y"_s << u"1"_s << u"公司A"_s;
        // GBK text whose bytes are also valid UTF-8, written into a file of plain ASCII (kept as GBK)
        QTest::newRow("gbk that looks like utf-8")
            << QByteArray("[a]\r\nname=plain\r\n") << u"name"_s << u"鍏徃"_s << u"鍏徃"_s;
    }
    void encodingKeptOnWrite()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Set.Ini"_s);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        if (key != u"name"_s)
            QCOMPARE(IniFile(path).readString(u"a"_s, u"name"_s), name);
        QVERIFY(IniFile(path).writeString(u"a"_s, key, value));
        QCOMPARE(IniFile(freshCopy(path)).readString(u"a"_s, u"name"_s), name);
        QCOMPARE(IniFile(freshCopy(path)).readString(u"a"_s, key), value);
        QVERIFY(IniFile(path).writeString(u"a"_s, u"z"_s, u"2"_s));
        QCOMPARE(IniFile(freshCopy(path)).readString(u"a"_s, u"name"_s), name);
    }

    void unrelatedWritesKeepEveryValue()
    {
        QTemporaryDir dir;
        QRandomGenerator rng(20261231);
        const int rounds = 3000;
        int failures = 0;
        QString firstFailure;
        for (int round = 0; round < rounds; ++round) {
            const QString path = dir.filePath(u"r%1.ini"_s.arg(round));
            const QByteArray original = makeFile(rng);
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(original);
            }
            const Values before = readAll(path);
            // one write of a key that was not there, then another of a value GBK cannot hold
            const QString value = rng.bounded(2) ? u"新值"_s : u"plain"_s;
            QVERIFY(IniFile(path).writeString(u"Fuzz"_s, u"added"_s, value));
            Values expected = before;
            expected.insert(u"fuzz\nadded"_s, value);
            Values after = readAll(path);
            if (after != expected && failures++ == 0)
                firstFailure = describe(original, expected, after);
            QVERIFY(IniFile(path).writeString(u"Fuzz"_s, u"wide"_s, u"𠀀😀"_s));
            expected.insert(u"fuzz\nwide"_s, u"𠀀😀"_s);
            after = readAll(path);
            if (after != expected && failures++ == 0)
                firstFailure = describe(original, expected, after);
        }
        QVERIFY2(
            failures == 0,
            qPrintable(u"%1 of %2 rounds changed a value; first file: "_s.arg(failures).arg(rounds) + firstFailure));
    }
};

QTEST_MAIN(TstIniFileRoundTrip)
#include "tst_inifile_roundtrip.moc"
