/*
 * Builds, fills, checks and saves a master-data entry form from a declared list of fields. The
 * constructor validates the kind and turns its fields into widgets that are looked up by column
 * name; the opener then sets the mode, record id and preset category before showing the form.
 * FormShow prepares limits, mode and key handling and queues loadOnce, which reads the record if
 * the mode needs one. A save runs BeforeSaveCheck, SetSaveSql and SetCmdSql in that order, because
 * adding replaces IDValue and the follow-up query selects by it. The same sqlValue feeds the
 * commands and the comparison for unsaved edits.
 */
#include "masterdata/tfrmjibenziliaoxinxibase.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "common/pinyin.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "gateway/voclasses.h"
#include "frame/textlimits.h"
#include "frame/windowkind.h"
#include "masterdata/tfrmjibenziliaoguanlibase.h"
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
QString saveFailureText(const TDbError &err)
{
    // Only the default branch shows the database's own text; the three known kinds get a fixed
    // sentence the operator can act on.
    switch (err.kind) {
    case TDbError::ForeignKey:
        return u"所属分类不存在！"_s;
    case TDbError::UniqueKey:
        return u"数据库中已存在相同记录！"_s;
    case TDbError::NotFound:
        return u"此记录在数据库中已不存在（可能已被其他操作员删除），未能保存！"_s;
    default:
        return u"保存到数据库失败！a"_s + err.text;
    }
}

// Dates go into the commands as "yyyy-m-d" text literals.
QString sqlDate(const QDateEdit *d)
{
    // Month and day carry no leading zero: 7 January 2010 becomes 2010-1-7 before quoting.
    return QuotedStr(d->date().toString(u"yyyy-M-d"_s));
}

// Splits a command's column list and keeps the order and letter case: "Id, spmc" gives "Id" and
// "spmc". A stray comma leaves an empty entry, which checked() then refuses because no field has
// an empty column.
QStringList columnList(const QString &text)
{
    QStringList columns = text.split(u',');
    for (QString &c : columns)
        c = c.trimmed();
    return columns;
}

// The id is the one INSERT column that needs no field on the form; SetSaveSql fills it from
// IDValue.
bool isIdColumn(QStringView column)
{
    return column.compare(u"id", Qt::CaseInsensitive) == 0;
}

// Runs in the constructor's initialiser list, so a faulty kind throws before any widget exists. It
// returns its own argument, which the base then copies. The copy still refers to the caller's
// Fields array, Items arrays and GuanLi, so these must outlive the form.
const TJiBenZiLiaoXinXiKind &checked(const TJiBenZiLiaoXinXiKind &k)
{
    const QStringView name = k.Name;
    RequireKindPiece(!k.Name.isEmpty(), name, u"Name");
    RequireKindPiece(!k.Caption.isEmpty(), name, u"Caption");
    RequireKindPiece(!k.ReloadFun.isEmpty(), name, u"ReloadFun");
    RequireKindPiece(!k.Fields.empty(), name, u"Fields");
    RequireKindPiece(k.GuanLi.LbzdSetPro && !k.GuanLi.ZlTb.isEmpty() && !k.GuanLi.ZlSt.isEmpty(), name, u"GuanLi");
    // Every field is a column of the kind's column set (its follow-up selects them all), once.
    TCols_vo cols;
    k.GuanLi.LbzdSetPro(cols);
    QStringList seen;
    for (const TZiLiaoField &f : k.Fields) {
        RequireKindPiece(!f.Column.isEmpty() && !f.Caption.isEmpty(), name, u"Fields: Column/Caption");
        RequireKindPiece(cols.IndexOfDbZdm(f.Column) >= 0, name, u"Fields: column " + f.Column + u" of the column set");
        // Compared without case because buildFields stores the widgets under lower-case names:
        // "Spmc" and "spmc" would share one key and the second would replace the first.
        RequireKindPiece(!seen.contains(f.Column, Qt::CaseInsensitive), name, u"Fields: " + f.Column + u" once");
        seen << f.Column;
        RequireKindPiece(f.FieldType != TZiLiaoField::Choice || !f.Items.empty(), name, f.Column + u": Items");
        RequireKindPiece(f.FieldType != TZiLiaoField::Mnemonic || !f.MnemonicOf.isEmpty(), name,
                         f.Column + u": MnemonicOf");
        // The category row is exempt because addCategoryRow gives its widgets fixed object names.
        RequireKindPiece(f.FieldType == TZiLiaoField::Category || !f.ObjectName.isEmpty(), name,
                         f.Column + u": ObjectName");
    }
    // The commands write exactly fields of the form (and the new id).
    for (const QString *list : {&k.InsertColumns, &k.UpdateColumns}) {
        RequireKindPiece(!list->isEmpty(), name, list == &k.InsertColumns ? u"InsertColumns" : u"UpdateColumns");
        // This is what lets SetSaveSql dereference fieldOf(c) without a null check. The id passes
        // without a field in the INSERT list only; in the UPDATE list it would need a field of its
        // own.
        for (const QString &c : columnList(*list))
            RequireKindPiece((list == &k.InsertColumns && isIdColumn(c)) || seen.contains(c, Qt::CaseInsensitive), name,
                             u"command column " + c);
    }
    // loadOnce and btn1Click call setFocus on field(FirstFocus) unguarded, so the column has to
    // belong to a field.
    for (const QString *focus : {&k.FirstFocus, &k.SaveOnEnter})
        RequireKindPiece(seen.contains(*focus, Qt::CaseInsensitive), name,
                         focus == &k.FirstFocus ? u"FirstFocus" : u"SaveOnEnter");
    return k;
}

QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(TFrmJiBenZiLiaoXinXiBase::designedDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    return d;
}

} // namespace

// Once this has run, the field widgets exist and a derived constructor can reach them through
// field(). Mode, record and category are still unset here, so whatever depends on them waits for
// FormShow.
TFrmJiBenZiLiaoXinXiBase::TFrmJiBenZiLiaoXinXiBase(const TJiBenZiLiaoXinXiKind &kind, QWidget *parent)
    : TFrmBase(parent), TJiBenZiLiaoXinXiKind(checked(kind))
{
    nameAccountSetWindow(Caption, Name);
    // Title panel: the caption once the record is loaded.
    auto *titlePanel = new QFrame(this);
    titlePanel->setObjectName(u"PnlTitle"_s);
    titlePanel->setFrameShape(QFrame::StyledPanel);
    // A plain child panel paints no background of its own, so the palette colour set below would
    // not show without this.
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
    // Without focus the tick box stays out of the Tab and Enter chain, and clicking it leaves the
    // cursor in the field being edited.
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
    // Comes after m_panel and m_fields are set, since every row is created in them.
    buildFields();
}

TFrmJiBenZiLiaoXinXiBase::~TFrmJiBenZiLiaoXinXiBase() = default;

// Walks Fields once, so the order of the declaration is the order of the rows and of the Tab
// chain. Text, mnemonic and price fields share one line edit setup and differ only in what is
// added to it; the row itself is added after the switch.
void TFrmJiBenZiLiaoXinXiBase::buildFields()
{
    QList<QWidget *> order;
    for (const TZiLiaoField &f : Fields) {
        QWidget *w = nullptr;
        QWidget *extra = nullptr;
        switch (f.FieldType) {
        case TZiLiaoField::Category:
            addCategoryRow(f.Caption);
            // The column maps to the hidden code edit, not to the visible path, so field(u"lbbh")
            // yields the value that is saved. The Tab stop is the button, because the path takes
            // no focus. The continue skips the common row code, as addCategoryRow has already
            // added its row.
            m_widgets.insert(f.Column.toLower(), edtLbbh);
            order << btnLb;
            continue;
        case TZiLiaoField::Text:
        case TZiLiaoField::Mnemonic:
        case TZiLiaoField::Price: {
            auto *e = new QLineEdit(m_panel);
            e->setObjectName(f.ObjectName);
            e->setMaxLength(f.MaxLength);
            w = e;
            if (f.FieldType == TZiLiaoField::Price) {
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Needed for the FocusOut handling in eventFilter. FormShow installs the same
                // filter again for Enter; Qt then moves it to the front instead of calling it
                // twice.
                e->installEventFilter(this);
                m_priceFields << e;
            } else if (f.FieldType == TZiLiaoField::Mnemonic) {
                btnPinYin = new QPushButton(u"按拼音生成"_s, m_panel);
                btnPinYin->setObjectName(u"btnPinYin"_s);
                btnPinYin->setAutoDefault(false);
                // Clicking the button leaves the focus where it was, and Enter and Tab pass it by.
                btnPinYin->setFocusPolicy(Qt::NoFocus);
                btnPinYin->setFixedWidth(btnPinYin->fontMetrics().horizontalAdvance(u"按拼音生成"_s) + 24);
                btnPinYin->setToolTip(u"用名称的拼音首字母填写助记码"_s);
                extra = btnPinYin;
                const QString source = f.MnemonicOf;
                connect(btnPinYin, &QPushButton::clicked, this, [this, e, source] {
                    if (e->isReadOnly())
                        return;
                    // The source field is looked up at the click, not while building, because it
                    // may stand below the mnemonic in the form and not exist yet.
                    if (QLineEdit *name = lineEdit(source))
                        e->setText(PinYinSouZiMu(name->text().trimmed()));
                });
            }
            break;
        }
        case TZiLiaoField::Choice: {
            auto *c = new QComboBox(m_panel);
            c->setObjectName(f.ObjectName);
            for (QStringView item : f.Items)
                c->addItem(item.toString());
            c->setCurrentIndex(0);
            w = c;
            break;
        }
        case TZiLiaoField::Date:
            w = datePicker(m_panel, f.ObjectName);
            break;
        }
        // A field with an EmptyMessage gets the red label even when Marked is false, so required
        // fields are recognisable without a second setting.
        addFieldRow(f.Caption, w, extra, f.Marked || !f.EmptyMessage.isEmpty());
        m_widgets.insert(f.Column.toLower(), w);
        order << w;
    }
    // Tab and Enter go through the fields in the order of the form.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Lower-cases the name to match the keys of m_widgets, so any spelling of the column finds its
// widget; an unknown column gives nullptr.
QWidget *TFrmJiBenZiLiaoXinXiBase::field(QStringView column) const
{
    return m_widgets.value(column.toString().toLower());
}

// Gives nullptr both for an unknown column and for a field of another widget type, which
// BeforeSaveCheck uses to pass over combo boxes and date pickers.
QLineEdit *TFrmJiBenZiLiaoXinXiBase::lineEdit(QStringView column) const
{
    return qobject_cast<QLineEdit *>(field(column));
}

QComboBox *TFrmJiBenZiLiaoXinXiBase::comboBox(QStringView column) const
{
    return qobject_cast<QComboBox *>(field(column));
}

QDateEdit *TFrmJiBenZiLiaoXinXiBase::dateEdit(QStringView column) const
{
    return qobject_cast<QDateEdit *>(field(column));
}

// The pointer leads into the kind's own Fields array, so it stays valid as long as that array does
// and must not be deleted.
const TZiLiaoField *TFrmJiBenZiLiaoXinXiBase::fieldOf(QStringView column) const
{
    for (const TZiLiaoField &f : Fields)
        if (f.Column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// With two unit-price places "12.5" becomes "12.50". The places come from the current system
// settings at each call, not from the field.
QString TFrmJiBenZiLiaoXinXiBase::normalisedPrice(const QString &text)
{
    return FormatXiaoSu(CurXtszInfo.DanJiaXiaoSu, FixedDecimal::fromText(text.trimmed()));
}

void TFrmJiBenZiLiaoXinXiBase::normalisePrices()
{
    for (QLineEdit *e : std::as_const(m_priceFields)) {
        const QString shown = normalisedPrice(e->text());
        // setText moves the cursor to the end and drops the undo history, so a price already in
        // its final form is left alone.
        if (shown != e->text())
            e->setText(shown);
    }
}

// Reads the record through ReloadFun and spreads it over the widgets. All columns of the non-text
// fields are checked before the first of those is set, but the texts are already copied by then;
// after false the fields may be half filled, and loadOnce closes the form.
bool TFrmJiBenZiLiaoXinXiBase::FillCtrls()
{
    DataPacket row;
    if (!loadRecord(ReloadFun, Qx::WuXu, row))
        return false;
    // The texts first, with the category row; then the fields of the other types.
    QList<std::pair<QLineEdit *, QStringView>> edits;
    for (const TZiLiaoField &f : Fields)
        if (f.FieldType == TZiLiaoField::Text || f.FieldType == TZiLiaoField::Mnemonic)
            edits.append({lineEdit(f.Column), f.Column});
    if (!copyRecord(row, edits))
        return false;
    for (const TZiLiaoField &f : Fields) {
        if (f.FieldType == TZiLiaoField::Text || f.FieldType == TZiLiaoField::Mnemonic ||
            f.FieldType == TZiLiaoField::Category)
            continue;
        if (row.fieldIndex(f.Column) < 0) {
            showReadError(u"字段不存在："_s + f.Column);
            return false;
        }
    }
    for (const TZiLiaoField &f : Fields) {
        const QVariant v = row.value(0, f.Column);
        switch (f.FieldType) {
        // A null or a value that is no decimal number is shown as 0, formatted to the unit-price
        // places.
        case TZiLiaoField::Price:
            lineEdit(f.Column)->setText(FormatXiaoSu(
                CurXtszInfo.DanJiaXiaoSu, v.canConvert<FixedDecimal>() ? v.value<FixedDecimal>() : FixedDecimal()));
            break;
        case TZiLiaoField::Choice: {
            // A stored value that is not in the list shows the first one.
            QComboBox *c = comboBox(f.Column);
            // findText matches the whole text and its case by default, so a stored value differing
            // only in case counts as not in the list.
            const int i = c->findText(v.toString());
            c->setCurrentIndex(i < 0 ? 0 : i);
            break;
        }
        case TZiLiaoField::Date:
            // A date the record does not have keeps the picker's value.
            if (const QDate d = v.toDate(); d.isValid())
                dateEdit(f.Column)->setDate(d);
            break;
        default:
            break;
        }
    }
    return true;
}

// Trimming comes first so that a field holding only blanks counts as empty. The fields are tested
// in form order and the first empty one stops the save, showing its message and taking the focus.
bool TFrmJiBenZiLiaoXinXiBase::BeforeSaveCheck()
{
    TrimFormTexts(this);
    normalisePrices();
    for (const TZiLiaoField &f : Fields) {
        if (f.EmptyMessage.isEmpty())
            continue;
        QLineEdit *e = lineEdit(f.Column);
        if (e && e->text().isEmpty()) {
            ShowTiShi(f.EmptyMessage);
            e->setFocus();
            return false;
        }
    }
    // After a passed check the focus sits in the mnemonic field, if the kind has one. A save that
    // fails afterwards leaves the operator there, while continuing with a new record moves on to
    // FirstFocus.
    for (const TZiLiaoField &f : Fields)
        if (f.FieldType == TZiLiaoField::Mnemonic)
            field(f.Column)->setFocus();
    return true;
}

// Turns a widget's content into SQL text. SetSaveSql joins these into commands and EditedState
// into a comparison text, so a change here affects both what is stored and what counts as an
// unsaved edit.
QString TFrmJiBenZiLiaoXinXiBase::sqlValue(const TZiLiaoField &f) const
{
    switch (f.FieldType) {
    case TZiLiaoField::Category:
        return quotedOrNull(edtLbbh->text());
    case TZiLiaoField::Price:
        // The number as shown, so the stored price has the unit-price places; it is made of digits, a sign
        // and a point only, so it needs no quotes.
        return lineEdit(f.Column)->text();
    case TZiLiaoField::Choice:
        return QuotedStr(comboBox(f.Column)->currentText());
    case TZiLiaoField::Date:
        return sqlDate(dateEdit(f.Column));
    case TZiLiaoField::Text:
    case TZiLiaoField::Mnemonic:
        break;
    }
    const QString text = lineEdit(f.Column)->text();
    // For an empty text, NullWhenEmpty decides between null and an empty quoted string.
    return f.NullWhenEmpty ? quotedOrNull(text) : QuotedStr(text);
}

// Builds exactly one command, with table and columns taken from the kind. An empty list means no
// command could be built, and SaveToDb stops on it.
QStringList TFrmJiBenZiLiaoXinXiBase::SetSaveSql()
{
    // Repeated although BeforeSaveCheck does it too: prices go into the command unquoted, so they
    // must be plain numbers even if a derived form replaces that check.
    normalisePrices();
    switch (DanJuXianShiFangShi) {
    case XsTianJia:
    case XsFuZhiTianJia: {
        // Assigned before the values are collected, because the id column writes it. A repeated
        // attempt after a failed save takes a fresh key. When copying, this overwrites the source
        // record's id, which is no longer needed once loadOnce has read the record.
        IDValue = newRecordId();
        QStringList values;
        // Values follow the order of InsertColumns, not that of the form. With "Id, spmc", id 1
        // and name pen, the command ends in (Id, spmc) values ('1','pen').
        for (const QString &c : columnList(InsertColumns))
            values << (isIdColumn(c) ? QuotedStr(IDValue) : sqlValue(*fieldOf(c)));
        return {u"insert into "_s + GuanLi.ZlTb + u'(' + InsertColumns + u") values ("_s + values.join(u',') + u')'};
    }
    case 4: {
        QStringList sets;
        // "spmc, xhgg" becomes spmc = 'a', xhgg = 'b'. The where clause uses the IDValue set by
        // the opener, which a change leaves as it is.
        for (const QString &c : columnList(UpdateColumns))
            sets << c + u" = "_s + sqlValue(*fieldOf(c));
        return {u"update "_s + GuanLi.ZlTb + u" set   "_s + sets.join(u", "_s) + u" where id = "_s +
                QuotedStr(IDValue)};
    }
    default:
        ShowTiShi(u"传入参数错误，无法获得sql！"_s);
        return {};
    }
}

// Reads the saved record back from ZlSt, while the commands write to ZlTb. Lbzd must have been
// filled by FormShow and IDValue must already be that of the new record.
QStringList TFrmJiBenZiLiaoXinXiBase::SetCmdSql()
{
    return {Lbzd.GetSql() + u" from "_s + GuanLi.ZlSt + u" where id = "_s + QuotedStr(IDValue)};
}

QLabel *TFrmJiBenZiLiaoXinXiBase::addFieldRow(const QString &caption, QWidget *field, QWidget *extra, bool required)
{
    // rowCount is the index after the last row, so each call appends below the rows added before.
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
    // FormShow and SetSelfReadOnly find the fields as children of m_panel, so field and extra
    // button must both belong to it.
    field->setParent(m_panel);
    m_fields->addWidget(field, row, 1);
    if (extra) {
        extra->setParent(m_panel);
        m_fields->addWidget(extra, row, 2);
    }
    return label;
}

// Creates the three category widgets. The code edit is never put into the layout; it only carries
// the value. For a kind without a category the pointers stay null, which is why other methods test
// them first.
void TFrmJiBenZiLiaoXinXiBase::addCategoryRow(const QString &caption)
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
    // Takes the width of the mnemonic button's caption, not its own, so both buttons in the third
    // column are equally wide.
    btnLb->setFixedWidth(btnLb->fontMetrics().horizontalAdvance(u"按拼音生成"_s) + 24);
    addFieldRow(caption, edtLbPath, btnLb);
    connect(btnLb, &QPushButton::clicked, this, &TFrmJiBenZiLiaoXinXiBase::chooseCategory);
}

// Prepares everything that needs the opener's settings, then leaves reading the record to
// loadOnce. The preset category written first is replaced by the record's own when one is loaded.
void TFrmJiBenZiLiaoXinXiBase::FormShow()
{
    // The category the opener preset (the list's selected category) for a new record.
    if (edtLbbh && edtLbPath) {
        edtLbbh->setText(CurentLbbh);
        edtLbPath->setText(CurentLbPath);
    }
    // Filled on each show from an empty set; SetCmdSql takes its select list from here, so this
    // has to happen before a save.
    Lbzd = TCols_vo();
    GuanLi.LbzdSetPro(Lbzd);
    // No text takes in more than its column holds, whatever limit its field names.
    QList<std::pair<QLineEdit *, QStringView>> texts;
    for (const TZiLiaoField &f : Fields)
        if (f.FieldType == TZiLiaoField::Text || f.FieldType == TZiLiaoField::Mnemonic)
            texts.append({lineEdit(f.Column), f.Column});
    LimitToColumns(GuanLi.ZlTb, texts);
    // The price shows 0 in the unit-price places until a record is loaded.
    for (QLineEdit *e : std::as_const(m_priceFields))
        e->setText(normalisedPrice(QString()));
    if (!fIniFile.isEmpty() && !sName.isEmpty())
        chkAfterSaveAdd->setChecked(SetIni::ChkAfterSaveAdd.read(fIniFile, sName, SetIni::ChkAfterSaveAddDefault) != 0);
    else
        chkAfterSaveAdd->setChecked(SetIni::ChkAfterSaveAddDefault != 0);

    // Enter in a field moves on (or saves in the remark field): the form sees the keys first.
    const QList<QWidget *> fields = m_panel->findChildren<QWidget *>();
    // Widgets that Tab cannot reach, such as the path and the mnemonic button, are left out.
    for (QWidget *w : fields) {
        if (w->focusPolicy() & Qt::TabFocus)
            w->installEventFilter(this);
    }

    // Kept before the mode is appended, so the suffixes below are added to the bare caption.
    m_baseCaption = windowTitle();
    switch (DanJuXianShiFangShi) {
    case XsCaKan:
        setWindowTitle(m_baseCaption + u" @ 查看"_s);
        btn1->setVisible(false);
        chkAfterSaveAdd->setVisible(false);
        // Happens before the record is read, which does no harm: read-only and disabled widgets
        // still accept values set by code.
        SetSelfReadOnly();
        break;
    case XsTianJia:
    case XsFuZhiTianJia:
        setWindowTitle(m_baseCaption + u" @ 添加"_s);
        break;
    case XsXiuGai:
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
        // With a layout the dialog keeps following its size hint; without one the size is fixed
        // once to the present hint.
        setMinimumWidth(420);
        if (d->layout())
            d->layout()->setSizeConstraint(QLayout::SetFixedSize);
        else
            d->setFixedSize(d->sizeHint());
    }

    // Delayed until the dialog runs, for the same reason as the closing above: loadOnce closes the
    // form when the record cannot be read.
    QTimer::singleShot(0, this, &TFrmJiBenZiLiaoXinXiBase::loadOnce);
}

// Order matters: the fields are filled before markUnchanged, so loaded values do not count as the
// operator's edits. A failed read returns before the title appears. Viewing skips markUnchanged,
// as nothing can be edited.
void TFrmJiBenZiLiaoXinXiBase::loadOnce()
{
    if (LoadsRecord(DanJuXianShiFangShi)) {
        if (!FillCtrls()) {
            closeWindow(QDialog::Rejected);
            return;
        }
    }
    m_title->setText(windowTitle());
    field(FirstFocus)->setFocus();
    if (DanJuXianShiFangShi != XsCaKan)
        markUnchanged();
}

// Covers every field of the form, including one that neither command column list names. It does
// not reformat prices, so it leaves the text being typed untouched.
QString TFrmJiBenZiLiaoXinXiBase::EditedState()
{
    QStringList values;
    for (const TZiLiaoField &f : Fields)
        values << sqlValue(f);
    return values.join(u'\n');
}

QString TFrmJiBenZiLiaoXinXiBase::DiscardQuestion() const
{
    return u"当前资料尚未保存，确定放弃修改吗？"_s;
}

// Handles leaving a price field and pressing Enter. The FocusOut part does not consume the event,
// so the line edit still gets it. For a widget that is no line edit the cast gives null, which
// m_priceFields never holds.
bool TFrmJiBenZiLiaoXinXiBase::eventFilter(QObject *watched, QEvent *event)
{
    // A price is shown in the unit-price places as soon as the operator leaves it.
    if (auto *e = qobject_cast<QLineEdit *>(watched); event->type() == QEvent::FocusOut && m_priceFields.contains(e)) {
        if (!e->isReadOnly() && normalisedPrice(e->text()) != e->text())
            e->setText(normalisedPrice(e->text()));
    }
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out; Ctrl,
    // Shift or Alt with Enter pass through. When btn1 is hidden for viewing, Enter in the
    // SaveOnEnter field just moves on. Moving on from a price also triggers the FocusOut
    // formatting above.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (watched == field(SaveOnEnter) && btn1->isVisible()) {
                btn1Click();
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

// Each step runs only if the one before succeeded, and after a failure the form stays open with
// its input. markUnchanged follows the save at once, so the stored values no longer count as
// unsaved.
void TFrmJiBenZiLiaoXinXiBase::btn1Click()
{
    if (DanJuXianShiFangShi == XsCaKan)
        return; // viewing saves nothing
    if (!BeforeSaveCheck())
        return;
    if (!SaveToDb())
        return;
    markUnchanged();
    ShowTiShi(u"保存成功！"_s);
    if (chkAfterSaveAdd->isChecked() && (IsAdding(DanJuXianShiFangShi))) {
        // Clearing changes the field values, so the unchanged state is taken again; otherwise the
        // blank form would look edited. After copying, too, the next record starts blank and not
        // as another copy. Its id is assigned by the next SetSaveSql.
        DelSelfText();
        markUnchanged();
        field(FirstFocus)->setFocus();
        return;
    }
    closeWindow(QDialog::Accepted);
}

void TFrmJiBenZiLiaoXinXiBase::btn2Click()
{
    closeWindow(QDialog::Rejected);
}

// Writes the record and sends the notification data in one call. The mode picks the command, the
// notification and the permission: ZlXgQx for a change, ZlTjQx for an addition. The operator is
// told of each failure here or in SetSaveSql, so the caller only has to stop on false.
bool TFrmJiBenZiLiaoXinXiBase::SaveToDb()
{
    // SetSaveSql first: adding assigns the new IDValue that the follow-up query selects.
    const QStringList cmds = SetSaveSql();
    if (cmds.isEmpty())
        return false;
    const bool change = DanJuXianShiFangShi == XsXiuGai;
    // A new record's key comes from the account set (newRecordId); without one nothing is written.
    if (!change && IDValue.isEmpty()) {
        ShowTiShi(u"取得新记录的编号失败，未能保存！"_s);
        return false;
    }
    const QStringList follow = SetCmdSql();
    const TCommandInfo cmd = change ? TCommandInfo::recordChanged(GuanLi.ZlSt, CmdFormHwnd)
                                    : TCommandInfo::recordAdded(GuanLi.ZlSt, CmdFormHwnd);
    TDbError err;
    // A change must find its record: one deleted meanwhile is told, not saved as nothing.
    const bool saved = Dm1 && (change ? Dm1->dmExcSqlExisting(cmds, follow, err, cmd, GuanLi.ZlXgQx)
                                      : Dm1->dmExcSql(cmds, follow, err, cmd, GuanLi.ZlTjQx));
    if (!saved) {
        ShowTiShi(saveFailureText(err));
        return false;
    }
    return true;
}

// The loop covers only m_panel, so the cancel button in the bottom row stays enabled and a viewed
// record can still be closed.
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
    // A price emptied here returns as 0 the next time normalisePrices runs.
    ClearFormTexts(this);
}

// Stores the tick under the key FormShow reads, whether the form was saved or cancelled. Where the
// tick box is hidden, the value read on show is written back. It never prevents closing.
bool TFrmJiBenZiLiaoXinXiBase::FormCloseQuery()
{
    if (!fIniFile.isEmpty() && !sName.isEmpty())
        SetIni::ChkAfterSaveAdd.write(fIniFile, sName, chkAfterSaveAdd->isChecked() ? 1 : 0);
    return true;
}

// The guard also covers viewing, where SetSelfReadOnly has disabled the button. Path and code are
// replaced together, so the shown path belongs to the stored code; leaving the picker without a
// choice keeps both.
void TFrmJiBenZiLiaoXinXiBase::chooseCategory()
{
    if (!edtLbbh || !edtLbPath || !btnLb || !btnLb->isEnabled())
        return;
    TfrmFenLeiXuanZe dlg;
    dlg.FlTb = GuanLi.FlTb;
    dlg.SelectedFenLei = edtLbbh->text();
    dlg.FlTjQx = GuanLi.FlTjQx;
    dlg.ChuShiZhi();
    dlg.showModalDialog(this);
    if (!dlg.HadSelected)
        return;
    edtLbPath->setText(dlg.selectedPath());
    edtLbbh->setText(dlg.selectedCode());
}

QString TFrmJiBenZiLiaoXinXiBase::newRecordId()
{
    // Without a data module the result is empty, which SaveToDb reports before anything is
    // written.
    return Dm1 ? Dm1->dmNewKey() : QString();
}

// An empty text gives the bare word null, not a quoted one; any other text is quoted.
QString TFrmJiBenZiLiaoXinXiBase::quotedOrNull(const QString &text)
{
    return text.isEmpty() ? u"null"_s : QuotedStr(text);
}

QString TFrmJiBenZiLiaoXinXiBase::reloadSql(const QString &fun) const
{
    return u"select * from "_s + fun + u'(' + QuotedStr(IDValue) + u',' + QuotedStr(u"(所有)"_s) + u')';
}

// Assigns row only on success, so the caller's packet is untouched after false. The query takes
// IDValue, which must still be the source record's id when copying.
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

// Stops at the first missing column, with the edits before it already overwritten, so a caller
// should not go on using the form after false. A null column shows as empty text.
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
        // Only one separator is removed: "A\B\" becomes "A\B", the form the picker also returns.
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

// Settings go in before ChuShiZhi and showing, since FormShow reads mode and category. The call
// returns only after the form has closed and been freed. Nothing is returned about the outcome,
// and an exception from the kind check passes on to the caller.
void OpenJiBenZiLiaoXinXi(TXinXiFrmClass cls, TXianShiFangShi mode, const QString &id, quintptr cmdFormHwnd,
                          const QString &lbbh, const QString &lbPath, QWidget *owner)
{
    TFrmJiBenZiLiaoXinXiBase *frm = cls(owner);
    frm->DanJuXianShiFangShi = mode;
    frm->CmdFormHwnd = cmdFormHwnd;
    frm->IDValue = id;
    frm->CurentLbbh = lbbh;
    frm->CurentLbPath = lbPath;
    frm->fIsShowModal = true;
    frm->ChuShiZhi();
    frm->showModalDialog(owner);
    delete frm;
}
