/*
 * Covers a first-in, first-out queue of TCommandInfo records and the list of five variants that
 * carries one record in transfer. A consumer reads the head with First() and then removes it with
 * DelFirstCommand(). ToOlle() turns a queued record into the list by its index, while
 * CmdInfoToOle() and CmdInfoFromOle() convert single records without a queue.
 */
#include "gateway/commandlist.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TstCommandList : public QObject
{
    Q_OBJECT

private slots:
    void queueKeepsOrder();
    void toOlleRange_data();
    void toOlleRange();
    void transferFormRoundTrip();
    void transferFormWrongSize_data();
    void transferFormWrongSize();
};

void TstCommandList::queueKeepsOrder()
{
    TCommandList l;
    QCOMPARE(l.CmdCount(), 0);
    l.DelFirstCommand(); // nothing to remove: no effect, no crash
    QCOMPARE(l.CmdCount(), 0);
    TCommandInfo none;
    // The return value tells an empty queue from a filled one.
    QVERIFY(!l.First(none));

    TCommandInfo a;
    a.MessageID = MsgRecordAdded;
    a.Par1 = u"shdzbst"_s;
    a.CtrlFormHandle = 77;
    l.AddCommand(a);
    // This overload takes the packets before Par2 and has no form handle, which therefore stays 0.
    l.AddCommand(1136, u"spzl"_s, QStringList{u"<x/>"_s}, u"id9"_s);
    QCOMPARE(l.CmdCount(), 2);

    TCommandInfo first;
    QVERIFY(l.First(first));
    // The literal fixes the value behind MsgRecordAdded, so a renumbered constant is noticed here.
    QCOMPARE(first.MessageID, 1134);
    QCOMPARE(first.CtrlFormHandle, quintptr(77));

    l.DelFirstCommand();
    QCOMPARE(l.CmdCount(), 1);
    QVERIFY(l.First(first));
    QCOMPARE(first.MessageID, 1136);
    QCOMPARE(first.Par1.toString(), u"spzl"_s);
    QCOMPARE(first.Par2.toString(), u"id9"_s);
    QCOMPARE(first.neiRonPackets(), QStringList{u"<x/>"_s});
    // The same variable held 77 from the first command, so First() must overwrite every field and
    // leave nothing behind.
    QCOMPARE(first.CtrlFormHandle, quintptr(0));
}

void TstCommandList::toOlleRange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("throws");
    QTest::newRow("first") << 0 << false;
    QTest::newRow("last") << 1 << false;
    // With two commands queued the valid indexes are 0 and 1; the count itself is already out of
    // range.
    QTest::newRow("equal to the count") << 2 << true;
    QTest::newRow("beyond the count") << 3 << true;
    QTest::newRow("negative") << -1 << true;
}

void TstCommandList::toOlleRange()
{
    QFETCH(int, index);
    QFETCH(bool, throws);
    TCommandList l;
    l.AddCommand(1, u"a"_s, {}, {});
    l.AddCommand(2, u"b"_s, {}, {});
    if (throws) {
        try {
            l.ToOlle(index);
            QFAIL("no exception");
        } catch (const std::out_of_range &e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"Inx Is Biger than Count"_s);
        }
    } else {
        const QVariantList v = l.ToOlle(index);
        QCOMPARE(v.size(), 5);
        // The message ids were queued as 1 and 2, so element 0 of the list is the index plus one.
        QCOMPARE(v.at(0).toInt(), index + 1);
    }
}

void TstCommandList::transferFormRoundTrip()
{
    TCommandInfo c;
    c.MessageID = MsgPermissionsChanged;
    c.Par1 = u"张三"_s;
    c.Par2 = QString(44, u'1');
    c.NeiRon = QStringList{u"<a/>"_s, QString(), u"<b/>"_s};
    c.CtrlFormHandle = quintptr(0x12345678);
    const QVariantList v = TCommandList::CmdInfoToOle(c);
    QCOMPARE(v.size(), 5);
    // The id must be exactly a 32-bit integer variant, not merely something that converts to one.
    QCOMPARE(v.at(0).metaType(), QMetaType::fromType<qint32>());
    const TCommandInfo back = TCommandList::CmdInfoFromOle(v);
    QCOMPARE(back.MessageID, 1140);
    QCOMPARE(back.Par1, c.Par1);
    QCOMPARE(back.Par2, c.Par2);
    QCOMPARE(back.neiRonPackets(), c.neiRonPackets());
    QCOMPARE(back.CtrlFormHandle, c.CtrlFormHandle);
}

void TstCommandList::transferFormWrongSize_data()
{
    QTest::addColumn<QVariantList>("form");
    QTest::newRow("empty") << QVariantList{};
    // One element fewer and one more than the five required, each with a usable id in front.
    QTest::newRow("four") << QVariantList{1134, u"a"_s, {}, {}};
    QTest::newRow("six") << QVariantList{1134, u"a"_s, {}, {}, 0, 0};
}

void TstCommandList::transferFormWrongSize()
{
    QFETCH(QVariantList, form);
    const TCommandInfo c = TCommandList::CmdInfoFromOle(form);
    // A list of the wrong size is rejected as a whole: the 1134 in front is not taken over, and -1
    // marks the record as no command.
    QCOMPARE(c.MessageID, -1);
    QVERIFY(!c.Par1.isValid());
    QVERIFY(!c.NeiRon.isValid());
    QCOMPARE(c.CtrlFormHandle, quintptr(0));
}

QTEST_GUILESS_MAIN(TstCommandList)
#include "tst_commandlist.moc"
