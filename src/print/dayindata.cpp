/*
 * Turns program data into the named data sets and function results that a print template uses.
 * Packets are copied field by field, while the company settings, blank rows and statistics
 * conditions are built as small sets of their own. Text in the settings and condition sets is cut
 * by CutToAnsiWidth to fixed byte widths. One list from tjFields feeds both the condition aliases
 * and the condition data, so the two agree.
 */
#include "print/dayindata.h"

#include "common/fixeddecimal.h"
#include "common/utils.h"
#include "gateway/session.h"

using namespace Qt::StringLiterals;

namespace DaYin {

// With a width of 4, "A商品" uses 1 and then 3 bytes; the last character would make 5, so "A商" is
// returned.
QString CutToAnsiWidth(const QString &text, int bytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is stepped over as one character of two units, so the cut cannot leave
        // half of it behind.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const int w = text.at(i).unicode() < 0x80 ? 1 : 2;
        if (used + w > bytes)
            break;
        used += w;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

ReportDataSet::FieldType ReportFieldType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return ReportDataSet::FieldType::Integer;
    case FieldType::Fixed:
    case FieldType::Float:
        return ReportDataSet::FieldType::Number;
    case FieldType::Date:
        return ReportDataSet::FieldType::Date;
    case FieldType::Timestamp:
        return ReportDataSet::FieldType::DateTime;
    case FieldType::Boolean:
        return ReportDataSet::FieldType::Boolean;
    case FieldType::Blob:
        return ReportDataSet::FieldType::Image;
    // Text and Time leave the switch and become strings, as would a value without a case.
    case FieldType::Text:
    case FieldType::Time:
        break;
    }
    return ReportDataSet::FieldType::String;
}

// Fields are declared before rows are added, and the list fixed remembers by position which
// columns need converting.
ReportDataSet ToReportDataSet(const QString &name, const DataPacket &packet, const TCols_vo *aliases)
{
    ReportDataSet ds(name);
    const QList<FieldDef> &fields = packet.fields();
    QList<bool> fixed;
    for (const FieldDef &f : fields) {
        QString alias;
        if (aliases) {
            // A column without a match, or one whose mode is lxsBiYin, is still added, with an
            // empty alias.
            const int c = aliases->IndexOfDbZdm(f.name);
            if (c >= 0 && aliases->ColInfos.at(c).XSFS != lxsBiYin)
                alias = aliases->ColInfos.at(c).CxXsm;
        }
        ds.addField(f.name, alias, ReportFieldType(f.type));
        fixed << (f.type == FieldType::Fixed);
    }
    for (int r = 0; r < packet.rowCount(); ++r) {
        QVariantList row = packet.row(r);
        // Both bounds are needed, since a row and the field list are indexed together.
        for (qsizetype i = 0; i < row.size() && i < fixed.size(); ++i) {
            // An exact amount goes over as its double, whose shortest decimal the engine adds up exactly.
            if (fixed.at(i) && row.at(i).isValid() && !row.at(i).isNull())
                row[i] = row.at(i).value<FixedDecimal>().toDouble();
        }
        ds.addRow(row);
    }
    return ds;
}

ReportDataSet XiTonSeZhiDataSet()
{
    ReportDataSet ds(u"系统设置"_s);
    // Name, alias, value and width stay in one record so that the declared fields and the row's
    // values come out in the same order.
    struct F
    {
        QString name, alias, value;
        int width;
    };
    const QList<F> fields = {
        {u"gsm"_s, u"公司名称"_s, CurXtszInfo.GonSiMin, 50}, {u"GSDZ"_s, u"公司地址"_s, CurXtszInfo.GonSiDiZhi, 50},
        {u"LXR"_s, u"联系人"_s, CurXtszInfo.LianXiRen, 10},  {u"DH"_s, u"电话"_s, CurXtszInfo.DianHua, 50},
        {u"CZ"_s, u"传真"_s, CurXtszInfo.CuanZen, 20},       {u"YB"_s, u"邮编"_s, CurXtszInfo.YouBian, 20},
        {u"WZ"_s, u"网站"_s, CurXtszInfo.WangZan, 50},       {u"YJ"_s, u"邮件"_s, CurXtszInfo.YouJian, 20},
        {u"Dlyh"_s, u"当前操作员"_s, CurUser.Name, 20},
    };
    QVariantList row;
    for (const F &f : fields) {
        ds.addField(f.name, f.alias);
        row << CutToAnsiWidth(f.value, f.width);
    }
    ds.addRow(row);
    return ds;
}

ReportDataSet KongHangDataSet(int lines, int minimum)
{
    ReportDataSet ds(u"空行"_s);
    ds.addField(u"xh"_s, u"序号"_s, ReportDataSet::FieldType::Integer);
    // Numbering carries on after the real lines: 3 lines and a minimum of 5 give rows 4 and 5,
    // while 5 or more lines give none.
    for (int xh = lines + 1; xh <= minimum; ++xh)
        ds.addRow({xh});
    return ds;
}

namespace {

struct TjField
{
    QString name;
    QString alias;
    // Above 0 it is the greatest length in bytes as CutToAnsiWidth counts them: 6 holds three
    // Chinese characters.
    int width; // 0: not a string (date or boolean)
    ReportDataSet::FieldType type = ReportDataSet::FieldType::String;
};

// The groups are bit flags, so several can be joined with |; the four fields at the start are
// there even for 0.
QList<TjField> tjFields(unsigned groups)
{
    using T = ReportDataSet::FieldType;
    QList<TjField> f = {
        {u"QiRi"_s, u"起日"_s, 0, T::Date},
        {u"ZhiRi"_s, u"止日"_s, 0, T::Date},
        {u"ZangKuanZuangTai"_s, u"账款状态"_s, 6},
        {u"SenHeZuangTai"_s, u"审核状态"_s, 6},
    };
    if (groups & TjCustomer)
        f += {{u"WangLaiDanWeiMinGx"_s, u"往来单位名称条件方式"_s, 10},
              {u"WangLaiDanWeiMin"_s, u"往来单位名称"_s, 200},
              {u"WangLaiDanWeiFenLei"_s, u"往来单位分类"_s, 500},
              {u"WangLaiDanWeiHanZiLei"_s, u"往来单位分类统计含子类"_s, 0, T::Boolean}};
    // These are the same four field names as for TjCustomer under partly different aliases.
    // Passing both flags would declare each name twice.
    if (groups & TjCustomerSummary)
        f += {{u"WangLaiDanWeiMinGx"_s, u"往来单位名称条件方式"_s, 10},
              {u"WangLaiDanWeiMin"_s, u"往来单位名称"_s, 200},
              {u"WangLaiDanWeiFenLei"_s, u"往来单单位分类"_s, 500},
              {u"WangLaiDanWeiHanZiLei"_s, u"往来单位含子类"_s, 0, T::Boolean}};
    if (groups & TjHandler)
        f += {{u"JinSouRenMin"_s, u"经手人名"_s, 20},
              {u"JinSouRenMinGx"_s, u"经手人名条件方式"_s, 10},
              {u"JinSouRenFenLei"_s, u"经手人分类"_s, 200},
              {u"JinSouRenHanZiLei"_s, u"经手人分类统计含子类"_s, 0, T::Boolean}};
    if (groups & TjGoods)
        f += {{u"PinMin"_s, u"商品名称"_s, 200},        {u"PinMinGx"_s, u"商品名称条件方式"_s, 10},
              {u"XinHao"_s, u"商品型号"_s, 100},        {u"XinHaoGx"_s, u"商品型号条件方式"_s, 10},
              {u"SangPinFenLei"_s, u"商品分类"_s, 500}, {u"SangPinHanZiLei"_s, u"商品分类统计含子类"_s, 0, T::Boolean}};
    if (groups & TjText)
        f += {{u"ZonTiaoJian"_s, u"统计条件"_s, 1024}};
    return f;
}

} // namespace

QStringList TonJiTiaoJianAliases(unsigned groups)
{
    QStringList out;
    // An entry looks like "QiRi=起日".
    for (const TjField &f : tjFields(groups))
        out << f.name + u"="_s + f.alias;
    return out;
}

ReportDataSet TonJiTiaoJianDataSet(const DataPacket &record, unsigned groups)
{
    ReportDataSet ds(u"统计条件"_s);
    QVariantList row;
    for (const TjField &f : tjFields(groups)) {
        ds.addField(f.name, f.alias, f.type);
        // Without a record the loop still runs, so the fields get declared and a template can
        // refer to them.
        QVariant v = record.rowCount() > 0 ? record.value(0, f.name) : QVariant();
        // Dates and booleans have width 0 and keep their type; only strings are converted and cut.
        if (f.width > 0 && v.isValid())
            v = CutToAnsiWidth(v.toString(), f.width);
        row << v;
    }
    // With no record the set stays without rows, rather than getting one row of empty values.
    if (record.rowCount() > 0)
        ds.addRow(row);
    return ds;
}

QList<FunctionDecl> BaseFunctions()
{
    return {{u"f数字转大写金额"_s, u"function f数字转大写金额(xx: extended): string;"_s, u"数字到大写金额"_s},
            {u"f单个整数转中文数"_s, u"function f单个整数转中文数(xx: Integer): Integer;"_s,
             u"单个阿拉伯数字转为中文数字"_s}};
}

// BaseFunction does not answer these two; it returns false for their names.
QList<FunctionDecl> DocumentFunctions()
{
    return {{u"f细项记录数"_s, u"function f细项记录数(): Integer;"_s, u"当前单据明细记录数"_s},
            {u"f最少打印行"_s, u"function f最少打印行(): Integer;"_s, u"欲打印最少行数(不足则用空行补上)"_s}};
}

// The names compared here have to match those in BaseFunctions. For another name, result is left
// untouched.
bool BaseFunction(const QString &name, const QVariantList &args, QVariant &result)
{
    if (name.compare(u"f数字转大写金额"_s, Qt::CaseInsensitive) == 0) {
        const QVariant a = args.value(0);
        // A double is converted directly; other types, whole numbers included, go through their
        // text.
        FixedDecimal v = a.typeId() == QMetaType::Double ? FixedDecimal::fromDouble(a.toDouble())
                                                         : FixedDecimal::fromText(a.toString());
        result = JinEDaXie(v);
        return true;
    }
    if (name.compare(u"f单个整数转中文数"_s, Qt::CaseInsensitive) == 0) {
        // The sign is dropped, so -7 reads as 7; a missing or non-numeric argument counts as 0.
        result = SuZiDaXie(std::abs(args.value(0).toInt()));
        return true;
    }
    return false;
}

} // namespace DaYin
