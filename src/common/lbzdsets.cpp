/*
 * Builds default grid layouts from tables of entries. Each set procedure lists its columns through
 * the small helpers below, and applySet turns the entries into column records, replacing what the
 * layout held except the position numbers. Decimal places come from one shared record at the
 * moment a set runs, so SetCurLbzdDecimals has to be called first, and a layout filled earlier
 * keeps its old numbers until its set is applied again. The chooser, master-data, delivery-header
 * and delivery-line sets also give an initial sort; the detail statement and the sales sets leave
 * the sort as they find it.
 */
#include "common/lbzdsets.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Until SetCurLbzdDecimals is called, the defaults of the struct apply: two places for each kind.
TLbzdDecimals g_decimals;

// Names the setting a column takes its decimals from, not the number itself, so that the number is
// looked up when the set runs.
enum class Dec
{
    None,
    DanJia,
    SuLiang,
    JinE
};

// An aggregate that text() and ofType() fill by position: the order of the first five members must
// stay in step with them. Members they don't name keep the defaults given here, so an entry is
// centred, editable and not importable unless something changes it.
struct Entry
{
    QString field;
    QString caption;
    TSuJuLeiXin_vo type;
    TLieXianShiFangShi xsfs;
    Dec dec = Dec::None;
    bool importable = false;
    quint8 dqfs = DqfsCenter;
    TLieTianXieFangShi txfs = ltxTianXie;
    bool readOnly = false;
};

// Gives -1 for a column without a decimal setting. That includes sjlxXs columns declared without a
// Dec, such as KDL or WLXX. The switch has no default label, so a compiler can warn when a new Dec
// is not handled.
int decimalsOf(Dec dec)
{
    switch (dec) {
    case Dec::DanJia:
        return g_decimals.DanJiaXiaoSu;
    case Dec::SuLiang:
        return g_decimals.SuLiangXiaoSu;
    case Dec::JinE:
        return g_decimals.JinEXiaoSu;
    case Dec::None:
        break;
    }
    return -1;
}

// Replaces the columns by the set's entries in table order; each field keeps the position it had, so that a
// layout re-set after loading still sorts into the user's order.
void applySet(TCols_vo &cols, std::initializer_list<Entry> entries)
{
    // Collected apart from `cols`, because the loop still looks up the old positions there; the
    // old list may only be replaced after the last entry.
    TColinfos_vo fresh;
    fresh.reserve(qsizetype(entries.size()));
    for (const Entry &e : entries) {
        TColInfo_vo c;
        // Example: a BZ column the user moved to position 7 keeps Xh 7 wherever the table lists
        // it, while a field the layout did not have starts with 0.
        const int old = cols.IndexOfDbZdm(e.field);
        c.Xh = old >= 0 ? cols.ColInfos.at(old).Xh : 0;
        c.DbZdm = e.field;
        c.CxXsm = e.caption;
        // Every column gets the same width, so widths the user had set are lost when a set is
        // applied again.
        c.Lk = 80;
        c.Dqfs = e.dqfs;
        c.Sjlx = e.type;
        c.XSFS = e.xsfs;
        c.TXfs = e.txfs;
        c.XSWS = decimalsOf(e.dec);
        c.SFZD = e.readOnly;
        c.CanInport = e.importable;
        fresh.append(c);
    }
    // Columns that are not in the table disappear here. Nothing else in `cols` changes, which is
    // why the sort needs a separate call.
    cols.ColInfos = fresh;
}

// Writes the same sort twice, as one-element lists and as the single field and direction. The two
// forms have to agree, and the lists must stay equally long, since a direction belongs to the
// field at the same index.
void setInitialSort(TCols_vo &cols, const QString &field, const QString &direction)
{
    cols.SortFields = {field};
    cols.SortValues = {direction};
    cols.SortField = field;
    cols.SortValue = direction;
    cols.SortType = SingleFieldSort;
}

Entry text(const QString &field, const QString &caption, TLieXianShiFangShi xsfs = lxsXianShi)
{
    return {field, caption, sjlxWb, xsfs};
}

Entry ofType(const QString &field, const QString &caption, TSuJuLeiXin_vo type, TLieXianShiFangShi xsfs = lxsXianShi,
             Dec dec = Dec::None)
{
    return {field, caption, type, xsfs, dec};
}

// Takes and returns the entry by value, so that it can be wrapped around text() or ofType() inside
// a table.
Entry importable(Entry e)
{
    e.importable = true;
    return e;
}

// Sets the fill-in mode, which text() and ofType() leave at ltxTianXie.
Entry lineEntry(Entry e, TLieTianXieFangShi txfs)
{
    e.txfs = txfs;
    return e;
}

// Shared by the three sales summaries, which differ just in the field and caption of the first
// column. That column is the lxsBiXian one; the six totals all use the decimals for amounts.
void xstjSet(TCols_vo &cols, const QString &groupField, const QString &groupCaption)
{
    applySet(cols, {
                       text(groupField, groupCaption, lxsBiXian),
                       ofType(u"DJZE"_s, u"单据总额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YHZE"_s, u"优惠总额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YinSZE"_s, u"应收总额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YiSZE"_s, u"已收总额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YSZYE"_s, u"应收总余额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YFZE"_s, u"运费总额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                   });
}

// The grouping column is RQ whatever the grouping is: by customer, for instance, RQ carries the
// caption for customers. PJJ is an average price and so takes the unit-price decimals, while ZSL
// takes those for quantities and zje those for amounts.
void xsMxtjSet(TCols_vo &cols, const QString &groupCaption)
{
    applySet(cols, {
                       text(u"RQ"_s, groupCaption, lxsBiXian),
                       ofType(u"ZSL"_s, u"总数量"_s, sjlxXs, lxsXianShi, Dec::SuLiang),
                       ofType(u"PJJ"_s, u"均价"_s, sjlxXs, lxsXianShi, Dec::DanJia),
                       ofType(u"zje"_s, u"总金额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                   });
}

} // namespace

// Returns a reference to the live record: a caller that keeps it sees later changes, and one that
// needs the old values has to copy them.
const TLbzdDecimals &CurLbzdDecimals()
{
    return g_decimals;
}

// Changes only what later set procedures read; layouts already built are not touched.
void SetCurLbzdDecimals(const TLbzdDecimals &decimals)
{
    g_decimals = decimals;
}

void ZtlbLbzdSetPro(TCols_vo &cols)
{
    // Built before the table because no helper sets the alignment; it is the one left-aligned
    // column in these sets.
    Entry bz = text(u"BZ"_s, u"备注"_s);
    bz.dqfs = DqfsLeft;
    applySet(cols, {
                       text(u"ZTM"_s, u"账套名"_s),
                       text(u"ZTDIR"_s, u"账套文件夹"_s),
                       ofType(u"JLRQ"_s, u"建立时间"_s, sjlxRqsj),
                       bz,
                       // empty for an account set in its folder; "host" or "host/port" for one on a server
                       text(u"FWQ"_s, u"服务器"_s),
                   });
    setInitialSort(cols, u"ZTM"_s, u"DESC"_s);
}

// Every column can be imported except LBBH and ID, which are also the lxsBiYin ones.
void SpzlLbzdSetPro(TCols_vo &cols)
{
    applySet(cols, {
                       importable(text(u"SPMC"_s, u"商品名称"_s, lxsBiXian)),
                       importable(text(u"XHGG"_s, u"型号规格"_s, lxsBiXian)),
                       importable(text(u"DW"_s, u"单位"_s)),
                       importable(ofType(u"DJ"_s, u"单价"_s, sjlxXs, lxsXianShi, Dec::DanJia)),
                       importable(text(u"BZ"_s, u"备注"_s)),
                       text(u"LBBH"_s, u"类别编号"_s, lxsBiYin),
                       importable(text(u"JM"_s, u"助记码"_s)),
                       text(u"ID"_s, u"ID"_s, lxsBiYin),
                       importable(text(u"TXM"_s, u"条形码"_s, lxsBiXian)),
                   });
    setInitialSort(cols, u"SPMC"_s, u"DESC"_s);
}

// Import leaves out LBBH and ID, as in the goods set.
void WldwzlLbzdSetPro(TCols_vo &cols)
{
    applySet(cols, {
                       importable(text(u"DWMC"_s, u"客户名称"_s)),
                       importable(text(u"KHH"_s, u"开户行"_s)),
                       importable(text(u"ZH"_s, u"账号"_s)),
                       importable(text(u"SH"_s, u"税号"_s)),
                       importable(text(u"LXR"_s, u"联系人"_s)),
                       importable(text(u"LXDH"_s, u"联系电话"_s)),
                       importable(text(u"LXDZ"_s, u"联系地址"_s)),
                       importable(text(u"DZYX"_s, u"电子邮箱"_s)),
                       importable(text(u"BZ"_s, u"备注"_s)),
                       text(u"LBBH"_s, u"类别编号"_s, lxsBiYin),
                       importable(text(u"JM"_s, u"助记码"_s)),
                       text(u"ID"_s, u"ID"_s, lxsBiYin),
                       importable(text(u"CZ"_s, u"传真"_s)),
                   });
    setInitialSort(cols, u"DWMC"_s, u"DESC"_s);
}

// The login flag KDL, the password MM and the rights QX are lxsBiYin and not importable, like LBBH
// and ID. A new column of this kind must not be wrapped in importable().
void YgzlLbzdSetPro(TCols_vo &cols)
{
    applySet(cols, {
                       importable(text(u"YGXM"_s, u"员工姓名"_s)),
                       importable(text(u"XB"_s, u"性别"_s)),
                       importable(ofType(u"CSRQ"_s, u"出生日期"_s, sjlxRq)),
                       importable(ofType(u"RQRQ"_s, u"入企日期"_s, sjlxRq)),
                       importable(text(u"SFZH"_s, u"身份证号"_s)),
                       importable(text(u"SJHM"_s, u"手机号码"_s)),
                       importable(text(u"DZYJ"_s, u"电子邮件"_s)),
                       importable(text(u"BZ"_s, u"备注"_s)),
                       text(u"LBBH"_s, u"类别编号"_s, lxsBiYin),
                       importable(text(u"JM"_s, u"助记码"_s)),
                       ofType(u"KDL"_s, u"可登录"_s, sjlxXs, lxsBiYin),
                       text(u"MM"_s, u"密码"_s, lxsBiYin),
                       text(u"QX"_s, u"权限"_s, lxsBiYin),
                       text(u"ID"_s, u"ID"_s, lxsBiYin),
                   });
    setInitialSort(cols, u"YGXM"_s, u"DESC"_s);
}

// No column here is importable. WLXX and WLDWXX are sjlxXs without a decimal setting, so their
// XSWS is -1. SHSJ is a text column, unlike LRSJ, which is sjlxRqsj.
void ShdZbzdSetPro(TCols_vo &cols)
{
    applySet(cols, {
                       text(u"LSH"_s, u"流水号"_s),
                       text(u"DJBH"_s, u"单据编号"_s),
                       text(u"DDH"_s, u"订单号"_s),
                       text(u"WLDW"_s, u"客户名称"_s),
                       text(u"JSR"_s, u"经手人"_s),
                       text(u"CYDW"_s, u"承运单位"_s),
                       text(u"CYR"_s, u"承运人"_s),
                       text(u"CYDH"_s, u"承运电话"_s),
                       text(u"YDHM"_s, u"运单号码"_s),
                       ofType(u"YF"_s, u"运费"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"DJJE"_s, u"单据金额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YHJE"_s, u"优惠金额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"BDYS"_s, u"本单应收"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YJJE"_s, u"本单已收"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YJYE"_s, u"应收余额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       ofType(u"YJQ"_s, u"已结清"_s, sjlxLj),
                       text(u"FPHM"_s, u"发票号码"_s),
                       ofType(u"YWRQ"_s, u"业务日期"_s, sjlxRq),
                       ofType(u"LRSJ"_s, u"录入时间"_s, sjlxRqsj),
                       text(u"LRY"_s, u"录入员"_s),
                       text(u"BZ"_s, u"备注"_s),
                       text(u"SHR"_s, u"审核人"_s),
                       ofType(u"YSH"_s, u"已审核"_s, sjlxLj),
                       text(u"SHSJ"_s, u"审核时间"_s),
                       text(u"DFDZ"_s, u"收货地址"_s),
                       text(u"DFDH"_s, u"收货电话"_s),
                       text(u"DFLXR"_s, u"收货人"_s),
                       ofType(u"WLXX"_s, u"WLXX"_s, sjlxXs, lxsBiYin),
                       ofType(u"WLDWXX"_s, u"WLDWXX"_s, sjlxXs, lxsBiYin),
                       text(u"WLDWID"_s, u"WLDWID"_s, lxsBiYin),
                       text(u"WLDWLBBH"_s, u"WLDWLBBH"_s, lxsBiYin),
                       text(u"JSRID"_s, u"JSRID"_s, lxsBiYin),
                       text(u"JSRLBBH"_s, u"JSRLBBH"_s, lxsBiYin),
                   });
    setInitialSort(cols, u"LSH"_s, u"DESC"_s);
}

void ShdCbzdSetPro(TCols_vo &cols)
{
    // Built before the table because no helper sets readOnly. It is the only read-only column in
    // these sets, although its fill-in mode is ltxBiTian like that of its neighbours.
    Entry je = lineEntry(ofType(u"JE"_s, u"金额"_s, sjlxXs, lxsXianShi, Dec::JinE), ltxBiTian);
    je.readOnly = true;
    applySet(cols, {
                       lineEntry(text(u"lsh"_s, u"lsh"_s, lxsBiYin), ltxBiBuTian),
                       lineEntry(ofType(u"XH"_s, u"序号"_s, sjlxZs), ltxBiBuTian),
                       lineEntry(text(u"SPMC"_s, u"商品名称"_s), ltxBiTian),
                       lineEntry(text(u"XHGG"_s, u"型号规格"_s), ltxBiTian),
                       lineEntry(text(u"DW"_s, u"单位"_s), ltxBiTian),
                       lineEntry(ofType(u"DJ"_s, u"单价"_s, sjlxXs, lxsXianShi, Dec::DanJia), ltxBiTian),
                       lineEntry(ofType(u"SL"_s, u"数量"_s, sjlxXs, lxsXianShi, Dec::SuLiang), ltxBiTian),
                       je,
                       lineEntry(text(u"BZ"_s, u"备注"_s), ltxBiTian),
                   });
    // Lines are sorted upwards by their number; the other sets with an initial sort use DESC.
    setInitialSort(cols, u"XH"_s, u"ASC"_s);
}

// Mixes header and line fields in one row, so BZ occurs once. Fill-in modes stay at the default,
// unlike in ShdCbzdSetPro, and the sort of `cols` is kept.
void ShdMxZbzdSetPro(TCols_vo &cols)
{
    applySet(cols, {
                       text(u"LSH"_s, u"流水号"_s),
                       text(u"DJBH"_s, u"单据编号"_s),
                       text(u"DDH"_s, u"订单号"_s),
                       text(u"WLDW"_s, u"客户名称"_s),
                       text(u"JSR"_s, u"经手人"_s),
                       ofType(u"YWRQ"_s, u"业务日期"_s, sjlxRq),
                       ofType(u"YSH"_s, u"已审核"_s, sjlxLj),
                       ofType(u"XH"_s, u"序号"_s, sjlxZs),
                       text(u"SPMC"_s, u"商品名称"_s),
                       text(u"XHGG"_s, u"型号规格"_s),
                       text(u"DW"_s, u"单位"_s),
                       ofType(u"DJ"_s, u"单价"_s, sjlxXs, lxsXianShi, Dec::DanJia),
                       ofType(u"SL"_s, u"数量"_s, sjlxXs, lxsXianShi, Dec::SuLiang),
                       ofType(u"JE"_s, u"金额"_s, sjlxXs, lxsXianShi, Dec::JinE),
                       text(u"BZ"_s, u"备注"_s),
                       text(u"WLDWLBBH"_s, u"WLDWLBBH"_s, lxsBiYin),
                       text(u"JSRLBBH"_s, u"JSRLBBH"_s, lxsBiYin),
                       text(u"SPLBBH"_s, u"SPLBBH"_s, lxsBiYin),
                   });
}

void XstjZbzdSetPro(TCols_vo &cols)
{
    xstjSet(cols, u"RQ"_s, u"日期"_s);
}

// The field name is stored as spelled here, in lower case, while the summary by date uses RQ. Code
// that compares DbZdm directly has to allow for both.
void XstjKhZbzdSetPro(TCols_vo &cols)
{
    xstjSet(cols, u"rq"_s, u"客户名称"_s);
}

void XstjJsrZbzdSetPro(TCols_vo &cols)
{
    xstjSet(cols, u"rq"_s, u"经手人姓名"_s);
}

void XsMxtjZbzdSetPro(TCols_vo &cols)
{
    xsMxtjSet(cols, u"日期"_s);
}

void XsMxtjKhZbzdSetPro(TCols_vo &cols)
{
    xsMxtjSet(cols, u"客户名称"_s);
}

void XsMxtjJsrZbzdSetPro(TCols_vo &cols)
{
    xsMxtjSet(cols, u"经手人姓名"_s);
}

// Goods, too, are grouped under the field RQ; only the caption tells this set from the other
// three.
void XsMxtjSpZbzdSetPro(TCols_vo &cols)
{
    xsMxtjSet(cols, u"商品"_s);
}
