#include "app/tfrmcaozuoyuanquanxianguanli.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/permissions.h"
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

// Tick boxes per row of each group.
constexpr int SonHuoDanColumns = 4;
constexpr int OtherColumns = 2;

} // namespace

TFrmCaoZuoYuanQuanXianGuanLi::TFrmCaoZuoYuanQuanXianGuanLi(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmCaoZuoYuanQuanXianGuanLi"_s);
    setWindowTitle(u"操作员权限设置"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_boxes.fill(nullptr, Qx::Count + 1);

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
    // The boxes of a group as the permission table lists them, laid out in `columns` columns, row by row.
    auto makeGroup = [&](QStringView title, int columns) {
        auto *g = new QGroupBox(title.toString(), this);
        auto *lay = new QGridLayout(g);
        lay->setHorizontalSpacing(18);
        lay->setVerticalSpacing(8);
        const QList<TQuanXian> boxes = Qx::inGroup(title);
        for (int i = 0; i < boxes.size(); ++i) {
            const TQuanXian &q = boxes.at(i);
            lay->addWidget(makeBox(g, q.position, q.box.toString()), i / columns, i % columns);
        }
        lay->setRowStretch(lay->rowCount(), 1);
        return g;
    };

    QGroupBox *songHuoDan = makeGroup(Qx::SonHuoDanGroup, SonHuoDanColumns);
    QGroupBox *qiTa = makeGroup(Qx::QiTaGroup, OtherColumns);
    QGroupBox *keHu = makeGroup(Qx::KeHuGroup, OtherColumns);
    QGroupBox *yuanGong = makeGroup(Qx::YuanGonGroup, OtherColumns);
    QGroupBox *sangPin = makeGroup(Qx::SangPinGroup, OtherColumns);

    // Clearing all data cannot be undone: its box stands out.
    QCheckBox *qingChu = m_boxes[Qx::QingChuSuoYouSuJu];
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
    return position >= 1 && position <= Qx::Count ? m_boxes.at(position) : nullptr;
}

QString TFrmCaoZuoYuanQuanXianGuanLi::permissionString() const
{
    QString s(Qx::Count, u'0');
    for (int k = 1; k <= Qx::Count; ++k) {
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
        !Dm1->dmGetSj1({u"select * from ygzl where kdl = 1 and ygxm = "_s + QuotedStr(CtrlMemberName)},
                       Qx::CaoZuoYuanGuanLi, data) ||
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
    if (qx.size() < Qx::Count) {
        qx += QString(Qx::Count - qx.size(), u'0');
    }
    for (int k = 1; k <= Qx::Count; ++k) {
        if (m_boxes.at(k)) {
            m_boxes.at(k)->setChecked(qx.at(k - 1) == u'1');
        }
    }
}

bool TFrmCaoZuoYuanQuanXianGuanLi::save()
{
    if (CtrlMemberName == CurUser.Name && !m_boxes.at(Qx::CaoZuoYuanGuanLi)->isChecked()) {
        ShowTiShi(u"修改当前操作员的权限时，“操作员管理权限”必须选择！"_s);
        return false;
    }
    const QString qx = permissionString();
    QString err;
    if (!Dm1 ||
        !Dm1->dmExcSql({u"update ygzl set qx = "_s + QuotedStr(qx) + u" where ygxm = "_s + QuotedStr(CtrlMemberName)},
                       QVariant(), err, TCommandInfo::permissionsChanged(CtrlMemberName, qx), Qx::CaoZuoYuanGuanLi)) {
        ShowTiShi(u"修改权限出错！"_s + err);
        return false;
    }
    ShowTiShi(u"修改权限成功！"_s);
    accept();
    return true;
}
