#pragma once

// 单据条件: the widget-free half of the document list. What the filter panel of a list stands for (status,
// customer, handler, business-date node) and the SQL text each combination gives; the business-date tree's
// years; the queries of one page; the batch-settlement statement and its date presets. The windows only copy
// their controls into these records, so every text they send is built (and tested) here.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// One party filter of the panel (customer or handler): a name, or a category with or without its sub-categories.
struct TDanJuFilterParty
{
    bool enabled = false;    // 按客户查看 / 按经手人查看 ticked
    bool byCategory = false; // 分类 chosen rather than 名称 / 姓名
    bool withSub = false;    // 含子分类
    QString name;            // the name (EdtKeHuMin, EdtJinSouRenXm)
    QString lbbh;            // the category code
    QString lbPath;          // the category path, shown only
    QString codeList;        // the quoted codes of the category and all below it, joined by ","
};

// The business-date node chosen in the tree.
struct TDanJuDateNode
{
    enum Kind
    {
        All,   // the root "(所有日期)" (or nothing chosen)
        Year,  // "2024年"
        Month, // "3月" under "2024年"
        Search // "(查找结果)": the find bar's condition stands instead
    };
    Kind kind = All;
    int year = 0;
    int month = 0;
};

struct TDanJuFilter
{
    bool shenHe = false;   // 审核状态 ticked
    bool yiShenHe = false; // 已审核 (else 未审核)
    bool zhangKuan = false;
    bool yiJieQing = false; // 已结清 (else 未结清)
    TDanJuFilterParty keHu;
    TDanJuFilterParty jinShouRen;
    TDanJuDateNode date;
};

// The condition of the filter panel: empty, or a text that starts with " where ". Customer fields are wldw /
// wldwlbbh, handler fields jsr / jsrlbbh; names and codes are quoted, the code list is taken as the picker
// built it (quoted codes). Never tests yx.
QString DanJuTiaoJianSql(const TDanJuFilter &filter);

// The text of a date-tree node's caption: "2024年", "3月"; 0 when the caption is not one.
int DanJuYearOfCaption(const QString &caption);
int DanJuMonthOfCaption(const QString &caption);

// The years the business-date tree shows, from the answer to "select max(ywrq) as maxVar, min(ywrq) as MinVar
// from <view> where yx = 1": `hasRow` false gives the current year alone; empty dates read as 1899; a last year
// before the current year becomes the current year, a first year before 1900 the last year.
struct TDanJuYearRange
{
    int first = 0; // earliest
    int last = 0;  // latest
};
TDanJuYearRange DanJuYearRange(bool hasRow, const QVariant &minVar, const QVariant &maxVar, int currentYear);

// The two statements of one page load of a document list: [0] the count ("jls"), [1] the page.
// `selectList` is "select f1, f2, ..." of the header layout, `order` the sort clause without "order by".
QStringList DanJuPageSqls(const QString &selectList, const QString &view, const QString &condition,
                          const QString &order, int page, int perPage);
// The same queries as the list's base table allows them faster, when the condition and the sort only name
// fields the base table holds (`tableFields`, any case); otherwise DanJuPageSqls. Same rows in the same order:
// the view must have exactly one row per row of the table, keyed by lsh.
QStringList DanJuFastPageSqls(const QString &selectList, const QString &view, const QString &table,
                              const QStringList &tableFields, const QString &condition, const QString &order, int page,
                              int perPage);

// The filter panel's condition as the page queries send it: on the base table (alias z) with the partner and
// employee tables joined where a category is asked for (alias w, y), the settlement state computed from the
// amounts as the view computes it. Same notes as DanJuTiaoJianSql over the view, which has one row per header.
struct TDanJuBaseQuery
{
    QString from;  // "shdzb z" + joins
    QString where; // empty or " where ..."
};
TDanJuBaseQuery DanJuTiaoJianOnTable(const TDanJuFilter &filter, const QString &table);
// The count and page queries over a base query; the view is read for the page's keys only. `order` must name
// table fields only (`tableFields`), else the plain DanJuPageSqls with `viewCondition` are returned. Equal sort
// values are ordered by the key (descending). With `knownCount` (the count the condition had, -1 unknown), a page
// in the second half is read backwards from the end: the caller compares the count it gets with the one it gave
// and asks again with the new count when they differ.
QStringList DanJuBasePageSqls(const QString &selectList, const QString &view, const TDanJuBaseQuery &base,
                              const QStringList &tableFields, const QString &viewCondition, const QString &order,
                              int page, int perPage, int knownCount = -1);

// The refresh query of one document: select list + " from " + view + " where lsh = " + quoted key.
QString DanJuRecordSql(const QString &selectList, const QString &view, const QString &lsh);

// ---- batch settlement

struct TPiLiangJieZangArgs
{
    bool byNumbers = false; // 按单据编号结账; otherwise by customer and period
    QString numbers;        // the number box, trimmed
    bool keHu = false;
    QString keHuMin;
    bool jinShouRen = false;
    QString jinShouRenMin;
    QDate qiRi, zhiRi; // both days included
};

// "update <table> set yjje = ..." as the list sends it for a confirmed selection (every value quoted).
QString PiLiangJieZangSql(const QString &table, const TPiLiangJieZangArgs &args);

// Date presets of the settlement dialog (weeks begin on Sunday), in the order of its list.
QStringList PiLiangJieZangPresets(); // "今天", "昨天", "本月", "上月", "本周", "上周", "今年", "去年"
// False for an unknown preset (the dates are left alone).
bool PiLiangJieZangPreset(const QString &preset, const QDate &today, QDate &qiRi, QDate &zhiRi);
