/*
 * Collects the details of a new account set and lets the dialog close with "确定" only when
 * checkZtXinXi() has no objection. The server group shows only while its box is ticked, and its
 * two database names follow the folder name until the operator types others. The result stays in
 * the controls: callers look at HadSave after the run and then fetch the details with info(), so
 * whatever the check normalises has to be written back into the controls.
 */
#include "app/tfrmzangtaoxinxi.h"

#include "common/utils.h"
#include "widgets/formtexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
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

    ChkFuWuQi = new QCheckBox(u"数据放在 Firebird 服务器上（多台电脑共用这个账套）"_s, this);
    ChkFuWuQi->setObjectName(u"ChkFuWuQi"_s);
    GrpFuWuQi = new QGroupBox(u"服务器"_s, this);
    EdtFwq = new QLineEdit(GrpFuWuQi);
    EdtFwq->setObjectName(u"EdtFwq"_s);
    EdtFwq->setPlaceholderText(u"主机名或 IP 地址，例如 192.168.1.10"_s);
    SpnDk = new QSpinBox(GrpFuWuQi);
    SpnDk->setObjectName(u"SpnDk"_s);
    // 0 is the range's minimum, the value for which QSpinBox shows the special text. value() still
    // returns 0, and info() passes that on as the port.
    SpnDk->setRange(0, 65535);
    SpnDk->setSpecialValueText(u"默认 (3050)"_s);
    EdtSjk = new QLineEdit(GrpFuWuQi);
    EdtSjk->setObjectName(u"EdtSjk"_s);
    EdtSjk->setMaxLength(SjkMaxLength);
    EdtSjk->setToolTip(u"服务器上的路径或别名；已有的数据库会询问是否直接使用"_s);
    EdtMbk = new QLineEdit(GrpFuWuQi);
    EdtMbk->setObjectName(u"EdtMbk"_s);
    EdtMbk->setMaxLength(SjkMaxLength);
    EdtMbk->setToolTip(EdtSjk->toolTip());
    auto *serverForm = new QFormLayout(GrpFuWuQi);
    serverForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    serverForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    serverForm->addRow(u"服务器地址"_s, EdtFwq);
    serverForm->addRow(u"端口"_s, SpnDk);
    serverForm->addRow(u"账套数据库"_s, EdtSjk);
    serverForm->addRow(u"模板数据库"_s, EdtMbk);
    auto *hint = new QLabel(u"登录服务器的用户名和密码取自 Set.Ini 的 [Server]，没有时会询问。"_s, GrpFuWuQi);
    hint->setWordWrap(true);
    serverForm->addRow(hint);
    // toggled fires only on a change, so the state matching the unticked box has to be set by
    // hand.
    GrpFuWuQi->setVisible(false);
    // Unticking only hides the group. What was typed there stays and comes back with the next
    // tick, while info() leaves it out in the meantime.
    connect(ChkFuWuQi, &QCheckBox::toggled, this, [this](bool on) {
        GrpFuWuQi->setVisible(on);
        if (on) {
            // The folder may have changed while the box was unticked, when proposeDatabases() does
            // nothing, so ticking brings the names up to date.
            proposeDatabases();
            // Room for a path on the server.
            resize(qMax(width(), 520), height());
        }
        adjustSize();
    });
    // textEdited comes only from the operator's typing, not from setText(), so btnOkClick()
    // writing the folder back proposes nothing.
    connect(EdtZtwjj, &QLineEdit::textEdited, this, [this] { proposeDatabases(); });
    // A name typed by the operator is theirs: the folder no longer changes it.
    for (QLineEdit *edit : {EdtSjk, EdtMbk})
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty("proposed", false); });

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
    layout->addWidget(ChkFuWuQi);
    layout->addWidget(GrpFuWuQi);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(380, 170);

    connect(btnOk, &QPushButton::clicked, this, &TFrmZangTaoXinXi::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the controls anew at every call. Server keeps its default value while the box is unticked,
// whatever the hidden fields contain.
TZtXinXi TFrmZangTaoXinXi::info() const
{
    // Filled by position: name, folder, remark, server.
    TZtXinXi details{Edtztm->text(), EdtZtwjj->text(), EdtBeiZu->text(), {}};
    if (ChkFuWuQi->isChecked())
        details.Server = {EdtFwq->text(), SpnDk->value(), EdtSjk->text(), EdtMbk->text()};
    return details;
}

// Decides for each of the two fields separately, so one typed name stays while the other still
// follows the folder. Folder " Demo1 " gives names ending in "demo1-data.fdb" and
// "demo1-dymb.fdb"; an empty folder puts "zt" in its place.
void TFrmZangTaoXinXi::proposeDatabases()
{
    if (!ChkFuWuQi->isChecked())
        return;
    // Debian's Firebird server keeps its databases in /var/lib/firebird/3.0/data.
    const QString dir = EdtZtwjj->text().trimmed().toLower();
    const QString base = u"/var/lib/firebird/3.0/data/sendora-"_s + (dir.isEmpty() ? u"zt"_s : dir);
    // At first the property is unset and reads as false, so the empty text lets the first proposal
    // in. Later the property keeps it following the folder. An operator who clears the field gets
    // a proposal again with the next change of the folder.
    if (EdtSjk->text().isEmpty() || EdtSjk->property("proposed").toBool()) {
        EdtSjk->setText(base + u"-data.fdb"_s);
        // setText() does not emit textEdited, so the handler that marks a name as the operator's
        // stays quiet here.
        EdtSjk->setProperty("proposed", true);
    }
    if (EdtMbk->text().isEmpty() || EdtMbk->property("proposed").toBool()) {
        EdtMbk->setText(base + u"-dymb.fdb"_s);
        EdtMbk->setProperty("proposed", true);
    }
}

// Trims, checks, writes the normalised values back and closes only without a message.
void TFrmZangTaoXinXi::btnOkClick()
{
    TrimFormTexts(this);
    TZtXinXi details = info();
    // The check may alter details, which is a local copy. Without the writing back below, the
    // caller's later info() would return the texts as typed.
    const QString message = checkZtXinXi(details);
    // The folder shows as it will be stored, also when another check fails.
    EdtZtwjj->setText(details.DirName);
    // For a set without a server the host in details is empty; the condition keeps that from
    // wiping a host typed before the box was unticked.
    if (details.Server.isServer())
        EdtFwq->setText(details.Server.Host);
    if (!message.isEmpty()) {
        ShowTiShi(message);
        return;
    }
    // Set only here, so cancelling or closing the dialog leaves it false and the caller drops the
    // details.
    HadSave = true;
    accept();
}
