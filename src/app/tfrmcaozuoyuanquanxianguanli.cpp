#include "app/tfrmcaozuoyuanquanxianguanli.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int PermCount = 44;
constexpr int PermCaoZuoYuan = 4; // 操作员管理
constexpr int PermQingChu = 40;   // 清除所有数据

struct BoxDef
{
    int position;
    const char16_t *caption;
};

// The boxes of each group in their on-screen order. Positions 1, 2, 14, 15 and 41..44 have no box.
const BoxDef SongHuoDan[] = {{8, u"添加"},      {9, u"修改"},        {10, u"删除"},        {11, u"审核"},
                             {12, u"反审"},     {13, u"打印"},       {16, u"收款"},        {17, u"优惠"},
                             {18, u"批量结账"}, {37, u"生成对账单"}, {38, u"销售情况统计"}};
const BoxDef QiTa[] = {{3, u"系统设置"}, {4, u"操作员管理"},    {5, u"单据编号规则设置"}, {6, u"数据备份"},
                       {7, u"数据恢复"}, {39, u"打印模板管理"}, {40, u"清除所有数据"}};
// Partners, employees and goods share one set of captions from their first position on.
const char16_t *const ZiLiao[] = {u"分类添加", u"分类修改", u"资料添加", u"资料修改", u"分类/资料删除", u"资料导出"};

} // namespace

TFrmCaoZuoYuanQuanXianGuanLi::TFrmCaoZuoYuanQuanXianGuanLi(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmCaoZuoYuanQuanXianGuanLi"_s);
    setWindowTitle(u"操作员权限设置"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_boxes.fill(nullptr, PermCount + 1);

    header = new QLabel(this);
    header->setObjectName(u"pnlHeader"_s);
    header->setFrameShape(QFrame::StyledPanel);
    header->setMinimumHeight(36);
    QFont hf = header->font();
    hf.setBold(true);
    header->setFont(hf);

    auto makeBox = [this](QWidget *owner, int position, const QString &caption) {
        auto *b = new QCheckBox(caption, owner);
        b->setObjectName(u"chkQx"_s + QString::number(position));
        m_boxes[position] = b;
        return b;
    };
    // Boxes laid out in `columns` columns, row by row.
    auto makeGroup = [&](const QString &title, const QList<QPair<int, QString>> &boxes, int columns) {
        auto *g = new QGroupBox(title, this);
        auto *lay = new QGridLayout(g);
        lay->setHorizontalSpacing(18);
        lay->setVerticalSpacing(8);
        for (int i = 0; i < boxes.size(); ++i) {
            lay->addWidget(makeBox(g, boxes.at(i).first, boxes.at(i).second), i / columns, i % columns);
        }
        lay->setRowStretch(lay->rowCount(), 1);
        return g;
    };
    auto listOf = [](const auto &defs) {
        QList<QPair<int, QString>> l;
        for (const BoxDef &d : defs) {
            l.append({d.position, QString::fromUtf16(d.caption)});
        }
        return l;
    };
    auto ziLiaoFrom = [](int first) {
        QList<QPair<int, QString>> l;
        for (int i = 0; i < 6; ++i) {
            l.append({first + i, QString::fromUtf16(ZiLiao[i])});
        }
        return l;
    };

    QGroupBox *songHuoDan = makeGroup(u"送货单管理"_s, listOf(SongHuoDan), 4);
    QGroupBox *qiTa = makeGroup(u"其它项目"_s, listOf(QiTa), 2);
    QGroupBox *keHu = makeGroup(u"客户资料管理"_s, ziLiaoFrom(25), 2);
    QGroupBox *yuanGong = makeGroup(u"员工资料管理"_s, ziLiaoFrom(31), 2);
    QGroupBox *sangPin = makeGroup(u"商品资料管理"_s, ziLiaoFrom(19), 2);

    // Clearing all data cannot be undone: its box stands out.
    QCheckBox *qingChu = m_boxes[PermQingChu];
    QFont bold = qingChu->font();
    bold.setBold(true);
    qingChu->setFont(bold);
    QPalette pal = qingChu->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::ButtonText, Qt::red);
    qingChu->setPalette(pal);

    btnSave = new QPushButton(u"保存设置"_s, this);
    btnSave->setObjectName(u"btnSave"_s);
    btnSave->setAutoDefault(false);
    btnSave->setMinimumWidth(90);
    btnCancel = new QPushButton(u"取消"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);
    btnCancel->setMinimumWidth(90);

    auto *top = new QHBoxLayout;
    top->addWidget(songHuoDan, 3);
    top->addWidget(qiTa, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(keHu);
    bottom->addWidget(yuanGong);
    bottom->addWidget(sangPin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(10);
    main->addWidget(header);
    main->addLayout(top);
    main->addLayout(bottom);
    main->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TFrmCaoZuoYuanQuanXianGuanLi::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmCaoZuoYuanQuanXianGuanLi::~TFrmCaoZuoYuanQuanXianGuanLi() = default;

QCheckBox *TFrmCaoZuoYuanQuanXianGuanLi::box(int position) const
{
    return position >= 1 && position <= PermCount ? m_boxes.at(position) : nullptr;
}

QString TFrmCaoZuoYuanQuanXianGuanLi::permissionString() const
{
    QString s(PermCount, u'0');
    for (int k = 1; k <= PermCount; ++k) {
        if (m_boxes.at(k) && m_boxes.at(k)->isChecked()) {
            s[k - 1] = u'1';
        }
    }
    return s;
}

void TFrmCaoZuoYuanQuanXianGuanLi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        QTimer::singleShot(2, this, &TFrmCaoZuoYuanQuanXianGuanLi::load);
    }
}

void TFrmCaoZuoYuanQuanXianGuanLi::load()
{
    const QString caption = u"操作员权限设置  操作员："_s + CtrlMemberName;
    setWindowTitle(caption);
    header->setText(u"     "_s + caption);

    QList<DataPacket> data;
    if (!Dm1 ||
        !Dm1->dmGetSj1({u"select * from ygzl where kdl = 1 and ygxm = "_s + QuotedStr(CtrlMemberName)}, PermCaoZuoYuan,
                       data) ||
        data.isEmpty()) {
        reject();
        return;
    }
    const DataPacket &p = data.first();
    if (p.rowCount() != 1) {
        ShowTiShi(u"操作员不存在！"_s);
        reject();
        return;
    }
    QString qx = p.value(0, u"qx").toString();
    if (qx.size() < PermCount) {
        qx += QString(PermCount - qx.size(), u'0');
    }
    for (int k = 1; k <= PermCount; ++k) {
        if (m_boxes.at(k)) {
            m_boxes.at(k)->setChecked(qx.at(k - 1) == u'1');
        }
    }
}

bool TFrmCaoZuoYuanQuanXianGuanLi::save()
{
    if (CtrlMemberName == CurUser.Name && !m_boxes.at(PermCaoZuoYuan)->isChecked()) {
        ShowTiShi(u"修改当前操作员的权限时，“操作员管理权限”必须选择！"_s);
        return false;
    }
    const QString qx = permissionString();
    TCommandInfo cmd;
    cmd.MessageID = 1140;
    cmd.Par1 = CtrlMemberName;
    cmd.Par2 = qx;
    QString err;
    if (!Dm1 ||
        !Dm1->dmExcSql({u"update ygzl set qx = "_s + QuotedStr(qx) + u" where ygxm = "_s + QuotedStr(CtrlMemberName)},
                       QVariant(), err, cmd, PermCaoZuoYuan)) {
        ShowTiShi(u"修改权限出错！"_s + err);
        return false;
    }
    ShowTiShi(u"修改权限成功！"_s);
    accept();
    return true;
}
