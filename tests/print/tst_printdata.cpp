// What a template sees: blank rows, the report functions, the aliases of the column sets, "系统设置",
// "统计条件", and the default templates laid out over data shaped like the gateway's.

#include "printtestsupport.h"
#include "testfixtures.h"

#include "common/lbzdsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/session.h"
#include "print/dayindata.h"
#include "print/dayinsupport.h"
#include "print/dayinwindows.h"
#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmsonhuodandayin.h"
#include "report/reporttemplateio.h"

#include <QSpinBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PrintTest;

namespace {

// A delivery note's header and `lines` lines as the printing sequence loads them.
void fillNote(TFrmSonHuoDanDaYin &frm, int lines)
{
    // The columns come from the same set functions the note uses, so the packets carry its real
    // field names. The header always gets one row; `lines` may be 0, which leaves the detail
    // packet without rows. Call it after ChuShiZhi and before buKonhang, ShowReport or the user
    // functions, which work on these packets.
    TCols_vo z, c;
    ShdZbzdSetPro(z);
    ShdCbzdSetPro(c);
    frm.CdsZb = packetFor(z, 1);
    frm.CdsCb = packetFor(c, lines);
}

// Both ends are included. When `from` is greater than `to` the list is empty, so numbers(1, 0) is
// the expected result for a note without lines.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot named like another with `_data`
// added supplies the rows for that one. A new test needs both its declaration here and, if it is
// data driven, the matching `_data` slot; a misspelt suffix would turn the table into a test of
// its own.
class TstPrintData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before each test function and again before each data row, so
    // it is not a test itself.
    void init();

    void blankRows_data();
    void blankRows();
    void functions_data();
    void functions();
    void functionsCalledFromTemplate();
    void documentFunctionsOnlyOnDocumentWindows();
    void aliasesFromDefaultColumnSets();
    void systemSettingsRow();
    void cutToAnsiWidth_data();
    void cutToAnsiWidth();
    void conditionRecord_data();
    void conditionRecord();
    void shippedTemplatesLayOutWithoutErrors();
    void deliveryNoteOnItsPaper_data();
    void deliveryNoteOnItsPaper();
    void everySheetOfALongNote_data();
    void everySheetOfALongNote();
    void continuousFormsKeepOffTheTearOffStrips_data();
    void continuousFormsKeepOffTheTearOffStrips();
    void statementPrintsDirectlyOnLandscapeA4();
    void newHomeHoldsDefaultTemplates();

private:
    // Replaced by each init(), which deletes the previous directory with its contents. Nothing
    // written there survives into the next test or data row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Puts the global account, settings and user records back to known values. Tests overwrite these
// globals, as systemSettingsRow does, and the layout tests look for the company name set here, so
// a value left over from an earlier test would break them.
void TstPrintData::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    CurZtInfo = TZtInfo{};
    // The slash at the end is needed because file names are appended to Path directly, as in the
    // next line.
    CurZtInfo.Path = m_dir->path() + u"/"_s;
    CurZtInfo.IniFile = CurZtInfo.Path + u"Set.Ini"_s;
    CurXtszInfo = TXtszInfo{};
    CurXtszInfo.GonSiMin = u"星河五金有限公司"_s;
    CurXtszInfo.GonSiDiZhi = u"广州市天河区中山大道 100 号"_s;
    CurXtszInfo.DianHua = u"020-12345678"_s;
    CurUser = TUser{};
    CurUser.Name = u"默认员工"_s;
    CurUser.QuanXian = QString(300, u'1');
}

void TstPrintData::blankRows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QStringList>("blank");

    // The blank rows fill up to the minimum and go on counting from the last line: 3 lines with a
    // minimum of 10 give seven rows, numbered 4 to 10.
    QTest::newRow("3 lines, minimum 10") << 3 << 10 << numbers(4, 10);
    // More lines than the minimum must give no blank rows, not a negative count; the next row
    // checks the exact boundary.
    QTest::newRow("12 lines, minimum 10") << 12 << 10 << QStringList();
    QTest::newRow("10 lines, minimum 10") << 10 << 10 << QStringList();
    // Without any line the numbering of the blank rows starts at 1.
    QTest::newRow("no line, minimum 1") << 0 << 1 << QStringList{u"1"_s};
    QTest::newRow("9 lines, minimum 50") << 9 << 50 << numbers(10, 50);
}

void TstPrintData::blankRows()
{
    QFETCH(int, lines);
    QFETCH(int, minimum);
    QFETCH(QStringList, blank);

    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, lines);
    frm.SEdtedt1->setValue(minimum);
    // Called directly here to check the count by itself, before the layout below checks that the
    // same rows reach the paper.
    frm.buKonhang();
    QCOMPARE(frm.KongHangCount(), int(blank.size()));

    // Laid out by the A4 note: the lines numbered 1..n, then the blank rows numbered on.
    frm.MuBanFile = templateFile(u"shd_a4.srt"_s);
    frm.MuBanLeiXin = u"ShdMb"_s;
    // Showing reads the template's stored minimum: store the one set here.
    frm.writeMinNum();
    QVERIFY(frm.ShowReport());
    QVERIFY2(frm.FrxRpt1.errors().isEmpty(), qPrintable(frm.FrxRpt1.errors().join(u'\n')));
    // With 0 lines numbers(1, 0) is empty, so this also checks that no numbered line is printed
    // for an empty note.
    QCOMPARE(objectTexts(frm.FrxRpt1.document(), u"LineNo"_s), numbers(1, lines));
    QCOMPARE(objectTexts(frm.FrxRpt1.document(), u"BlankNo"_s), blank);
}

void TstPrintData::functions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("capitals of 0") << u"f数字转大写金额"_s << QVariantList{0.0} << QVariant(u"零元整"_s);
    // The same function under a capital F: names are matched without regard to the case of that
    // letter.
    QTest::newRow("capitals, upper case")
        << u"F数字转大写金额"_s << QVariantList{10.5} << QVariant(u"壹拾元零伍角整"_s);
    // A template may pass text instead of a number; "1010.1" must be read as 1010.1 and give the
    // zeros between the digits their 零.
    QTest::newRow("capitals of a text") << u"f数字转大写金额"_s << QVariantList{u"1010.1"_s}
                                        << QVariant(u"壹仟零壹拾元零壹角整"_s);
    // The sign is dropped: -7 gives the character for 7.
    QTest::newRow("digit -7") << u"f单个整数转中文数"_s << QVariantList{-7.0} << QVariant(u"柒"_s);
    QTest::newRow("digit 0") << u"F单个整数转中文数"_s << QVariantList{0.0} << QVariant(u"零"_s);
    QTest::newRow("digit 3") << u"f单个整数转中文数"_s << QVariantList{3.0} << QVariant(u"叁"_s);
    // Only a single digit has a character, so 12 gives an empty text rather than a wrong digit.
    QTest::newRow("digit 12: none") << u"f单个整数转中文数"_s << QVariantList{12.0} << QVariant(QString());
    // The 3 here and the 12 for the minimum rows are not constants of the code: they are the line
    // count and the spin box value that functions() sets, and must be changed together with them.
    QTest::newRow("lines") << u"f细项记录数"_s << QVariantList{} << QVariant(3);
    QTest::newRow("lines, upper case") << u"F细项记录数"_s << QVariantList{} << QVariant(3);
    QTest::newRow("minimum rows") << u"f最少打印行"_s << QVariantList{} << QVariant(12);
    // A name that is not known gives 0.
    QTest::newRow("unknown name") << u"fNoSuchFunction"_s << QVariantList{1.0} << QVariant(0);
}

void TstPrintData::functions()
{
    QFETCH(QString, name);
    QFETCH(QVariantList, args);
    QFETCH(QVariant, expected);

    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, 3);
    frm.SEdtedt1->setValue(12);
    // Calls the handler without the report engine, so a failure here lies in the functions and not
    // in how a template's expression is parsed; functionsCalledFromTemplate covers that path.
    const QVariant got = frm.FrxRpt1UserFunction(name, args);
    // Compared as text, so an integer 3 and a floating-point 3 count as equal. The type of the
    // result is not part of the check.
    QCOMPARE(got.toString(), expected.toString());
    // The handler leaves its result in fFunResult as well as returning it, and the two must agree.
    QCOMPARE(frm.fFunResult.toString(), expected.toString());
}

void TstPrintData::functionsCalledFromTemplate()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"functions.srt"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The smallest template that calls the functions: one title band with a text object for each
    // call. The object names A to E are the keys by which objectTexts finds the printed results
    // below.
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="f">
 <band kind="reportTitle" name="Title" height="40">
  <text name="A" x="0" y="0" w="100" h="6">[f数字转大写金额(1234.5)]</text>
  <text name="B" x="0" y="6" w="100" h="6">[F单个整数转中文数(-7)]</text>
  <text name="C" x="0" y="12" w="100" h="6">[f细项记录数()]</text>
  <text name="D" x="0" y="18" w="100" h="6">[F最少打印行()]</text>
  <text name="E" x="0" y="24" w="100" h="6">[f数字转大写金额(0)]</text>
 </band>
</report>
)");
    // Closing flushes the buffered text to disk; ShowReport opens the file by its path and could
    // otherwise read an incomplete template.
    f.close();
    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, 4);
    frm.MuBanLeiXin = u"ShdMb"_s;
    frm.MuBanMin = u"f"_s;
    frm.MuBanFile = file;
    QVERIFY(frm.ShowReport());
    QVERIFY2(frm.FrxRpt1.errors().isEmpty(), qPrintable(frm.FrxRpt1.errors().join(u'\n')));
    const ReportDocument &doc = frm.FrxRpt1.document();
    QCOMPARE(objectTexts(doc, u"A"_s), QStringList{u"壹仟贰佰叁拾肆元伍角整"_s});
    QCOMPARE(objectTexts(doc, u"B"_s), QStringList{u"柒"_s});
    // Counts the four lines given to fillNote, so the call from the template reaches the note that
    // is loaded at that moment.
    QCOMPARE(objectTexts(doc, u"C"_s), QStringList{u"4"_s});
    QCOMPARE(objectTexts(doc, u"D"_s), QStringList{u"10"_s}); // the default minimum
    QCOMPARE(objectTexts(doc, u"E"_s), QStringList{u"零元整"_s});

    // The designer lists them under their category with their descriptions.
    QStringList listed;
    for (const ReportEngine::FunctionInfo &fi : frm.FrxRpt1.functions()) {
        QCOMPARE(fi.category, u"Quillon函数"_s);
        listed << fi.name + u":"_s + fi.description;
    }
    // The whole list is compared, so the order of registration matters, and a function added to
    // the note window must be added here too.
    QCOMPARE(listed,
             (QStringList{u"f数字转大写金额:数字到大写金额"_s, u"f单个整数转中文数:单个阿拉伯数字转为中文数字"_s,
                          u"f细项记录数:当前单据明细记录数"_s, u"f最少打印行:欲打印最少行数(不足则用空行补上)"_s}));
}

void TstPrintData::documentFunctionsOnlyOnDocumentWindows()
{
    TFrmSonHuoDanJuDuiZangDaYin frm;
    frm.ChuShiZhi();
    QStringList listed;
    for (const ReportEngine::FunctionInfo &fi : frm.FrxRpt1.functions())
        listed << fi.name;
    // The line count and the minimum rows belong to a note with detail lines, so a statement
    // window lists only the two conversion functions.
    QCOMPARE(listed, (QStringList{u"f数字转大写金额"_s, u"f单个整数转中文数"_s}));
    // A report window does not answer the document's names.
    QCOMPARE(frm.FrxRpt1UserFunction(u"f细项记录数"_s, {}).toInt(), 0);
}

void TstPrintData::aliasesFromDefaultColumnSets()
{
    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, 2);
    frm.MuBanFile = templateFile(u"shd_a4.srt"_s);
    QVERIFY(frm.ShowReport());
    ReportDataSet *zb = frm.FrxRpt1.dataSet(u"主表"_s);
    ReportDataSet *cb = frm.FrxRpt1.dataSet(u"从表"_s);
    ReportDataSet *kh = frm.FrxRpt1.dataSet(u"空行"_s);
    // All four data sets must exist before the pointers are used; QVERIFY leaves the test at once
    // when one is null.
    QVERIFY(zb && cb && kh && frm.FrxRpt1.dataSet(u"系统设置"_s));
    // Tells a column without an alias from a column that is not there: the first gives an empty
    // text, the second "<missing>". Without that marker the checks for empty aliases would also
    // pass if the column had been dropped from the data set.
    const auto aliasOf = [](ReportDataSet *ds, const QString &field) {
        for (const ReportDataSet::Field &f : ds->fields())
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return f.alias;
        return u"<missing>"_s;
    };
    QCOMPARE(aliasOf(zb, u"DJBH"_s), u"单据编号"_s);
    QCOMPARE(aliasOf(zb, u"WLDW"_s), u"客户名称"_s);
    QCOMPARE(aliasOf(zb, u"BDYS"_s), u"本单应收"_s);
    // Never-shown columns have no alias: addressed by their field name.
    QCOMPARE(aliasOf(zb, u"WLDWID"_s), QString());
    QCOMPARE(aliasOf(zb, u"JSRLBBH"_s), QString());
    QCOMPARE(aliasOf(cb, u"SPMC"_s), u"商品名称"_s);
    QCOMPARE(aliasOf(cb, u"lsh"_s), QString());
    QCOMPARE(aliasOf(kh, u"xh"_s), u"序号"_s);
    // A template may address a column by its caption or by its field name in either case; both
    // lead to the same index.
    QCOMPARE(zb->fieldIndex(u"客户名称"_s), zb->fieldIndex(u"wldw"_s));
    // A column without an alias is still in the data set and can be printed by its field name.
    QCOMPARE(zb->fieldIndex(u"WLDWID"_s) >= 0, true);

    // The operator's own layout of the note window does not matter: the alias is the default caption.
    QCOMPARE(frm.Zbzd.ColInfos.at(frm.Zbzd.IndexOfDbZdm(u"DJBH"_s)).CxXsm, u"单据编号"_s);
}

void TstPrintData::systemSettingsRow()
{
    // 30 Chinese characters take 60 bytes, which is more than the 50 the company name may have, so
    // the value must be cut to 25 characters.
    CurXtszInfo.GonSiMin = QString(30, u'华');
    CurXtszInfo.LianXiRen = u"abc张三李四王五"_s;
    CurXtszInfo.YouJian = u"sales@example.com.cn"_s;
    CurUser.Name = u"李四"_s;
    // Built from CurXtszInfo and CurUser, so the values above have to be set before this call.
    const ReportDataSet ds = DaYin::XiTonSeZhiDataSet();
    QCOMPARE(ds.name(), u"系统设置"_s);
    QCOMPARE(ds.rowCount(), 1);
    QStringList names, aliases;
    for (const ReportDataSet::Field &f : ds.fields()) {
        names << f.name;
        aliases << f.alias;
    }
    // Templates address these fields by name or alias, and the value checks below go by position.
    // A renamed, moved or added field therefore shows up here first.
    QCOMPARE(names,
             (QStringList{u"gsm"_s, u"GSDZ"_s, u"LXR"_s, u"DH"_s, u"CZ"_s, u"YB"_s, u"WZ"_s, u"YJ"_s, u"Dlyh"_s}));
    QCOMPARE(aliases, (QStringList{u"公司名称"_s, u"公司地址"_s, u"联系人"_s, u"电话"_s, u"传真"_s, u"邮编"_s,
                                   u"网站"_s, u"邮件"_s, u"当前操作员"_s}));
    QCOMPARE(ds.value(0, 0).toString(), QString(25, u'华')); // 50 bytes
    QCOMPARE(ds.value(0, 2).toString(), u"abc张三李"_s);     // 10 bytes: 3 + 6, the next would pass
    QCOMPARE(ds.value(0, 7).toString(), u"sales@example.com.cn"_s);
    QCOMPARE(ds.value(0, 8).toString(), u"李四"_s);
}

void TstPrintData::cutToAnsiWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii fits") << u"abc"_s << 3 << u"abc"_s;
    QTest::newRow("ascii cut") << u"abcdef"_s << 4 << u"abcd"_s;
    QTest::newRow("chinese even") << u"一二三四"_s << 4 << u"一二"_s;
    // Two characters use 4 of the 5 bytes and a third would need 6. The odd byte stays unused,
    // because half a character must not be kept.
    QTest::newRow("chinese odd width") << u"一二三四"_s << 5 << u"一二"_s;
    // ASCII counts 1 and Chinese 2: a, 一 and b make 1 + 2 + 1 = 4, an exact fit.
    QTest::newRow("mixed") << u"a一b二"_s << 4 << u"a一b"_s;
    QTest::newRow("empty") << QString() << 10 << QString();
    // The emoji is two UTF-16 units but is kept or dropped as one character of 2 bytes: 1 + 2 = 3
    // fits, and the b after it would be the fourth byte.
    QTest::newRow("surrogate pair whole") << u"a😀b"_s << 3 << u"a😀"_s;
}

void TstPrintData::cutToAnsiWidth()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    QCOMPARE(DaYin::CutToAnsiWidth(text, bytes), expected);
}

// Each entry of `present` and `absent` is a field name and its alias joined by "=", the form
// conditionRecord() builds from the data set. An entry in `absent` only rules out that exact pair,
// so a field may still be declared under another alias.
void TstPrintData::conditionRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mainName");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString customer = u"WangLaiDanWeiMin=往来单位名称"_s;
    const QString category = u"WangLaiDanWeiFenLei=往来单位分类"_s;
    // The same field as in `category`, under the alias the summary kinds use. Having both lets a
    // row check which of the two aliases its kind declares.
    const QString summaryCategory = u"WangLaiDanWeiFenLei=往来单单位分类"_s;
    const QString handler = u"JinSouRenMin=经手人名"_s;
    const QString goods = u"PinMin=商品名称"_s;
    const QString text = u"ZonTiaoJian=统计条件"_s;
    const QString always = u"SenHeZuangTai=审核状态"_s;
    QTest::newRow("note statement") << u"ShdjTjMb"_s << u"主表"_s << QStringList{always, customer, category, handler}
                                    << QStringList{goods, text};
    QTest::newRow("detail statement") << u"ShMxTjMb"_s << u"明细表"_s << QStringList{always, customer, handler, goods}
                                      << QStringList{text};
    QTest::newRow("summary by day") << u"XstjAnRMb"_s << u"主表"_s
                                    << QStringList{customer, summaryCategory, handler, text,
                                                   u"WangLaiDanWeiHanZiLei=往来单位含子类"_s}
                                    << QStringList{goods, category};
    // A report grouped by customer has no customer condition. The kinds grouped by handler and by
    // goods likewise leave out the condition they group by.
    QTest::newRow("summary by customer") << u"XstjAnKhMb"_s << u"主表"_s << QStringList{handler, text}
                                         << QStringList{customer, goods};
    QTest::newRow("summary by handler") << u"XstjAnJsrMb"_s << u"主表"_s << QStringList{summaryCategory, text}
                                        << QStringList{handler, goods};
    QTest::newRow("detail by month") << u"XsMxtjAnYMb"_s << u"主表"_s << QStringList{customer, handler, goods, text}
                                     << QStringList{summaryCategory};
    QTest::newRow("detail by customer") << u"XsMxtjAnKhMb"_s << u"主表"_s << QStringList{handler, goods, text}
                                        << QStringList{customer};
    QTest::newRow("detail by handler") << u"XsMxtjAnJsrMb"_s << u"主表"_s << QStringList{customer, goods, text}
                                       << QStringList{handler};
    QTest::newRow("detail by goods") << u"XsMxtjAnSpMb"_s << u"主表"_s << QStringList{customer, handler, text}
                                     << QStringList{goods};
}

void TstPrintData::conditionRecord()
{
    QFETCH(QString, kind);
    QFETCH(QString, mainName);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // Creates the window from the template kind, as the program does, so the table also checks
    // that each of its kinds has a window. The unique_ptr owns it, since it gets no parent.
    std::unique_ptr<TFrmBaoBiaoDaYinBase> frm(DaYin::CreateBaoBiaoDaYin(kind, nullptr, 1));
    QVERIFY(frm);
    frm->ChuShiZhi();
    QCOMPARE(frm->MainName, mainName);
    // The statistics window's record, with a field the print window does not declare.
    DataPacket record;
    // Names ending in "Ri" become date fields, the rest text. The record deliberately lacks some
    // fields the window declares and has one, NotDeclared, that it does not: the window's own
    // declaration decides what the template sees.
    for (const QString &f : {u"QiRi"_s, u"ZhiRi"_s, u"WangLaiDanWeiMin"_s, u"JinSouRenMin"_s, u"PinMin"_s,
                             u"ZonTiaoJian"_s, u"NotDeclared"_s})
        record.addField({f, f.endsWith(u"Ri"_s) ? FieldType::Date : FieldType::Text, 200, 0});
    // The values follow the order of the field names above. The customer name of 150 Chinese
    // characters is 300 bytes, too long for the 200-byte field.
    record.appendRow({QDate(2017, 5, 1), QDate(2017, 5, 31), QString(150, u'客'), u"张三"_s, u"螺丝"_s,
                      u"起日:2017-05-01"_s, u"x"_s});
    frm->CdsTonJiTiaoJian = record;
    // One template serves all kinds here, because only the data sets are examined and not what is
    // printed.
    frm->MuBanFile = templateFile(u"shdjtj.srt"_s);
    QVERIFY(frm->ShowReport());
    ReportDataSet *tj = frm->FrxRpt1.dataSet(u"统计条件"_s);
    QVERIFY(tj);
    QVERIFY(frm->FrxRpt1.dataSet(mainName));
    QStringList declared;
    for (const ReportDataSet::Field &f : tj->fields())
        declared << f.name + u"="_s + f.alias;
    // The first four conditions are the same, in the same order, for each kind in the table.
    QCOMPARE(declared.mid(0, 4), (QStringList{u"QiRi=起日"_s, u"ZhiRi=止日"_s, u"ZangKuanZuangTai=账款状态"_s,
                                              u"SenHeZuangTai=审核状态"_s}));
    for (const QString &p : present)
        QVERIFY2(declared.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!declared.contains(a), qPrintable(a));
    // The extra field of the record must not get through to the template.
    QCOMPARE(tj->fieldIndex(u"NotDeclared"_s), -1);
    QCOMPARE(tj->rowCount(), 1);
    // Kinds grouped by customer do not declare this field, so the width is checked only where it
    // exists.
    const int c = tj->fieldIndex(u"WangLaiDanWeiMin"_s);
    if (c >= 0) // 200 bytes: 100 characters of the 150
        QCOMPARE(tj->value(0, c).toString(), QString(100, u'客'));
}

void TstPrintData::shippedTemplatesLayOutWithoutErrors()
{
    const QString index = QString::fromUtf8(readFile(templateFile(u"index.txt"_s)));
    QStringList kinds;
    for (const QString &line : index.split(u'\n')) {
        // An entry of the index has three parts separated by tabs: the kind, the template name and
        // the file. Comments and lines of another shape are skipped.
        const QStringList parts = line.split(u'\t');
        if (line.startsWith(u'#') || parts.size() != 3)
            continue;
        const QString kind = parts.at(0), file = templateFile(parts.at(2));
        kinds << kind;
        QVERIFY2(parts.at(1).size() <= 10, qPrintable(parts.at(1)));
        std::unique_ptr<TFrmDaYinBase> frm;
        // CreateDanJuDaYin gives null for a kind that is not a document, and the kind must then be
        // known to CreateBaoBiaoDaYin. The two branches differ because a document needs a header
        // and lines, while a report needs a single set of rows.
        if (auto *doc = DaYin::CreateDanJuDaYin(kind, nullptr, 1)) {
            frm.reset(doc);
            doc->ChuShiZhi();
            TCols_vo z, c;
            ShdZbzdSetPro(z);
            ShdCbzdSetPro(c);
            doc->CdsZb = packetFor(z, 1);
            doc->CdsCb = packetFor(c, 3);
        } else {
            auto *rep = DaYin::CreateBaoBiaoDaYin(kind, nullptr, 1);
            QVERIFY2(rep, qPrintable(kind));
            frm.reset(rep);
            rep->ChuShiZhi();
            // The rows are built from the window's own columns in Zbzd, which is why ChuShiZhi has
            // to run first.
            rep->Cds1 = packetFor(rep->Zbzd, 40);
        }
        frm->MuBanLeiXin = kind;
        frm->MuBanFile = file;
        QVERIFY2(frm->ShowReport(), qPrintable(file));
        QVERIFY2(frm->FrxRpt1.errors().isEmpty(), qPrintable(file + u": "_s + frm->FrxRpt1.errors().join(u'\n')));
        const QStringList t = texts(frm->FrxRpt1.document());
        // The company name comes from the settings record, so finding it shows that the template
        // prints that data set and not only its own rows.
        QVERIFY2(t.contains(u"星河五金有限公司"_s), qPrintable(file));
        // For people to look at.
        frm->FrxRpt1.exportTo(ReportEngine::ExportFormat::Png,
                              ScreenshotPath(u"template_"_s + QFileInfo(file).completeBaseName() + u".png"_s));
    }
    // One default template at least for every kind.
    for (const QString &kind : DaYin::MuBanKinds())
        QVERIFY2(kinds.contains(kind), qPrintable(kind));
}

void TstPrintData::deliveryNoteOnItsPaper_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("lines");
    // Three lines leave seven blank rows up to the default minimum of 10, so each paper has to
    // hold ten rows with its header and totals.
    QTest::newRow("A4") << u"shd_a4.srt"_s << QSizeF(210, 297) << 3;
    QTest::newRow("241 x 140") << u"shd_241x140.srt"_s << QSizeF(241, 140) << 3;
    QTest::newRow("241 x 93.1") << u"shd_241x93.srt"_s << QSizeF(241, 93.1) << 3;
}

void TstPrintData::deliveryNoteOnItsPaper()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, paper);
    QFETCH(int, lines);

    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, lines);
    frm.MuBanFile = templateFile(file);
    QVERIFY(frm.ShowReport());
    const ReportDocument &doc = frm.FrxRpt1.document();
    // The whole note, minimum rows included, on one sheet of its paper.
    QCOMPARE(doc.pages.size(), 1);
    // Sizes are in millimetres and may be fractional, as 93.1 is, so they are compared with a
    // small tolerance.
    QVERIFY(qAbs(doc.pages.first().size.width() - paper.width()) < 0.01);
    QVERIFY(qAbs(doc.pages.first().size.height() - paper.height()) < 0.01);
    QCOMPARE(objectTexts(doc, u"BlankNo"_s), numbers(lines + 1, 10));
    // Lines of 1.25 + 2.25 + 3.25: the total and its capitals.
    QCOMPARE(objectTexts(doc, u"Capitals"_s), QStringList{u"陆元柒角伍分整"_s});
    QCOMPARE(objectTexts(doc, u"Total"_s), QStringList{u"¥6.75"_s});
    QCOMPARE(objectTexts(doc, u"Company"_s), QStringList{u"星河五金有限公司"_s});
}

void TstPrintData::everySheetOfALongNote_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lines");
    // All line counts in this table are above the default minimum of 10, so no blank rows take
    // part and the sheets break on real lines only.
    QTest::newRow("241 x 140, 12 lines") << u"shd_241x140.srt"_s << 12;
    QTest::newRow("241 x 140, 30 lines") << u"shd_241x140.srt"_s << 30;
    QTest::newRow("241 x 93.1, 12 lines") << u"shd_241x93.srt"_s << 12;
    QTest::newRow("241 x 93.1, 30 lines") << u"shd_241x93.srt"_s << 30;
    QTest::newRow("A4, 40 lines") << u"shd_a4.srt"_s << 40;
}

// A note longer than a sheet: every sheet carries the company, the title, the number, the date, the customer
// and the column titles, and 第n页 共m页; the totals and signatures close the last sheet, never alone on it.
// (With 12 lines on the continuous forms they stood alone on the second sheet, with no number or customer.)
void TstPrintData::everySheetOfALongNote()
{
    QFETCH(QString, file);
    QFETCH(int, lines);
    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, lines);
    // a long goods name among them, as a hardware shop has
    frm.CdsCb.setValue(1, frm.CdsCb.fieldIndex(u"SPMC"),
                       u"PVC 电工胶布 黑色 18mm×10m 加厚加宽耐高温阻燃型（整箱 200 卷）"_s);
    frm.MuBanFile = templateFile(file);
    QVERIFY(frm.ShowReport());
    const ReportDocument &doc = frm.FrxRpt1.document();
    QVERIFY2(frm.FrxRpt1.errors().isEmpty(), qPrintable(frm.FrxRpt1.errors().join(u'\n')));
    // With a single sheet the checks on repeated headings and on the closing totals would prove
    // nothing.
    QVERIFY(doc.pageCount() >= 2);
    QStringList lineNumbers;
    for (int i = 0; i < doc.pageCount(); ++i) {
        QStringList shown, names;
        for (const ReportPrimitive &p : doc.pages.at(i).items) {
            if (p.kind != ReportPrimitive::Kind::Text)
                continue;
            shown << doc.displayText(p).trimmed();
            names << p.objectName;
            if (p.objectName == u"LineNo"_s)
                lineNumbers << doc.displayText(p);
        }
        const QString page = u"sheet "_s + QString::number(i + 1);
        for (const QString &object : {u"Company"_s, u"Heading"_s, u"Customer"_s, u"Number"_s, u"Date"_s})
            QVERIFY2(names.contains(object), qPrintable(page + u": no "_s + object));
        QVERIFY2(shown.contains(u"星河五金有限公司"_s), qPrintable(page));
        // The sample data fills a text column with its field name and the row number, so the only
        // header row has the number "DJBH 1".
        QVERIFY2(shown.contains(u"No：DJBH 1"_s), qPrintable(page + u": "_s + shown.join(u',')));
        for (const QString &title : {u"序号"_s, u"商品名称"_s, u"数量"_s, u"单价"_s, u"金额"_s})
            QVERIFY2(shown.contains(title), qPrintable(page + u": no column title "_s + title));
        QVERIFY2(shown.contains(u"第%1页 共%2页"_s.arg(i + 1).arg(doc.pageCount())), qPrintable(page));
        const bool last = i == doc.pageCount() - 1;
        // Compared with `last` instead of merely searched for: the totals must be on the last
        // sheet and must also be missing from the earlier ones.
        QCOMPARE(names.contains(u"Total"_s), last);
        QCOMPARE(shown.contains(u"收货人（签字）："_s), last);
        if (last)
            QVERIFY2(names.contains(u"LineNo"_s), "the totals stand alone on the last sheet");
    }
    QCOMPARE(lineNumbers, numbers(1, lines)); // every line once, in order
    // kept for a look at the sheets (SENDORA_SCREENSHOT_DIR)
    frm.FrxRpt1.exportTo(ReportEngine::ExportFormat::Pdf, ScreenshotPath(QFileInfo(file).completeBaseName() + u"_"_s +
                                                                         QString::number(lines) + u".pdf"_s));
}

void TstPrintData::continuousFormsKeepOffTheTearOffStrips_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("241 x 140") << u"shd_241x140.srt"_s;
    QTest::newRow("241 x 93.1") << u"shd_241x93.srt"_s;
}

// 241 mm (9½") pin-feed paper loses its 12.7 mm strips on both sides: every printed object of the default
// continuous forms, frames included, lies between 13 and 228 mm, and the template says so.
void TstPrintData::continuousFormsKeepOffTheTearOffStrips()
{
    QFETCH(QString, file);
    TFrmSonHuoDanDaYin frm;
    frm.ChuShiZhi();
    fillNote(frm, 30);
    frm.MuBanFile = templateFile(file);
    QVERIFY(frm.ShowReport());
    const ReportDocument &doc = frm.FrxRpt1.document();
    int checked = 0;
    for (const ReportPage &page : doc.pages) {
        QCOMPARE(page.size.width(), 241.0);
        for (const ReportPrimitive &p : page.items) {
            // A line or frame is drawn centred on the edge of its rectangle, so half its width
            // lies outside. A 0.5 mm frame, for example, reaches 0.25 mm further than the
            // rectangle, and that ink must stay within the limits too.
            const double ink = qMax(double(p.lineWidth), p.frame.sides ? p.frame.width : 0.0) / 2;
            QVERIFY2(p.rect.left() - ink >= 13 && p.rect.right() + ink <= 228,
                     qPrintable(p.objectName + u": "_s + QString::number(p.rect.left()) + u" – "_s +
                                QString::number(p.rect.right())));
            ++checked;
        }
    }
    // Guards against a pass without evidence: with no or few printed objects the loop would find
    // nothing to object to.
    QVERIFY(checked > 100);
    ReportTemplate t;
    QString error;
    QVERIFY2(ReportTemplateIo::load(templateFile(file), &t, &error), qPrintable(error));
    QVERIFY2(t.description.contains(u"13 mm 到 228 mm"_s), qPrintable(t.description));
}

void TstPrintData::statementPrintsDirectlyOnLandscapeA4()
{
    const QString pdf = m_dir->filePath(u"statement.pdf"_s);
    // With no printers and an output file given, direct printing writes a PDF that can be examined
    // below.
    DaYin::SetPrinterSetup({.printers = {}, .defaultPrinter = {}, .outputPdf = pdf});
    TFrmSonHuoDanJuDuiZangDaYin frm(nullptr, 2);
    frm.ChuShiZhi();
    frm.MuBanLeiXin = u"ShdjTjMb"_s;
    frm.MuBanFile = templateFile(u"shdjtj.srt"_s);
    frm.Cds1 = packetFor(frm.Zbzd, 60);
    QVERIFY(frm.ZhiJieDaYin());
    // The printer setup is global and init() does not reset it, so it is cleared here for the
    // tests that follow.
    DaYin::SetPrinterSetup({});
    const int pages = frm.FrxRpt1.document().pageCount();
    QVERIFY(pages >= 2);
    // Two copies of every page, each 297 x 210 mm (842 x 595 pt).
    const QString text = QString::fromLatin1(readFile(pdf));
    static const QRegularExpression box(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"_s);
    int boxes = 0;
    for (const QRegularExpressionMatch &m : box.globalMatch(text)) {
        // 297 mm / 25.4 × 72 = 841.9 pt and 210 mm gives 595.3 pt. The order of the two also
        // proves landscape.
        QVERIFY(qAbs(m.captured(1).toDouble() - 841.9) < 1);
        QVERIFY(qAbs(m.captured(2).toDouble() - 595.3) < 1);
        ++boxes;
    }
    // The window was created with 2 as its second argument, the number of copies, while the
    // document holds each page once.
    QCOMPARE(boxes, 2 * pages);
    // The total of the rows: 1.25 + 2.25 + … + 60.25.
    QVERIFY(texts(frm.FrxRpt1.document()).contains(u"1,845.00"_s));
}

void TstPrintData::newHomeHoldsDefaultTemplates()
{
    TestHome home;
    QVERIFY2(home.isValid(), qPrintable(home.error));
    fb::Attachment att;
    // Opens the template database of the freshly made home with the user and password from its
    // settings.
    att.open(home.app.AppPath + u"defzt/dymb.mdb"_s, home.settings.dbUser, home.settings.dbPassword);
    const DataPacket rows = att.query(u"select mblx, mbm, mb from dymb order by mblx, mbm"_s);
    QStringList kinds;
    for (int r = 0; r < rows.rowCount(); ++r)
        kinds << rows.value(r, 0).toString();
    for (const QString &kind : DaYin::MuBanKinds())
        QVERIFY2(kinds.contains(kind), qPrintable(kind));
    const DataPacket a4 = att.query(u"select mb from dymb where mblx = 'ShdMb' and mbm = 'A4送货单'"_s);
    QCOMPARE(a4.rowCount(), 1);
    // The stored template must equal the file byte for byte, so neither its encoding nor its line
    // ends may change on the way into the database.
    QCOMPARE(a4.value(0, 0).toByteArray(), readFile(templateFile(u"shd_a4.srt"_s)));
}

// The tests create windows, so they need the application object that this macro sets up before
// running them. The moc file is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TstPrintData)
#include "tst_printdata.moc"
