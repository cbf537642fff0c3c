#include "app/tfrmbianhaobuize.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Selects the entry whose text is `value`, else the entry `fallback`.
void selectValue(QComboBox *box, int value, const QString &fallback)
{
    int i = box->findText(QString::number(value));
    if (i < 0) {
        i = box->findText(fallback);
    }
    box->setCurrentIndex(i);
}

int digitOr(QChar c, int def)
{
    return c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0' : def;
}

} // namespace

TFrmBianHaoBuiZe::TFrmBianHaoBuiZe(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmBianHaoBuiZe"_s);
    setWindowTitle(u"编号规则设置"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    QFont tf = lblTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);

    edtBhqz = new QLineEdit(this);
    edtBhqz->setObjectName(u"edtBhqz"_s);
    edtBhqz->setMaxLength(6);

    auto makeList = [this](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        return c;
    };
    cbbNws = makeList(u"cbbNws"_s, {u"0"_s, u"2"_s, u"4"_s});
    cbbYws = makeList(u"cbbYws"_s, {u"0"_s, u"2"_s});
    cbbRws = makeList(u"cbbRws"_s, {u"0"_s, u"2"_s});
    QStringList running;
    for (int i = 1; i <= 9; ++i) {
        running.append(QString::number(i));
    }
    cbbSxhws = makeList(u"cbbSxhws"_s, running);

    edtSl = new QLineEdit(this);
    edtSl->setObjectName(u"edtSl"_s);
    edtSl->setReadOnly(true);

    btnSave = new QPushButton(u"保存"_s, this);
    btnSave->setObjectName(u"btnSave"_s);
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(u"取消"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    const QList<QPair<QString, QWidget *>> rows{{u"编号前缀"_s, edtBhqz},    {u"年位数"_s, cbbNws},
                                                {u"月位数"_s, cbbYws},       {u"日位数"_s, cbbRws},
                                                {u"顺序号位数"_s, cbbSxhws}, {u"示例"_s, edtSl}};
    for (int r = 0; r < rows.size(); ++r) {
        auto *l = new QLabel(rows.at(r).first, this);
        l->setBuddy(rows.at(r).second);
        form->addWidget(l, r, 0, Qt::AlignRight);
        form->addWidget(rows.at(r).second, r, 1);
    }
    form->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 14, 20, 14);
    main->setSpacing(12);
    main->addWidget(lblTitle);
    main->addLayout(form);
    main->addLayout(buttons);
    setMinimumWidth(320);

    connect(edtBhqz, &QLineEdit::textChanged, this, &TFrmBianHaoBuiZe::recompute);
    for (QComboBox *c : {cbbNws, cbbYws, cbbRws, cbbSxhws}) {
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmBianHaoBuiZe::recompute);
    }
    connect(btnSave, &QPushButton::clicked, this, &TFrmBianHaoBuiZe::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    recompute();
}

TFrmBianHaoBuiZe::~TFrmBianHaoBuiZe() = default;

void TFrmBianHaoBuiZe::setTitle(const QString &title)
{
    lblTitle->setText(title);
}

TBianHaoGuiZeInfo TFrmBianHaoBuiZe::rule() const
{
    return m_rule;
}

void TFrmBianHaoBuiZe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        QTimer::singleShot(1, this, &TFrmBianHaoBuiZe::load);
    }
}

void TFrmBianHaoBuiZe::load()
{
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({u"select * from bhgz where STM = "_s + QuotedStr(RuleName)}, Qx::WuXu, data) ||
        data.isEmpty()) {
        reject();
        return;
    }
    const DataPacket &p = data.first();
    QString prefix = u"No."_s;
    QString bhw = u"4203"_s;
    if (p.rowCount() > 0) {
        prefix = p.value(0, u"qz").toString();
        bhw = p.value(0, u"bhw").toString();
        if (bhw.size() != 4) {
            bhw = u"4203"_s;
        }
    }
    m_updating = true;
    edtBhqz->setText(prefix);
    selectValue(cbbNws, digitOr(bhw.at(0), 4), u"0"_s);
    selectValue(cbbYws, digitOr(bhw.at(1), 2), u"0"_s);
    selectValue(cbbRws, digitOr(bhw.at(2), 0), u"0"_s);
    selectValue(cbbSxhws, digitOr(bhw.at(3), 3), u"3"_s);
    m_updating = false;
    recompute();
}

void TFrmBianHaoBuiZe::recompute()
{
    if (m_updating) {
        return;
    }
    // Forcing a list below changes it again; one pass with the final values is enough.
    m_updating = true;
    TBianHaoGuiZeInfo r;
    r.MinCen = RuleName;
    r.QianZui = edtBhqz->text();
    bool ok = false;
    r.Nian = cbbNws->currentText().toInt(&ok);
    if (!ok) {
        r.Nian = 2;
    }
    if (r.Nian == 0) {
        r.Yue = 0;
        r.Ri = 0;
        cbbYws->setCurrentIndex(cbbYws->findText(u"0"_s));
        cbbRws->setCurrentIndex(cbbRws->findText(u"0"_s));
    } else {
        r.Yue = cbbYws->currentText() == u"2"_s ? 2 : 0;
        if (r.Yue == 0) {
            r.Ri = 0;
            cbbRws->setCurrentIndex(cbbRws->findText(u"0"_s));
        } else {
            r.Ri = cbbRws->currentText() == u"2"_s ? 2 : 0;
        }
    }
    r.Sun = cbbSxhws->currentIndex() + 1;
    m_rule = r;
    edtSl->setText(sampleText(r, QDate::currentDate()));
    m_updating = false;
}

QString TFrmBianHaoBuiZe::sampleText(const TBianHaoGuiZeInfo &rule, const QDate &date)
{
    QString s = rule.QianZui;
    if (rule.Nian != 0) {
        s += date.toString(rule.Nian == 2 ? u"yy"_s : u"yyyy"_s);
        if (rule.Yue == 2) {
            s += date.toString(u"MM"_s);
            if (rule.Ri == 2) {
                s += date.toString(u"dd"_s);
            }
        }
    }
    return s + QString(qMax(0, rule.Sun - 1), u'0') + u'1';
}

bool TFrmBianHaoBuiZe::save()
{
    const TBianHaoGuiZeInfo &r = m_rule;
    const QString digits =
        QString::number(r.Nian) + QString::number(r.Yue) + QString::number(r.Ri) + QString::number(r.Sun);
    QString err;
    const QStringList cmds{u"delete from bhgz where STM = "_s + QuotedStr(RuleName),
                           u"insert into bhgz (qz,bhw,STM) values ("_s + QuotedStr(r.QianZui) + u","_s +
                               QuotedStr(digits) + u","_s + QuotedStr(RuleName) + u")"_s};
    if (!Dm1 || !Dm1->dmExcSql(cmds, QVariant(), err, TCommandInfo::forNobody(), Qx::BianHaoGuiZe)) {
        if (err.toUpper().contains(u"UNQ1_BHGZ"_s)) {
            ShowTiShi(u"已经有其他单据使用了该前缀！单据前缀不可相同！"_s);
        } else {
            ShowTiShi(u"修改单据编号规则失败！"_s + err);
        }
        return false;
    }
    ShowTiShi(u"单据编号规则修改成功！"_s);
    accept();
    return true;
}
