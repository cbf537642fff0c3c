/*
 * Lets the user choose how a grid is sorted and edits the SortType, SortFields and SortValues of a
 * layout that belongs to the caller. The widgets are the working copy: LoadFromLbzd fills them
 * from Lbzd at the first show, the add, remove and move handlers change only the widgets, and save
 * writes everything back in one go. Cancelling therefore leaves the layout untouched. The sort
 * table is never left empty by these handlers; a single row without a caption stands in for "no
 * sort column", and onlyPlaceholder recognises it. The mode decides whether the multi-column panel
 * is shown, and with it the height of the dialog.
 */
#include "widgets/tfrmpaixusezhi.h"

#include "common/tcols_vo.h"
#include "common/utils.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// These are the texts the direction boxes show, and save compares against kAsc to tell the
// directions apart. The layout itself holds "asc" and "desc".
const QString kAsc = u"升"_s;
const QString kDesc = u"降"_s;

// The label wraps, so its height depends on its width; fitSize has to ask the layout for a height
// at a given width because of it.
QLabel *noteLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setContentsMargins(22, 0, 0, 4);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    l->setPalette(p);
    return l;
}

} // namespace

// Lbzd is set only after the delegated constructor has run, so nothing there may read it. The rows
// are filled later, from showEvent.
TFrmPaiXuSeZhi::TFrmPaiXuSeZhi(TCols_vo *lbzd, QWidget *parent) : TFrmPaiXuSeZhi(parent)
{
    Lbzd = lbzd;
}

TFrmPaiXuSeZhi::TFrmPaiXuSeZhi(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"排序设置"_s);
    setModal(true);

    m_single = new QRadioButton(u"单列排序"_s, this);
    m_single->setObjectName(u"RbDanLie"_s);
    m_multi = new QRadioButton(u"多列排序"_s, this);
    m_multi->setObjectName(u"RbDuoLie"_s);

    m_panel = new QFrame(this);
    m_panel->setObjectName(u"PnlDuoLie"_s);
    m_panel->setFrameShape(QFrame::StyledPanel);

    m_available = new QListWidget(m_panel);
    m_available->setObjectName(u"LstKeXuan"_s);
    m_available->setMinimumWidth(150);

    auto makeButton = [](const QString &text, const QString &name, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter could press one of them unasked;
        // this turns that off.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *add = makeButton(u">>"_s, u"btnAdd"_s, m_panel);
    QPushButton *remove = makeButton(u"<<"_s, u"btnRemove"_s, m_panel);
    add->setToolTip(u"加入排序列"_s);
    remove->setToolTip(u"移出排序列"_s);

    m_sortList = new QTableWidget(0, 2, m_panel);
    m_sortList->setObjectName(u"StrGrdPaiXu"_s);
    m_sortList->setHorizontalHeaderLabels({u"列名"_s, u"排序方式"_s});
    m_sortList->verticalHeader()->setVisible(false);
    m_sortList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sortList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sortList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sortList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_sortList->setColumnWidth(1, 80);
    m_sortList->setMinimumWidth(230);

    QPushButton *up = makeButton(u"上移"_s, u"btnSortUp"_s, m_panel);
    QPushButton *down = makeButton(u"下移"_s, u"btnSortDown"_s, m_panel);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(up);
    right->addWidget(down);
    right->addStretch(1);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->addWidget(m_available, 2);
    panelLayout->addLayout(middle);
    panelLayout->addWidget(m_sortList, 3);
    panelLayout->addLayout(right);
    m_panel->setMinimumHeight(260);

    QPushButton *saveButton = makeButton(u"保存"_s, u"btnSave"_s, this);
    QPushButton *cancel = makeButton(u"取消"_s, u"btnCancel"_s, this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_single);
    layout->addWidget(noteLabel(u"选择此排序方式时，只需要在列标题上点击，就会根据所点击的列进行排序。"_s, this));
    layout->addWidget(m_multi);
    layout->addWidget(noteLabel(u"此排序方式会根据排序列的先后顺序各自排序，点击标题栏仅对参与排序的列有效。"_s, this));
    layout->addWidget(m_panel, 1);
    layout->addLayout(bottom);

    // clicked is emitted for the user's clicks but not for setChecked, so setMultiMode can set
    // both buttons without calling itself again.
    connect(m_single, &QRadioButton::clicked, this, [this] { setMultiMode(false); });
    connect(m_multi, &QRadioButton::clicked, this, [this] { setMultiMode(true); });
    connect(add, &QPushButton::clicked, this, &TFrmPaiXuSeZhi::addSortColumn);
    connect(remove, &QPushButton::clicked, this, &TFrmPaiXuSeZhi::removeSortColumn);
    connect(up, &QPushButton::clicked, this, [this] { moveSortColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSortColumn(1); });
    // The double-clicked item has become the list's current item by then, and that is what
    // addSortColumn reads.
    connect(m_available, &QListWidget::itemDoubleClicked, this, &TFrmPaiXuSeZhi::addSortColumn);
    connect(saveButton, &QPushButton::clicked, this, &TFrmPaiXuSeZhi::save);
    connect(cancel, &QPushButton::clicked, this, [this] {
        HadSave = false;
        reject();
    });

    // Starts in the single-column shape; LoadFromLbzd switches it if the layout says otherwise.
    m_panel->setEnabled(false);
    m_panel->setVisible(false);
    fitSize();
}

void TFrmPaiXuSeZhi::showEvent(QShowEvent *event)
{
    // Loads once only, so showing the dialog again keeps what the widgets hold.
    if (!m_loaded)
        LoadFromLbzd();
    QDialog::showEvent(event);
    if (m_badType) {
        // Closing waits for the event loop, because the dialog is still in the middle of being
        // shown here.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Centred on the main window, since its height depends on the mode.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr) {
        QRect r = frameGeometry();
        r.moveCenter(owner->frameGeometry().center());
        move(r.topLeft());
    }
}

bool TFrmPaiXuSeZhi::LoadFromLbzd()
{
    // Set before any check, so a call without a layout counts as loaded too: showEvent will not
    // try again if Lbzd is assigned afterwards.
    m_loaded = true;
    if (!Lbzd)
        return false;
    if (Lbzd->SortType != SingleFieldSort && Lbzd->SortType != MuiltFieldSort) {
        m_badType = true;
        ShowTiShi(u"传入类型错误！"_s);
        return false;
    }

    m_available->clear();
    for (const TColInfo_vo &c : std::as_const(Lbzd->ColInfos)) {
        if (c.XSFS != lxsBiYin)
            m_available->addItem(c.CxXsm);
    }
    if (m_available->count() > 0)
        m_available->setCurrentRow(0);

    m_sortList->setRowCount(0);
    // The two lists run in parallel, but SortValues may be shorter. A missing value, like anything
    // other than "asc" in any letter case, reads as descending: fields A, B with the single value
    // "ASC" give A 升 and B 降. A field without a column is listed under its own name.
    for (qsizetype i = 0; i < Lbzd->SortFields.size(); ++i) {
        const QString &field = Lbzd->SortFields.at(i);
        const int idx = Lbzd->IndexOfDbZdm(field);
        const QString value = i < Lbzd->SortValues.size() ? Lbzd->SortValues.at(i) : QString();
        appendSortRow(idx >= 0 ? Lbzd->ColInfos.at(idx).CxXsm : field,
                      value.compare(u"asc", Qt::CaseInsensitive) == 0 ? kAsc : kDesc);
    }
    if (m_sortList->rowCount() == 0)
        appendSortRow(QString(), QString());
    m_sortList->setCurrentCell(0, 0);

    const bool multi = Lbzd->SortType == MuiltFieldSort;
    m_single->setChecked(!multi);
    m_multi->setChecked(multi);
    setMultiMode(multi);
    return true;
}

// The panel is shown or hidden before fitSize, since a hidden widget takes no room in the layout.
void TFrmPaiXuSeZhi::setMultiMode(bool multi)
{
    m_single->setChecked(!multi);
    m_multi->setChecked(multi);
    m_panel->setEnabled(multi);
    m_panel->setVisible(multi);
    fitSize();
}

void TFrmPaiXuSeZhi::fitSize()
{
    // The notes wrap, so the height follows from the width; the panel makes the multi-column form taller.
    constexpr int width = 600;
    // Brings the layout up to date with the panel's new visibility before it is measured.
    layout()->activate();
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    setFixedSize(width, height);
}

// Every row must be made here: the other methods use the item in column 0 and the combo box in
// column 1 without a null check. The table takes ownership of both. An empty direction leaves the
// box without a selection.
void TFrmPaiXuSeZhi::appendSortRow(const QString &caption, const QString &direction)
{
    const int r = m_sortList->rowCount();
    m_sortList->insertRow(r);
    m_sortList->setItem(r, 0, new QTableWidgetItem(caption));
    auto *combo = new QComboBox(m_sortList);
    combo->addItems({kAsc, kDesc});
    combo->setCurrentIndex(direction.isEmpty() ? -1 : combo->findText(direction));
    m_sortList->setCellWidget(r, 1, combo);
}

bool TFrmPaiXuSeZhi::onlyPlaceholder() const
{
    return m_sortList->rowCount() == 1 && m_sortList->item(0, 0)->text().isEmpty();
}

void TFrmPaiXuSeZhi::addSortColumn()
{
    QListWidgetItem *selected = m_available->currentItem();
    if (!selected)
        return;
    const QString caption = selected->text();
    for (int r = 0; r < m_sortList->rowCount(); ++r) {
        if (m_sortList->item(r, 0)->text() == caption) {
            ShowTiShi(u"此列已在排序列中，不可重复添加！"_s);
            return;
        }
    }
    // The placeholder goes only once the new column is certain to be added, so a refused duplicate
    // leaves the table as it was.
    if (onlyPlaceholder())
        m_sortList->removeRow(0);
    appendSortRow(caption, kDesc);
    m_sortList->setCurrentCell(m_sortList->rowCount() - 1, 0);
}

void TFrmPaiXuSeZhi::removeSortColumn()
{
    const int r = m_sortList->currentRow();
    if (r < 0 || onlyPlaceholder())
        return;
    m_sortList->removeRow(r);
    if (m_sortList->rowCount() == 0)
        appendSortRow(QString(), QString());
    // Selects the row that moved up, or the new last one: removing row 2 of 3 leaves 2 rows, and
    // min(2, 1) selects row 1.
    m_sortList->setCurrentCell(qMin(r, m_sortList->rowCount() - 1), 0);
}

// Swaps the contents of two rows rather than the rows themselves, so each combo box stays in its
// cell. With delta -1 on row 2, rows 2 and 1 exchange caption and direction and row 1 becomes
// current. A move past either end does nothing.
void TFrmPaiXuSeZhi::moveSortColumn(int delta)
{
    const int r = m_sortList->currentRow();
    const int other = r + delta;
    if (r < 0 || other < 0 || other >= m_sortList->rowCount())
        return;
    auto *comboR = static_cast<QComboBox *>(m_sortList->cellWidget(r, 1));
    auto *comboO = static_cast<QComboBox *>(m_sortList->cellWidget(other, 1));
    const QString caption = m_sortList->item(r, 0)->text();
    const int dir = comboR->currentIndex();
    m_sortList->item(r, 0)->setText(m_sortList->item(other, 0)->text());
    comboR->setCurrentIndex(comboO->currentIndex());
    m_sortList->item(other, 0)->setText(caption);
    comboO->setCurrentIndex(dir);
    m_sortList->setCurrentCell(other, 0);
}

// Collects into local lists first and turns each caption back into its field name. The first
// caption without a column stops the save with its row number, counted from 1, and the dialog
// stays open.
void TFrmPaiXuSeZhi::save()
{
    if (!Lbzd)
        return;
    QStringList fields, values;
    for (int r = 0; r < m_sortList->rowCount(); ++r) {
        const int idx = Lbzd->IndexOfCxXsm(m_sortList->item(r, 0)->text());
        if (idx < 0) {
            ShowTiShi(u"第"_s + QString::number(r + 1) + u"行的列不存在！"_s);
            return;
        }
        fields.append(Lbzd->ColInfos.at(idx).DbZdm);
        const auto *combo = static_cast<const QComboBox *>(m_sortList->cellWidget(r, 1));
        values.append(combo->currentText() == kAsc ? u"asc"_s : u"desc"_s);
    }
    // The mode is checked before anything changes, so a refusal leaves the layout as it came.
    if (m_multi->isChecked() && fields.isEmpty()) {
        ShowTiShi(u"多列排序时，至少有一个列参与排序！"_s);
        return;
    }
    if (!m_single->isChecked() && !m_multi->isChecked()) {
        ShowTiShi(u"请指定排序方式！"_s);
        return;
    }
    // The list is stored in single-column mode as well, so it is there when the user returns to
    // multi-column sorting.
    Lbzd->SortFields = fields;
    Lbzd->SortValues = values;
    Lbzd->SortType = m_multi->isChecked() ? MuiltFieldSort : SingleFieldSort;
    HadSave = true;
    accept();
}
