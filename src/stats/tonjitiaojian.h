#pragma once

// 统计条件: the widget-free half of the statistics and statement windows. What the condition pane stands for
// (dates, settlement and audit state, customer, handler, goods), and what it gives: the WHERE clause
// (fSqlTiaoJian), the readable condition text (fCaXunTiaoJian), the one-row condition record handed to printing
// (CdsTonJiTiaoJian), the checks before a run and the date presets. The windows copy their controls into a
// TTonJiTiaoJian and take every text from here, so each of them is built and tested in one place.

#include "common/datapacket.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The panels of the condition pane that a window may hide (the date panel is always there).
enum TTonJiPanel : unsigned
{
    TjpState = 0x1,    // 账款状态, 审核状态
    TjpCustomer = 0x2, // 客户信息
    TjpHandler = 0x4,  // 经手人
    TjpGoods = 0x8,    // 商品资料
    TjpAll = 0xF,
};

// The four relations of a name combo, in the order the combos list them; "等于" is the default.
QStringList TonJiGuanXi();

// The customer or handler condition: a name with a relation, or a category with or without its sub-categories.
struct TTonJiDuiXiang
{
    bool ticked = false;                       // 客户信息 / 经手人
    bool byCategory = false;                   // 客户分类 / 员工分类 chosen rather than the name
    QString relation = QStringLiteral("等于"); // of the name
    QString name;
    QString path;     // the category path, shown (EdtDanWeiFenLei)
    QString code;     // the category code (EdtDanWeiLbbh)
    QString codeList; // the quoted codes of the category and all below it (EdtDanWeiFenLeiQuan)
    bool withSub = false;
};

// The goods condition: name and model, each with a relation and its own tick, or a category.
struct TTonJiSangPin
{
    bool ticked = false;     // 商品资料
    bool byCategory = false; // 商品分类 chosen rather than 商品
    bool pinMin = false;     // 品名
    QString pinMinGx = QStringLiteral("等于");
    QString pinMinText;
    bool xinHao = false; // 型号
    QString xinHaoGx = QStringLiteral("等于");
    QString xinHaoText;
    QString path, code, codeList;
    bool withSub = false;
};

struct TTonJiTiaoJian
{
    QDate qiRi, zhiRi;
    bool zangKuan = false;                           // 账款状态 ticked
    QString zangKuanText = QStringLiteral("已结清"); // "已结清" or "未结清"
    bool senHe = false;                              // 审核状态 ticked
    QString senHeText = QStringLiteral("已审核");    // "已审核" or "未审核"
    TTonJiDuiXiang keHu;                             // customer
    TTonJiDuiXiang jinSouRen;                        // handler
    TTonJiSangPin sangPin;                           // goods
    unsigned panels = TjpAll; // the panels the window shows; a hidden panel's conditions never apply
    bool shows(unsigned panel) const { return (panels & panel) != 0; }
};

// How a family opens and spells its clause.
enum class TTonJiClauseForm
{
    Sales,      // " where ywrq >= a and ywrq <=b and yx = 1", then state, customer, handler, goods
    NoteLedger, // " where yx = 1 and ywrq >= a and ywrq <=b", then state, customer, handler (送货单据对账)
    LineLedger, // as Sales, the handler category list written " and JsRLBBH in (" (送货明细对账)
};

// The SQL comparison for a relation and a text: "=" + the literal, " like " + the literal of "%text%",
// "<>" + the literal, " not like " + the literal of "%text%" ("%" and "_" typed keep their pattern meaning).
// Any other relation shows "关系错误！" and gives an empty text.
QString GetGxSql(const QString &relation, const QString &text);
// The summary family's name texts: ASCII letters a to z in upper case, everything else as it is.
QString TonJiDaXie(const QString &text);

// The WHERE clause of a family: the pieces in their order, every name and code quoted, a code list that is
// not made of quoted codes entering as one literal.
QString TonJiSqlTiaoJian(const TTonJiTiaoJian &t, TTonJiClauseForm form);

// The readable condition text of the sales windows, "“日期范围”在“2024/3/1至2024/3/31” 且 “客户名称”等于“东风五金”":
// every phrase followed by " 且 ", the last one taken off again.
QString TonJiCaXunTiaoJian(const TTonJiTiaoJian &t);

// The one-row condition record. `withGoods`: the goods fields exist (detail sales windows, line ledger);
// `withText`: ZonTiaoJian exists (sales windows) and holds `text`. `salesRules`: a group is written only when its
// panel is shown (the statements always write state, customer and handler). Strings are cut to their widths
// counted in GBK bytes.
struct TTonJiCdsForm
{
    bool withGoods = false;
    bool withText = false;
    bool salesRules = true;
};
DataPacket TonJiTiaoJianCds(const TTonJiTiaoJian &t, const TTonJiCdsForm &form, const QString &text = {});

// The checks before a run (BeforetonJiCheck, after the texts were trimmed): the first warning that applies, or an
// empty text. Beyond the seven of the windows, a name or model with control characters ("客户名称中含有无法识别的
// 字符！") or longer than its column ("客户名称不能超过100个字符！") is refused: neither can name a record, and the
// database would not take every such text.
QString TonJiJianCha(const TTonJiTiaoJian &t);

// Date presets. The base presets of every window ("今天" … "前3年", default "前1月"); a week runs from Sunday to
// Saturday. The month windows' presets ("近3月" … "近3年") and the year windows' ("近3年" … "近7年") end on
// month and year boundaries. False for an item the list does not have.
enum class TTonJiPresets
{
    Base,
    Month,
    Year,
};
QStringList TonJiRiQiXiang(TTonJiPresets kind);
bool TonJiRiQi(TTonJiPresets kind, const QString &item, const QDate &today, QDate &qiRi, QDate &zhiRi);
// Where the month and year windows move a start or end date the operator set.
QDate TonJiYueChu(const QDate &d); // first day of its month
QDate TonJiYueMo(const QDate &d);  // last day of its month
QDate TonJiNianChu(const QDate &d);
QDate TonJiNianMo(const QDate &d);
