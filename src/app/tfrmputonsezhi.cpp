#include "app/tfrmputonsezhi.h"

#include "app/settingsframe.h"

#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmPuTonSeZhi::TFrmPuTonSeZhi(QWidget *parent) : QDialog(parent)
{
    const TSettingsFrame frame = BuildSettingsFrame(this, u"FrmPuTonSeZhi"_s, u"杂项设置"_s);
    btnSave = frame.btnSave;
    btnCancel = frame.btnCancel;
    pgc1 = frame.pgc1;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    chkQiYon = new QCheckBox(u"启用实时提示"_s, page);
    chkQiYon->setObjectName(u"chkQiYon"_s);
    auto *rows = new QHBoxLayout;
    seHangSu = new QSpinBox(page);
    seHangSu->setObjectName(u"seHangSu"_s);
    seHangSu->setRange(1, 100);
    seHangSu->setToolTip(u"实时提示时显示的行数"_s);
    seHangSu->setMinimumWidth(80);
    rows->addWidget(new QLabel(u"实时提示时显示的行数"_s, page));
    rows->addWidget(seHangSu);
    rows->addStretch();
    layout->addWidget(chkQiYon);
    layout->addLayout(rows);
    layout->addStretch();
    pgc1->addTab(page, u"实时提示"_s);

    connect(chkQiYon, &QCheckBox::toggled, seHangSu, &QWidget::setEnabled);
    connect(btnSave, &QPushButton::clicked, this, &TFrmPuTonSeZhi::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 220);
}

TFrmPuTonSeZhi::~TFrmPuTonSeZhi() = default;

void TFrmPuTonSeZhi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    HasSave = false;
    chkQiYon->setChecked(CurXtszInfo.QiYonShiShiTiShi);
    seHangSu->setValue(CurXtszInfo.ShiShiTiShiHs);
    seHangSu->setEnabled(chkQiYon->isChecked());
}

void TFrmPuTonSeZhi::SetXtsz()
{
    CurXtszInfo.QiYonShiShiTiShi = chkQiYon->isChecked();
    CurXtszInfo.ShiShiTiShiHs = seHangSu->value();
}

void TFrmPuTonSeZhi::save()
{
    const bool written = SetIni::QiYonShiShiTiShi.write(CurZtInfo.IniFile, chkQiYon->isChecked()) &&
                         SetIni::ShiShiTiShiHangSu.write(CurZtInfo.IniFile, seHangSu->value());
    if (!written) {
        // Closing as if saved would let the values vanish at the next start without a word.
        ShowTiShi(u"杂项设置保存失败!不能写入文件："_s + QDir::toNativeSeparators(CurZtInfo.IniFile));
        return;
    }
    HasSave = true;
    SetXtsz();
    accept();
}
