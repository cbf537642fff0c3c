#pragma once

// The data a template sees: data packets turned into the report engine's named data sets with the aliases
// of the default column sets, the "系统设置" row, the blank rows "空行", the condition record "统计条件",
// and the answers of the report functions of the category "Quillon函数".

#include "common/datapacket.h"
#include "common/tcols_vo.h"
#include "report/reportdataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace DaYin {

// The category the report functions are listed under in the designer.
inline constexpr QStringView FunctionCategory = u"Quillon函数";

// `text` cut to `bytes` bytes as the system's ANSI code page (GBK) counts them: a character outside ASCII
// takes two; a character that would pass the width is left out whole.
QString CutToAnsiWidth(const QString &text, int bytes);

// The report field type of a packet field.
ReportDataSet::FieldType ReportFieldType(FieldType type);

// A packet as a data set named `name`: every field under its own name, with the alias CxXsm for every column
// of `aliases` (matched by DbZdm without regard to case) whose display mode is not lxsBiYin. Exact amounts
// become numbers; blobs become pictures.
ReportDataSet ToReportDataSet(const QString &name, const DataPacket &packet, const TCols_vo *aliases = nullptr);

// "系统设置": one row from the company settings and the logged-in operator (widths as stored).
ReportDataSet XiTonSeZhiDataSet();

// "空行": the rows xh = lines + 1 … minimum when minimum > lines, else none; alias "序号".
ReportDataSet KongHangDataSet(int lines, int minimum);

// Groups of condition fields a report print window offers in "统计条件".
enum TiaoJianGroup : unsigned
{
    TjCustomer = 0x1,        // customer fields, statements' and detail reports' aliases
    TjCustomerSummary = 0x2, // customer fields, summary reports' aliases
    TjHandler = 0x4,
    TjGoods = 0x8,
    TjText = 0x10, // the readable condition text
};
// "field=alias" of every field of the groups, the four that are always there first.
QStringList TonJiTiaoJianAliases(unsigned groups);
// "统计条件" from the statistics window's one-row record: only the fields `groups` declare (a field the
// record lacks stays empty), strings cut to their widths.
ReportDataSet TonJiTiaoJianDataSet(const DataPacket &record, unsigned groups);

// The functions every print window registers: f数字转大写金额, f单个整数转中文数. `name` is compared
// without regard to case; false when it is neither.
bool BaseFunction(const QString &name, const QVariantList &args, QVariant &result);

// Declarations and descriptions of the four functions, as the designer lists them.
struct FunctionDecl
{
    QString name;
    QString declaration;
    QString description;
};
QList<FunctionDecl> BaseFunctions();
QList<FunctionDecl> DocumentFunctions(); // f细项记录数, f最少打印行

} // namespace DaYin
