/*
 * Tests a permission string looked up by position, the list form of a user record, the table of
 * permission names, and the settings read from a data packet. The permission lookup runs once for
 * each row of its data table, while the others are single functions. Each function builds its own
 * objects, so they need no order among themselves. Inside the settings test the order does matter:
 * one object is read in two passes, and the checks between them show what the first pass left
 * alone.
 */
#include "gateway/session.h"
#include "gateway/voclasses.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstSession : public QObject
{
    Q_OBJECT

private slots:
    void getQuanXian_data();
    void getQuanXian();
    void userTransferForm();
    void permissionNames();
    void settingsDefaults();
    void settingsFromXtszRow();
};

// A position is granted when it lies in 1 to 44 and the character there, counted from 1, is '1';
// position 2 is granted whatever the string holds. In "1110111" position 4 is the '0' and is
// refused, while position 7 is the last character and is granted.
void TstSession::getQuanXian_data()
{
    QTest::addColumn<QString>("qx");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("granted");

    // Long enough that a refusal of 0 or 45 must come from the range check and not from the
    // string's length.
    const QString all300(300, u'1');
    QTest::newRow("0 refused even with every position") << all300 << 0 << false;
    QTest::newRow("45 refused even with 300 characters") << all300 << 45 << false;
    QTest::newRow("negative refused") << all300 << -1 << false;
    QTest::newRow("44 granted") << all300 << 44 << true;
    QTest::newRow("1 granted") << all300 << 1 << true;
    QTest::newRow("2 on an empty string") << QString() << 2 << true;
    QTest::newRow("2 where the string says 0") << u"000"_s << 2 << true;
    QTest::newRow("beyond the length") << u"1111111"_s << 8 << false;
    QTest::newRow("last position of a short string") << u"1111111"_s << 7 << true;
    QTest::newRow("0 at the position") << u"1110111"_s << 4 << false;
    QTest::newRow("other character than 1") << u"11121"_s << 4 << false;
    QTest::newRow("empty string, position 3") << QString() << 3 << false;
}

void TstSession::getQuanXian()
{
    QFETCH(QString, qx);
    QFETCH(int, index);
    QFETCH(bool, granted);
    TUser u;
    u.QuanXian = qx;
    QCOMPARE(u.GetQuanXian(index), granted);
}

void TstSession::userTransferForm()
{
    TUser u{u"1"_s, u"默认员工"_s, u"d41d8cd98f00b204e9800998ecf8427e"_s, u"0101"_s};
    const QVariantList v = u.ToOle();
    QCOMPARE(v, (QVariantList{u"1"_s, u"默认员工"_s, u"d41d8cd98f00b204e9800998ecf8427e"_s, u"0101"_s}));

    TUser back;
    QVERIFY(back.FromOle(v));
    QCOMPARE(back, u);

    // Starts as a full copy, so a list of three values instead of four can be seen to change
    // nothing when it is refused.
    TUser untouched = u;
    QVERIFY(!untouched.FromOle({u"x"_s, u"y"_s, u"z"_s}));
    QCOMPARE(untouched, u);
}

void TstSession::permissionNames()
{
    QVERIFY(QxNames[0].isEmpty());
    // 44 is also the highest position that GetQuanXian grants, so every grantable position has a
    // name.
    for (int k = 1; k <= 44; ++k) {
        QVERIFY2(!QxNames[k].isEmpty(), qPrintable(QString::number(k)));
    }
    QCOMPARE(QxNames[1], u"起"_s);
    QCOMPARE(QxNames[2], u"无需"_s);
    QCOMPARE(QxNames[5], u"编号规则设置"_s);
    QCOMPARE(QxNames[8], u"送货单添加"_s);
    QCOMPARE(QxNames[18], u"送货单批量结账"_s);
    QCOMPARE(QxNames[25], u"客户分类添加"_s);
    QCOMPARE(QxNames[30], u"客户资料导出"_s);
    QCOMPARE(QxNames[31], u"员工分类添加"_s);
    QCOMPARE(QxNames[36], u"员工资料导出"_s);
    QCOMPARE(QxNames[40], u"清除所有数据"_s);
    QCOMPARE(QxNames[44], u"止"_s);
    // Outside 1 to 44 the lookup function answers with an empty string.
    QCOMPARE(QxName(45), QString());
    QCOMPARE(QxName(0), QString());
}

void TstSession::settingsDefaults()
{
    const TXtszInfo s;
    QCOMPARE(s.DanJiaXiaoSu, 2);
    QCOMPARE(s.SuLiangXiaoSu, 2);
    QCOMPARE(s.JinEXiaoSu, 2);
    QCOMPARE(s.GonSiMin, u"Quillon软件"_s);
    QVERIFY(s.ZiDonJiXinSangPin && s.ZiDonJiXinYuanGon && s.ZiDonJiXinDanWei);
    QVERIFY(!s.QiYonShiShiTiShi);
    QCOMPARE(s.ShiShiTiShiHs, 10);
}

void TstSession::settingsFromXtszRow()
{
    DataPacket p;
    const char16_t *ints[] = {u"DJXSW", u"SLXSW", u"JEXSW"};
    for (auto n : ints) {
        p.addField({QString::fromUtf16(n), FieldType::Integer, 2, 0});
    }
    const char16_t *texts[] = {u"GSM", u"GSDZ", u"LXR", u"DH", u"CZ", u"YB", u"WZ", u"YJ"};
    for (auto n : texts) {
        p.addField({QString::fromUtf16(n), FieldType::Text, 100, 0});
    }
    p.addField({u"ZDJXSP"_s, FieldType::Integer, 2, 0});
    p.addField({u"ZDJXYG"_s, FieldType::Integer, 2, 0});
    p.addField({u"ZDJXWLDW"_s, FieldType::Integer, 2, 0});

    TXtszInfo s;
    // The packet has its fields but no row yet: the read reports false and the defaults stay.
    QVERIFY(!s.readDecimalsAndTexts(p));
    QCOMPARE(s, TXtszInfo{});

    // Values go by the order of the addField calls: three decimals, eight texts, then three
    // switches.
    p.appendRow({qint64(4), qint64(1), qint64(0), u"公司"_s, u"地址"_s, u"联系人"_s, u"电话"_s, u"传真"_s, u"邮编"_s,
                 u"网址"_s, u"邮件"_s, qint64(0), qint64(1), qint64(0)});
    // Moved away from its default of false, so a read that reset it would be noticed below.
    s.QiYonShiShiTiShi = true;
    QVERIFY(s.readDecimalsAndTexts(p));
    QCOMPARE(s.DanJiaXiaoSu, 4);
    QCOMPARE(s.SuLiangXiaoSu, 1);
    QCOMPARE(s.JinEXiaoSu, 0);
    QCOMPARE(s.GonSiMin, u"公司"_s);
    QCOMPARE(s.YouJian, u"邮件"_s);
    QCOMPARE(s.WangZan, u"网址"_s);
    QCOMPARE(s.CuanZen, u"传真"_s);
    // The remembering switches and the type-ahead fields are not part of that copy.
    QVERIFY(s.ZiDonJiXinSangPin && s.ZiDonJiXinYuanGon && s.ZiDonJiXinDanWei);
    QVERIFY(s.QiYonShiShiTiShi);

    QVERIFY(s.readSwitches(p));
    QVERIFY(!s.ZiDonJiXinSangPin);
    QVERIFY(s.ZiDonJiXinYuanGon);
    QVERIFY(!s.ZiDonJiXinDanWei);

    // Decimals declared as NUMERIC arrive as fixed-point values.
    DataPacket n;
    // The field name is in lower case here and the other fields are absent, yet the read must
    // still succeed.
    n.addField({u"djxsw"_s, FieldType::Fixed, 8, 0});
    n.appendRow({QVariant::fromValue(FixedDecimal::fromInt(3))});
    TXtszInfo t;
    QVERIFY(t.readDecimalsAndTexts(n));
    QCOMPARE(t.DanJiaXiaoSu, 3);
}

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
