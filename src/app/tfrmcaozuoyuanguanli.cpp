#include "app/tfrmcaozuoyuanguanli.h"

#include "app/passwordcommands.h"
#include "app/tfrmcaozuoyuanquanxianguanli.h"
#include "widgets/datagrid.h"
#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString ListSql = u"select ygxm from ygzl where kdl = 1 order by ygxm asc"_s;

void showBatchError(const QString &message, const QString &err, qint64 errorNo)
{
    ShowErrorAndLog(message + err, err, AppInfo.LogFile, errorNo);
}

} // namespace

std::function<bool(QWidget *parent, QString &name)> TFrmCaoZuoYuanGuanLi::chooseEmployee;

void TFrmCaoZuoYuanGuanLi::useEmployeeList()
{
    chooseEmployee = [](QWidget *parent, QString &name) {
        QVariantMap chosen;
        if (!ChooseRecord<TFrmYuanGonZiLiaoGuanLi>(parent, {u"ygxm"_s}, chosen))
            return false;
        name = chosen.value(u"ygxm"_s).toString();
        return true;
    };
}

TFrmCaoZuoYuanGuanLi::TFrmCaoZuoYuanGuanLi(QWidget *parent) : TFrmBase(parent)
{
    setObjectName(u"FrmCaoZuoYuanGuanLi"_s);
    setWindowTitle(u"操作员管理"_s);
    designedSize = QSize(360, 360);

    grid = new DataGrid(this);
    grid->setObjectName(u"dbgrd1"_s);
    DataGridColumn col;
    col.caption = u"操作员名"_s;
    col.fieldName = u"ygxm"_s;
    col.width = 220;
    grid->addColumn(col);

    auto makeButton = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        return b;
    };
    btnTianJia = makeButton(u"添加"_s, u"btnTianJia"_s);
    btnShanChu = makeButton(u"删除"_s, u"btnShanChu"_s);
    btnQuanXian = makeButton(u"设置权限"_s, u"btnQuanXian"_s);
    btnXiuGaiMiMa = makeButton(u"修改密码"_s, u"btnXiuGaiMiMa"_s);
    btnTuiChu = makeButton(u"退出"_s, u"btnTuiChu"_s);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(btnTianJia);
    buttons->addWidget(btnShanChu);
    buttons->addWidget(btnQuanXian);
    buttons->addWidget(btnXiuGaiMiMa);
    buttons->addStretch(1);
    buttons->addWidget(btnTuiChu);

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(10);
    main->addWidget(grid, 1);
    main->addLayout(buttons);

    connect(btnTianJia, &QPushButton::clicked, this, &TFrmCaoZuoYuanGuanLi::tianJia);
    connect(btnShanChu, &QPushButton::clicked, this, &TFrmCaoZuoYuanGuanLi::shanChu);
    connect(btnQuanXian, &QPushButton::clicked, this, &TFrmCaoZuoYuanGuanLi::sheZhiQuanXian);
    connect(btnXiuGaiMiMa, &QPushButton::clicked, this, &TFrmCaoZuoYuanGuanLi::xiuGaiMiMa);
    connect(btnTuiChu, &QPushButton::clicked, this, [this] { closeWindow(0); });
    connect(grid, &DataGrid::activated, this, [this](int) { sheZhiQuanXian(); });
}

TFrmCaoZuoYuanGuanLi::~TFrmCaoZuoYuanGuanLi() = default;

void TFrmCaoZuoYuanGuanLi::ChuShiZhi()
{
    sName = u"FrmCaoZuoYuanGuanLi"_s;
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

void TFrmCaoZuoYuanGuanLi::FormShow()
{
    // Loaded once the window is on screen, so a refused list never shows half-built.
    QTimer::singleShot(2, this, [this] {
        if (!loadList()) {
            closeWindow(0);
        }
    });
}

bool TFrmCaoZuoYuanGuanLi::loadList()
{
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({ListSql}, Qx::CaoZuoYuanGuanLi, data) || data.isEmpty()) {
        return false;
    }
    grid->setPacket(data.first());
    if (grid->rowCount() > 0) {
        grid->setCurrentRow(0);
    }
    return true;
}

QString TFrmCaoZuoYuanGuanLi::selectedName() const
{
    const int row = grid->currentRow();
    return row < 0 ? QString() : grid->value(row, u"ygxm").toString();
}

void TFrmCaoZuoYuanGuanLi::selectName(const QString &name)
{
    const int row = name.isEmpty() ? -1 : grid->locate(u"ygxm", name);
    if (row >= 0) {
        grid->setCurrentRow(row);
    }
}

void TFrmCaoZuoYuanGuanLi::tianJia()
{
    if (!chooseEmployee) {
        ShowTiShi(u"“员工资料管理”尚未提供，暂时不能从员工中选择操作员。"_s);
        return;
    }
    QString name;
    if (!chooseEmployee(this, name) || name.isEmpty()) {
        return;
    }
    tianJiaCaoZuoYuan(name);
}

bool TFrmCaoZuoYuanGuanLi::tianJiaCaoZuoYuan(const QString &name)
{
    if (grid->locate(u"ygxm", name) >= 0) {
        ShowTiShi(u"此员工已经是操作员！"_s);
        return false;
    }
    const TCommandInfo cmd = TCommandInfo::operatorAdded(name, handle());
    const QStringList follow{u"select ygxm, mm, qx from ygzl where ygxm = "_s + QuotedStr(name)};
    QString err;
    if (!Dm1->dmExcSql({u"Update ygzl set kdl = 1 where ygxm = "_s + QuotedStr(name)}, QVariant(follow), err, cmd,
                       Qx::CaoZuoYuanGuanLi)) {
        showBatchError(u"添加操作员失败!错误："_s, err, 201102181442);
        return false;
    }
    ShowTiShi(u"添加操作员成功！"_s);
    return true;
}

void TFrmCaoZuoYuanGuanLi::shanChu()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        return;
    }
    if (name == CurUser.Name) {
        ShowTiShi(u"当前登录操作员不能被删除!"_s);
        return;
    }
    const TCommandInfo cmd = TCommandInfo::operatorRemoved(name, handle());
    QString err;
    if (!Dm1->dmExcSql({u"Update ygzl set kdl = 0 where ygxm = "_s + QuotedStr(name)}, QVariant(), err, cmd,
                       Qx::CaoZuoYuanGuanLi)) {
        showBatchError(u"删除操作员失败!错误："_s, err, 201005120737);
        return;
    }
    ShowTiShi(u"操作员删除成功！"_s);
}

void TFrmCaoZuoYuanGuanLi::sheZhiQuanXian()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        return;
    }
    TFrmCaoZuoYuanQuanXianGuanLi dlg(this);
    dlg.CtrlMemberName = name;
    dlg.exec();
}

void TFrmCaoZuoYuanGuanLi::xiuGaiMiMa()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        return;
    }
    const QChar star(u'*');
    if (name != CurUser.Name) {
        QString pass;
        if (!InputText(u"请输入新密码!"_s, pass, star)) {
            return;
        }
        QString err;
        if (!Dm1->dmXiuGaiMiMa(name, MiMaHash(pass), err, Qx::CaoZuoYuanGuanLi)) {
            showBatchError(u"修改用户密码错误!错误："_s, err, 201005120737);
            return;
        }
        ShowTiShi(u"密码修改成功!"_s);
        return;
    }

    XiuGaiZiJiMiMa(u"此为当前登录用户需要先输入旧密码!"_s, Qx::WuXu, u"修改用户密码失败!错误："_s);
}

void TFrmCaoZuoYuanGuanLi::ExecuteCmd(const TCommandInfo &cmd)
{
    if (cmd.MessageID != MsgOperatorAdded && cmd.MessageID != MsgOperatorRemoved) {
        return;
    }
    const QString selected = selectedName();
    const QString name = cmd.Par1.toString();
    if (cmd.MessageID == MsgOperatorAdded) {
        if (grid->locate(u"ygxm", name) < 0) {
            grid->appendRow({name});
        }
    } else {
        const int row = grid->locate(u"ygxm", name);
        if (row >= 0) {
            grid->removeRow(row);
        }
    }
    selectName(selected);
}
