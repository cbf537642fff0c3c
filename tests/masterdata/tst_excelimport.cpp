// The Excel import on a real account set: the mapping and its checks, the conversion of cells to the
// columns' types, rows that fail on their own (unconvertible cells, duplicate names), the ids of imported
// records, the notification, cancelling, refused files, and the list's "Excel导入" that opens the window.

#include "common/lbzdsets.h"
#include "common/xlsxexport.h"
#include "frame/filedialogs.h"
#include "gateway/messageids.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/excelimport.h"
#include "masterdata/tfrmexcelimport.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "testfixtures.h"
#include "widgets/tmystringgrid2.h"

#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(SENDORA_SHARED_DIR) + u"/fixtures/"_s + name;
}

// A one-sheet workbook of the program's own writer: the first row names, then the rows. A QString cell is
// text, a number a number, a QDate a date, an invalid QVariant nothing.
QString writeBook(const QTemporaryDir &dir, const QString &name, const QList<QVariantList> &rows)
{
    const QString file = dir.filePath(name);
    XlsxExport x(file, u"Sheet1"_s);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant &v = rows.at(r).at(c);
            if (v.typeId() == QMetaType::QString)
                x.writeText(r, c, v.toString());
            else if (v.typeId() == QMetaType::QDate)
                x.writeDateTime(r, c, v.toDate().startOfDay(), u"yyyy-mm-dd"_s);
            else if (v.isValid())
                x.writeNumber(r, c, v.toDouble());
        }
    }
    return x.close() ? file : QString();
}

struct Kind
{
    TLbzdSetProcedure set;
    QString table;
    int qx;
};
const Kind Goods{SpzlLbzdSetPro, u"spzl"_s, Qx::SangPinTianJia};
const Kind Partners{WldwzlLbzdSetPro, u"wldwzl"_s, Qx::KeHuTianJia};
const Kind Employees{YgzlLbzdSetPro, u"ygzl"_s, Qx::YuanGonTianJia};

std::unique_ptr<TFrmExcelImport> importWindow(const Kind &kind)
{
    auto w = std::make_unique<TFrmExcelImport>();
    kind.set(w->Lbzd);
    w->TbName = w->StName = kind.table;
    w->CmdFormHwnd = 4711;
    w->ZlTjQx = kind.qx;
    w->ChuShiZhi();
    return w;
}

// Maps grid row k (from 1) to the sheet column named mapping[k - 1].
void map(TFrmExcelImport &w, const QStringList &mapping)
{
    for (int i = 0; i < mapping.size(); ++i)
        w.StrGrd1->SetCells(2, i + 1, mapping.at(i));
}

// The goods import of a sheet of `count` names ("货品0", ...), the names mapped and nothing else; null when the
// sheet cannot be written or opened.
std::unique_ptr<TFrmExcelImport> goodsNamesImport(const QTemporaryDir &dir, const QString &name, int count)
{
    QList<QVariantList> rows{{u"名称"_s}};
    for (int i = 0; i < count; ++i)
        rows.append({u"货品%1"_s.arg(i)});
    auto w = importWindow(Goods);
    if (!w->openFile(writeBook(dir, name, rows)))
        return nullptr;
    const QString n = TFrmExcelImport::NotImported;
    map(*w, {u"名称"_s, n, n, n, n, n, n});
    return w;
}

bool runImport(TFrmExcelImport &w)
{
    w.startImport();
    return QTest::qWaitFor([&] { return !w.isImporting(); }, 120000);
}

QStringList mappingColumn(const TFrmExcelImport &w)
{
    QStringList l;
    for (int r = 1; r < w.StrGrd1->RowCount(); ++r)
        l << w.StrGrd1->Cells(2, r);
    return l;
}

QStringList rowsOf(const TestAccountSet &set, const QString &sql)
{
    QStringList out;
    const DataPacket p = set.query(sql);
    for (int r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < p.fields().size(); ++c)
            cells << (p.value(r, c).isNull() ? u"null"_s : p.value(r, c).toString());
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class TestExcelImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void mappingPresetByPosition();
    void mappingChecks_data();
    void mappingChecks();
    void goodsConversions();
    void employeeDates();
    void duplicateNamesGoOn();
    void idsOfTheDay();
    void oneNotification();
    void statisticsTakenAfterImport();
    void cancel();
    void refusedFiles_data();
    void refusedFiles();
    void listOpensImport();

private:
    QTemporaryDir m_dir;
};

void TestExcelImport::mappingPresetByPosition()
{
    TestSession s;
    QVERIFY(s.ok);
    auto w = importWindow(Goods);
    QCOMPARE(w->StrGrd1->RowCount(), 8);
    QCOMPARE(w->StrGrd1->Cells(1, 1), u"商品名称"_s);
    QCOMPARE(w->StrGrd1->Cells(1, 7), u"条形码"_s);
    const QString book =
        writeBook(m_dir, u"three.xlsx"_s, {{u"商品名称"_s, u"型号规格"_s, u"单位"_s}, {u"螺丝"_s, u"M8"_s, u"个"_s}});
    QVERIFY(w->openFile(book));
    QCOMPARE(w->sheetColumns(), (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s}));
    QCOMPARE(mappingColumn(*w), (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, {}, {}, {}, {}}));

    // A second sheet with one column replaces only the first row; the user's choices below stay.
    QVERIFY(w->openFile(fixture(u"xlsx/types.xlsx"_s)));
    QCOMPARE(mappingColumn(*w).mid(0, 5), (QStringList{u"blank"_s, u"boolean"_s, u"date"_s, u"numeric"_s, u"text"_s}));
    w->StrGrd1->SetCells(2, 3, u"text"_s);
    w->cbbSheet->setCurrentIndex(1); // guess_max: one column
    QCOMPARE(mappingColumn(*w).mid(0, 5),
             (QStringList{u"string_in_row_3"_s, u"boolean"_s, u"text"_s, u"numeric"_s, u"text"_s}));
    // The pick list offers the sheet's columns and "（不导入）".
    QStringList items;
    w->StrGrd1->OnGetPickListitems(2, 1, items);
    QCOMPARE(items, (QStringList{u"string_in_row_3"_s, TFrmExcelImport::NotImported}));
    // Only "Excel字段" can be selected, so only it can be edited.
    bool canSelect = true;
    w->StrGrd1->OnSelectCell(1, 1, canSelect);
    QVERIFY(!canSelect);
}

void TestExcelImport::mappingChecks_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("mapping");
    QTest::addColumn<QString>("message");
    const QString n = TFrmExcelImport::NotImported;
    QTest::newRow("no workbook") << false << QStringList() << u"请打开一个Excel文件！"_s;
    QTest::newRow("row left empty") << true << QStringList{u"名称"_s, u"规格"_s, n, n, n, QString(), n}
                                    << u"第6个映射字段在Excel文件中不存在！"_s;
    QTest::newRow("typed name") << true << QStringList{u"名字"_s, n, n, n, n, n, n}
                                << u"第1个映射字段在Excel文件中不存在！"_s;
    QTest::newRow("nothing imported") << true << QStringList{n, n, n, n, n, n, n}
                                      << u"请至少为一个软件字段选择Excel字段！"_s;
}

void TestExcelImport::mappingChecks()
{
    QFETCH(bool, open);
    QFETCH(QStringList, mapping);
    QFETCH(QString, message);
    TestSession s;
    QVERIFY(s.ok);
    auto w = importWindow(Goods);
    if (open)
        QVERIFY(w->openFile(writeBook(m_dir, u"names.xlsx"_s, {{u"名称"_s, u"规格"_s}, {u"垫片"_s, u"M6"_s}})));
    map(*w, mapping);
    ScriptedAnswers answers;
    w->startImport();
    QVERIFY(!w->isImporting());
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(s.set.scalar(u"select count(*) from spzl"_s).toInt(), 2);
}

// Text trimmed, prices with the unit-price places, numbers stored as text read as numbers, bar codes written
// as numbers kept whole; a price of letters fails its row (named in the summary), the others are imported.
void TestExcelImport::goodsConversions()
{
    TestSession s;
    QVERIFY(s.ok);
    const QString book = writeBook(m_dir, u"goods.xlsx"_s,
                                   {{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"条码"_s, u"备注"_s},
                                    {u"  垫片 "_s, u"M6"_s, u"个"_s, 12.346, 6901234567890.0, u"a'b"_s},
                                    {u"弹簧"_s, u"S1"_s, u"根"_s, u" 1,234.5 "_s, u"A-1"_s, QVariant()},
                                    {u"螺杆"_s, u"L2"_s, u"根"_s, u"abc"_s, u"A-2"_s, QVariant()},
                                    {u"轴承"_s, QVariant(), u"套"_s, QVariant(), QVariant(), QVariant()}});
    QVERIFY(!book.isEmpty());
    auto w = importWindow(Goods);
    QVERIFY(w->openFile(book));
    const QString n = TFrmExcelImport::NotImported;
    // 商品名称, 型号规格, 单位, 单价, 备注, 助记码, 条形码
    map(*w, {u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"备注"_s, n, u"条码"_s});
    ScriptedAnswers answers;
    QVERIFY(runImport(*w));
    QCOMPARE(answers.texts().size(), 1);
    const QStringList summary = answers.texts().first().split(u'\n');
    QCOMPARE(summary.first(), u"Excel文件共有：4 条数据，其中导入失败：1 条。"_s);
    QVERIFY2(summary.contains(u"第4行 单价：“abc”不是数字"_s), qPrintable(summary.join(u'/')));
    QCOMPARE(w->importedCount(), 3);
    QCOMPARE(
        rowsOf(s.set, u"select spmc, xhgg, dw, dj, txm, bz, jm from spzl where spmc not like '螺%' order by spmc"_s),
        (QStringList{u"垫片|M6|个|12.35|6901234567890|a'b|null"_s, u"弹簧|S1|根|1234.5|A-1||null"_s,
                     u"轴承||套|0|null||null"_s}));
}

// Dates from date cells, date texts and serial numbers; an empty date is null; a date of letters fails.
void TestExcelImport::employeeDates()
{
    TestSession s;
    QVERIFY(s.ok);
    const QString book = writeBook(m_dir, u"staff.xlsx"_s,
                                   {{u"姓名"_s, u"出生日期"_s, u"入职日期"_s},
                                    {u"李四"_s, QDate(1990, 3, 1), u"2017/1/5"_s},
                                    {u"王五"_s, QVariant(), 42740.0},
                                    {u"赵六"_s, u"昨天"_s, QVariant()}});
    auto w = importWindow(Employees);
    QVERIFY(w->openFile(book));
    const QString n = TFrmExcelImport::NotImported;
    map(*w, {u"姓名"_s, n, u"出生日期"_s, u"入职日期"_s, n, n, n, n, n});
    ScriptedAnswers answers;
    QVERIFY(runImport(*w));
    QCOMPARE(w->failures().size(), 1);
    QCOMPARE(w->failures().first().text(), u"第4行 出生日期：“昨天”不是日期"_s);
    QCOMPARE(
        rowsOf(s.set,
               u"select ygxm, csrq, rqrq from ygzl where ygxm in ('李四', '王五', '赵六') order by csrq nulls last"_s),
        (QStringList{u"李四|1990-03-01|2017-01-05"_s, u"王五|null|2017-01-05"_s}));
}

// A name the table holds already, or twice in the sheet: that row fails, the rest is imported, and the
// database's refusal goes to the error log.
void TestExcelImport::duplicateNamesGoOn()
{
    TestSession s;
    QVERIFY(s.ok);
    QList<QVariantList> rows{{u"单位名称"_s, u"电话"_s}};
    for (const QString &name : {u"新客户"_s, u"客户甲"_s, u"另一客户"_s, u"新客户"_s, u"第三客户"_s})
        rows.append({name, u"123"_s});
    auto w = importWindow(Partners);
    QVERIFY(w->openFile(writeBook(m_dir, u"partners.xlsx"_s, rows)));
    const QString n = TFrmExcelImport::NotImported;
    map(*w, {u"单位名称"_s, n, n, n, n, u"电话"_s, n, n, n, n, n});
    ScriptedAnswers answers;
    QVERIFY(runImport(*w));
    QCOMPARE(answers.texts().value(0).section(u'\n', 0, 0), u"Excel文件共有：5 条数据，其中导入失败：2 条。"_s);
    QCOMPARE(w->failures().size(), 2);
    QCOMPARE(w->failures().at(0).text(), u"第3行：数据库中已存在相同记录"_s);
    QCOMPARE(w->failures().at(1).text(), u"第5行：数据库中已存在相同记录"_s);
    QStringList partners = rowsOf(s.set, u"select dwmc, lxdh from wldwzl"_s);
    partners.sort();
    QStringList expected{u"第三客户|123"_s, u"客户乙|null"_s, u"客户甲|null"_s, u"另一客户|123"_s, u"新客户|123"_s};
    expected.sort();
    QCOMPARE(partners, expected);
    QFile log(s.set.logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()).count(u"201101261431"_s), 2);
}

// The ids: date part and a counter from the time of the import, increased before every row; a second import
// within the same second goes on past the ids the first one left, and past any larger id of the day.
void TestExcelImport::idsOfTheDay()
{
    TestSession s;
    QVERIFY(s.ok);
    const QString book = writeBook(m_dir, u"ids.xlsx"_s, {{u"名称"_s}, {u"甲"_s}, {u"乙"_s}, {u"丙"_s}});
    const QString n = TFrmExcelImport::NotImported;
    auto importOnce = [&] {
        auto w = importWindow(Goods);
        w->clock = [] { return QDateTime(QDate(2017, 1, 5), QTime(9, 5, 3, 120)); };
        if (!w->openFile(book))
            return false;
        map(*w, {u"名称"_s, n, n, n, n, n, n});
        ScriptedAnswers answers;
        return runImport(*w) && w->failures().isEmpty();
    };
    const QString ids = u"select id from spzl where id starting with '20170105' order by id"_s;
    QVERIFY(importOnce());
    QCOMPARE(rowsOf(s.set, ids), (QStringList{u"2017010590503121"_s, u"2017010590503122"_s, u"2017010590503123"_s}));
    QVERIFY(importOnce());
    QCOMPARE(rowsOf(s.set, ids).mid(3),
             (QStringList{u"2017010590503124"_s, u"2017010590503125"_s, u"2017010590503126"_s}));
    // an entry form's key of the same day, later than the clock
    s.set.execute(u"insert into spzl(id, spmc) values ('20170105100000000', '键')"_s);
    QVERIFY(importOnce());
    const QStringList all = rowsOf(s.set, ids);
    QCOMPARE(all.size(), 10);
    for (const QString &id : {u"20170105100000001"_s, u"20170105100000002"_s, u"20170105100000003"_s})
        QVERIFY2(all.contains(id), qPrintable(id));
}

// One notification 1146 for the whole import, none when nothing was imported.
void TestExcelImport::oneNotification()
{
    TestSession s;
    QVERIFY(s.ok);
    s.deliverAll();
    auto w = goodsNamesImport(m_dir, u"many.xlsx"_s, 250);
    QVERIFY(w);
    const QString n = TFrmExcelImport::NotImported;
    ScriptedAnswers answers;
    // The delivery timer may hand the notification out while the test waits for the import's end.
    const qsizetype before = s.delivered.size();
    QVERIFY(runImport(*w));
    QCOMPARE(w->importedCount(), 250);
    s.deliverAll();
    const QList<TCommandInfo> got = s.delivered.mid(before);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().MessageID, int(MsgExcelImported));
    QCOMPARE(got.first().Par1.toString(), u"spzl"_s);
    QCOMPARE(got.first().CtrlFormHandle, quintptr(4711));

    // the same sheet for partners with a mapping whose names are all taken: nothing imported, nothing told
    s.set.execute(u"delete from spzl where spmc starting with '货品'"_s);
    QVERIFY(runImport(*w));
    QCOMPARE(w->importedCount(), 250);
    s.deliverAll();
    auto p = importWindow(Partners);
    QVERIFY(p->openFile(writeBook(m_dir, u"taken.xlsx"_s, {{u"名称"_s}, {u"客户甲"_s}, {u"客户乙"_s}})));
    map(*p, {u"名称"_s, n, n, n, n, n, n, n, n, n, n});
    QVERIFY(runImport(*p));
    QCOMPARE(p->failures().size(), 2);
    QVERIFY(s.deliverAll().isEmpty());
}

// The engine plans from index statistics: they are taken again on the table as the import left it.
void TestExcelImport::statisticsTakenAfterImport()
{
    TestSession s;
    QVERIFY(s.ok);
    const QString selectivity = u"select rdb$statistics from rdb$indices where rdb$index_name = 'PK_SPZL'"_s;
    QCOMPARE(s.set.scalar(selectivity).toDouble(), 0.0); // made on the empty table of a new account set
    auto w = goodsNamesImport(m_dir, u"hundred.xlsx"_s, 98);
    QVERIFY(w);
    ScriptedAnswers answers;
    QVERIFY(runImport(*w));
    QCOMPARE(w->importedCount(), 98);
    QCOMPARE(s.set.scalar(u"select count(*) from spzl"_s).toInt(), 100);
    QCOMPARE(qRound(1 / s.set.scalar(selectivity).toDouble()), 100); // one in 100 rows
}

// "取消" stops after the group being written; the summary tells how many were imported.
void TestExcelImport::cancel()
{
    TestSession s;
    QVERIFY(s.ok);
    QList<QVariantList> rows{{u"名称"_s}};
    for (int i = 0; i < 2000; ++i)
        rows.append({u"件%1"_s.arg(i)});
    auto w = importWindow(Goods);
    QVERIFY(w->openFile(writeBook(m_dir, u"cancel.xlsx"_s, rows)));
    const QString n = TFrmExcelImport::NotImported;
    map(*w, {u"名称"_s, n, n, n, n, n, n});
    QCOMPARE(TFrmExcelImport::groupSize(2000), 20);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // as soon as the first group has gone, the operator presses 取消
    connect(w->ProgressBar1, &QProgressBar::valueChanged, w.get(), [&](int v) {
        if (v > 0 && w->btnCancel->isVisible())
            QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    });
    ScriptedAnswers answers;
    QVERIFY(runImport(*w));
    const int imported = w->importedCount();
    QVERIFY(imported > 0 && imported < 2000);
    QCOMPARE(s.set.scalar(u"select count(*) from spzl where spmc starting with '件'"_s).toInt(), imported);
    QCOMPARE(answers.texts().value(0).section(u'\n', 0, 1),
             u"Excel文件共有：2000 条数据，其中导入失败：0 条。\n导入已取消：已导入 %1 条，其余 %2 条未导入。"_s
                 .arg(imported)
                 .arg(2000 - imported));
    QVERIFY(w->btnStart->isEnabled());
    QVERIFY(!w->btnCancel->isVisible());
}

void TestExcelImport::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString open = u"打开Excel文件时失败，请检查文件是否存在，或者是否是加密文件！"_s;
    QTest::newRow("missing") << m_dir.filePath(u"none.xls"_s) << open;
    QTest::newRow("not a workbook") << QStringLiteral(SENDORA_SOURCE_DIR "/README.md") << open;
    QTest::newRow("malformed compound file") << fixture(u"xls/xls2csv_ole_read_MSAT_772.xls"_s) << open;
    QTest::newRow("freexl without workbook") << fixture(u"xls/no-yes-col-names.xls"_s) << open;
    QTest::newRow("no worksheet") << u"chartonly"_s
                                  << u"该文件没有工作表或者文件不合规范，请使用Excel打开后重新编辑！"_s;
}

void TestExcelImport::refusedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    TestSession s;
    QVERIFY(s.ok);
    if (file == u"chartonly"_s) {
        // a package whose workbook lists no worksheet
        file = m_dir.filePath(u"chartonly.xlsx"_s);
        zipFile z = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
        QVERIFY(z);
        const QByteArray wb = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                              "<sheets/></workbook>";
        zip_fileinfo info{};
        QCOMPARE(zipOpenNewFileInZip(z, "xl/workbook.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
                 ZIP_OK);
        zipWriteInFileInZip(z, wb.constData(), unsigned(wb.size()));
        zipCloseFileInZip(z);
        QCOMPARE(zipClose(z, nullptr), ZIP_OK);
    }
    auto w = importWindow(Goods);
    ScriptedAnswers answers;
    w->openFile(file);
    QCOMPARE(answers.texts().size(), 1);
    // the error box adds its error number
    QVERIFY2(answers.texts().first().startsWith(message), qPrintable(answers.texts().first()));
    QCOMPARE(w->cbbSheet->count(), 0);
    QCOMPARE(mappingColumn(*w), QStringList(7));
    if (message.startsWith(u"打开"_s)) {
        QFile log(s.set.logFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"201202061010"_s));
    }
    // the window stays usable: a good workbook opens afterwards
    answers.clear();
    QVERIFY(w->openFile(fixture(u"xls/iris-excel-xls.xls"_s)));
    QCOMPARE(w->sheetColumns().size(), 5);
    QVERIFY(answers.texts().isEmpty());
}

// The goods list's "Excel导入" opens the window modally with the list's layout, tables, handle and permission.
void TestExcelImport::listOpensImport()
{
    TestSession s;
    QVERIFY(s.ok);
    TFrmSangPinZiLiaoGuanLi list;
    list.ChuShiZhi();
    list.show();
    QVERIFY(QTest::qWaitFor([&] { return list.isOpened(); }, 10000));
    ModalDriver modals;
    bool seen = false;
    modals.whenModal<TFrmExcelImport>(
        [&](TFrmExcelImport *w) {
            QCOMPARE(w->TbName, u"spzl"_s);
            QCOMPARE(w->StName, u"spzl"_s);
            QCOMPARE(w->ZlTjQx, int(Qx::SangPinTianJia));
            QCOMPARE(w->CmdFormHwnd, list.handle());
            QCOMPARE(w->StrGrd1->RowCount(), 8);
            QCOMPARE(w->windowTitle(), u"Excel导入"_s);
            w->closeWindow();
        },
        {.seen = &seen});
    QTest::mouseClick(list.btn9, Qt::LeftButton);
    QVERIFY(seen);
}

QTEST_MAIN(TestExcelImport)
#include "tst_excelimport.moc"
