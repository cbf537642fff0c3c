/*
 * Builds the main menu's table once and words the two messages shown when an entry cannot be
 * opened. The helpers fill a TMenuEntry for each kind, and buildEntries lines them up in the order
 * the menu shows them. An entry carries its own code: a window factory for tabs, or a function
 * that receives the main window for dialogs and commands. Permissions named in an entry are tested
 * before it runs, while entries with NoQx leave any test to the function they call.
 */
#include "app/menutable.h"

#include "app/accountsetcommands.h"
#include "app/passwordcommands.h"
#include "app/tfrmbianhaobuize.h"
#include "app/tfrmcaozuoyuanguanli.h"
#include "app/tfrmputonsezhi.h"
#include "app/tfrmupdateform.h"
#include "app/tfrmxitonsezhi.h"
#include "app/tfrmzucuangkou.h"
#include "delivery/tfrmsonhuodanguanli.h"
#include "gateway/permissions.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"
#include "gateway/session.h"
#include "stats/tfrmsonhuotonji.h"
#include "stats/tfrmxiaosoutonji.h"

using namespace Qt::StringLiterals;

namespace {

// The kind is not set because Separator is the default; the path names the menu that holds the
// line and has no caption of its own.
TMenuEntry separator(const QStringList &where)
{
    TMenuEntry e;
    e.path = where;
    return e;
}

// Leaving out the factory is allowed: the entry still has its place in the table, but available()
// returns false for it.
TMenuEntry tabWindow(const QStringList &path, const QString &name, int qx, TWindowFactory window = {})
{
    TMenuEntry e;
    e.kind = TMenuEntry::TabWindow;
    e.path = path;
    e.name = name;
    e.qx = qx;
    e.window = std::move(window);
    return e;
}

// For Modal and Command entries, which run a function; with an empty run, available() is false.
TMenuEntry action(TMenuEntry::Kind kind, const QStringList &path, const QString &name, int qx,
                  std::function<void(TFrmZuCuangKou &)> run = {})
{
    TMenuEntry e;
    e.kind = kind;
    e.path = path;
    e.name = name;
    e.qx = qx;
    e.run = std::move(run);
    return e;
}

// The order of the lines is the order of the menu. The last part of a path is the caption and the
// parts before it are menus: {xt, sz, "系统设置"} puts 系统设置 into the sub-menu 相关设置 of 系统维护.
QList<TMenuEntry> buildEntries()
{
    const QString xt = u"系统维护"_s, yw = u"业务管理"_s, dz = u"送货对账"_s, zt = u"整体统计"_s, mx = u"明细统计"_s;
    const QString sz = u"相关设置"_s;
    QList<TMenuEntry> m;

    m << action(TMenuEntry::Modal, {xt, sz, u"系统设置"_s}, u"mnXiTonSeZhi"_s, Qx::XiTonSeZhi, [](TFrmZuCuangKou &w) {
        TFrmXiTonSeZhi dlg(&w);
        dlg.exec();
    });
    m << action(TMenuEntry::Modal, {xt, sz, u"杂项设置"_s}, u"mnPuTonSeZhi"_s, TMenuEntry::NoQx, [](TFrmZuCuangKou &w) {
        TFrmPuTonSeZhi dlg(&w);
        dlg.exec();
    });
    m << action(TMenuEntry::Modal, {xt, u"操作员管理"_s}, u"mnCaoZuoYuanGuanLi"_s, Qx::CaoZuoYuanGuanLi,
                [](TFrmZuCuangKou &w) {
                    // The form lives on the stack for as long as the modal call lasts, and
                    // ChuShiZhi() runs before it is shown, as with the account-set chooser at
                    // start-up.
                    TFrmCaoZuoYuanGuanLi frm;
                    frm.ChuShiZhi();
                    frm.showModalDialog(&w);
                });
    m << action(TMenuEntry::Command, {xt, u"修改当前用户密码"_s}, u"mnXiuGaiMiMa"_s, TMenuEntry::NoQx,
                [](TFrmZuCuangKou &w) { XiuGaiDangQianYongHuMiMa(&w); });
    m << action(TMenuEntry::Modal, {xt, u"单据编号规则设置"_s}, u"mnBianHaoGuiZe"_s, Qx::BianHaoGuiZe,
                [](TFrmZuCuangKou &w) {
                    // The dialog's caption and RuleName are set from here, before exec(), so that
                    // it opens for the delivery note's rule.
                    TFrmBianHaoBuiZe dlg(&w);
                    dlg.setTitle(u"送货单编号规则设置"_s);
                    dlg.RuleName = u"shdzbst"_s;
                    dlg.exec();
                });
    m << separator({xt});
    // Backup, restore and clearing test their permissions (SuJuBeiFen, SuJuHuiFu, QingChuSuoYouSuJu) themselves.
    m << action(TMenuEntry::Command, {xt, u"账套数据备份"_s}, u"mnZtbf"_s, TMenuEntry::NoQx,
                [](TFrmZuCuangKou &w) { Ztbf(&w); });
    m << action(TMenuEntry::Command, {xt, u"账套数据恢复"_s}, u"mnZtHf"_s, TMenuEntry::NoQx, [](TFrmZuCuangKou &w) {
        // Closing depends on the result: after false the account set has been reopened or was
        // never closed, and work goes on. After true the connections are still closed, so the
        // program has to end.
        if (ZtHf(&w))
            w.forcedClose();
    });
    m << separator({xt});
    m << action(TMenuEntry::Command, {xt, u"清除所有数据"_s}, u"mnQingChu"_s, TMenuEntry::NoQx, [](TFrmZuCuangKou &w) {
        // False covers a declined question as well as a failed statement; the main window stays
        // open in both cases.
        if (QingChuSuoYouSuJu(&w))
            w.forcedClose();
    });
    m << separator({xt});
    m << action(TMenuEntry::Command, {xt, u"软件在线升级"_s}, u"mnUpdate"_s, TMenuEntry::NoQx, [](TFrmZuCuangKou &w) {
        if (TFrmUpdateForm::Update(&w))
            w.forcedClose();
    });
    // Uses close() and not forcedClose(), since here the operator has not yet confirmed anything
    // and the closing question still applies.
    m << action(TMenuEntry::Command, {xt, u"退出系统"_s}, u"mnTuiChu"_s, TMenuEntry::NoQx,
                [](TFrmZuCuangKou &w) { w.close(); });

    // A list or statistics window plugs in by passing windowFactory<TFrm...>() as the last argument.
    m << tabWindow({yw, u"送货单据管理"_s}, u"mnSonHuoDanGuanLi"_s, Qx::WuXu, windowFactory<TFrmSonHuoDanGuanLi>());
    m << separator({yw});
    m << tabWindow({yw, u"商品资料管理"_s}, u"mnSangPinZiLiao"_s, Qx::WuXu, windowFactory<TFrmSangPinZiLiaoGuanLi>());
    m << tabWindow({yw, u"客户资料管理"_s}, u"mnWangLaiDanWei"_s, Qx::WuXu, windowFactory<TFrmWangLaiDanWeiGuanLi>());
    m << tabWindow({yw, u"员工资料管理"_s}, u"mnYuanGonZiLiao"_s, Qx::WuXu, windowFactory<TFrmYuanGonZiLiaoGuanLi>());

    // Both reconciliation windows hang on the same permission, so an operator gets both or
    // neither.
    m << tabWindow({dz, u"送货明细对账"_s}, u"mnSonHuoMinXiTonJi"_s, Qx::SenChenDuiZangDan,
                   windowFactory<TFrmSonHuoMinXiTonJi>());
    m << tabWindow({dz, u"送货单据对账"_s}, u"mnSonHuoDanJuTonJi"_s, Qx::SenChenDuiZangDan,
                   windowFactory<TFrmSonHuoDanJuTonJi>());

    // Each report under 整体统计 and 明细统计 tests the one permission XiaoSouTonJi; a report that needs
    // its own right must get another number here.
    m << tabWindow({zt, u"日报表"_s}, u"mnZenTiAnRi"_s, Qx::XiaoSouTonJi, windowFactory<TFrmXiaoSouZenTiTonJiAnRi>());
    m << tabWindow({zt, u"月报表"_s}, u"mnZenTiAnYue"_s, Qx::XiaoSouTonJi, windowFactory<TFrmXiaoSouZenTiTonJiAnYue>());
    m << tabWindow({zt, u"年报表"_s}, u"mnZenTiAnNian"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouZenTiTonJiAnNian>());
    m << separator({zt});
    m << tabWindow({zt, u"客户报表"_s}, u"mnZenTiAnKeHu"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouZenTiTonJiAnKeHu>());
    m << tabWindow({zt, u"经手人报表"_s}, u"mnZenTiAnJinSouRen"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouZenTiTonJiAnJinSouRen>());

    // These captions repeat those of 整体统计, so only the path and the object name tell the entries
    // apart: mnMinXiAnRi here, mnZenTiAnRi there. Keep the names distinct.
    m << tabWindow({mx, u"日报表"_s}, u"mnMinXiAnRi"_s, Qx::XiaoSouTonJi, windowFactory<TFrmXiaoSouMinXiTonJiAnRi>());
    m << tabWindow({mx, u"月报表"_s}, u"mnMinXiAnYue"_s, Qx::XiaoSouTonJi, windowFactory<TFrmXiaoSouMinXiTonJiAnYue>());
    m << tabWindow({mx, u"年报表"_s}, u"mnMinXiAnNian"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouMinXiTonJiAnNian>());
    m << separator({mx});
    m << tabWindow({mx, u"客户报表"_s}, u"mnMinXiAnKeHu"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouMinxiTonJiAnKeHu>());
    m << tabWindow({mx, u"经手人报表"_s}, u"mnMinXiAnJinSouRen"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouMinxiTonJiAnJinSouRen>());
    m << separator({mx});
    m << tabWindow({mx, u"商品报表"_s}, u"mnMinXiAnSangPin"_s, Qx::XiaoSouTonJi,
                   windowFactory<TFrmXiaoSouMinxiTonJiAnSangPin>());

    // No function is given, so available() is false and the text shown names the path “联系我们→联系我们”,
    // the menu and its item having the same caption.
    m << action(TMenuEntry::Command, {u"联系我们"_s, u"联系我们"_s}, u"mnLianXiWoMen"_s, TMenuEntry::NoQx);
    return m;
}

} // namespace

const QList<TMenuEntry> &mainMenuEntries()
{
    // Built on the first call and kept until the program ends, so callers may hold references to
    // the list or its entries.
    static const QList<TMenuEntry> entries = buildEntries();
    return entries;
}

QString notAvailableText(const TMenuEntry &entry)
{
    // The whole path, so that items of the same caption in different menus say which one it was.
    return u"“"_s + entry.path.join(u"→"_s) + u"”功能尚未提供，将在以后的版本中加入。"_s;
}

QString permissionRefusedText(const TMenuEntry &entry)
{
    // The kind picks the wording, and qx must be a real permission number because its name goes
    // into the text.
    if (entry.kind == TMenuEntry::TabWindow)
        return u"该操作需要“"_s + QxName(entry.qx) + u"”权限"_s;
    return u"此操作需要：“"_s + QxName(entry.qx) + u"”权限"_s;
}
