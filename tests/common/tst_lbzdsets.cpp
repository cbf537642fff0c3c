// Every default column set pinned entry by entry: later windows, queries and print data rely on these names,
// captions, types, modes, decimals, flags and initial sorts.

#include "common/lbzdsets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One entry as the design tables list it: "field|caption|type|display mode|decimals|remarks", remarks being
// any of "importable", "left-aligned", "read-only" and a fill-in mode ("never filled in", "always filled in").
using Rows = QStringList;

// One column set with the result expected of it. everySet_data spreads the members over a test
// row, and an empty sortField also picks the set for setWithoutInitialSortKeepsTheSort.
struct SetCase
{
    // Serves as the tag of the data row, so a failure names the set procedure at fault.
    const char *name;
    TLbzdSetProcedure procedure;
    QString sortField; // empty: the set defines no initial sort
    QString sortValue;
    // Order counts: everySet compares this list with ColInfos position by position, so moving a
    // row is a change of the expected layout.
    Rows rows;
};

// Decimal places chosen apart so that each column shows which setting it took.
constexpr TLbzdDecimals kDecimals{4, 3, 1};

// Appended to a single leading row in the three Xstj sets. Those leading rows differ in caption
// and in the case of the field name (RQ or rq), and the comparison is case-sensitive.
const Rows kXstjTail{
    u"DJZE|单据总额|decimal|shown|JinEXiaoSu|"_s,    u"YHZE|优惠总额|decimal|shown|JinEXiaoSu|"_s,
    u"YinSZE|应收总额|decimal|shown|JinEXiaoSu|"_s,  u"YiSZE|已收总额|decimal|shown|JinEXiaoSu|"_s,
    u"YSZYE|应收总余额|decimal|shown|JinEXiaoSu|"_s, u"YFZE|运费总额|decimal|shown|JinEXiaoSu|"_s,
};

// Shared by the four XsMxtj sets. The lower-case zje is compared exactly as written, so tidying
// its case here would fail those sets.
const Rows kXsMxtjTail{
    u"ZSL|总数量|decimal|shown|SuLiangXiaoSu|"_s,
    u"PJJ|均价|decimal|shown|DanJiaXiaoSu|"_s,
    u"zje|总金额|decimal|shown|JinEXiaoSu|"_s,
};

// The expected values are typed out by hand and owe nothing to the procedures under test, so a
// changed caption or mode there shows up as a difference. A new set needs an entry here to be
// covered by both data-driven tests.
QList<SetCase> allSets()
{
    return {
        {"ZtlbLbzdSetPro",
         &ZtlbLbzdSetPro,
         u"ZTM"_s,
         u"DESC"_s,
         {u"ZTM|账套名|text|shown|—|"_s, u"ZTDIR|账套文件夹|text|shown|—|"_s, u"JLRQ|建立时间|date-time|shown|—|"_s,
          u"BZ|备注|text|shown|—|left-aligned"_s, u"FWQ|服务器|text|shown|—|"_s}},
        {"SpzlLbzdSetPro",
         &SpzlLbzdSetPro,
         u"SPMC"_s,
         u"DESC"_s,
         {u"SPMC|商品名称|text|always shown|—|importable"_s, u"XHGG|型号规格|text|always shown|—|importable"_s,
          u"DW|单位|text|shown|—|importable"_s, u"DJ|单价|decimal|shown|DanJiaXiaoSu|importable"_s,
          u"BZ|备注|text|shown|—|importable"_s, u"LBBH|类别编号|text|always hidden|—|"_s,
          u"JM|助记码|text|shown|—|importable"_s, u"ID|ID|text|always hidden|—|"_s,
          u"TXM|条形码|text|always shown|—|importable"_s}},
        {"WldwzlLbzdSetPro",
         &WldwzlLbzdSetPro,
         u"DWMC"_s,
         u"DESC"_s,
         {u"DWMC|客户名称|text|shown|—|importable"_s, u"KHH|开户行|text|shown|—|importable"_s,
          u"ZH|账号|text|shown|—|importable"_s, u"SH|税号|text|shown|—|importable"_s,
          u"LXR|联系人|text|shown|—|importable"_s, u"LXDH|联系电话|text|shown|—|importable"_s,
          u"LXDZ|联系地址|text|shown|—|importable"_s, u"DZYX|电子邮箱|text|shown|—|importable"_s,
          u"BZ|备注|text|shown|—|importable"_s, u"LBBH|类别编号|text|always hidden|—|"_s,
          u"JM|助记码|text|shown|—|importable"_s, u"ID|ID|text|always hidden|—|"_s,
          u"CZ|传真|text|shown|—|importable"_s}},
        {"YgzlLbzdSetPro",
         &YgzlLbzdSetPro,
         u"YGXM"_s,
         u"DESC"_s,
         {u"YGXM|员工姓名|text|shown|—|importable"_s, u"XB|性别|text|shown|—|importable"_s,
          u"CSRQ|出生日期|date|shown|—|importable"_s, u"RQRQ|入企日期|date|shown|—|importable"_s,
          u"SFZH|身份证号|text|shown|—|importable"_s, u"SJHM|手机号码|text|shown|—|importable"_s,
          u"DZYJ|电子邮件|text|shown|—|importable"_s, u"BZ|备注|text|shown|—|importable"_s,
          u"LBBH|类别编号|text|always hidden|—|"_s, u"JM|助记码|text|shown|—|importable"_s,
          u"KDL|可登录|decimal|always hidden|—|"_s, u"MM|密码|text|always hidden|—|"_s,
          u"QX|权限|text|always hidden|—|"_s, u"ID|ID|text|always hidden|—|"_s}},
        {"ShdZbzdSetPro",
         &ShdZbzdSetPro,
         u"LSH"_s,
         u"DESC"_s,
         {u"LSH|流水号|text|shown|—|"_s,
          u"DJBH|单据编号|text|shown|—|"_s,
          u"DDH|订单号|text|shown|—|"_s,
          u"WLDW|客户名称|text|shown|—|"_s,
          u"JSR|经手人|text|shown|—|"_s,
          u"CYDW|承运单位|text|shown|—|"_s,
          u"CYR|承运人|text|shown|—|"_s,
          u"CYDH|承运电话|text|shown|—|"_s,
          u"YDHM|运单号码|text|shown|—|"_s,
          u"YF|运费|decimal|shown|JinEXiaoSu|"_s,
          u"DJJE|单据金额|decimal|shown|JinEXiaoSu|"_s,
          u"YHJE|优惠金额|decimal|shown|JinEXiaoSu|"_s,
          u"BDYS|本单应收|decimal|shown|JinEXiaoSu|"_s,
          u"YJJE|本单已收|decimal|shown|JinEXiaoSu|"_s,
          u"YJYE|应收余额|decimal|shown|JinEXiaoSu|"_s,
          u"YJQ|已结清|logical|shown|—|"_s,
          u"FPHM|发票号码|text|shown|—|"_s,
          u"YWRQ|业务日期|date|shown|—|"_s,
          u"LRSJ|录入时间|date-time|shown|—|"_s,
          u"LRY|录入员|text|shown|—|"_s,
          u"BZ|备注|text|shown|—|"_s,
          u"SHR|审核人|text|shown|—|"_s,
          u"YSH|已审核|logical|shown|—|"_s,
          u"SHSJ|审核时间|text|shown|—|"_s,
          u"DFDZ|收货地址|text|shown|—|"_s,
          u"DFDH|收货电话|text|shown|—|"_s,
          u"DFLXR|收货人|text|shown|—|"_s,
          u"WLXX|WLXX|decimal|always hidden|—|"_s,
          u"WLDWXX|WLDWXX|decimal|always hidden|—|"_s,
          u"WLDWID|WLDWID|text|always hidden|—|"_s,
          u"WLDWLBBH|WLDWLBBH|text|always hidden|—|"_s,
          u"JSRID|JSRID|text|always hidden|—|"_s,
          u"JSRLBBH|JSRLBBH|text|always hidden|—|"_s}},
        {"ShdCbzdSetPro",
         &ShdCbzdSetPro,
         u"XH"_s,
         u"ASC"_s,
         {u"lsh|lsh|text|always hidden|—|never filled in"_s, u"XH|序号|integer|shown|—|never filled in"_s,
          u"SPMC|商品名称|text|shown|—|always filled in"_s, u"XHGG|型号规格|text|shown|—|always filled in"_s,
          u"DW|单位|text|shown|—|always filled in"_s, u"DJ|单价|decimal|shown|DanJiaXiaoSu|always filled in"_s,
          u"SL|数量|decimal|shown|SuLiangXiaoSu|always filled in"_s,
          u"JE|金额|decimal|shown|JinEXiaoSu|always filled in,read-only"_s,
          u"BZ|备注|text|shown|—|always filled in"_s}},
        {"ShdMxZbzdSetPro",
         &ShdMxZbzdSetPro,
         QString(),
         QString(),
         {u"LSH|流水号|text|shown|—|"_s, u"DJBH|单据编号|text|shown|—|"_s, u"DDH|订单号|text|shown|—|"_s,
          u"WLDW|客户名称|text|shown|—|"_s, u"JSR|经手人|text|shown|—|"_s, u"YWRQ|业务日期|date|shown|—|"_s,
          u"YSH|已审核|logical|shown|—|"_s, u"XH|序号|integer|shown|—|"_s, u"SPMC|商品名称|text|shown|—|"_s,
          u"XHGG|型号规格|text|shown|—|"_s, u"DW|单位|text|shown|—|"_s, u"DJ|单价|decimal|shown|DanJiaXiaoSu|"_s,
          u"SL|数量|decimal|shown|SuLiangXiaoSu|"_s, u"JE|金额|decimal|shown|JinEXiaoSu|"_s, u"BZ|备注|text|shown|—|"_s,
          u"WLDWLBBH|WLDWLBBH|text|always hidden|—|"_s, u"JSRLBBH|JSRLBBH|text|always hidden|—|"_s,
          u"SPLBBH|SPLBBH|text|always hidden|—|"_s}},
        {"XstjZbzdSetPro", &XstjZbzdSetPro, QString(), QString(), Rows{u"RQ|日期|text|always shown|—|"_s} + kXstjTail},
        {"XstjKhZbzdSetPro", &XstjKhZbzdSetPro, QString(), QString(),
         Rows{u"rq|客户名称|text|always shown|—|"_s} + kXstjTail},
        {"XstjJsrZbzdSetPro", &XstjJsrZbzdSetPro, QString(), QString(),
         Rows{u"rq|经手人姓名|text|always shown|—|"_s} + kXstjTail},
        {"XsMxtjZbzdSetPro", &XsMxtjZbzdSetPro, QString(), QString(),
         Rows{u"RQ|日期|text|always shown|—|"_s} + kXsMxtjTail},
        {"XsMxtjKhZbzdSetPro", &XsMxtjKhZbzdSetPro, QString(), QString(),
         Rows{u"RQ|客户名称|text|always shown|—|"_s} + kXsMxtjTail},
        {"XsMxtjJsrZbzdSetPro", &XsMxtjJsrZbzdSetPro, QString(), QString(),
         Rows{u"RQ|经手人姓名|text|always shown|—|"_s} + kXsMxtjTail},
        {"XsMxtjSpZbzdSetPro", &XsMxtjSpZbzdSetPro, QString(), QString(),
         Rows{u"RQ|商品|text|always shown|—|"_s} + kXsMxtjTail},
    };
}

// An unknown word stops a build with assertions on. With them off, value() returns the zero
// enumerator, which may be a real type, so a typing error in a table could then pass for another
// type.
TSuJuLeiXin_vo typeOf(const QString &t)
{
    static const QHash<QString, TSuJuLeiXin_vo> map{{u"integer"_s, sjlxZs},     {u"text"_s, sjlxWb},
                                                    {u"decimal"_s, sjlxXs},     {u"date"_s, sjlxRq},
                                                    {u"date-time"_s, sjlxRqsj}, {u"logical"_s, sjlxLj}};
    Q_ASSERT(map.contains(t));
    return map.value(t);
}

// Same rule as typeOf for an unknown word. The "always" modes are enumerators of their own, not
// "shown" or "hidden" plus a flag, so a table row must name the exact one.
TLieXianShiFangShi modeOf(const QString &m)
{
    static const QHash<QString, TLieXianShiFangShi> map{{u"shown"_s, lxsXianShi},
                                                        {u"hidden"_s, lxsYinCang},
                                                        {u"always shown"_s, lxsBiXian},
                                                        {u"always hidden"_s, lxsBiYin}};
    Q_ASSERT(map.contains(m));
    return map.value(m);
}

// Reads kDecimals, not the current settings, so the result matches a column only if the set was
// applied while kDecimals was in force. everySet sees to that.
int decimalsOf(const QString &d)
{
    if (d == u"DanJiaXiaoSu")
        return kDecimals.DanJiaXiaoSu;
    if (d == u"SuLiangXiaoSu")
        return kDecimals.SuLiangXiaoSu;
    if (d == u"JinEXiaoSu")
        return kDecimals.JinEXiaoSu;
    // The dash marks a column without decimal places, expected as -1. Zero would not do, since it
    // is a possible number of places.
    Q_ASSERT(d == u"—");
    return -1;
}

// Turns one table row into the entry a procedure should produce on an empty TCols_vo. For example
// "DJ|单价|decimal|shown|DanJiaXiaoSu|importable" gives sjlxXs, lxsXianShi, 4 decimal places and
// CanInport true, and for want of other remarks it is centred, not read-only and ltxTianXie.
TColInfo_vo expectedEntry(const QString &row)
{
    const QStringList p = row.split(u'|');
    // split() keeps empty parts by default, so a row without remarks still has six parts as long
    // as its closing bar is there.
    Q_ASSERT(p.size() == 6);
    // An empty remarks part gives an empty list. The later lookups match whole entries, so remarks
    // are separated by a bare comma; a space after it would make the remark go unrecognised.
    const QStringList remarks = p.at(5).split(u',', Qt::SkipEmptyParts);
    TColInfo_vo c;
    c.DbZdm = p.at(0);
    c.CxXsm = p.at(1);
    // Position 0 and width 80 are expected of each column in each set, which is why the tables
    // have no field for them.
    c.Xh = 0;
    c.Lk = 80;
    c.Dqfs = remarks.contains(u"left-aligned"_s) ? DqfsLeft : DqfsCenter;
    c.Sjlx = typeOf(p.at(2));
    c.XSFS = modeOf(p.at(3));
    // A row with neither fill-in remark falls through to ltxTianXie. If both were given, "never
    // filled in" would win because it is tested first.
    c.TXfs = remarks.contains(u"never filled in"_s)    ? ltxBiBuTian
             : remarks.contains(u"always filled in"_s) ? ltxBiTian
                                                       : ltxTianXie;
    c.XSWS = decimalsOf(p.at(4));
    c.SFZD = remarks.contains(u"read-only"_s);
    c.CanInport = remarks.contains(u"importable"_s);
    return c;
}

// Flattens an entry to one line so that a failed comparison prints readable text. The tests
// compare entries through this string, so a member added to TColInfo_vo goes unchecked until it is
// added here.
QString describe(const TColInfo_vo &c)
{
    // The two texts go in with one call, so a %2 inside the field name would not be taken for a
    // placeholder. The chained calls then each fill the lowest number left, so their order must
    // follow %3 to %11.
    return u"%1|%2|xh %3|lk %4|dq %5|type %6|xs %7|tx %8|ws %9|ro %10|imp %11"_s.arg(c.DbZdm, c.CxXsm)
        .arg(c.Xh)
        .arg(c.Lk)
        .arg(c.Dqfs)
        .arg(c.Sjlx)
        .arg(c.XSFS)
        .arg(c.TXfs)
        .arg(c.XSWS)
        .arg(c.SFZD)
        .arg(c.CanInport);
}

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, which needs the function
// pointer type declared. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TLbzdSetProcedure)

class TstLbzdSets : public QObject
{
    Q_OBJECT

private slots:
    // The decimals are shared by the whole process. Qt Test calls this after each test function
    // and each data row, so settings made by one test do not reach the next.
    void cleanup() { SetCurLbzdDecimals({}); }

    void defaultDecimals();
    // Qt Test pairs this with everySet by the _data suffix and runs it first to fill the table.
    // Renaming one of the two without the other breaks the link.
    void everySet_data();
    void everySet();
    void setWithoutInitialSortKeepsTheSort_data();
    void setWithoutInitialSortKeepsTheSort();
    void reapplyKeepsPositionsAndResetsTheRest();
    void decimalsFollowTheSettings();
    void freshGoodsLayout();
    void employeeSecretsNeverShown();
};

// Declared first and therefore run first, so the last comparison sees the settings as the program
// starts with them, before any SetCurLbzdDecimals call.
void TstLbzdSets::defaultDecimals()
{
    const TLbzdDecimals d;
    QCOMPARE(d.DanJiaXiaoSu, 2);
    QCOMPARE(d.SuLiangXiaoSu, 2);
    QCOMPARE(d.JinEXiaoSu, 2);
    QCOMPARE(CurLbzdDecimals(), d);
}

void TstLbzdSets::everySet_data()
{
    QTest::addColumn<TLbzdSetProcedure>("procedure");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<QString>("sortValue");
    QTest::addColumn<QStringList>("rows");
    for (const SetCase &s : allSets())
        QTest::newRow(s.name) << s.procedure << s.sortField << s.sortValue << s.rows;
}

void TstLbzdSets::everySet()
{
    QFETCH(TLbzdSetProcedure, procedure);
    QFETCH(QString, sortField);
    QFETCH(QString, sortValue);
    QFETCH(QStringList, rows);

    // Must come before the procedure call: a set copies the decimals into its columns when it is
    // applied, so a later change would not reach them.
    SetCurLbzdDecimals(kDecimals);
    TCols_vo cols;
    procedure(cols);

    // Comparing two lists of strings makes Qt Test report the index of the first column that
    // differs, and a missing or extra column as well.
    QStringList actual, expected;
    for (const TColInfo_vo &c : std::as_const(cols.ColInfos))
        actual << describe(c);
    for (const QString &r : std::as_const(rows))
        expected << describe(expectedEntry(r));
    QCOMPARE(actual, expected);

    // A set without an initial sort must leave an empty TCols_vo with no sort at all, while the
    // others fill both the lists and the single SortField and SortValue pair.
    if (sortField.isEmpty()) {
        QVERIFY(cols.SortFields.isEmpty());
        QVERIFY(cols.SortValues.isEmpty());
        QVERIFY(cols.SortField.isEmpty());
    } else {
        QCOMPARE(cols.SortFields, QStringList{sortField});
        QCOMPARE(cols.SortValues, QStringList{sortValue});
        QCOMPARE(cols.SortField, sortField);
        QCOMPARE(cols.SortValue, sortValue);
    }
    // Holds in both cases, whether or not the set defines a sort.
    QCOMPARE(cols.SortType, SingleFieldSort);
}

void TstLbzdSets::setWithoutInitialSortKeepsTheSort_data()
{
    QTest::addColumn<TLbzdSetProcedure>("procedure");
    for (const SetCase &s : allSets()) {
        if (s.sortField.isEmpty())
            QTest::newRow(s.name) << s.procedure;
    }
}

// Starts from a sort that no default set defines: two fields, lower-case directions and
// MuiltFieldSort. ZSL is "desc" in the list but "asc" in the single pair, so a procedure that
// rebuilt one from the other would be noticed too.
void TstLbzdSets::setWithoutInitialSortKeepsTheSort()
{
    QFETCH(TLbzdSetProcedure, procedure);
    TCols_vo cols;
    cols.SortFields = {u"RQ"_s, u"ZSL"_s};
    cols.SortValues = {u"asc"_s, u"desc"_s};
    cols.SortField = u"ZSL"_s;
    cols.SortValue = u"asc"_s;
    cols.SortType = MuiltFieldSort;
    procedure(cols);
    QCOMPARE(cols.SortFields, (QStringList{u"RQ"_s, u"ZSL"_s}));
    QCOMPARE(cols.SortValues, (QStringList{u"asc"_s, u"desc"_s}));
    QCOMPARE(cols.SortField, u"ZSL"_s);
    QCOMPARE(cols.SortValue, u"asc"_s);
    QCOMPARE(cols.SortType, MuiltFieldSort);
}

// Applying a set again over a user's layout keeps each column's position number but restores
// widths, captions, alignment, modes and the initial sort.
void TstLbzdSets::reapplyKeepsPositionsAndResetsTheRest()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // The user's layout: DJ first, other widths, a hidden column, another sort.
    for (TColInfo_vo &c : cols.ColInfos) {
        // DJ is defined at index 3, so the numbers become SPMC 1, XHGG 2, DW 3, DJ 0, BZ 5. The
        // gap at 4 does no harm, as only the order matters. The loop changes numbers without
        // moving entries, so the index lookups stay valid.
        c.Xh = c.DbZdm == u"DJ" ? 0 : cols.IndexOfDbZdm(c.DbZdm) + 1;
        c.Lk = 33;
        c.CxXsm = u"x"_s;
        c.Dqfs = DqfsLeft;
    }
    cols.ColInfos[cols.IndexOfDbZdm(u"DW"_s)].XSFS = lxsYinCang;
    cols.SetSortByXh();
    cols.SortFields = {u"DJ"_s};
    cols.SortValues = {u"asc"_s};
    cols.SortType = MuiltFieldSort;
    // Taken after SetSortByXh, so it holds the numbers as they stand just before the set is
    // applied again.
    QHash<QString, int> positions;
    for (const TColInfo_vo &c : std::as_const(cols.ColInfos))
        positions.insert(c.DbZdm, c.Xh);

    SpzlLbzdSetPro(cols);
    TCols_vo fresh;
    SpzlLbzdSetPro(fresh);
    QCOMPARE(cols.ColCount(), fresh.ColCount());
    for (int i = 0; i < cols.ColCount(); ++i) {
        // Works on a copy: the position is checked by itself and then cleared, because a newly
        // built set has 0 there. What remains must equal the new entry at the same index, so the
        // columns are also back in definition order.
        TColInfo_vo c = cols.ColInfos.at(i);
        QCOMPARE(c.Xh, positions.value(c.DbZdm));
        c.Xh = 0;
        QCOMPARE(describe(c), describe(fresh.ColInfos.at(i)));
    }
    QCOMPARE(cols.SortFields, QStringList{u"SPMC"_s});
    QCOMPARE(cols.SortType, SingleFieldSort);
    // The entries were in definition order again, and sorting by the kept numbers brings the
    // user's first column back to the front.
    cols.SetSortByXh();
    QCOMPARE(cols.ColInfos.first().DbZdm, u"DJ"_s);
}

void TstLbzdSets::decimalsFollowTheSettings()
{
    SetCurLbzdDecimals({4, 2, 2});
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    const int dj = cols.IndexOfDbZdm(u"DJ"_s);
    QCOMPARE(TCols_vo::DisplayFormat(cols.ColInfos.at(dj)), u"0.0000"_s);

    // A layout keeps what it copied until the set is applied again.
    SetCurLbzdDecimals({2, 2, 2});
    // The column still has 4 places although the setting is now 2, and the earlier index is still
    // good because the set has not been applied again yet.
    QCOMPARE(cols.ColInfos.at(dj).XSWS, 4);
    SpzlLbzdSetPro(cols);
    QCOMPARE(TCols_vo::DisplayFormat(cols.ColInfos.at(cols.IndexOfDbZdm(u"DJ"_s))), u"0.00"_s);
}

// The directory is new and empty, so the layout file does not exist. Loading it must leave the
// first column and the initial sort of the set in place.
void TstLbzdSets::freshGoodsLayout()
{
    QTemporaryDir dir;
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SetFromFile(dir.filePath(u"SpzlGlSname_db1.db"_s));
    QCOMPARE(cols.ColInfos.first().DbZdm, u"SPMC"_s);
    QCOMPARE(cols.SortField, u"SPMC"_s);
    // Compared without regard to case, so this test does not depend on how SetFromFile spells the
    // direction.
    QCOMPARE(cols.SortValue.toLower(), u"desc"_s);
    QCOMPARE(cols.SortType, SingleFieldSort);
}

// A layout file must not change the mode of an always hidden column. The file tries 0 for KDL and
// MM and 1 for QX, and all three must stay lxsBiYin.
void TstLbzdSets::employeeSecretsNeverShown()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"YgzlGlSname_db1.db"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[KDL]\r\nfXianShiFangShi=0\r\n[MM]\r\nfXianShiFangShi=0\r\n[QX]\r\nfXianShiFangShi=1\r\n"
            "[XB]\r\nfXianShiFangShi=1\r\n");
    // Flushes the buffered text to disk; SetFromFile opens the file by name and could otherwise
    // find it empty.
    f.close();
    TCols_vo cols;
    YgzlLbzdSetPro(cols);
    cols.SetFromFile(file);
    for (const char *field : {"KDL", "MM", "QX"})
        QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(QLatin1StringView(field))).XSFS, lxsBiYin);
    // The counter-check: XB is an ordinary column, and its change to lxsYinCang proves that the
    // file was really read and that the three results above are not due to a failed load.
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"XB"_s)).XSFS, lxsYinCang);
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstLbzdSets)
#include "tst_lbzdsets.moc"
