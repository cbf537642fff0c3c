#include "masterdata/tfrmjibenziliaoxinxibase.h"

#include "common/datapacket.h"
#include "common/pinyin.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "gateway/voclasses.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "widgets/formtexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The error of a failed save as the operator reads it.
QString saveFailureText(const QString &err)
{
    if (err.contains(u"FOREIGN KEY"_s, Qt::CaseInsensitive))
        return u"所属分类不存在！"_s;
    if (err.contains(u"PRIMARY or UNIQUE KEY"_s, Qt::CaseInsensitive))
        return u"数据库中已存在相同记录！"_s;
    return u"保存到数据库失败！a"_s + err;
}

} // namespace

TFrmJiBenZiLiaoXinXiBase::TFrmJiBenZiLiaoXinXiBase(QWidget *parent) : TFrmBase(parent)
{
    // Title panel: the caption once the record is loaded.
    auto *titlePanel = new QFrame(this);
    titlePanel->setObjectName(u"PnlTitle"_s);
    titlePanel->setFrameShape(QFrame::StyledPanel);
    titlePanel->setAutoFillBackground(true);
    QPalette titlePalette = titlePanel->palette();
    titlePalette.setColor(QPalette::Window, titlePalette.color(QPalette::Base));
    titlePanel->setPalette(titlePalette);
    m_title = new QLabel(titlePanel);
    m_title->setObjectName(u"LblTitle"_s);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    auto *titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->setContentsMargins(12, 8, 12, 8);
    titleLayout->addWidget(m_title);

    // Middle panel: the concrete form's fields.
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"PnlFields"_s);
    m_fields = new QGridLayout(m_panel);
    m_fields->setContentsMargins(16, 12, 16, 8);
    m_fields->setHorizontalSpacing(8);
    m_fields->setVerticalSpacing(6);
    m_fields->setColumnStretch(1, 1);
    m_fields->setColumnMinimumWidth(1, 260);

    // Bottom panel.
    chkAfterSaveAdd = new QCheckBox(u"保存后不关闭继续添加新记录"_s, this);
    chkAfterSaveAdd->setObjectName(u"chkAfterSaveAdd"_s);
    chkAfterSaveAdd->setFocusPolicy(Qt::NoFocus);
    btn1 = new QPushButton(u"保存"_s, this);
    btn1->setObjectName(u"btn1"_s);
    btn2 = new QPushButton(u"取消"_s, this);
    btn2->setObjectName(u"btn2"_s);
    // Enter belongs to the fields (next field, or save in the remark), never to a default button.
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 4, 16, 12);
    bottom->addWidget(chkAfterSaveAdd);
    bottom->addStretch();
    bottom->addWidget(btn1);
    bottom->addWidget(btn2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titlePanel);
    layout->addWidget(m_panel);
    layout->addStretch();
    layout->addLayout(bottom);

    connect(btn1, &QPushButton::clicked, this, &TFrmJiBenZiLiaoXinXiBase::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmJiBenZiLiaoXinXiBase::btn2Click);
}

TFrmJiBenZiLiaoXinXiBase::~TFrmJiBenZiLiaoXinXiBase() = default;

bool TFrmJiBenZiLiaoXinXiBase::FillCtrls()
{
    return true;
}

bool TFrmJiBenZiLiaoXinXiBase::BeforeSaveCheck()
{
    return true;
}

QStringList TFrmJiBenZiLiaoXinXiBase::SetSaveSql()
{
    return {};
}

QStringList TFrmJiBenZiLiaoXinXiBase::SetCmdSql()
{
    return {};
}

void TFrmJiBenZiLiaoXinXiBase::ChuShiZhi()
{
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

QLabel *TFrmJiBenZiLiaoXinXiBase::addFieldRow(const QString &caption, QWidget *field, QWidget *extra, bool required)
{
    const int row = m_fields->rowCount();
    auto *label = new QLabel(caption, m_panel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    if (required) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(p);
    }
    m_fields->addWidget(label, row, 0);
    field->setParent(m_panel);
    m_fields->addWidget(field, row, 1);
    if (extra) {
        extra->setParent(m_panel);
        m_fields->addWidget(extra, row, 2);
    }
    return label;
}

void TFrmJiBenZiLiaoXinXiBase::addCategoryRow()
{
    edtLbPath = new QLineEdit(m_panel);
    edtLbPath->setObjectName(u"edtLbPath"_s);
    edtLbPath->setReadOnly(true);
    edtLbPath->setFocusPolicy(Qt::NoFocus); // shown, never typed in: Enter and Tab pass it by
    edtLbbh = new QLineEdit(m_panel);
    edtLbbh->setObjectName(u"edtLbbh"_s);
    edtLbbh->setVisible(false);
    btnLb = new QPushButton(u">>"_s, m_panel);
    btnLb->setObjectName(u"btnLb"_s);
    btnLb->setAutoDefault(false);
    btnLb->setFixedWidth(btnLb->fontMetrics().horizontalAdvance(u"按拼音生成"_s) + 24);
    addFieldRow(u"类别"_s, edtLbPath, btnLb);
    connect(btnLb, &QPushButton::clicked, this, &TFrmJiBenZiLiaoXinXiBase::chooseCategory);
}

QPushButton *TFrmJiBenZiLiaoXinXiBase::addMnemonicRow(QLineEdit *jm, QLineEdit *name)
{
    auto *button = new QPushButton(u"按拼音生成"_s, m_panel);
    button->setObjectName(u"btnPinYin"_s);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(u"按拼音生成"_s) + 24);
    button->setToolTip(u"用名称的拼音首字母填写助记码"_s);
    addFieldRow(u"助记码"_s, jm, button);
    connect(button, &QPushButton::clicked, this, [jm, name] {
        if (jm->isReadOnly())
            return;
        jm->setText(PinYinSouZiMu(name->text().trimmed()));
    });
    return button;
}

void TFrmJiBenZiLiaoXinXiBase::setFieldOrder(const QList<QWidget *> &fields)
{
    for (qsizetype i = 1; i < fields.size(); ++i)
        setTabOrder(fields.at(i - 1), fields.at(i));
}

void TFrmJiBenZiLiaoXinXiBase::setSaveOnEnter(QWidget *field)
{
    m_saveOnEnter = field;
}

QLineEdit *TFrmJiBenZiLiaoXinXiBase::newLineEdit(const QString &name, int maxLength) const
{
    auto *e = new QLineEdit(m_panel);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

void TFrmJiBenZiLiaoXinXiBase::FormShow()
{
    // The category the opener preset (the list's selected category) for a new record.
    if (edtLbbh && edtLbPath) {
        edtLbbh->setText(CurentLbbh);
        edtLbPath->setText(CurentLbPath);
    }
    if (LbzdSetPro) {
        Lbzd = TCols_vo();
        LbzdSetPro(Lbzd);
    }
    if (!fIniFile.isEmpty() && !sName.isEmpty())
        chkAfterSaveAdd->setChecked(SetIni::ChkAfterSaveAdd.read(fIniFile, sName, SetIni::ChkAfterSaveAddDefault) != 0);
    else
        chkAfterSaveAdd->setChecked(SetIni::ChkAfterSaveAddDefault != 0);

    // Enter in a field moves on (or saves in the remark field): the form sees the keys first.
    const QList<QWidget *> fields = m_panel->findChildren<QWidget *>();
    for (QWidget *w : fields) {
        if (w->focusPolicy() & Qt::TabFocus)
            w->installEventFilter(this);
    }

    m_baseCaption = windowTitle();
    switch (DanJuXianShiFangShi) {
    case 1:
        setWindowTitle(m_baseCaption + u" @ 查看"_s);
        btn1->setVisible(false);
        chkAfterSaveAdd->setVisible(false);
        SetSelfReadOnly();
        break;
    case 2:
    case 3:
        setWindowTitle(m_baseCaption + u" @ 添加"_s);
        break;
    case 4:
        setWindowTitle(m_baseCaption + u" @ 修改"_s);
        chkAfterSaveAdd->setVisible(false);
        break;
    default:
        ShowTiShi(u"载入参数选项错误！"_s);
        // Closed once the dialog runs: a dialog ended while it is still being shown would stay open.
        QTimer::singleShot(0, this, [this] { closeWindow(QDialog::Rejected); });
        return;
    }

    // A fixed-size dialog: as large as its fields need.
    if (QDialog *d = hostDialog()) {
        setMinimumWidth(420);
        if (d->layout())
            d->layout()->setSizeConstraint(QLayout::SetFixedSize);
        else
            d->setFixedSize(d->sizeHint());
    }

    QTimer::singleShot(0, this, &TFrmJiBenZiLiaoXinXiBase::loadOnce);
}

void TFrmJiBenZiLiaoXinXiBase::loadOnce()
{
    if (DanJuXianShiFangShi == 1 || DanJuXianShiFangShi == 3 || DanJuXianShiFangShi == 4) {
        if (!FillCtrls()) {
            closeWindow(QDialog::Rejected);
            return;
        }
    }
    m_title->setText(windowTitle());
    if (m_firstFocus)
        m_firstFocus->setFocus();
}

bool TFrmJiBenZiLiaoXinXiBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (watched == m_saveOnEnter && btn1->isVisible()) {
                btn1Click();
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

void TFrmJiBenZiLiaoXinXiBase::btn1Click()
{
    if (DanJuXianShiFangShi == 1)
        return; // viewing saves nothing
    if (!BeforeSaveCheck())
        return;
    if (!SaveToDb())
        return;
    ShowTiShi(u"保存成功！"_s);
    if (chkAfterSaveAdd->isChecked() && (DanJuXianShiFangShi == 2 || DanJuXianShiFangShi == 3)) {
        DelSelfText();
        if (m_firstFocus)
            m_firstFocus->setFocus();
        return;
    }
    closeWindow(QDialog::Accepted);
}

void TFrmJiBenZiLiaoXinXiBase::btn2Click()
{
    closeWindow(QDialog::Rejected);
}

bool TFrmJiBenZiLiaoXinXiBase::SaveToDb()
{
    // SetSaveSql first: adding assigns the new IDValue that the follow-up query selects.
    const QStringList cmds = SetSaveSql();
    if (cmds.isEmpty())
        return false;
    const QStringList follow = SetCmdSql();
    const bool change = DanJuXianShiFangShi == 4;
    const TCommandInfo cmd =
        change ? TCommandInfo::recordChanged(ZlSt, CmdFormHwnd) : TCommandInfo::recordAdded(ZlSt, CmdFormHwnd);
    QString err;
    if (!Dm1 || !Dm1->dmExcSql(cmds, follow, err, cmd, change ? ZlXgQx : ZlTjQx)) {
        ShowTiShi(saveFailureText(err));
        return false;
    }
    return true;
}

void TFrmJiBenZiLiaoXinXiBase::SetSelfReadOnly()
{
    SetFormReadOnly(this);
    // Lists and the buttons beside the fields have no read-only state: they are switched off instead.
    const QList<QWidget *> fields = m_panel->findChildren<QWidget *>();
    for (QWidget *w : fields) {
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w))
            w->setEnabled(false);
    }
}

void TFrmJiBenZiLiaoXinXiBase::DelSelfText()
{
    ClearFormTexts(this);
}

bool TFrmJiBenZiLiaoXinXiBase::FormCloseQuery()
{
    if (!fIniFile.isEmpty() && !sName.isEmpty())
        SetIni::ChkAfterSaveAdd.write(fIniFile, sName, chkAfterSaveAdd->isChecked() ? 1 : 0);
    return true;
}

void TFrmJiBenZiLiaoXinXiBase::chooseCategory()
{
    if (!edtLbbh || !edtLbPath || !btnLb || !btnLb->isEnabled())
        return;
    TfrmFenLeiXuanZe dlg;
    dlg.FlTb = FlTb;
    dlg.SelectedFenLei = edtLbbh->text();
    dlg.FlTjQx = FlTjQx;
    dlg.ChuShiZhi();
    dlg.showModalDialog(this);
    if (!dlg.HadSelected)
        return;
    edtLbPath->setText(dlg.selectedPath());
    edtLbbh->setText(dlg.selectedCode());
}

QString TFrmJiBenZiLiaoXinXiBase::newRecordId()
{
    return TDm1::newDocumentKey(Dm1 ? Dm1->clock() : QDateTime::currentDateTime());
}

QString TFrmJiBenZiLiaoXinXiBase::quotedOrNull(const QString &text)
{
    return text.isEmpty() ? u"null"_s : QuotedStr(text);
}

QString TFrmJiBenZiLiaoXinXiBase::reloadSql(const QString &fun) const
{
    return u"select * from "_s + fun + u'(' + QuotedStr(IDValue) + u',' + QuotedStr(u"(所有)"_s) + u')';
}

bool TFrmJiBenZiLiaoXinXiBase::loadRecord(const QString &fun, int qx, DataPacket &row)
{
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({reloadSql(fun)}, qx, data))
        return false; // the batch has shown its message
    // The record procedures answer a missing id with one row of nulls.
    if (data.size() != 1 || data.first().rowCount() != 1 || data.first().value(0, u"id").toString().isEmpty()) {
        ShowTiShi(u"此记录在数据库中不存在！"_s);
        return false;
    }
    row = data.first();
    return true;
}

bool TFrmJiBenZiLiaoXinXiBase::copyRecord(const DataPacket &row,
                                          const QList<std::pair<QLineEdit *, QStringView>> &edits)
{
    for (const auto &[edit, column] : edits) {
        if (row.fieldIndex(column) < 0) {
            showReadError(u"字段不存在："_s + column.toString());
            return false;
        }
        edit->setText(row.value(0, column).toString());
    }
    if (edtLbPath && edtLbbh) {
        if (row.fieldIndex(u"lbpath") < 0 || row.fieldIndex(u"lbbh") < 0) {
            showReadError(u"字段不存在：lbpath"_s);
            return false;
        }
        // The procedures end the path with a separator; the tree and its picker do not.
        QString path = row.value(0, u"lbpath").toString();
        if (path.endsWith(u'\\'))
            path.chop(1);
        edtLbPath->setText(path);
        edtLbbh->setText(row.value(0, u"lbbh").toString());
    }
    return true;
}

void TFrmJiBenZiLiaoXinXiBase::showReadError(const QString &detail)
{
    // A log that cannot be written does not keep the form from closing.
    try {
        ShowErrorAndLog(u"数据读取错误!"_s, detail, AppInfo.LogFile, 201010080849);
    } catch (const std::exception &) {
    }
}
