// The conditions of the statistics and statement windows without a window: the WHERE clause of each family
// for a table of condition combinations, the readable condition text, the one-row condition record with its
// byte widths and the twins' differences, the checks before a run in their order, and the date presets for a
// table of dates (leap years, weeks from Sunday, month and year boundaries).

#include "testfixtures.h"
#include "tonjitestsupport.h"

#include "common/datapacket.h"
#include "stats/tonjitiaojian.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace TonJiTest;

// Feeds plain condition records to the functions that the windows share and compares what comes
// back, literally and without a database. Most tests are tables: a function ending in _data fills
// the rows and the test of the same name runs once per row. The tables on conditions start from
// march() and change one record step by step, so the order of the assignments matters and a fresh
// march() marks a new group. The same record is thus seen from four sides: as SQL, as readable
// text, as a one-row packet and as a warning.
Q_DECLARE_METATYPE(TTonJiTiaoJian)
Q_DECLARE_METATYPE(TTonJiClauseForm)
Q_DECLARE_METATYPE(TTonJiPresets)
Q_DECLARE_METATYPE(TTonJiSangPin)

namespace {

// Sets nothing but the dates. The remaining fields keep their defaults, which means panels shown
// and no condition ticked; assigning it again clears whatever earlier rows have set.
TTonJiTiaoJian march()
{
    TTonJiTiaoJian t;
    t.qiRi = QDate(2024, 3, 1);
    t.zhiRi = QDate(2024, 3, 31);
    return t;
}

// An empty relation leaves that part unticked, yet its text is still stored and the relation falls
// back to 等于. This lets a test hold a filled but unticked name, as in goodsByName({}, 螺丝, 等于, M6),
// and show that the text is ignored.
TTonJiSangPin goodsByName(const QString &nameGx, const QString &name, const QString &modelGx = {},
                          const QString &model = {})
{
    TTonJiSangPin g;
    g.ticked = true;
    g.pinMin = !nameGx.isEmpty();
    g.pinMinGx = nameGx.isEmpty() ? u"等于"_s : nameGx;
    g.pinMinText = name;
    g.xinHao = !modelGx.isEmpty();
    g.xinHaoGx = modelGx.isEmpty() ? u"等于"_s : modelGx;
    g.xinHaoText = model;
    return g;
}

// The clause that march() alone gives for the sales and the line ledger. Rows append their own
// fragment to it, so a change in the date part is made here once. Both end dates are included.
const QString Dates = u" where ywrq >= '2024-3-1' and ywrq <='2024-3-31' and yx = 1"_s;

} // namespace

class TstTonJiTiaoJian : public QObject
{
    Q_OBJECT

private slots:
    // A fragment starts at the operator; the column name is put in front by the caller.
    void relations_data()
    {
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("等于, quote doubled") << u"等于"_s << u"O'Neil"_s << u"='O''Neil'"_s;
        // The text goes between two % signs without escaping, so 5%_ becomes '%5%_%' and its own %
        // and _ work as wildcards. The fragment opens with a space, which is why full clauses show
        // two spaces before like.
        QTest::newRow("包含 keeps % and _") << u"包含"_s << u"5%_"_s << u" like '%5%_%'"_s;
        QTest::newRow("不等于") << u"不等于"_s << u"东风"_s << u"<>'东风'"_s;
        QTest::newRow("不包含") << u"不包含"_s << u"a'b"_s << u" not like '%a''b%'"_s;
        // An empty text still gives a complete comparison here. Refusing an empty name is the job
        // of TonJiJianCha, before a run.
        QTest::newRow("empty text") << u"等于"_s << QString() << u"=''"_s;
    }
    void relations()
    {
        QFETCH(QString, relation);
        QFETCH(QString, text);
        QFETCH(QString, fragment);
        // Created before the call so that it records message boxes; a known relation must not
        // raise one.
        ScriptedAnswers boxes;
        QCOMPARE(GetGxSql(relation, text), fragment);
        QVERIFY(boxes.messages.isEmpty());
    }
    void unknownRelationWarns()
    {
        // An unknown relation gives an empty fragment and exactly one message.
        ScriptedAnswers boxes;
        QCOMPARE(GetGxSql(u"大于"_s, u"x"_s), QString());
        QCOMPARE(boxes.texts(), QStringList{u"关系错误！"_s});
    }
    // Letters outside a to z must pass unchanged. QString::toUpper would not do: it turns é into É
    // and ß into SS, which even alters the length.
    void upperCaseOnlyAsciiLetters() { QCOMPARE(TonJiDaXie(u"abc xyz-09 ÄéßЖж东风wu"_s), u"ABC XYZ-09 ÄéßЖж东风WU"_s); }

    // Expected clauses are compared character by character, so spacing and the case of column
    // names count, even where the database would not care.
    void clause_data()
    {
        QTest::addColumn<TTonJiTiaoJian>("t");
        QTest::addColumn<TTonJiClauseForm>("form");
        QTest::addColumn<QString>("clause");
        using F = TTonJiClauseForm;
        TTonJiTiaoJian t = march();
        QTest::newRow("sales, dates only") << t << F::Sales << Dates;
        // Same three conditions, but yx comes first. Further fragments follow after the dates in
        // this form as well.
        QTest::newRow("note ledger opens with yx")
            << t << F::NoteLedger << u" where yx = 1 and ywrq >= '2024-3-1' and ywrq <='2024-3-31'"_s;
        QTest::newRow("line ledger opens as the sales do") << t << F::LineLedger << Dates;
        // Mixes a one-digit day with two-digit months and days: 9 must not become 09, and 10, 12
        // and 25 must stay whole.
        t.qiRi = QDate(2024, 10, 9);
        t.zhiRi = QDate(2024, 12, 25);
        QTest::newRow("no leading zeros")
            << t << F::Sales << u" where ywrq >= '2024-10-9' and ywrq <='2024-12-25' and yx = 1"_s;

        t = march();
        // zangKuanText is not set, so this row also fixes its default, 已结清, which becomes yjq = 1.
        t.zangKuan = true;
        t.senHe = true;
        t.senHeText = u"未审核"_s;
        QTest::newRow("已结清, 未审核") << t << F::Sales << Dates + u" and yjq = 1 and ysh = 0"_s;
        t.zangKuanText = u"未结清"_s;
        t.senHeText = u"已审核"_s;
        QTest::newRow("未结清, 已审核") << t << F::NoteLedger
                                        << u" where yx = 1 and ywrq >= '2024-3-1' and ywrq <='2024-3-31' and yjq = 0 "
                                           u"and ysh = 1"_s;
        // Both state conditions are still ticked from the row above. Hiding the panel alone has to
        // remove them.
        t.panels = TjpAll & ~TjpState;
        QTest::newRow("state panel hidden: never applies") << t << F::Sales << Dates;

        t = march();
        t.keHu = byName(u"等于"_s, u"O'Neil"_s);
        QTest::newRow("customer O'Neil") << t << F::Sales << Dates + u" and wldw ='O''Neil'"_s;
        t.keHu = byName(u"包含"_s, u"a%b_"_s);
        QTest::newRow("customer contains, wildcards kept") << t << F::Sales << Dates + u" and wldw  like '%a%b_%'"_s;
        t.keHu = byName(u"不包含"_s, u"x"_s);
        QTest::newRow("customer does not contain") << t << F::Sales << Dates + u" and wldw  not like '%x%'"_s;
        t.keHu = byName(u"不等于"_s, u"x"_s);
        // The path serves the readable text and the record; a value in it must not show up in the
        // SQL.
        t.keHu.path = u"ignored"_s;
        QTest::newRow("customer not equal") << t << F::Sales << Dates + u" and wldw <>'x'"_s;
        // Without the branch the single code is compared and the list is ignored, although one is
        // given.
        t.keHu = byCategory(u"01"_s, false, u"'01','0101'"_s);
        QTest::newRow("customer category alone") << t << F::Sales << Dates + u" and WLDWLBBH = '01'"_s;
        // With the branch the list goes between the brackets as it stands, because it consists of
        // quoted codes.
        t.keHu = byCategory(u"01"_s, true, u"'01','0101','0102'"_s);
        QTest::newRow("customer category with its branch")
            << t << F::Sales << Dates + u" and WLDWLBBH in ('01','0101','0102')"_s;
        // This list does not consist of quoted codes, so it is quoted as a whole and its inner
        // quote doubled: x') turns into 'x'') and the brackets of in (...) keep a single value
        // between them.
        t.keHu = byCategory(u"0'1"_s, true, u"x') or 1=1 --"_s);
        QTest::newRow("a code list that is not quoted codes is one literal")
            << t << F::Sales << Dates + u" and WLDWLBBH in ('x'') or 1=1 --')"_s;
        // Now the code itself is used, and its quote is doubled in the same way: 0'1 becomes
        // '0''1'.
        t.keHu.withSub = false;
        QTest::newRow("category code quoted") << t << F::Sales << Dates + u" and WLDWLBBH = '0''1'"_s;
        // The code and the list remain filled in; the tick alone decides whether the customer
        // takes part.
        t.keHu.ticked = false;
        QTest::newRow("customer unticked") << t << F::Sales << Dates;
        t.keHu = byName(u"等于"_s, u"x"_s);
        t.panels = TjpAll & ~TjpCustomer;
        QTest::newRow("customer panel hidden") << t << F::Sales << Dates;

        t = march();
        t.jinSouRen = byName(u"等于"_s, u"张三"_s);
        QTest::newRow("handler by name") << t << F::Sales << Dates + u" and jsr ='张三'"_s;
        t.jinSouRen = byCategory(u"Y"_s, true, u"'Y','Y1'"_s);
        QTest::newRow("handler branch, sales") << t << F::Sales << Dates + u" and JSRLBBH in ('Y','Y1')"_s;
        // The branch form for the line ledger writes JsRLBBH, the sales form JSRLBBH. Unquoted SQL
        // names ignore case, but this comparison does not, so the spelling is fixed per form. The
        // plain category below uses JSRLBBH for the ledger too.
        QTest::newRow("handler branch, line ledger") << t << F::LineLedger << Dates + u" and JsRLBBH in ('Y','Y1')"_s;
        t.jinSouRen.withSub = false;
        QTest::newRow("handler category alone") << t << F::LineLedger << Dates + u" and JSRLBBH = 'Y'"_s;

        t = march();
        t.sangPin = goodsByName(u"包含"_s, u"螺"_s, u"包含"_s, u"M"_s);
        QTest::newRow("goods name and model both contain")
            << t << F::Sales << Dates + u" and spmc  like '%螺%' and xhgg  like '%M%'"_s;
        // The goods conditions are still ticked here and the panel is shown; the form itself
        // leaves them out.
        QTest::newRow("the note ledger has no goods")
            << t << F::NoteLedger << u" where yx = 1 and ywrq >= '2024-3-1' and ywrq <='2024-3-31'"_s;
        // The name holds 螺丝 but is not ticked, so the model stands alone.
        t.sangPin = goodsByName(QString(), u"螺丝"_s, u"等于"_s, u"M6"_s);
        QTest::newRow("model only") << t << F::LineLedger << Dates + u" and xhgg ='M6'"_s;
        // Goods are ticked, but with neither part chosen there is nothing to add. The checks
        // before a run treat this same state as a missing name.
        t.sangPin = goodsByName(QString(), u"螺丝"_s);
        QTest::newRow("neither name nor model ticked") << t << F::Sales << Dates;
        t.sangPin.byCategory = true;
        t.sangPin.code = u"S1"_s;
        t.sangPin.codeList = u"'S1','S1a'"_s;
        QTest::newRow("goods category alone") << t << F::Sales << Dates + u" and SPLBBH = 'S1'"_s;
        t.sangPin.withSub = true;
        QTest::newRow("goods category with its branch") << t << F::Sales << Dates + u" and SPLBBH in ('S1','S1a')"_s;
        // The outer tick outranks the rest: category, code list and 品名 are set and nothing is
        // added.
        t.sangPin.ticked = false;
        t.sangPin.pinMin = true;
        QTest::newRow("goods unticked after ticking 品名") << t << F::Sales << Dates;

        // Combines all four panels to fix the order after the dates: state, customer, handler,
        // goods.
        t = march();
        t.zangKuan = true;
        t.keHu = byName(u"等于"_s, u"甲"_s);
        t.jinSouRen = byCategory(u"Y"_s, false);
        t.sangPin = goodsByName(u"等于"_s, u"螺丝"_s);
        QTest::newRow("every piece in its order")
            << t << F::Sales << Dates + u" and yjq = 1 and wldw ='甲' and JSRLBBH = 'Y' and spmc ='螺丝'"_s;
    }
    void clause()
    {
        QFETCH(TTonJiTiaoJian, t);
        QFETCH(TTonJiClauseForm, form);
        QFETCH(QString, clause);
        QCOMPARE(TonJiSqlTiaoJian(t, form), clause);
    }

    // Dates appear with slashes here, unlike the hyphens in the SQL, and 且 stands between
    // conditions, never after the last.
    void readableText_data()
    {
        QTest::addColumn<TTonJiTiaoJian>("t");
        QTest::addColumn<QString>("text");
        TTonJiTiaoJian t = march();
        QTest::newRow("dates only, without the last 且") << t << u"“日期范围”在“2024/3/1至2024/3/31”"_s;
        t.keHu = byName(u"等于"_s, u"东风五金"_s);
        QTest::newRow("the example") << t << u"“日期范围”在“2024/3/1至2024/3/31” 且 “客户名称”等于“东风五金”"_s;
        t = march();
        t.zangKuan = true;
        t.zangKuanText = u"未结清"_s;
        t.senHe = true;
        t.senHeText = u"未审核"_s;
        // For a category the text shows the path, not the code A1. Including the branch gives 包含于;
        // without it the wording is 等于, as in the handler of a later row. The doubled backslash is
        // one character in the text.
        t.keHu = byCategory(u"A1"_s, true, u"'A1'"_s, u"(所有)\\华东\\上海"_s);
        t.jinSouRen = byName(u"包含"_s, u"张"_s);
        QTest::newRow("state, customer branch, handler") << t
                                                         << u"“日期范围”在“2024/3/1至2024/3/31” 且 “款项未结清” 且 "
                                                            u"“单据未审核” 且 “客户分类”包含于“(所有)\\华东\\上海” 且 "
                                                            u"“经手人”包含“张”"_s;
        t = march();
        // Both state texts are left at their defaults, so the sentence must read 已结清 and 已审核.
        t.zangKuan = true;
        t.senHe = true;
        t.jinSouRen = byCategory(u"Y"_s, false, {}, u"(所有)\\销售部"_s);
        t.sangPin = goodsByName(u"不等于"_s, u"螺丝"_s, u"不包含"_s, u"M"_s);
        QTest::newRow("handler category, goods name and model")
            << t
            << u"“日期范围”在“2024/3/1至2024/3/31” 且 “款项已结清” 且 “单据已审核” 且 “经手人分类”等于“(所有)\\销售部” "
               u"且 "
               u"“商品名称”不等于“螺丝” 且 “型号规格”不包含“M”"_s;
        // Choosing the category replaces name and model in the sentence, though both are still
        // ticked. The hidden state panel drops its two conditions in the same row.
        t.sangPin.byCategory = true;
        t.sangPin.withSub = true;
        t.sangPin.path = u"(所有)\\五金"_s;
        t.panels = TjpAll & ~TjpState;
        QTest::newRow("goods branch, state hidden")
            << t
            << u"“日期范围”在“2024/3/1至2024/3/31” 且 “经手人分类”等于“(所有)\\销售部” 且 “商品分类”包含于“(所有)\\五金”"_s;
    }
    void readableText()
    {
        QFETCH(TTonJiTiaoJian, t);
        QFETCH(QString, text);
        QCOMPARE(TonJiCaXunTiaoJian(t), text);
    }

    // The record of a sales window with the customer panel hidden: its fields exist and stay empty; the
    // statements write state, customer and handler whatever is shown.
    void recordOfTheTwins()
    {
        TTonJiTiaoJian t = march();
        t.panels = TjpAll & ~TjpCustomer & ~TjpGoods;
        // The customer is ticked and named although its panel is hidden. That is what separates
        // the two rules: the sales record leaves the customer empty, the ledger record below
        // writes 甲 from the same t.
        t.keHu = byName(u"等于"_s, u"甲"_s);
        t.jinSouRen = byCategory(u"Y"_s, true, u"'Y'"_s, u"(所有)\\销售部"_s);
        t.senHe = true;
        const DataPacket sales =
            TonJiTiaoJianCds(t, {.withGoods = false, .withText = true, .salesRules = true}, u"条件"_s);
        QCOMPARE(sales.rowCount(), 1);
        QStringList names;
        for (const FieldDef &f : sales.fields())
            names << f.name;
        // Fixes thirteen fields and their order. It is not symmetrical: the customer has the
        // relation before the name, the handler the name before the relation. Goods fields are
        // absent because withGoods is false.
        QCOMPARE(names, (QStringList{u"QiRi"_s, u"ZhiRi"_s, u"ZangKuanZuangTai"_s, u"SenHeZuangTai"_s, u"ZonTiaoJian"_s,
                                     u"WangLaiDanWeiMinGx"_s, u"WangLaiDanWeiMin"_s, u"WangLaiDanWeiFenLei"_s,
                                     u"WangLaiDanWeiHanZiLei"_s, u"JinSouRenMin"_s, u"JinSouRenMinGx"_s,
                                     u"JinSouRenFenLei"_s, u"JinSouRenHanZiLei"_s}));
        QCOMPARE(sales.fields().at(sales.fieldIndex(u"WangLaiDanWeiFenLei")).size, 500);
        QCOMPARE(sales.fields().at(0).type, FieldType::Date);
        QCOMPARE(sales.fields().at(sales.fieldIndex(u"JinSouRenHanZiLei")).type, FieldType::Boolean);
        QCOMPARE(sales.value(0, u"QiRi"), QVariant(QDate(2024, 3, 1)));
        QCOMPARE(sales.value(0, u"ZonTiaoJian").toString(), u"条件"_s);
        // A state that is not ticked is written as 不限, not left empty.
        QCOMPARE(sales.value(0, u"ZangKuanZuangTai").toString(), u"不限"_s);
        QCOMPARE(sales.value(0, u"SenHeZuangTai").toString(), u"已审核"_s);
        // Hidden under the sales rules means null, which differs from 不限, the value for a shown
        // but unused condition.
        QVERIFY(sales.value(0, u"WangLaiDanWeiMin").isNull());
        QVERIFY(sales.value(0, u"WangLaiDanWeiHanZiLei").isNull());
        // The handler is chosen by category, so the name side carries the placeholders 无 and 不限,
        // while the category field takes the path and the flag takes withSub.
        QCOMPARE(sales.value(0, u"JinSouRenMinGx").toString(), u"无"_s);
        QCOMPARE(sales.value(0, u"JinSouRenMin").toString(), u"不限"_s);
        QCOMPARE(sales.value(0, u"JinSouRenFenLei").toString(), u"(所有)\\销售部"_s);
        QCOMPARE(sales.value(0, u"JinSouRenHanZiLei"), QVariant(true));

        // An index of -1 shows that a field does not exist at all, as opposed to existing with a
        // null.
        const DataPacket ledger = TonJiTiaoJianCds(t, {.withGoods = false, .withText = false, .salesRules = false});
        QCOMPARE(ledger.fieldIndex(u"ZonTiaoJian"), -1);
        QCOMPARE(ledger.fieldIndex(u"PinMin"), -1);
        QCOMPARE(ledger.value(0, u"WangLaiDanWeiMinGx").toString(), u"等于"_s);
        QCOMPARE(ledger.value(0, u"WangLaiDanWeiMin").toString(), u"甲"_s);
        // The mirror case of the handler above: a customer chosen by name leaves the category at
        // 不限 and the branch flag false rather than null.
        QCOMPARE(ledger.value(0, u"WangLaiDanWeiFenLei").toString(), u"不限"_s);
        QCOMPARE(ledger.value(0, u"WangLaiDanWeiHanZiLei"), QVariant(false));
    }

    void recordGoods_data()
    {
        QTest::addColumn<TTonJiSangPin>("g");
        QTest::addColumn<QStringList>("values"); // PinMinGx, PinMin, XinHaoGx, XinHao, SangPinFenLei
        QTest::newRow("name and model") << goodsByName(u"包含"_s, u"螺"_s, u"等于"_s, u"M6"_s)
                                        << QStringList{u"包含"_s, u"螺"_s, u"等于"_s, u"M6"_s, u"不限"_s};
        QTest::newRow("model only") << goodsByName(QString(), u"螺丝"_s, u"不等于"_s, u"M6"_s)
                                    << QStringList{u"无"_s, u"不限"_s, u"不等于"_s, u"M6"_s, u"不限"_s};
        TTonJiSangPin g = goodsByName(u"等于"_s, u"螺丝"_s);
        // pinMin stays true and the text stays 螺丝, yet without the outer tick all five values fall
        // back to their placeholders.
        g.ticked = false;
        QTest::newRow("unticked after ticking 品名")
            << g << QStringList{u"无"_s, u"不限"_s, u"无"_s, u"不限"_s, u"不限"_s};
        g.ticked = true;
        // With the category on, the ticked name is written as unused and just the path carries a
        // value.
        g.byCategory = true;
        g.path = u"(所有)\\五金"_s;
        QTest::newRow("category") << g << QStringList{u"无"_s, u"不限"_s, u"无"_s, u"不限"_s, u"(所有)\\五金"_s};
    }
    void recordGoods()
    {
        QFETCH(TTonJiSangPin, g);
        QFETCH(QStringList, values);
        TTonJiTiaoJian t = march();
        t.sangPin = g;
        const DataPacket cds = TonJiTiaoJianCds(t, {.withGoods = true, .withText = true, .salesRules = true});
        QStringList got;
        // The order of this list must follow the order of the expected values in recordGoods_data,
        // since the two lists are compared position by position.
        for (const char16_t *f : {u"PinMinGx", u"PinMin", u"XinHaoGx", u"XinHao", u"SangPinFenLei"})
            got << cds.value(0, QStringView(f)).toString();
        QCOMPARE(got, values);
        // With the panel hidden the name is null instead of 不限, as with the hidden customer.
        t.panels = TjpAll & ~TjpGoods;
        QVERIFY(TonJiTiaoJianCds(t, {.withGoods = true}).value(0, u"PinMin").isNull());
    }

    // Widths count bytes as GBK does: a Chinese character takes two, and is never cut in half.
    void recordWidthsInBytes()
    {
        TTonJiTiaoJian t = march();
        // 150 Chinese characters take 300 bytes; the field keeps 200 bytes, so 100 characters
        // remain.
        t.keHu = byName(u"等于"_s, QString(150, u'客'));
        // Eleven Chinese characters and one letter take 23 bytes. Ten characters, 20 bytes,
        // remain; the text is cut at the end, and the final letter is not drawn forward to fill a
        // gap.
        t.jinSouRen = byName(u"等于"_s, u"欧阳张三丰李四王五赵六"_s + u"a"_s);
        const DataPacket cds = TonJiTiaoJianCds(t, {}, QString(600, u'条'));
        QCOMPARE(cds.value(0, u"WangLaiDanWeiMin").toString(), QString(100, u'客'));
        QCOMPARE(cds.value(0, u"JinSouRenMin").toString(), u"欧阳张三丰李四王五赵"_s);
        const DataPacket withText = TonJiTiaoJianCds(t, {.withText = true}, QString(600, u'条'));
        // 600 characters would take 1200 bytes; 512 of them, 1024 bytes, are kept.
        QCOMPARE(withText.value(0, u"ZonTiaoJian").toString(), QString(512, u'条'));
        // The same field holds 200 letters of one byte each, where it held 100 Chinese characters.
        t.keHu.name = QString(250, u'a');
        QCOMPARE(TonJiTiaoJianCds(t, {}).value(0, u"WangLaiDanWeiMin").toString(), QString(200, u'a'));
    }

    // TonJiJianCha returns the first warning it meets, or an empty text when the run may start.
    // Several rows break more than one rule on purpose, to fix the order dates, customer, handler.
    void checks_data()
    {
        QTest::addColumn<TTonJiTiaoJian>("t");
        QTest::addColumn<QString>("warning");
        TTonJiTiaoJian t = march();
        QTest::newRow("nothing chosen") << t << QString();
        t.zhiRi = t.qiRi;
        QTest::newRow("equal dates pass") << t << QString();
        // The start becomes 2 March and the end stays 1 March, while the customer name is empty
        // too. The dates must win.
        t.qiRi = t.zhiRi.addDays(1);
        t.keHu = byName(u"等于"_s, QString());
        QTest::newRow("start after end comes first") << t << u"统计时间段中止日应该大于等于起日！"_s;
        t = march();
        t.keHu = byName(u"等于"_s, QString());
        t.jinSouRen = byName(u"等于"_s, QString());
        QTest::newRow("customer name empty, before the handler")
            << t << u"选择了按客户名称统计，则客户名称不能为空！"_s;
        // The handler name is still empty, so this also shows the customer category being checked
        // before the handler.
        t.keHu = byCategory(QString(), false);
        QTest::newRow("customer category missing") << t << u"选择了按客户分类统计，则必须指定客户分类！"_s;
        // Unticking the customer removes its fault and lets the handler's come through.
        t.keHu.ticked = false;
        QTest::newRow("handler name empty") << t << u"选择了按经手人名统计，则经手人姓名不能为空！"_s;
        t.jinSouRen = byCategory(QString(), true);
        QTest::newRow("handler category missing") << t << u"选择了按经手人分类统计，则必须指定经手人分类！"_s;
        t = march();
        // Ticking goods without a category demands a name even when 品名 itself is not ticked.
        t.sangPin = goodsByName(QString(), QString());
        QTest::newRow("goods name empty, 品名 unticked") << t << u"选择了按商品名统计，则商品名不能为空！"_s;
        t.sangPin.xinHao = true;
        t.sangPin.xinHaoText = u"M6"_s;
        QTest::newRow("a model does not stand for the name") << t << u"选择了按商品名统计，则商品名不能为空！"_s;
        // The empty model is what passes here. A ticked model still has its characters examined,
        // as a later row shows.
        t.sangPin = goodsByName(u"等于"_s, u"螺丝"_s);
        QTest::newRow("the model is never checked") << t << QString();
        t.sangPin.byCategory = true;
        QTest::newRow("goods category missing") << t << u"选择了按商品分类统计，则必须指定商品分类！"_s;
        // The category is still missing from the row above; hiding the panel is enough to let the
        // run start.
        t.panels = TjpAll & ~TjpGoods;
        QTest::newRow("a hidden panel is not checked") << t << QString();
        t = march();
        t.keHu = byName(u"等于"_s, u"甲\u0001乙"_s);
        QTest::newRow("control character in a name") << t << u"客户名称中含有无法识别的字符！"_s;
        // Both limits are tried near their edge: 100 characters pass for a customer and 51 are one
        // too many for a handler. A customer name of 100 Chinese characters also just fits the 200
        // bytes of the record's field.
        t.keHu = byName(u"包含"_s, QString(5000, u'名'));
        QTest::newRow("5,000 characters") << t << u"客户名称不能超过100个字符！"_s;
        t.keHu = byName(u"包含"_s, QString(100, u'名'));
        QTest::newRow("100 characters pass") << t << QString();
        t.keHu.ticked = false;
        t.jinSouRen = byName(u"等于"_s, QString(51, u'x'));
        QTest::newRow("handler longer than 50") << t << u"经手人姓名不能超过50个字符！"_s;
        t.jinSouRen.ticked = false;
        t.sangPin = goodsByName(u"等于"_s, u"螺丝"_s, u"等于"_s, u"M\nx"_s);
        QTest::newRow("line break in a model") << t << u"型号规格中含有无法识别的字符！"_s;
        t.sangPin.xinHao = false;
        QTest::newRow("a model not ticked is not used") << t << QString();
    }
    void checks()
    {
        QFETCH(TTonJiTiaoJian, t);
        QFETCH(QString, warning);
        QCOMPARE(TonJiJianCha(t), warning);
    }

    // Today is a parameter, so the rows do not depend on the clock. Both start and end belong to
    // the range.
    void presets_data()
    {
        QTest::addColumn<TTonJiPresets>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        using P = TTonJiPresets;
        auto d = [](int y, int m, int day) { return QDate(y, m, day); };
        QTest::newRow("今天") << P::Base << u"今天"_s << d(2024, 3, 1) << d(2024, 3, 1) << d(2024, 3, 1);
        QTest::newRow("昨天 over a leap day")
            << P::Base << u"昨天"_s << d(2024, 3, 1) << d(2024, 2, 29) << d(2024, 2, 29);
        QTest::newRow("前天") << P::Base << u"前天"_s << d(2024, 3, 1) << d(2024, 2, 28) << d(2024, 2, 28);
        // 本月 stops today, whereas 前1月 and its relatives cover one whole calendar month.
        QTest::newRow("本月") << P::Base << u"本月"_s << d(2024, 3, 15) << d(2024, 3, 1) << d(2024, 3, 15);
        // On the 31st the previous month has no such day. The result must be the full February, up
        // to the 29th in 2024 and the 28th in 2023.
        QTest::newRow("前1月 on 31 March, leap year")
            << P::Base << u"前1月"_s << d(2024, 3, 31) << d(2024, 2, 1) << d(2024, 2, 29);
        QTest::newRow("前1月 on 31 March")
            << P::Base << u"前1月"_s << d(2023, 3, 31) << d(2023, 2, 1) << d(2023, 2, 28);
        QTest::newRow("前2月 over the new year")
            << P::Base << u"前2月"_s << d(2024, 1, 31) << d(2023, 11, 1) << d(2023, 11, 30);
        QTest::newRow("前3月") << P::Base << u"前3月"_s << d(2024, 1, 15) << d(2023, 10, 1) << d(2023, 10, 31);
        // 10 March 2024 is a Sunday and opens a new week, so the range is that single day.
        QTest::newRow("本周 on a Sunday") << P::Base << u"本周"_s << d(2024, 3, 10) << d(2024, 3, 10) << d(2024, 3, 10);
        QTest::newRow("本周 on a Wednesday")
            << P::Base << u"本周"_s << d(2024, 3, 13) << d(2024, 3, 10) << d(2024, 3, 13);
        QTest::newRow("本周 on a Saturday")
            << P::Base << u"本周"_s << d(2024, 3, 16) << d(2024, 3, 10) << d(2024, 3, 16);
        QTest::newRow("前1周 on a Sunday") << P::Base << u"前1周"_s << d(2024, 3, 10) << d(2024, 3, 3) << d(2024, 3, 9);
        // The current week began on 10 March. Fourteen days earlier is 25 February, and six days
        // on from there, over the leap day, is 2 March.
        QTest::newRow("前2周 on a Monday")
            << P::Base << u"前2周"_s << d(2024, 3, 11) << d(2024, 2, 25) << d(2024, 3, 2);
        QTest::newRow("前3周 on a Saturday")
            << P::Base << u"前3周"_s << d(2024, 3, 16) << d(2024, 2, 18) << d(2024, 2, 24);
        QTest::newRow("今年") << P::Base << u"今年"_s << d(2024, 3, 15) << d(2024, 1, 1) << d(2024, 3, 15);
        QTest::newRow("前1年") << P::Base << u"前1年"_s << d(2024, 7, 15) << d(2023, 1, 1) << d(2023, 12, 31);
        // 前3年 is one year, the third before this one: 2024 - 3 = 2021. 近3年 further down is a span
        // of three years instead.
        QTest::newRow("前3年") << P::Base << u"前3年"_s << d(2024, 1, 1) << d(2021, 1, 1) << d(2021, 12, 31);

        // The month presets count the current month as one and run to its last day, even past
        // today: March, April and May for 15 May.
        QTest::newRow("近3月 in mid-May")
            << P::Month << u"近3月"_s << d(2024, 5, 15) << d(2024, 3, 1) << d(2024, 5, 31);
        QTest::newRow("近3月 on 15 January")
            << P::Month << u"近3月"_s << d(2024, 1, 15) << d(2023, 11, 1) << d(2024, 1, 31);
        QTest::newRow("近6月 at the end of August")
            << P::Month << u"近6月"_s << d(2024, 8, 31) << d(2024, 3, 1) << d(2024, 8, 31);
        QTest::newRow("近6月 ends with February 29")
            << P::Month << u"近6月"_s << d(2024, 2, 10) << d(2023, 9, 1) << d(2024, 2, 29);
        // The same word gives another end than in the Base list: 31 May here, today there.
        QTest::newRow("月 今年") << P::Month << u"今年"_s << d(2024, 5, 15) << d(2024, 1, 1) << d(2024, 5, 31);
        QTest::newRow("近2年") << P::Month << u"近2年"_s << d(2024, 5, 15) << d(2023, 1, 1) << d(2024, 5, 31);
        QTest::newRow("月 近3年") << P::Month << u"近3年"_s << d(2024, 5, 15) << d(2022, 1, 1) << d(2024, 5, 31);
        // Year presets run to 31 December, while 近3年 in the month list stops at the end of the
        // current month. The kind is therefore needed along with the item.
        QTest::newRow("年 近3年 in 2024") << P::Year << u"近3年"_s << d(2024, 6, 1) << d(2022, 1, 1) << d(2024, 12, 31);
        // The current year counts, so five years reach back to 2024 - 4 = 2020.
        QTest::newRow("近5年 on 29 February")
            << P::Year << u"近5年"_s << d(2024, 2, 29) << d(2020, 1, 1) << d(2024, 12, 31);
        QTest::newRow("近7年") << P::Year << u"近7年"_s << d(2024, 12, 31) << d(2018, 1, 1) << d(2024, 12, 31);
    }
    void presets()
    {
        QFETCH(TTonJiPresets, kind);
        QFETCH(QString, item);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QDate q, z;
        // The dates come back through q and z; the return value says whether the item belongs to
        // the given kind.
        QVERIFY(TonJiRiQi(kind, item, today, q, z));
        QCOMPARE(q, start);
        QCOMPARE(z, end);
    }
    void presetLists()
    {
        QCOMPARE(TonJiRiQiXiang(TTonJiPresets::Base).size(), 15);
        QCOMPARE(TonJiRiQiXiang(TTonJiPresets::Base).at(4), u"前1月"_s);
        QCOMPARE(TonJiRiQiXiang(TTonJiPresets::Month),
                 (QStringList{u"近3月"_s, u"近6月"_s, u"今年"_s, u"近2年"_s, u"近3年"_s}));
        QCOMPARE(TonJiRiQiXiang(TTonJiPresets::Year),
                 (QStringList{u"近3年"_s, u"近4年"_s, u"近5年"_s, u"近6年"_s, u"近7年"_s}));
        // Starts from a recognisable date, because 前1月 is a Base item and must be refused for the
        // Year kind without touching q.
        QDate q(2000, 1, 1), z = q;
        QVERIFY(!TonJiRiQi(TTonJiPresets::Year, u"前1月"_s, QDate(2024, 1, 1), q, z));
        QCOMPARE(q, QDate(2000, 1, 1));
        // The four helpers give month end, month start, year start and year end; the February date
        // makes the month end depend on the leap year.
        QCOMPARE(TonJiYueMo(QDate(2024, 2, 10)), QDate(2024, 2, 29));
        QCOMPARE(TonJiYueChu(QDate(2024, 3, 17)), QDate(2024, 3, 1));
        QCOMPARE(TonJiNianChu(QDate(2024, 3, 17)), QDate(2024, 1, 1));
        QCOMPARE(TonJiNianMo(QDate(2024, 3, 17)), QDate(2024, 12, 31));
    }
};

// No window is created, so the program starts with QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(TstTonJiTiaoJian)
#include "tst_tonjitiaojian.moc"
