// The layout model and its file: loading with every clamp and fallback, the exact bytes written, round trips,
// hand-edited and truncated files.

#include "common/lbzdsets.h"
#include "common/tcols_vo.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Members not set here keep the defaults of TColInfo_vo. exactBytes() shows them as they are
// written: width 80, alignment 2, display mode 0, fill-in mode 0. Expected values of 80 and 2 in
// the tests below therefore mean "left untouched by the file".
TColInfo_vo column(const QString &field, const QString &caption, int xh = 0)
{
    TColInfo_vo c;
    c.DbZdm = field;
    c.CxXsm = caption;
    c.Xh = xh;
    return c;
}

// The two-column layout of a note list: djbh, ywrq.
TCols_vo noteLayout()
{
    TCols_vo cols;
    cols.ColInfos = {column(u"djbh"_s, u"单据编号"_s), column(u"ywrq"_s, u"业务日期"_s, 1)};
    cols.ColInfos[1].Sjlx = sjlxRq;
    return cols;
}

// Positions run from 0 to 8 and match the list order. The count of nine is the limit that the rows
// of frozenColumns_data() are measured against.
TCols_vo nineColumns()
{
    TCols_vo cols;
    for (int i = 0; i < 9; ++i)
        cols.ColInfos.append(column(u"f%1"_s.arg(i), u"列%1"_s.arg(i), i));
    return cols;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// non-empty expected bytes fails in both cases. The file is opened without the Text flag, which
// keeps every "\r\n" as it is on disk.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// WriteOnly truncates, so nothing of an earlier file remains. A failed open and a short write both
// return false.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Takes lines that end in a bare "\n". Text that already holds "\r\n" would come out as "\r\r\n",
// so a caller that adds its own line end must do so after this call, as displayMode() does.
QByteArray crlf(const char *lines)
{
    return QByteArray(lines).replace("\n", "\r\n");
}

// SENDORA_TEST_DATA has to be a string literal from the build, because it is joined to the folder
// name at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(SENDORA_TEST_DATA "/layouts/") + QLatin1StringView(name);
}

} // namespace

// Each "_data" slot fills the table for the slot of the same name, which then runs once per row.
// All tests share one temporary folder but build their own TCols_vo, so the only state that passes
// between them is files on disk and the current decimals that formatCdsOverFieldList() sets and
// puts back.
class TstTColsVo : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. A failed check here skips that run, so no
    // test works with a folder that could not be created.
    void init() { QVERIFY(m_dir.isValid()); }

    void createIsEmpty();
    void missingFileChangesNothing();

    void widthAndAlignment_data();
    void widthAndAlignment();
    void displayMode_data();
    void displayMode();
    void fillInMode_data();
    void fillInMode();

    void orderByXh();
    void frozenColumns_data();
    void frozenColumns();

    void sortFields_data();
    void sortFields();
    void singleSort_data();
    void singleSort();

    void exactBytes();
    void exactBytesReadBack();
    void writesGbkAndReadsItBack();
    void roundTripIsByteIdentical();
    void manyColumnsRoundTrip();
    void saveFailureIsReported();
    void saveReplacesEarlierFile();

    void handEditedFile();
    void truncatedFile();

    void indexOf();
    void getSql();
    void displayFormats_data();
    void displayFormats();
    void formatCdsOverFieldList();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A file with one column section and the sort section, keys as given.
    QString writeLayout(const QByteArray &content)
    {
        // Every row reuses this one name. That works because writeAll() replaces the whole
        // content, so keys of an earlier row cannot show up in a later one.
        const QString p = path(u"layout_db1.db"_s);
        writeAll(p, content);
        return p;
    }

    // Lives as long as the test object and removes its content when destroyed. Files stay in place
    // between tests, which is why two tests that use the same name, such as "exact.db", each write
    // it before reading.
    QTemporaryDir m_dir;
};

// An empty layout still gives the "select " prefix with its trailing blank, since the field names
// are appended straight after it.
void TstTColsVo::createIsEmpty()
{
    const TCols_vo cols;
    QCOMPARE(cols.ColCount(), 0);
    QCOMPARE(cols.GetColsCount(), 0);
    QVERIFY(cols.SortFields.isEmpty());
    QVERIFY(cols.SortValues.isEmpty());
    QCOMPARE(cols.SortType, SingleFieldSort);
    QCOMPARE(cols.SuoDinLieSu(), 0);
    QCOMPARE(cols.GetSql(), u"select "_s);
}

// A missing file differs from a file without a sort section: here the frozen count and the single
// sort stay as they were, while truncatedFile() shows them reset.
void TstTColsVo::missingFileChangesNothing()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // A value other than 0, so that a reset by the load would be noticed.
    cols.setSuoDinLieSu(2);
    const TColinfos_vo before = cols.ColInfos;
    cols.SetFromFile(path(u"nosuch.db"_s));
    QCOMPARE(cols.ColInfos, before);
    QCOMPARE(cols.SortFields, QStringList{u"SPMC"_s});
    QCOMPARE(cols.SortValues, QStringList{u"DESC"_s});
    QCOMPARE(cols.SortField, u"SPMC"_s);
    QCOMPARE(cols.SortValue, u"DESC"_s);
    QCOMPARE(cols.SuoDinLieSu(), 2);
}

// The rows hold keys only; the test puts the section line in front. A value that does not parse or
// is out of range leaves the member as it was before loading, here the defaults 80 and 2.
void TstTColsVo::widthAndAlignment_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("lk");
    QTest::addColumn<int>("dqfs");

    QTest::newRow("saved") << QByteArray("fLk=133\nfDqfs=1\n") << 133 << 1;
    // Data grids cut wide columns when they are built, not when the file is read.
    QTest::newRow("1000 read as is") << QByteArray("fLk=1000\n") << 1000 << 2;
    // Blanks are dropped on both sides of "=" as well as at the end of the line, so "fLk =  95 "
    // is read as key "fLk" with value 95.
    QTest::newRow("blanks around value") << QByteArray("fLk =  95 \nfDqfs= 0\n") << 95 << 0;
    QTest::newRow("not a number keeps default") << QByteArray("fLk=wide\nfDqfs=x\n") << 80 << 2;
    QTest::newRow("alignment out of range keeps default") << QByteArray("fDqfs=7\n") << 80 << 2;
    QTest::newRow("negative alignment keeps default") << QByteArray("fDqfs=-1\n") << 80 << 2;
    QTest::newRow("key names in any case") << QByteArray("FLK=70\nFDQFS=0\n") << 70 << 0;
    // The second fLk is ignored rather than overwriting the first: 60 stays and 61 is lost.
    QTest::newRow("first key wins") << QByteArray("fLk=60\nfLk=61\n") << 60 << 2;
}

void TstTColsVo::widthAndAlignment()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, lk);
    QFETCH(int, dqfs);
    TCols_vo cols = noteLayout();
    // The section is written as DJBH while the column is named djbh, so every row also checks that
    // sections are matched without regard to case.
    cols.SetFromFile(writeLayout(crlf("[DJBH]\n") + crlf(keys.constData())));
    // Loading sorts the columns by position, so an index is only looked up after SetFromFile().
    const int i = cols.IndexOfDbZdm(u"djbh"_s);
    QCOMPARE(cols.ColInfos.at(i).Lk, lk);
    QCOMPARE(int(cols.ColInfos.at(i).Dqfs), dqfs);
}

// The saved number counts only for a column whose mode is a plain shown or hidden. There 0 shows,
// the other numbers tried here (1, 2, 7 and -1) hide, and text that is not a number keeps the mode
// set beforehand. The two fixed modes, lxsBiYin and lxsBiXian, win over whatever the file says.
void TstTColsVo::displayMode_data()
{
    QTest::addColumn<int>("defaultMode");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("expected");

    QTest::newRow("shown saved hidden") << int(lxsXianShi) << QByteArray("1") << int(lxsYinCang);
    QTest::newRow("hidden saved shown") << int(lxsYinCang) << QByteArray("0") << int(lxsXianShi);
    QTest::newRow("saved 7 hides") << int(lxsXianShi) << QByteArray("7") << int(lxsYinCang);
    QTest::newRow("saved 2 hides") << int(lxsXianShi) << QByteArray("2") << int(lxsYinCang);
    QTest::newRow("saved -1 hides") << int(lxsXianShi) << QByteArray("-1") << int(lxsYinCang);
    QTest::newRow("corrupt keeps shown") << int(lxsXianShi) << QByteArray("abc") << int(lxsXianShi);
    QTest::newRow("always hidden stays hidden") << int(lxsBiYin) << QByteArray("0") << int(lxsBiYin);
    QTest::newRow("always shown stays shown") << int(lxsBiXian) << QByteArray("1") << int(lxsBiXian);
    QTest::newRow("always hidden ignores 2") << int(lxsBiYin) << QByteArray("2") << int(lxsBiYin);
}

void TstTColsVo::displayMode()
{
    QFETCH(int, defaultMode);
    QFETCH(QByteArray, saved);
    QFETCH(int, expected);
    TCols_vo cols = noteLayout();
    // Set before loading, because the result depends on the mode the column already has and not on
    // the saved number alone.
    cols.ColInfos[0].XSFS = TLieXianShiFangShi(defaultMode);
    // Only the literal goes through crlf(); the saved value is appended after it and brings its
    // own line end.
    cols.SetFromFile(writeLayout(crlf("[djbh]\nfXianShiFangShi=") + saved + "\r\n"));
    QCOMPARE(int(cols.ColInfos.at(cols.IndexOfDbZdm(u"djbh"_s)).XSFS), expected);
}

// Unexpected numbers fall the other way than for the display mode: there 7 ends up as the mode
// saved as 1, here 5 ends up as ltxTianXie, the mode saved as 0. Only 1 gives ltxBuTian.
void TstTColsVo::fillInMode_data()
{
    QTest::addColumn<int>("defaultMode");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("expected");

    QTest::newRow("filled saved not filled") << int(ltxTianXie) << QByteArray("1") << int(ltxBuTian);
    QTest::newRow("not filled saved filled") << int(ltxBuTian) << QByteArray("0") << int(ltxTianXie);
    QTest::newRow("saved 5 fills in") << int(ltxBuTian) << QByteArray("5") << int(ltxTianXie);
    // 3 is the number SaveToFile() writes for ltxBiBuTian, as exactBytes() shows. Read into an
    // ordinary column it still gives ltxTianXie, so this fixed mode cannot be brought in through
    // the file; it has to come from the column set.
    QTest::newRow("saved 3 fills in") << int(ltxTianXie) << QByteArray("3") << int(ltxTianXie);
    QTest::newRow("always filled stays") << int(ltxBiTian) << QByteArray("1") << int(ltxBiTian);
    QTest::newRow("never filled stays") << int(ltxBiBuTian) << QByteArray("0") << int(ltxBiBuTian);
}

void TstTColsVo::fillInMode()
{
    QFETCH(int, defaultMode);
    QFETCH(QByteArray, saved);
    QFETCH(int, expected);
    TCols_vo cols = noteLayout();
    // The second column is used here, so the section read is not the first one of the layout.
    cols.ColInfos[1].TXfs = TLieTianXieFangShi(defaultMode);
    cols.SetFromFile(writeLayout(crlf("[ywrq]\nfTianXieFangShi=") + saved + "\r\n"));
    QCOMPARE(int(cols.ColInfos.at(cols.IndexOfDbZdm(u"ywrq"_s)).TXfs), expected);
}

// Saved positions need not be consecutive. The file gives 1, 2, 3 and 9 to four of the nine
// columns, the other five stay at 0, and so the four fill the indexes 5 to 8 in the order DJ, TXM,
// SPMC, BZ.
void TstTColsVo::orderByXh()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // Columns absent from the file keep position 0 and so come first, in some order among themselves.
    cols.SetFromFile(writeLayout(crlf("[DJ]\nxh=1\n[SPMC]\nxh=3\n[TXM]\nxh=2\n[BZ]\nxh=9\n")));
    QCOMPARE(cols.ColCount(), 9);
    QStringList tail;
    for (int i = 5; i < 9; ++i)
        tail << cols.ColInfos.at(i).DbZdm;
    QCOMPARE(tail, (QStringList{u"DJ"_s, u"TXM"_s, u"SPMC"_s, u"BZ"_s}));
    QStringList head;
    for (int i = 0; i < 5; ++i)
        head << cols.ColInfos.at(i).DbZdm;
    // Sorted by name, because the check must not depend on the order in which five equal positions
    // come out.
    head.sort();
    QCOMPARE(head, (QStringList{u"DW"_s, u"ID"_s, u"JM"_s, u"LBBH"_s, u"XHGG"_s}));
    // The default sort named SPMC, the file names none: the first column by position is taken.
    QCOMPARE(cols.SortField, cols.ColInfos.first().DbZdm);

    // 100 is above the highest loaded position, 9, so the first column has to move to the end.
    // Changing Xh alone moves nothing; the list follows only once SetSortByXh() is called.
    cols.ColInfos[0].Xh = 100;
    cols.SetSortByXh();
    QCOMPARE(cols.ColInfos.last().Xh, 100);
}

// A count is accepted from 0 up to and including the number of columns. One beyond that is not cut
// down to the limit but becomes 0: with nine columns 9 stays 9, while 10 gives 0.
void TstTColsVo::frozenColumns_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("expected");
    QTest::newRow("40 of 9") << QByteArray("LockedColCount=40\n") << 0;
    QTest::newRow("10 of 9") << QByteArray("LockedColCount=10\n") << 0;
    QTest::newRow("9 of 9") << QByteArray("LockedColCount=9\n") << 9;
    QTest::newRow("3") << QByteArray("LockedColCount=3\n") << 3;
    QTest::newRow("negative") << QByteArray("LockedColCount=-2\n") << 0;
    QTest::newRow("corrupt") << QByteArray("LockedColCount=three\n") << 0;
    // The section is there and only its LockedColCount key is absent, which also resets the count
    // to 0.
    QTest::newRow("missing") << QByteArray("LastSortType=0\n") << 0;
}

void TstTColsVo::frozenColumns()
{
    QFETCH(QByteArray, saved);
    QFETCH(int, expected);
    TCols_vo cols = nineColumns();
    // Starts at 4, a number no row expects, so a result of 0 proves that the load reset the count
    // instead of leaving it alone.
    cols.setSuoDinLieSu(4);
    cols.SetFromFile(writeLayout(crlf("[ColSortConfig]\n") + crlf(saved.constData())));
    QCOMPARE(cols.SuoDinLieSu(), expected);
}

// Loading first drops fields that are unknown or repeated, then fits the directions to the number
// of fields left: missing ones are added as "desc" and surplus ones are cut. At least one field is
// left, because an empty result is replaced by the first column.
void TstTColsVo::sortFields_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("unknown and repeated dropped")
        << QByteArray("SortFields=djbh,nosuch,djbh,\nSortValues=asc,asc,asc,\n") << QStringList{u"djbh"_s}
        << QStringList{u"asc"_s};
    // Directions go by place in the list and do not leave together with a dropped field. After
    // DJBH is dropped, two fields remain and take the first two directions, so ywrq gets "desc",
    // the second entry.
    QTest::newRow("repeat in other case dropped")
        << QByteArray("SortFields=djbh,DJBH,ywrq,\nSortValues=asc,desc,asc,\n") << QStringList{u"djbh"_s, u"ywrq"_s}
        << QStringList{u"asc"_s, u"desc"_s};
    QTest::newRow("empty list gives first column")
        << QByteArray("SortFields=\nSortValues=\n") << QStringList{u"djbh"_s} << QStringList{u"desc"_s};
    // The replacement field takes over the first direction in the list, here "asc". In the row
    // above the list is empty, so the direction becomes "desc".
    QTest::newRow("only unknown gives first column")
        << QByteArray("SortFields=nosuch,\nSortValues=asc,\n") << QStringList{u"djbh"_s} << QStringList{u"asc"_s};
    QTest::newRow("missing directions become desc")
        << QByteArray("SortFields=ywrq,djbh,\nSortValues=asc,\n") << QStringList{u"ywrq"_s, u"djbh"_s}
        << QStringList{u"asc"_s, u"desc"_s};
    QTest::newRow("direction in any case kept")
        << QByteArray("SortFields=ywrq,djbh,\nSortValues=ASC,Desc,\n") << QStringList{u"ywrq"_s, u"djbh"_s}
        << QStringList{u"ASC"_s, u"Desc"_s};
    QTest::newRow("unknown direction becomes desc")
        << QByteArray("SortFields=ywrq,\nSortValues=up,\n") << QStringList{u"ywrq"_s} << QStringList{u"desc"_s};
    QTest::newRow("surplus directions cut")
        << QByteArray("SortFields=ywrq,\nSortValues=asc,asc,asc,\n") << QStringList{u"ywrq"_s} << QStringList{u"asc"_s};
    // SaveToFile() ends both lists with a comma, but a list without it loads just the same and
    // keeps its last entry.
    QTest::newRow("without trailing comma") << QByteArray("SortFields=ywrq,djbh\nSortValues=asc,asc\n")
                                            << QStringList{u"ywrq"_s, u"djbh"_s} << QStringList{u"asc"_s, u"asc"_s};
    // A missing key is not the same as an empty one: without the keys the lists stay as they were
    // before loading, while "SortFields=" replaces them with the first column.
    QTest::newRow("keys missing keep the current lists")
        << QByteArray("LockedColCount=0\n") << QStringList{u"ywrq"_s} << QStringList{u"asc"_s};
}

void TstTColsVo::sortFields()
{
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    TCols_vo cols = noteLayout();
    // Unlike the fallback, which is djbh with "desc", so the result tells whether the lists were
    // kept or replaced.
    cols.SortFields = {u"ywrq"_s};
    cols.SortValues = {u"asc"_s};
    // The positions are part of the input because they decide which column is first, and with it
    // the field the fallback takes.
    cols.SetFromFile(writeLayout(crlf("[djbh]\nxh=0\n[ywrq]\nxh=1\n[ColSortConfig]\n") + crlf(keys.constData())));
    QCOMPARE(cols.SortFields, fields);
    QCOMPARE(cols.SortValues, values);
}

// The single sort has its own rule for missing keys. It does not keep the earlier field and
// direction as the lists do, but falls back to the first column and "desc". Field and direction
// are judged separately, so an unknown field can be replaced while its direction "asc" stays.
void TstTColsVo::singleSort_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");

    QTest::newRow("saved") << QByteArray("LastSortField=ywrq\nLastSortValue=asc\nLastSortType=1\n") << u"ywrq"_s
                           << u"asc"_s << 1;
    // The name is matched without regard to case but kept as the file spells it, so SortField can
    // differ from the column's own DbZdm in case.
    QTest::newRow("ASC stays ASC") << QByteArray("LastSortField=YWRQ\nLastSortValue=ASC\n") << u"YWRQ"_s << u"ASC"_s
                                   << 0;
    QTest::newRow("up becomes desc") << QByteArray("LastSortField=ywrq\nLastSortValue=up\n") << u"ywrq"_s << u"desc"_s
                                     << 0;
    QTest::newRow("unknown field becomes first")
        << QByteArray("LastSortField=nosuch\nLastSortValue=asc\n") << u"djbh"_s << u"asc"_s << 0;
    QTest::newRow("missing keys") << QByteArray("LockedColCount=0\n") << u"djbh"_s << u"desc"_s << 0;
    // A type that is not a number gives 0, which is SingleFieldSort.
    QTest::newRow("corrupt type") << QByteArray("LastSortType=multi\n") << u"djbh"_s << u"desc"_s << 0;
    // The sort dialog refuses such a layout; the value itself is carried as it was read.
    QTest::newRow("other type carried") << QByteArray("LastSortType=5\n") << u"djbh"_s << u"desc"_s << 5;
}

void TstTColsVo::singleSort()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, type);
    TCols_vo cols = noteLayout();
    // Neither value is the fallback, so the "missing keys" row shows that the earlier sort is not
    // carried over.
    cols.SortField = u"ywrq"_s;
    cols.SortValue = u"asc"_s;
    cols.SetFromFile(writeLayout(crlf("[ColSortConfig]\n") + crlf(keys.constData())));
    QCOMPARE(cols.SortField, field);
    QCOMPARE(cols.SortValue, value);
    QCOMPARE(int(cols.SortType), type);
}

// Fixes the layout of the file: one section per column in list order, then [ColSortConfig], each
// with its keys in this order, CRLF after every line, and a comma after every list entry. The
// second column differs from the defaults in every key, so two swapped keys would be noticed.
void TstTColsVo::exactBytes()
{
    TCols_vo cols;
    cols.ColInfos = {column(u"spmc"_s, u"商品名称"_s), column(u"dj"_s, u"单价"_s, 1)};
    cols.ColInfos[1].Lk = 120;
    cols.ColInfos[1].Dqfs = DqfsRight;
    cols.ColInfos[1].XSFS = lxsYinCang;
    cols.ColInfos[1].TXfs = ltxBiBuTian;
    cols.setSuoDinLieSu(1);
    cols.SortField = u"spmc"_s;
    cols.SortValue = u"asc"_s;
    cols.SortType = MuiltFieldSort;
    cols.SortFields = {u"spmc"_s, u"dj"_s};
    // One direction short of the two fields. The gap is written as an empty entry with its own
    // comma, which gives "asc,,".
    cols.SortValues = {u"asc"_s};
    const QString file = path(u"exact.db"_s);
    QVERIFY(cols.SaveToFile(file));
    const QByteArray expected = "[spmc]\r\nfLk=80\r\nxh=0\r\nfDqfs=2\r\nfXianShiFangShi=0\r\nfTianXieFangShi=0\r\n"
                                "[dj]\r\nfLk=120\r\nxh=1\r\nfDqfs=1\r\nfXianShiFangShi=1\r\nfTianXieFangShi=3\r\n"
                                "[ColSortConfig]\r\nLockedColCount=1\r\nLastSortField=spmc\r\nLastSortValue=asc\r\n"
                                "LastSortType=1\r\nSortFields=spmc,dj,\r\nSortValues=asc,,\r\n";
    QCOMPARE(readAll(file), expected);
    // Fitting the directions to the fields is part of writing.
    QCOMPARE(cols.SortValues, (QStringList{u"asc"_s, QString()}));
}

// Takes the same incomplete directions through a load: the empty entry that saving added comes
// back as "desc", so the lists differ before and after the round trip.
void TstTColsVo::exactBytesReadBack()
{
    TCols_vo cols;
    cols.ColInfos = {column(u"spmc"_s, u"商品名称"_s), column(u"dj"_s, u"单价"_s, 1)};
    cols.SortFields = {u"spmc"_s, u"dj"_s};
    cols.SortValues = {u"asc"_s};
    const QString file = path(u"exact.db"_s);
    QVERIFY(cols.SaveToFile(file));

    TCols_vo back;
    // Both columns start at position 0 here, so the 1 checked at the end can only come from the
    // file.
    back.ColInfos = {column(u"spmc"_s, u"商品名称"_s), column(u"dj"_s, u"单价"_s)};
    back.SetFromFile(file);
    QCOMPARE(back.SortFields, (QStringList{u"spmc"_s, u"dj"_s}));
    QCOMPARE(back.SortValues, (QStringList{u"asc"_s, u"desc"_s}));
    QCOMPARE(back.ColInfos.at(0).DbZdm, u"spmc"_s);
    QCOMPARE(back.ColInfos.at(1).Xh, 1);
}

void TstTColsVo::writesGbkAndReadsItBack()
{
    TCols_vo cols;
    cols.ColInfos = {column(u"单价"_s, u"单价"_s), column(u"sl"_s, u"数量"_s, 1)};
    cols.ColInfos[0].Lk = 99;
    // Saving follows the list order and not Xh, so this column is still written first although its
    // position is 5. Loading does sort, which is why the same column is then looked for at the
    // end.
    cols.ColInfos[0].Xh = 5;
    cols.SortFields = {u"单价"_s};
    cols.SortValues = {u"asc"_s};
    const QString file = path(u"gbk.db"_s);
    QVERIFY(cols.SaveToFile(file));
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.startsWith("[\xB5\xA5\xBC\xDB]\r\n")); // 单价 in GBK
    QVERIFY(bytes.contains("SortFields=\xB5\xA5\xBC\xDB,\r\n"));

    TCols_vo back;
    back.ColInfos = {column(u"单价"_s, u"单价"_s), column(u"sl"_s, u"数量"_s)};
    back.SetFromFile(file);
    QCOMPARE(back.ColInfos.last().DbZdm, u"单价"_s);
    QCOMPARE(back.ColInfos.last().Lk, 99);
    QCOMPARE(back.SortFields, QStringList{u"单价"_s});
}

// Saving, loading and saving again must give the same file. Everything the file holds is changed
// first, so that a value lost on the way cannot be hidden by an equal default.
void TstTColsVo::roundTripIsByteIdentical()
{
    TCols_vo cols;
    ShdZbzdSetPro(cols);
    for (int i = 0; i < cols.ColCount(); ++i) {
        // Multiplying by 7 scatters the columns and still gives each its own position, as long as
        // their number is not a multiple of 7. With ten columns, for example, the positions would
        // be 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
        cols.ColInfos[i].Xh = (i * 7) % cols.ColCount();
        cols.ColInfos[i].Lk = 40 + i;
    }
    cols.ColInfos[3].XSFS = lxsYinCang;
    cols.ColInfos[4].Dqfs = DqfsLeft;
    cols.ColInfos[5].TXfs = ltxBuTian;
    // Loading leaves the columns ordered by position. Without the same order here, the comparison
    // of the two ColInfos lists below would fail. Columns 3, 4 and 5 are changed before this call,
    // and their settings move along with them.
    cols.SetSortByXh();
    cols.setSuoDinLieSu(3);
    cols.SortType = MuiltFieldSort;
    cols.SortFields = {u"YWRQ"_s, u"DJBH"_s};
    cols.SortValues = {u"asc"_s, u"DESC"_s};
    cols.SortField = u"WLDW"_s;
    cols.SortValue = u"ASC"_s;
    const QString first = path(u"first.db"_s);
    QVERIFY(cols.SaveToFile(first));

    TCols_vo back;
    // The file holds only settings for columns that the layout already has. Captions, types and
    // decimals come from the column set, so it has to be filled in before loading.
    ShdZbzdSetPro(back);
    back.SetFromFile(first);
    QCOMPARE(back.ColInfos, cols.ColInfos);
    QCOMPARE(back.SortFields, cols.SortFields);
    QCOMPARE(back.SortValues, cols.SortValues);
    QCOMPARE(back.SortField, cols.SortField);
    QCOMPARE(back.SortValue, cols.SortValue);
    QCOMPARE(back.SortType, cols.SortType);
    QCOMPARE(back.SuoDinLieSu(), 3);

    const QString second = path(u"second.db"_s);
    QVERIFY(back.SaveToFile(second));
    QCOMPARE(readAll(second), readAll(first));
}

void TstTColsVo::manyColumnsRoundTrip()
{
    // A thousand columns, saved with positions reversed and widths, modes and alignments of their own: every
    // column reads its own section back, and the file written again is the same file.
    const int count = 1000;
    const auto make = [] {
        TCols_vo c;
        for (int i = 0; i < count; ++i)
            c.ColInfos.append(column(u"col%1"_s.arg(i), u"列%1"_s.arg(i), i));
        return c;
    };
    TCols_vo saved = make();
    for (int i = 0; i < count; ++i) {
        TColInfo_vo &c = saved.ColInfos[i];
        // Reverses the order: col0 goes to position 999 and col999 to position 0.
        c.Xh = count - 1 - i;
        // Width, alignment and the two modes repeat after 300, 3, 2 and 5 columns, so a column
        // that read its neighbour's section would show a wrong width and alignment at once.
        c.Lk = 30 + i % 300;
        c.Dqfs = quint8(i % 3);
        c.XSFS = i % 2 ? lxsYinCang : lxsXianShi;
        c.TXfs = i % 5 ? ltxTianXie : ltxBuTian;
    }
    saved.SortFields = {u"col999"_s, u"col3"_s};
    saved.SortValues = {u"asc"_s, u"desc"_s};
    saved.SortField = u"col500"_s;
    saved.SortValue = u"asc"_s;
    const QString file = path(u"wide.db"_s);
    QVERIFY(saved.SaveToFile(file));

    TCols_vo back = make();
    back.SetFromFile(file);
    QCOMPARE(back.ColCount(), count);
    for (int i = 0; i < count; ++i) {
        const TColInfo_vo &c = back.ColInfos.at(i);
        // Traced for i = 0: original is 999, so this must be col999 with width 30 + 99 = 129,
        // alignment 0, hidden and filled in.
        const int original = count - 1 - i; // reversed by the saved positions
        QCOMPARE(c.DbZdm, u"col%1"_s.arg(original));
        QCOMPARE(c.Xh, i);
        QCOMPARE(c.Lk, 30 + original % 300);
        QCOMPARE(int(c.Dqfs), original % 3);
        QCOMPARE(c.XSFS, original % 2 ? lxsYinCang : lxsXianShi);
        QCOMPARE(c.TXfs, original % 5 ? ltxTianXie : ltxBuTian);
    }
    QCOMPARE(back.SortFields, saved.SortFields);
    QCOMPARE(back.SortField, u"col500"_s);
    // The saved layout is still in the order it was built in, col0 first. Sections are written in
    // list order, so it has to be sorted by position before its bytes can equal those of the
    // loaded one.
    std::stable_sort(saved.ColInfos.begin(), saved.ColInfos.end(),
                     [](const TColInfo_vo &a, const TColInfo_vo &b) { return a.Xh < b.Xh; });
    QCOMPARE(back.ToFileBytes(), saved.ToFileBytes());
}

// The folders in the path do not exist, so the file cannot be created. The message has to name the
// file as well as being set.
void TstTColsVo::saveFailureIsReported()
{
    TCols_vo cols = noteLayout();
    QString error;
    QVERIFY(!cols.SaveToFile(path(u"no/such/folder/x.db"_s), &error));
    QVERIFY(error.contains(u"x.db"_s));
}

// The earlier content is longer than the new layout and has a section of its own. Saving neither
// merges with it nor leaves its tail behind.
void TstTColsVo::saveReplacesEarlierFile()
{
    const QString file = path(u"replace.db"_s);
    QVERIFY(writeAll(file, QByteArray(5000, 'x') + "\r\n[Other]\r\nkey=1\r\n"));
    TCols_vo cols = noteLayout();
    QVERIFY(cols.SaveToFile(file));
    QCOMPARE(readAll(file), cols.ToFileBytes());
}

void TstTColsVo::handEditedFile()
{
    // Edited by hand: section and key names in other cases, blanks, comments, blank lines, values that do not
    // parse, a repeated section, keys in another order, and a column the layout does not have.
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SetFromFile(fixture("hand_edited_db1.db"));

    QStringList order;
    for (const TColInfo_vo &c : std::as_const(cols.ColInfos))
        order << c.DbZdm;
    QCOMPARE(order.mid(0, 3), (QStringList{u"TXM"_s, u"SPMC"_s, u"DJ"_s}));

    const TColInfo_vo &spmc = cols.ColInfos.at(cols.IndexOfDbZdm(u"SPMC"_s));
    QCOMPARE(spmc.Lk, 150);
    QCOMPARE(spmc.Dqfs, quint8(DqfsLeft));
    QCOMPARE(spmc.XSFS, lxsBiXian); // file says hidden, the set says always shown
    const TColInfo_vo &dj = cols.ColInfos.at(cols.IndexOfDbZdm(u"DJ"_s));
    QCOMPARE(dj.Lk, 80); // "fLk=9O" does not parse
    QCOMPARE(dj.Dqfs, quint8(DqfsRight));
    QCOMPARE(dj.XSFS, lxsYinCang);
    QCOMPARE(dj.XSWS, CurLbzdDecimals().DanJiaXiaoSu); // never read from the file
    QCOMPARE(dj.CxXsm, u"单价"_s);
    const TColInfo_vo &dw = cols.ColInfos.at(cols.IndexOfDbZdm(u"DW"_s));
    QCOMPARE(dw.Lk, 66); // first of two [dw] sections wins
    QCOMPARE(dw.Xh, 7);
    const TColInfo_vo &lbbh = cols.ColInfos.at(cols.IndexOfDbZdm(u"LBBH"_s));
    QCOMPARE(lbbh.XSFS, lxsBiYin);

    QCOMPARE(cols.SuoDinLieSu(), 2);
    QCOMPARE(cols.SortType, MuiltFieldSort);
    // Both lists keep the spelling of the file: the columns are named DJ and SPMC, yet "dj" and
    // "spmc" are what is stored.
    QCOMPARE(cols.SortFields, (QStringList{u"dj"_s, u"spmc"_s}));
    QCOMPARE(cols.SortValues, (QStringList{u"asc"_s, u"desc"_s}));
    QCOMPARE(cols.SortField, u"Dj"_s);
    QCOMPARE(cols.SortValue, u"Asc"_s);
}

void TstTColsVo::truncatedFile()
{
    // Cut off in the middle of a column section: no sort section at all, the last line without an end.
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // Starts at 1, so that the 0 expected below shows a reset.
    cols.setSuoDinLieSu(1);
    cols.SetFromFile(fixture("truncated_db1.db"));

    const TColInfo_vo &spmc = cols.ColInfos.at(cols.IndexOfDbZdm(u"SPMC"_s));
    QCOMPARE(spmc.Lk, 120);
    QCOMPARE(spmc.Xh, 4);
    const TColInfo_vo &xhgg = cols.ColInfos.at(cols.IndexOfDbZdm(u"XHGG"_s));
    QCOMPARE(xhgg.Lk, 101);
    QCOMPARE(xhgg.Xh, 0); // cut before its "xh" line
    QCOMPARE(xhgg.Dqfs, quint8(DqfsCenter));
    const TColInfo_vo &dw = cols.ColInfos.at(cols.IndexOfDbZdm(u"DW"_s));
    QCOMPARE(dw.Lk, 80);
    QCOMPARE(dw.XSFS, lxsXianShi);

    // Without the sort section: nothing frozen, the single sort falls back to the first column descending,
    // the multi-column lists keep the default set's.
    QCOMPARE(cols.SuoDinLieSu(), 0);
    // The case of the direction shows where it comes from: lower-case "desc" is the fallback of
    // the load, while the upper-case "DESC" in SortValues is the one the column set brought along.
    QCOMPARE(cols.SortField, cols.ColInfos.first().DbZdm);
    QCOMPARE(cols.SortValue, u"desc"_s);
    QCOMPARE(cols.SortType, SingleFieldSort);
    QCOMPARE(cols.SortFields, QStringList{u"SPMC"_s});
    QCOMPARE(cols.SortValues, QStringList{u"DESC"_s});
}

// Both searches ignore case and return the first match, or -1. The added DJBH repeats the name of
// column 0, so the name finds 0 and only the caption leads to index 2. An empty name matches
// nothing.
void TstTColsVo::indexOf()
{
    TCols_vo cols = noteLayout();
    cols.ColInfos.append(column(u"DJBH"_s, u"重复"_s));
    QCOMPARE(cols.IndexOfDbZdm(u"DJBH"_s), 0);
    QCOMPARE(cols.IndexOfDbZdm(u"YwRq"_s), 1);
    QCOMPARE(cols.IndexOfDbZdm(u"nosuch"_s), -1);
    QCOMPARE(cols.IndexOfDbZdm(QString()), -1);
    QCOMPARE(cols.IndexOfCxXsm(u"业务日期"_s), 1);
    QCOMPARE(cols.IndexOfCxXsm(u"重复"_s), 2);
    QCOMPARE(cols.IndexOfCxXsm(u"djbh"_s), -1);

    TCols_vo latin;
    latin.ColInfos = {column(u"a"_s, u"Name"_s)};
    QCOMPARE(latin.IndexOfCxXsm(u"NAME"_s), 0);
}

// A column that is always hidden stays in the statement: the display mode has no influence on
// which fields are selected.
void TstTColsVo::getSql()
{
    TCols_vo cols;
    cols.ColInfos = {column(u"spmc"_s, u"商品名称"_s), column(u"dj"_s, u"单价"_s)};
    QCOMPARE(cols.GetSql(), u"select spmc,dj"_s);
    cols.ColInfos[1].XSFS = lxsBiYin;
    QCOMPARE(cols.GetSql(), u"select spmc,dj"_s);
}

// Decimals count only for sjlxXs: 4 gives "0.0000", and 0 or less gives "0" without a point. The
// date types have fixed formats in which mm is the month and nn the minutes. For the other types
// the empty string stands for no format.
void TstTColsVo::displayFormats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("format");
    QTest::newRow("decimal 2") << int(sjlxXs) << 2 << u"0.00"_s;
    QTest::newRow("decimal 4") << int(sjlxXs) << 4 << u"0.0000"_s;
    QTest::newRow("decimal 0") << int(sjlxXs) << 0 << u"0"_s;
    QTest::newRow("decimal -1") << int(sjlxXs) << -1 << u"0"_s;
    QTest::newRow("date") << int(sjlxRq) << -1 << u"yyyy-mm-dd"_s;
    QTest::newRow("date-time") << int(sjlxRqsj) << 2 << u"yyyy-mm-dd hh:nn:ss"_s;
    QTest::newRow("integer") << int(sjlxZs) << 2 << QString();
    QTest::newRow("text") << int(sjlxWb) << 2 << QString();
    QTest::newRow("logical") << int(sjlxLj) << -1 << QString();
}

void TstTColsVo::displayFormats()
{
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(QString, format);
    TColInfo_vo c = column(u"f"_s, u"f"_s);
    c.Sjlx = TSuJuLeiXin_vo(type);
    c.XSWS = decimals;
    QCOMPARE(TCols_vo::DisplayFormat(c), format);
}

void TstTColsVo::formatCdsOverFieldList()
{
    // Has to come before ShdZbzdSetPro(), because the columns take over the current decimals while
    // the set is being built.
    SetCurLbzdDecimals({3, 1, 2});
    TCols_vo cols;
    ShdZbzdSetPro(cols);
    // Five fields give three formats: DJBH is text and has none, and EXTRA is no column of the
    // layout. The lower-case ywrq still finds its column, and its format is stored under the
    // field's own spelling. DJJE follows the two decimals of the layout, not the 4 given with the
    // field.
    const QList<FieldDef> fields{{u"DJJE"_s, FieldType::Fixed, 8, 4},
                                 {u"ywrq"_s, FieldType::Date, 4, 0},
                                 {u"LRSJ"_s, FieldType::Timestamp, 8, 0},
                                 {u"DJBH"_s, FieldType::Text, 30, 0},
                                 {u"EXTRA"_s, FieldType::Fixed, 8, 4}};
    const QHash<QString, QString> formats = cols.FormatCds(fields);
    // Put back before the first comparison. A failing QCOMPARE leaves the function at once, and
    // the changed decimals would then reach whatever runs after it.
    SetCurLbzdDecimals({});
    QCOMPARE(formats.size(), 3);
    QCOMPARE(formats.value(u"DJJE"_s), u"0.00"_s);
    QCOMPARE(formats.value(u"ywrq"_s), u"yyyy-mm-dd"_s);
    QCOMPARE(formats.value(u"LRSJ"_s), u"yyyy-mm-dd hh:nn:ss"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstTColsVo)
#include "tst_tcols_vo.moc"
