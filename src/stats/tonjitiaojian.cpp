/*
 * Turns one set of report conditions into the outputs that must agree with each other: an SQL
 * WHERE clause, a readable sentence and a one-row record for printing. The three builders walk the
 * same condition structure and mostly skip whatever is unticked or on a hidden panel, so a new
 * condition has to be added to each of them. They check nothing themselves; TonJiJianCha is the
 * separate test that returns the first warning for a caller to show. The date helpers are
 * independent of this and turn a preset's text into a start and end date.
 */
#include "stats/tonjitiaojian.h"

#include "common/utils.h"
#include "print/dayindata.h"

using namespace Qt::StringLiterals;

namespace {

// Every phrase of the readable text is followed by this separator, and TonJiCaXunTiaoJian removes
// the last one by its length, so both uses must share this constant.
const QString And = u" 且 "_s;

QString sqlDate(const QDate &d)
{
    // Month and day carry no leading zero, so 1 March 2024 is written as 2024-3-1 inside the
    // literal.
    return QuotedStr(d.toString(u"yyyy-M-d"_s));
}

// Piece 5 or 6: a name compared with its relation, or the category code (with its sub-categories: the list).
QString partyPiece(const TTonJiDuiXiang &p, const QString &nameField, const QString &listOpening,
                   const QString &codeField)
{
    if (!p.byCategory)
        return u" and "_s + nameField + u" "_s + GetGxSql(p.relation, p.name);
    // The list opening already holds the " and ", the column and the opening bracket, so only the
    // codes and the closing bracket are added here.
    if (p.withSub)
        return listOpening + QuotedCodeList(p.codeList) + u")"_s;
    return u" and "_s + codeField + u" = "_s + QuotedStr(p.code);
}

QString partyPhrase(const TTonJiDuiXiang &p, const QString &nameLabel, const QString &categoryLabel)
{
    if (!p.byCategory)
        return u"“"_s + nameLabel + u"”"_s + p.relation + u"“"_s + p.name + u"”"_s;
    return u"“"_s + categoryLabel + (p.withSub ? u"”包含于“"_s : u"”等于“"_s) + p.path + u"”"_s;
}

QString stateText(bool ticked, const QString &text)
{
    return ticked ? text : u"不限"_s;
}

// Describes one column of the condition record. The width also decides how a value is stored:
// above 0 it is converted to text and cut, at 0 it goes in with its own type.
struct CdsField
{
    const char16_t *name;
    FieldType type;
    int width; // bytes; 0 for dates and ticks
};

} // namespace

QStringList TonJiGuanXi()
{
    // These texts are also the keys GetGxSql compares with, and they are copied as they stand into
    // the readable text and the record. Changing one here without changing it there leads to the
    // error message.
    return {u"包含"_s, u"不包含"_s, u"等于"_s, u"不等于"_s};
}

QString GetGxSql(const QString &relation, const QString &text)
{
    if (relation == u"等于")
        return u"="_s + QuotedStr(text);
    // The percent signs are added before quoting so that they end up inside the literal: 五金
    // becomes like '%五金%'.
    if (relation == u"包含")
        return u" like "_s + QuotedStr(u"%"_s + text + u"%"_s);
    if (relation == u"不等于")
        return u"<>"_s + QuotedStr(text);
    if (relation == u"不包含")
        return u" not like "_s + QuotedStr(u"%"_s + text + u"%"_s);
    ShowTiShi(u"关系错误！"_s);
    return {};
}

QString TonJiDaXie(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Only a to z are moved, by their distance from a, so Chinese text, digits and accented
        // letters stay unchanged.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

QString TonJiSqlTiaoJian(const TTonJiTiaoJian &t, TTonJiClauseForm form)
{
    // Both ends are inclusive, so equal dates select a single day.
    const QString dates = u"ywrq >= "_s + sqlDate(t.qiRi) + u" and ywrq <="_s + sqlDate(t.zhiRi);
    QString sql = form == TTonJiClauseForm::NoteLedger ? QString(u" where yx = 1 and "_s + dates)
                                                       : QString(u" where "_s + dates + u" and yx = 1"_s);
    // Any text other than 已结清 selects yjq = 0; the audit test below works the other way round,
    // with any text other than 未审核 selecting ysh = 1.
    if (t.shows(TjpState) && t.zangKuan)
        sql += u" and yjq = "_s + (t.zangKuanText == u"已结清" ? u"1"_s : u"0"_s);
    if (t.shows(TjpState) && t.senHe)
        sql += t.senHeText == u"未审核" ? u" and ysh = 0"_s : u" and ysh = 1"_s;
    if (t.shows(TjpCustomer) && t.keHu.ticked)
        sql += partyPiece(t.keHu, u"wldw"_s, u" and WLDWLBBH in ("_s, u"WLDWLBBH"_s);
    if (t.shows(TjpHandler) && t.jinSouRen.ticked)
        sql += partyPiece(t.jinSouRen, u"jsr"_s,
                          form == TTonJiClauseForm::LineLedger ? u" and JsRLBBH in ("_s : u" and JSRLBBH in ("_s,
                          u"JSRLBBH"_s);
    // The note ledger leaves goods out even when the goods panel is shown and ticked.
    if (form != TTonJiClauseForm::NoteLedger && t.shows(TjpGoods) && t.sangPin.ticked) {
        const TTonJiSangPin &g = t.sangPin;
        if (!g.byCategory) {
            // Name and model are ticked separately: with both, the two tests are joined by and;
            // with neither, goods add nothing to the clause.
            if (g.pinMin)
                sql += u" and spmc "_s + GetGxSql(g.pinMinGx, g.pinMinText);
            if (g.xinHao)
                sql += u" and xhgg "_s + GetGxSql(g.xinHaoGx, g.xinHaoText);
        } else if (g.withSub) {
            sql += u" and SPLBBH in ("_s + QuotedCodeList(g.codeList) + u")"_s;
        } else {
            sql += u" and SPLBBH = "_s + QuotedStr(g.code);
        }
    }
    return sql;
}

QString TonJiCaXunTiaoJian(const TTonJiTiaoJian &t)
{
    QString text =
        u"“日期范围”在“"_s + t.qiRi.toString(u"yyyy/M/d"_s) + u"至"_s + t.zhiRi.toString(u"yyyy/M/d"_s) + u"”"_s + And;
    if (t.shows(TjpState) && t.zangKuan)
        text += (t.zangKuanText == u"已结清" ? u"“款项已结清”"_s : u"“款项未结清”"_s) + And;
    if (t.shows(TjpState) && t.senHe)
        text += (t.senHeText == u"未审核" ? u"“单据未审核”"_s : u"“单据已审核”"_s) + And;
    if (t.shows(TjpCustomer) && t.keHu.ticked)
        text += partyPhrase(t.keHu, u"客户名称"_s, u"客户分类"_s) + And;
    if (t.shows(TjpHandler) && t.jinSouRen.ticked)
        text += partyPhrase(t.jinSouRen, u"经手人"_s, u"经手人分类"_s) + And;
    if (t.shows(TjpGoods) && t.sangPin.ticked) {
        const TTonJiSangPin &g = t.sangPin;
        if (!g.byCategory) {
            if (g.pinMin)
                text += u"“商品名称”"_s + g.pinMinGx + u"“"_s + g.pinMinText + u"”"_s + And;
            if (g.xinHao)
                text += u"“型号规格”"_s + g.xinHaoGx + u"“"_s + g.xinHaoText + u"”"_s + And;
        } else {
            text += u"“商品分类"_s + (g.withSub ? u"”包含于“"_s : u"”等于“"_s) + g.path + u"”"_s + And;
        }
    }
    // The date phrase is always present, so there is always a trailing separator to take off.
    text.chop(And.size());
    return text;
}

DataPacket TonJiTiaoJianCds(const TTonJiTiaoJian &t, const TTonJiCdsForm &form, const QString &text)
{
    // The order of this list is the order of the record's columns, and the set lambda relies on
    // that when it uses a column's index to look up its width here.
    QList<CdsField> fields = {
        {u"QiRi", FieldType::Date, 0},
        {u"ZhiRi", FieldType::Date, 0},
        {u"ZangKuanZuangTai", FieldType::Text, 6},
        {u"SenHeZuangTai", FieldType::Text, 6},
    };
    if (form.withText)
        fields.append({u"ZonTiaoJian", FieldType::Text, 1024});
    fields += {
        {u"WangLaiDanWeiMinGx", FieldType::Text, 10},   {u"WangLaiDanWeiMin", FieldType::Text, 200},
        {u"WangLaiDanWeiFenLei", FieldType::Text, 500}, {u"WangLaiDanWeiHanZiLei", FieldType::Boolean, 0},
        {u"JinSouRenMin", FieldType::Text, 20},         {u"JinSouRenMinGx", FieldType::Text, 10},
        {u"JinSouRenFenLei", FieldType::Text, 200},     {u"JinSouRenHanZiLei", FieldType::Boolean, 0},
    };
    if (form.withGoods)
        fields += {
            {u"PinMin", FieldType::Text, 200},        {u"PinMinGx", FieldType::Text, 10},
            {u"XinHao", FieldType::Text, 100},        {u"XinHaoGx", FieldType::Text, 10},
            {u"SangPinFenLei", FieldType::Text, 500}, {u"SangPinHanZiLei", FieldType::Boolean, 0},
        };

    DataPacket cds;
    for (const CdsField &f : fields)
        cds.addField({QString::fromUtf16(f.name), f.type, f.width, 0});
    // The record's only row has to exist before set can write to row 0.
    cds.appendRow({});
    auto set = [&](const char16_t *name, const QVariant &value) {
        const int i = cds.fieldIndex(QStringView(name));
        // A name without a column is skipped without any message, so a misspelt field name would
        // simply leave its column empty.
        if (i < 0)
            return;
        const CdsField &f = fields.at(i);
        cds.setValue(0, i, f.width > 0 ? QVariant(DaYin::CutToAnsiWidth(value.toString(), f.width)) : value);
    };

    set(u"QiRi", t.qiRi);
    set(u"ZhiRi", t.zhiRi);
    if (form.withText)
        set(u"ZonTiaoJian", text);
    // The sales windows leave the fields of a hidden panel empty; the statements always write their state,
    // customer and handler groups.
    auto writes = [&](unsigned panel) { return !form.salesRules || t.shows(panel); };
    if (writes(TjpState)) {
        set(u"ZangKuanZuangTai", stateText(t.zangKuan, t.zangKuanText));
        set(u"SenHeZuangTai", stateText(t.senHe, t.senHeText));
    }
    auto party = [&](const TTonJiDuiXiang &p, const char16_t *gx, const char16_t *name, const char16_t *path,
                     const char16_t *sub) {
        // At most one of name and category is filled; the other gets the placeholders 无 and 不限. An
        // unticked party gets placeholders for both, while the sub-category flag is written as it
        // stands in each case.
        const bool byName = p.ticked && !p.byCategory;
        set(gx, byName ? p.relation : u"无"_s);
        set(name, byName ? p.name : u"不限"_s);
        set(path, p.ticked && p.byCategory ? p.path : u"不限"_s);
        set(sub, p.withSub);
    };
    if (writes(TjpCustomer))
        party(t.keHu, u"WangLaiDanWeiMinGx", u"WangLaiDanWeiMin", u"WangLaiDanWeiFenLei", u"WangLaiDanWeiHanZiLei");
    if (writes(TjpHandler))
        party(t.jinSouRen, u"JinSouRenMinGx", u"JinSouRenMin", u"JinSouRenFenLei", u"JinSouRenHanZiLei");
    // Unlike the groups above, goods need their panel shown whether or not salesRules is set.
    if (form.withGoods && t.shows(TjpGoods)) {
        const TTonJiSangPin &g = t.sangPin;
        const bool byName = g.ticked && !g.byCategory;
        set(u"PinMinGx", byName && g.pinMin ? g.pinMinGx : u"无"_s);
        set(u"PinMin", byName && g.pinMin ? g.pinMinText : u"不限"_s);
        set(u"XinHaoGx", byName && g.xinHao ? g.xinHaoGx : u"无"_s);
        set(u"XinHao", byName && g.xinHao ? g.xinHaoText : u"不限"_s);
        set(u"SangPinFenLei", g.ticked && g.byCategory ? g.path : u"不限"_s);
        set(u"SangPinHanZiLei", g.withSub);
    }
    return cds;
}

QString TonJiJianCha(const TTonJiTiaoJian &t)
{
    // The order of the checks decides which warning appears when several apply, since the first
    // one returns.
    if (t.qiRi > t.zhiRi)
        return u"统计时间段中止日应该大于等于起日！"_s;
    const bool keHu = t.shows(TjpCustomer) && t.keHu.ticked;
    const bool jinSouRen = t.shows(TjpHandler) && t.jinSouRen.ticked;
    const bool sangPin = t.shows(TjpGoods) && t.sangPin.ticked;
    if (keHu && !t.keHu.byCategory && t.keHu.name.isEmpty())
        return u"选择了按客户名称统计，则客户名称不能为空！"_s;
    if (keHu && t.keHu.byCategory && t.keHu.code.isEmpty())
        return u"选择了按客户分类统计，则必须指定客户分类！"_s;
    if (jinSouRen && !t.jinSouRen.byCategory && t.jinSouRen.name.isEmpty())
        return u"选择了按经手人名统计，则经手人姓名不能为空！"_s;
    if (jinSouRen && t.jinSouRen.byCategory && t.jinSouRen.code.isEmpty())
        return u"选择了按经手人分类统计，则必须指定经手人分类！"_s;
    if (sangPin && !t.sangPin.byCategory && t.sangPin.pinMinText.isEmpty())
        return u"选择了按商品名统计，则商品名不能为空！"_s;
    if (sangPin && t.sangPin.byCategory && t.sangPin.code.isEmpty())
        return u"选择了按商品分类统计，则必须指定商品分类！"_s;

    // The texts that enter the clause: no control characters, no longer than the column they are compared with.
    struct Text
    {
        bool used;
        // A reference into the caller's conditions, valid because the array lives only during this
        // call.
        const QString &value;
        QString label;
        int width;
    };
    const Text texts[] = {
        {keHu && !t.keHu.byCategory, t.keHu.name, u"客户名称"_s, 100},
        {jinSouRen && !t.jinSouRen.byCategory, t.jinSouRen.name, u"经手人姓名"_s, 50},
        {sangPin && !t.sangPin.byCategory && t.sangPin.pinMin, t.sangPin.pinMinText, u"商品名称"_s, 100},
        {sangPin && !t.sangPin.byCategory && t.sangPin.xinHao, t.sangPin.xinHaoText, u"型号规格"_s, 100},
    };
    for (const Text &x : texts) {
        if (!x.used)
            continue;
        if (!IsPrintableText(x.value))
            return x.label + u"中含有无法识别的字符！"_s;
        // The size counts UTF-16 units, not bytes, so 100 common Chinese characters still pass a
        // limit of 100, whereas the record's widths are in bytes.
        if (x.value.size() > x.width)
            return x.label + u"不能超过"_s + QString::number(x.width) + u"个字符！"_s;
    }
    return {};
}

QStringList TonJiRiQiXiang(TTonJiPresets kind)
{
    // TonJiRiQi calculates with the positions in these lists, so inserting or reordering an item
    // means adjusting its index arithmetic as well.
    switch (kind) {
    case TTonJiPresets::Base:
        return {u"今天"_s,  u"昨天"_s,  u"前天"_s,  u"本月"_s, u"前1月"_s, u"前2月"_s, u"前3月"_s, u"本周"_s,
                u"前1周"_s, u"前2周"_s, u"前3周"_s, u"今年"_s, u"前1年"_s, u"前2年"_s, u"前3年"_s};
    case TTonJiPresets::Month:
        return {u"近3月"_s, u"近6月"_s, u"今年"_s, u"近2年"_s, u"近3年"_s};
    case TTonJiPresets::Year:
        return {u"近3年"_s, u"近4年"_s, u"近5年"_s, u"近6年"_s, u"近7年"_s};
    }
    return {};
}

QDate TonJiYueChu(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate TonJiYueMo(const QDate &d)
{
    // The length comes from the month itself, so February 2024 ends on the 29th and February 2023
    // on the 28th.
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QDate TonJiNianChu(const QDate &d)
{
    return QDate(d.year(), 1, 1);
}

QDate TonJiNianMo(const QDate &d)
{
    return QDate(d.year(), 12, 31);
}

bool TonJiRiQi(TTonJiPresets kind, const QString &item, const QDate &today, QDate &qiRi, QDate &zhiRi)
{
    const int index = int(TonJiRiQiXiang(kind).indexOf(item));
    // On failure both output dates keep the values they had.
    if (index < 0 || !today.isValid())
        return false;
    const QDate t = today;
    switch (kind) {
    // The remainder by 7 turns Sunday into 0 days back and Wednesday into 3, so Wednesday 13 March
    // 2024 leads to Sunday 10 March.
    case TTonJiPresets::Base: {
        // Qt numbers Monday 1 .. Sunday 7; weeks here begin on Sunday.
        auto sundayOf = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        if (index <= 2) { // 今天, 昨天, 前天
            qiRi = zhiRi = t.addDays(-index);
        } else if (index == 3) { // 本月
            qiRi = TonJiYueChu(t);
            zhiRi = t;
        } else if (index <= 6) { // 前1月 .. 前3月
            // Going to the first of the month before stepping back avoids short months. With today
            // 31 March 2024, 前1月 has index 4 and gives 1 to 29 February.
            qiRi = TonJiYueChu(t).addMonths(-(index - 3));
            zhiRi = TonJiYueMo(qiRi);
        } else if (index == 7) { // 本周
            qiRi = sundayOf(t);
            zhiRi = t;
        } else if (index <= 10) { // 前1周 .. 前3周
            // For Wednesday 13 March 2024, 前1周 has index 8: seven days back is 6 March, whose week
            // runs from Sunday 3 to Saturday 9 March.
            qiRi = sundayOf(t.addDays(-7 * (index - 7)));
            zhiRi = qiRi.addDays(6);
        } else if (index == 11) { // 今年
            qiRi = TonJiNianChu(t);
            zhiRi = t;
        } else { // 前1年 .. 前3年
            qiRi = QDate(t.year() - (index - 11), 1, 1);
            zhiRi = TonJiNianMo(qiRi);
        }
        return true;
    }
    case TTonJiPresets::Month: {
        // The current month counts as one of the months, so 近3月 goes back only 2: any day in May
        // 2024 gives 1 March to 31 May.
        static const int back[] = {2, 5}; // 近3月, 近6月: months back from today
        if (index <= 1)
            qiRi = t.addMonths(-back[index]);
        else // 今年, 近2年, 近3年: 1 January of this year, of the previous one, of two years back
            qiRi = QDate(t.year() - (index - 2), 1, 1);
        qiRi = TonJiYueChu(qiRi);
        // The end is the last day of the current month and may lie after today, unlike 本月 and 今年
        // of the base presets, which stop at today.
        zhiRi = TonJiYueMo(t);
        return true;
    }
    case TTonJiPresets::Year: {
        // The current year is included in the count, so 近3年 at index 0 goes back 24 months: in
        // 2024 it covers 1 January 2022 to 31 December 2024.
        const int years = index + 3; // 近3年 .. 近7年
        qiRi = TonJiNianChu(t.addMonths(-12 * (years - 1)));
        zhiRi = TonJiNianMo(t);
        return true;
    }
    }
    return false;
}
