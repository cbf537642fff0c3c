#include "common/pinyin.h"

#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

class TestPinYin : public QObject
{
    Q_OBJECT
private slots:
    void initials_data();
    void initials();
    void cutToMnemonicLength();
    void sameFromSeveralThreads();
};

void TestPinYin::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("goods name") << u"螺丝钉"_s << u"lsd"_s;
    QTest::newRow("partner name") << u"北京建材公司"_s << u"bjjcgs"_s;
    QTest::newRow("employee") << u"张三"_s << u"zs"_s;
    // Initials of readings that start with a vowel or carry a tone mark on the first letter.
    QTest::newRow("vowel readings") << u"爱恩"_s << u"ae"_s;
    QTest::newRow("zh ch sh") << u"中车石"_s << u"zcs"_s;
    QTest::newRow("digits kept") << u"螺丝M6x20"_s << u"lsm6x20"_s;
    QTest::newRow("only digits") << u"2010"_s << u"2010"_s;
    QTest::newRow("Latin lowered") << u"ABC Trading"_s << u"abctrading"_s;
    QTest::newRow("mixed text") << u"A4纸(白色) 500张"_s << u"a4zbs500z"_s;
    QTest::newRow("punctuation dropped") << u"螺母，M6！"_s << u"lmm6"_s;
    QTest::newRow("full-width letters kept") << u"ＡＢ钉"_s << u"ａｂd"_s;
    // A character with two readings takes the one of its word.
    QTest::newRow("word reading") << u"重庆市"_s << u"cqs"_s;
    QTest::newRow("word reading after Latin") << u"A重庆"_s << u"acq"_s;
    QTest::newRow("character outside the basic plane") << u"𠀀钉"_s << u"hd"_s;
    QTest::newRow("blanks only") << u"   "_s << QString();
    QTest::newRow("quote and percent dropped") << u"O'Neil 100%_钉"_s << u"oneil100d"_s;
}

void TestPinYin::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PinYinSouZiMu(text), expected);
}

void TestPinYin::cutToMnemonicLength()
{
    // 60 characters of a name give at most the 50 of the mnemonic-code column.
    const QString name = QString(u"螺丝钉"_s).repeated(20);
    const QString code = PinYinSouZiMu(name);
    QCOMPARE(code.size(), 50);
    QCOMPARE(code, QString(u"lsd"_s).repeated(17).left(50));
    QCOMPARE(PinYinSouZiMu(QString(55, u'x')), QString(50, u'x'));
    // A pasted page of text gives the first 50 all the same.
    QCOMPARE(PinYinSouZiMu(QString(u"螺丝钉"_s).repeated(2000)), QString(u"lsd"_s).repeated(17).left(50));
    QCOMPARE(PinYinSouZiMu(QString(u"钉a"_s).repeated(2000)), QString(u"da"_s).repeated(25));
}

void TestPinYin::sameFromSeveralThreads()
{
    // One transliterator serves every caller; calls from several threads must not disturb each other.
    QList<QThread *> threads;
    QList<QString> results(4);
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([&results, t] {
            QString last;
            for (int i = 0; i < 200; ++i)
                last = PinYinSouZiMu(u"北京建材公司螺丝钉"_s);
            results[t] = last;
        });
        threads.last()->start();
    }
    for (QThread *th : threads) {
        th->wait();
        delete th;
    }
    for (const QString &r : results)
        QCOMPARE(r, u"bjjcgslsd"_s);
}

QTEST_GUILESS_MAIN(TestPinYin)
#include "tst_pinyin.moc"
