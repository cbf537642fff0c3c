#include "session.h"

#include "common/lbzdsets.h"

TAppInfo_vo AppInfo;
TZtInfo CurZtInfo;
TUser CurUser;
TXtszInfo CurXtszInfo;
bool AskBeforeClose = true;

const QString QxNames[45] = {
    QString(),
    QStringLiteral("起"),
    QStringLiteral("无需"),
    QStringLiteral("系统设置"),
    QStringLiteral("操作员管理"),
    QStringLiteral("编号规则设置"),
    QStringLiteral("数据备份"),
    QStringLiteral("数据恢复"),
    QStringLiteral("送货单添加"),
    QStringLiteral("送货单修改"),
    QStringLiteral("送货单删除"),
    QStringLiteral("送货单审核"),
    QStringLiteral("送货单反审"),
    QStringLiteral("送货单打印"),
    QStringLiteral("送货单作废"),
    QStringLiteral("送货单恢复"),
    QStringLiteral("送货单收款"),
    QStringLiteral("送货单优惠"),
    QStringLiteral("送货单批量结账"),
    QStringLiteral("商品分类添加"),
    QStringLiteral("商品分类修改"),
    QStringLiteral("商品添加"),
    QStringLiteral("商品修改"),
    QStringLiteral("商品删除"),
    QStringLiteral("商品资料导出"),
    QStringLiteral("客户分类添加"),
    QStringLiteral("客户分类修改"),
    QStringLiteral("客户添加"),
    QStringLiteral("客户修改"),
    QStringLiteral("客户删除"),
    QStringLiteral("客户资料导出"),
    QStringLiteral("员工分类添加"),
    QStringLiteral("员工分类修改"),
    QStringLiteral("员工添加"),
    QStringLiteral("员工修改"),
    QStringLiteral("员工删除"),
    QStringLiteral("员工资料导出"),
    QStringLiteral("生成对账单"),
    QStringLiteral("销售情况统计"),
    QStringLiteral("打印模板管理"),
    QStringLiteral("清除所有数据"),
    QStringLiteral("论坛发贴"),
    QStringLiteral("论坛回贴"),
    QStringLiteral("论坛删贴"),
    QStringLiteral("止"),
};

QString QxName(int index)
{
    return index >= 1 && index <= 44 ? QxNames[index] : QString();
}

void CurXtszInfoChanged()
{
    TLbzdDecimals d;
    d.DanJiaXiaoSu = CurXtszInfo.DanJiaXiaoSu;
    d.SuLiangXiaoSu = CurXtszInfo.SuLiangXiaoSu;
    d.JinEXiaoSu = CurXtszInfo.JinEXiaoSu;
    SetCurLbzdDecimals(d);
}
