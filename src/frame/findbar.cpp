/*
 * Turns a column, an operator and a value into one search condition. fill loads the captions and
 * ends in columnChanged, which offers the operators for the column's data type and shows either
 * the line edit or the date picker. condition switches on the same type and compares the operator
 * texts, so both switches must be changed together. m_filling silences the handlers of the column
 * combo and the date picker while code sets them up. The bar runs no query; it emits signals and
 * the owner then asks for the condition.
 */
#include "frame/findbar.h"

#include "common/utils.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A plain decimal number: what may stand unquoted in a condition.
bool isPlainNumber(const QString &text)
{
    // condition() puts the text into the SQL unquoted, so all else must fail here: "12", "-3." and
    // ".5" match, while "1e5", "1,5" and empty text do not.
    static const QRegularExpression re(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    return re.match(text).hasMatch();
}

// The pattern of "包含"/"不包含": the value between two "%"; a value holding a wildcard or the escape
// character matches as typed through an escape clause.
QString likePattern(const QString &value)
{
    if (!value.contains(u'%') && !value.contains(u'_'))
        return QuotedStr(u"%"_s + value + u"%"_s);
    QString escaped = value;
    // The backslash has to be doubled first; done last, it would also double the ones just put
    // before "%" and "_". The value 50%_a becomes 50\%\_a.
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return QuotedStr(u"%"_s + escaped + u"%"_s) + u" escape '\\'"_s;
}

} // namespace

TFindBar::TFindBar(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(4);
    m_cbb1 = new QComboBox(this);
    m_cbb1->setObjectName(u"cbb1"_s);
    m_cbb1->setMinimumWidth(110);
    m_cbb2 = new QComboBox(this);
    m_cbb2->setObjectName(u"cbb2"_s);
    m_cbb2->setMinimumWidth(70);
    m_edt1 = new QLineEdit(this);
    m_edt1->setObjectName(u"Edt1"_s);
    m_edt1->setMinimumWidth(140);
    m_dtp1 = new QDateTimeEdit(QDate::currentDate().startOfDay(), this);
    m_dtp1->setObjectName(u"dtp1"_s);
    m_dtp1->setCalendarPopup(true);
    m_dtp1->setMinimumWidth(140);
    m_dtp1->hide();
    m_btnFind = new QPushButton(u"查找"_s, this);
    m_btnFind->setObjectName(u"btnFind"_s);
    m_btnFind->setAutoDefault(false);
    m_btnCloseFind = new QPushButton(u"关闭查找"_s, this);
    m_btnCloseFind->setObjectName(u"btnCloseFind"_s);
    m_btnCloseFind->setAutoDefault(false);
    m_btnCloseFind->hide();
    lay->addWidget(m_cbb1);
    lay->addWidget(m_cbb2);
    lay->addWidget(m_edt1);
    lay->addWidget(m_dtp1);
    lay->addWidget(m_btnFind);
    lay->addWidget(m_btnCloseFind);

    connect(m_cbb1, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        columnChanged();
        emit controlsChanged();
    });
    // activated and textEdited fire for the operator's own input only, so refilling cbb2 or
    // writing the trimmed number back into Edt1 emits nothing and needs no guard.
    connect(m_cbb2, &QComboBox::activated, this, &TFindBar::controlsChanged);
    connect(m_edt1, &QLineEdit::textEdited, this, &TFindBar::controlsChanged);
    // dateTimeChanged also fires for changes made by code, hence the check of m_filling.
    connect(m_dtp1, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_filling)
            emit controlsChanged();
    });
    connect(m_edt1, &QLineEdit::returnPressed, this, &TFindBar::findRequested);
    connect(m_btnFind, &QPushButton::clicked, this, &TFindBar::findRequested);
    connect(m_btnCloseFind, &QPushButton::clicked, this, &TFindBar::closeFindRequested);
}

void TFindBar::fill(const TCols_vo &cols, const QString &selectedCaption)
{
    m_cols = cols;
    // Clearing and refilling move the current index several times; with the flag set these moves
    // are ignored, and columnChanged runs once at the end.
    m_filling = true;
    m_cbb1->clear();
    for (const TColInfo_vo &c : cols.ColInfos)
        if (c.XSFS != lxsBiYin)
            m_cbb1->addItem(c.CxXsm);
    // An unknown caption gives -1 and falls back to the first item. With an empty list the index
    // stays -1, and currentColumn returns nullptr.
    int index = m_cbb1->findText(selectedCaption);
    if (index < 0 && m_cbb1->count() > 0)
        index = 0;
    m_cbb1->setCurrentIndex(index);
    m_filling = false;
    columnChanged();
}

QString TFindBar::currentCaption() const
{
    return m_cbb1->currentText();
}

bool TFindBar::selectCaption(const QString &caption)
{
    const int index = m_cbb1->findText(caption);
    if (index < 0)
        return false;
    // Setting the index the combo already has emits no signal, so the operators and the value
    // control are reset by a direct call.
    if (index == m_cbb1->currentIndex())
        columnChanged();
    else
        m_cbb1->setCurrentIndex(index); // runs columnChanged
    return true;
}

const TColInfo_vo *TFindBar::currentColumn() const
{
    // Looked up by caption because the combo leaves out the always hidden columns: with A, hidden
    // B and C, the caption C is item 1 of the combo but entry 2 of ColInfos. The pointer leads
    // into m_cols, so it must not be kept across the next fill.
    const int i = m_cols.IndexOfCxXsm(m_cbb1->currentText());
    return i < 0 || m_cbb1->currentIndex() < 0 ? nullptr : &m_cols.ColInfos.at(i);
}

void TFindBar::columnChanged()
{
    const TColInfo_vo *col = currentColumn();
    m_cbb2->clear();
    if (!col)
        return;
    auto useEdit = [this](bool enabled) {
        m_dtp1->hide();
        m_edt1->show();
        m_edt1->setEnabled(enabled);
    };
    auto useDate = [this](const QString &format) {
        m_edt1->hide();
        // A new display format may adjust the picker's value; that is not the operator's change
        // and must not be reported as one.
        m_filling = true;
        m_dtp1->setDisplayFormat(format);
        m_filling = false;
        m_dtp1->show();
    };
    switch (col->Sjlx) {
    case sjlxWb:
        m_cbb2->addItems({u"包含"_s, u"不包含"_s, u"等于"_s, u"不等于"_s});
        m_cbb2->setCurrentIndex(0);
        useEdit(true);
        break;
    case sjlxZs:
    case sjlxXs:
        m_cbb2->addItems({u">"_s, u"<"_s, u"="_s});
        m_cbb2->setCurrentIndex(2);
        useEdit(true);
        break;
    case sjlxRq:
        m_cbb2->addItems({u">"_s, u"<"_s, u"="_s});
        m_cbb2->setCurrentIndex(2);
        useDate(u"yyyy-MM-dd"_s);
        break;
    case sjlxRqsj:
        m_cbb2->addItems({u">"_s, u"<"_s, u"="_s});
        m_cbb2->setCurrentIndex(2);
        useDate(u"yyyy-MM-dd HH:mm:ss"_s);
        break;
    case sjlxLj:
        if (m_logicalAllowed) {
            m_cbb2->addItems({u"=真"_s, u"=假"_s});
            m_cbb2->setCurrentIndex(0);
            useEdit(false);
            break;
        }
        [[fallthrough]];
    default:
        // cbb2 stays empty on this path, so condition() later returns nullopt at its check of the
        // operator index.
        ShowTiShi(u"出现未经认证的数据类型，请将此错误报告给我们。编号：200911121618"_s);
        break;
    }
}

std::optional<QString> TFindBar::condition()
{
    const TColInfo_vo *col = currentColumn();
    if (!col || m_cbb2->currentIndex() < 0)
        return std::nullopt;
    const QString &f = col->DbZdm;
    const QString op = m_cbb2->currentText();
    const QString head = u" where  "_s + f + u" "_s;
    switch (col->Sjlx) {
    case sjlxZs:
    case sjlxXs: {
        const QString value = m_edt1->text().trimmed();
        m_edt1->setText(value);
        // The mark is compared as a number, so another spelling of it, such as one with ".0"
        // added, is refused too.
        if (!isPlainNumber(value) || (m_refuseNumberMark && value.toDouble() == -9987567899.0)) {
            ShowTiShi(u"请输入正确的“数字”"_s);
            return std::nullopt;
        }
        return head + op + u" "_s + value;
    }
    case sjlxRq:
        return head + op + u" "_s + QuotedStr(m_dtp1->date().toString(u"yyyy-MM-dd"_s));
    case sjlxRqsj:
        return head + op + u" "_s + QuotedStr(m_dtp1->dateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    case sjlxWb: {
        const QString value = m_edt1->text();
        if (op == u"包含"_s)
            return head + u"like "_s + likePattern(value);
        if (op == u"不包含"_s)
            return head + u"not like "_s + likePattern(value);
        if (op == u"等于"_s)
            return head + u"= "_s + QuotedStr(value);
        // Only "不等于" is left, the fourth text columnChanged offers for a text column.
        return head + u"<> "_s + QuotedStr(value);
    }
    case sjlxLj:
        if (m_logicalAllowed)
            return u" where "_s + f + (op == u"=真"_s ? u" = 1"_s : u" = 0"_s);
        break;
    }
    return std::nullopt;
}

void TFindBar::setCloseFindVisible(bool visible)
{
    m_btnCloseFind->setVisible(visible);
}

bool TFindBar::isCloseFindVisible() const
{
    // isVisible would be false as long as the window itself is not shown; isHidden tells the
    // button's own state.
    return !m_btnCloseFind->isHidden();
}
