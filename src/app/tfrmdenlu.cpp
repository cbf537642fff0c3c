#include "app/tfrmdenlu.h"

#include "widgets/passwordchar.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDenLu::TFrmDenLu(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmDenLu"_s);
    setWindowTitle(u"登录到系统"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cbb1 = new QComboBox(this);
    cbb1->setObjectName(u"cbb1"_s);
    cbb1->setEditable(true);
    cbb1->setInsertPolicy(QComboBox::NoInsert);
    cbb1->setMinimumWidth(200);

    edt2 = new QLineEdit(this);
    edt2->setObjectName(u"edt2"_s);
    SetPasswordChar(edt2, u'*');

    auto *userLabel = new QLabel(u"用户名"_s, this);
    userLabel->setBuddy(cbb1);
    auto *passLabel = new QLabel(u"密码"_s, this);
    passLabel->setBuddy(edt2);
    auto *hint = new QLabel(u"默认密码为空。"_s, this);
    hint->setObjectName(u"lblHint"_s);
    hint->setStyleSheet(u"color: red;"_s);

    btnOk = new QPushButton(u"确定"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    btnCancel = new QPushButton(u"取消"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(10);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(cbb1, 0, 1);
    fields->addWidget(passLabel, 1, 0);
    fields->addWidget(edt2, 1, 1);
    fields->addWidget(hint, 2, 1);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(24, 20, 24, 16);
    main->setSpacing(14);
    main->addLayout(fields);
    main->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TFrmDenLu::tryLogin);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        CanLogin = false;
        reject();
    });
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

TFrmDenLu::~TFrmDenLu() = default;

void TFrmDenLu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadUsers();
    }
}

void TFrmDenLu::loadUsers()
{
    QString xml;
    DataPacket names;
    if (!Dm1 || !Dm1->dmGetUserNameList(xml) || !DataPacket::fromXml(xml, names)) {
        ShowTiShi(u"取得用户列表失败！"_s);
        return;
    }
    cbb1->clear();
    for (int r = 0; r < names.rowCount(); ++r) {
        cbb1->addItem(names.value(r, 0).toString());
    }
    const QString last = SetIni::LastUser.read(CurZtInfo.IniFile);
    const int index = last.isEmpty() ? -1 : cbb1->findText(last, Qt::MatchExactly);
    cbb1->setCurrentIndex(index);
    cbb1->setEditText(index >= 0 ? last : QString());
    if (index >= 0) {
        edt2->setFocus();
    } else {
        cbb1->setFocus();
    }
}

void TFrmDenLu::tryLogin()
{
    if (!Dm1) {
        ShowTiShi(u"用户验证失败！"_s);
        return;
    }
    QString msg;
    if (!Dm1->dmDenLuYanZen(cbb1->currentText(), MiMaHash(edt2->text()), msg)) {
        ShowTiShi(msg);
        edt2->setFocus();
        edt2->selectAll();
        return;
    }
    SetIni::LastUser.write(CurZtInfo.IniFile, CurUser.Name);
    CanLogin = true;
    accept();
}
