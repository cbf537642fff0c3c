#include "app/tfrmzangtaoxinxi.h"

#include "common/utils.h"
#include "widgets/formtexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmZangTaoXinXi::TFrmZangTaoXinXi(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"账套信息"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Edtztm = new QLineEdit(this);
    Edtztm->setObjectName(u"Edtztm"_s);
    Edtztm->setMaxLength(ZtmMaxLength);
    EdtZtwjj = new QLineEdit(this);
    EdtZtwjj->setObjectName(u"EdtZtwjj"_s);
    EdtZtwjj->setMaxLength(ZtDirMaxLength);
    EdtZtwjj->setToolTip(u"文件夹名只能为数字和字母组合！"_s);
    EdtBeiZu = new QLineEdit(this);
    EdtBeiZu->setObjectName(u"EdtBeiZu"_s);
    EdtBeiZu->setMaxLength(ZtBzMaxLength);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(u"账套名"_s, Edtztm);
    form->addRow(u"账套文件夹名"_s, EdtZtwjj);
    form->addRow(u"账套备注"_s, EdtBeiZu);

    btnOk = new QPushButton(u"确定"_s, this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"取消"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(380, 170);

    connect(btnOk, &QPushButton::clicked, this, &TFrmZangTaoXinXi::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TZtXinXi TFrmZangTaoXinXi::info() const
{
    return {Edtztm->text(), EdtZtwjj->text(), EdtBeiZu->text()};
}

void TFrmZangTaoXinXi::btnOkClick()
{
    TrimFormTexts(this);
    TZtXinXi details = info();
    const QString message = checkZtXinXi(details);
    // The folder shows as it will be stored, also when another check fails.
    EdtZtwjj->setText(details.DirName);
    if (!message.isEmpty()) {
        ShowTiShi(message);
        return;
    }
    HadSave = true;
    accept();
}
