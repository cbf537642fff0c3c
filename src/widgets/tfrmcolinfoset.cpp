/*
 * Lets the user reorder the columns of a layout and change their alignment and their display or
 * fill-in mode. The grid's texts are the working copy: the first show fills them from Lbzd, the
 * buttons change only the grid, and save turns the texts back into values and replaces the
 * layout's column list. The text lists therefore serve both directions, and their order matters.
 * Cancelling drops the edits made in the grid. ShowType chooses between the fill-in and the
 * display variant.
 */
#include "widgets/tfrmcolinfoset.h"

#include "common/tcols_vo.h"
#include "widgets/tmystringgrid2.h"
#include "common/utils.h"

#include <QBoxLayout>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

enum GridCol
{
    ColXuHao = 0,
    ColLieMing = 1,
    ColDuiQi = 2,
    ColFangShi = 3
};

// The position in the list is the stored Dqfs value: loading indexes by it and save stores the
// index found.
const QStringList &alignTexts()
{
    static const QStringList t{u"左对齐"_s, u"右对齐"_s, u"中间对齐"_s};
    return t;
}

// Indexed by XSFS. The first two entries can be switched by the user, the last two are fixed;
// toggleMode relies on these positions.
const QStringList &displayTexts()
{
    static const QStringList t{u"显示"_s, u"隐藏"_s, u"必显"_s, u"必隐"_s};
    return t;
}

// Indexed by TXfs, with the same split into two switchable and two fixed entries.
const QStringList &fillInTexts()
{
    static const QStringList t{u"填写"_s, u"不填"_s, u"必填"_s, u"必不填"_s};
    return t;
}

// A value outside the list gives an empty text instead of an out-of-range access.
QString textAt(const QStringList &texts, int value)
{
    return value >= 0 && value < texts.size() ? texts.at(value) : QString();
}

} // namespace

// The delegated constructor runs first, so the widgets are built before Lbzd and ShowType are set;
// nothing there may depend on them.
TFrmColInfoSet::TFrmColInfoSet(TCols_vo *lbzd, TSetType showType, QWidget *parent) : TFrmColInfoSet(parent)
{
    Lbzd = lbzd;
    ShowType = showType;
}

TFrmColInfoSet::TFrmColInfoSet(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"列设置"_s);
    setModal(true);

    auto *title = new QLabel(u"列显示设置"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);

    m_grid = new TMyStringGrid2(this);
    m_grid->setObjectName(u"StrGrd1"_s);
    m_grid->SetEditing(false);
    m_grid->SetColCount(4);
    m_grid->SetRowCount(2);
    m_grid->SetXuHaoLieBiaoTi(u"序号"_s);
    m_grid->SetCells(ColLieMing, 0, u"列名"_s);
    m_grid->SetCells(ColDuiQi, 0, u"对齐方式"_s);
    const int widths[] = {44, 170, 90, 90};
    int gridWidth = 0;
    for (int c = ColXuHao; c <= ColFangShi; ++c) {
        m_grid->SetColWidths(c, widths[c]);
        gridWidth += widths[c];
    }
    // Room for the frame and a vertical scroll bar, so that all four columns stay in sight.
    m_grid->setMinimumWidth(gridWidth + 2 * m_grid->frameWidth() + 20);
    for (int c = ColXuHao; c <= ColFangShi; ++c)
        m_grid->SetColAligns(c, TMyStringGrid2::taCenter);
    m_grid->SetColAligns(ColLieMing, TMyStringGrid2::taLeftJustify);

    auto makeButton = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Keeps Enter from pressing whichever button has the focus or comes first.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *up = makeButton(u"向上移动"_s, u"btnUp"_s);
    QPushButton *down = makeButton(u"向下移动"_s, u"btnDown"_s);
    QPushButton *align = makeButton(u"切换对齐方式"_s, u"btnAlign"_s);
    m_modeButton = makeButton(u"切换是否显示"_s, u"btnMode"_s);
    QPushButton *saveButton = makeButton(u"保存当前设置"_s, u"btnSave"_s);
    QPushButton *cancel = makeButton(u"取消不作保存"_s, u"btnCancel"_s);

    m_lockedLabel = new QLabel(u"左侧锁定列"_s, this);
    m_locked = new QSpinBox(this);
    m_locked->setObjectName(u"SEdtLocked"_s);
    m_locked->setRange(0, 4);
    m_lockedLabel->setBuddy(m_locked);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addSpacing(8);
    buttons->addWidget(align);
    buttons->addWidget(m_modeButton);
    buttons->addSpacing(8);
    auto *lockedRow = new QHBoxLayout;
    lockedRow->addWidget(m_lockedLabel);
    lockedRow->addWidget(m_locked, 1);
    buttons->addLayout(lockedRow);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    resize(minimumSizeHint().width(), 440);

    connect(up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(align, &QPushButton::clicked, this, &TFrmColInfoSet::toggleAlignment);
    connect(m_modeButton, &QPushButton::clicked, this, &TFrmColInfoSet::toggleMode);
    connect(saveButton, &QPushButton::clicked, this, &TFrmColInfoSet::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmColInfoSet::showEvent(QShowEvent *event)
{
    // Loading waits for the first show, when the layout and the type are known. Showing the dialog
    // again keeps the edits already in the grid.
    if (!m_loaded)
        LoadFromLbzd();
    QDialog::showEvent(event);
}

void TFrmColInfoSet::LoadFromLbzd()
{
    m_loaded = true;
    const bool fillIn = ShowType == Tx;
    m_modeButton->setText(fillIn ? u"切换是否填写"_s : u"切换是否显示"_s);
    m_grid->SetCells(ColFangShi, 0, fillIn ? u"是否填写"_s : u"是否显示"_s);
    m_lockedLabel->setVisible(!fillIn);
    m_locked->setVisible(!fillIn);
    if (!Lbzd)
        return;

    // Called on the layout itself before its columns are read, so the rows follow the order it
    // leaves behind.
    Lbzd->SetSortByXh();
    // The pointers lead into Lbzd->ColInfos and hold only while that list is not changed, so they
    // must not outlive this method.
    QList<const TColInfo_vo *> shown;
    for (const TColInfo_vo &c : std::as_const(Lbzd->ColInfos)) {
        // Columns that must stay hidden, or must not be filled in, get no row here; save puts them
        // back.
        if (fillIn ? c.TXfs == ltxBiBuTian : c.XSFS == lxsBiYin)
            continue;
        shown.append(&c);
    }
    m_rows = int(shown.size());
    // One row below the header remains even for an empty layout; m_rows stays 0 then, which marks
    // that row as holding no data.
    m_grid->SetRowCount(qMax(2, m_rows + 1));
    for (int r = 1; r <= m_rows; ++r) {
        const TColInfo_vo &c = *shown.at(r - 1);
        m_grid->SetCells(ColXuHao, r, QString::number(r));
        m_grid->SetCells(ColLieMing, r, c.CxXsm);
        m_grid->SetCells(ColDuiQi, r, textAt(alignTexts(), c.Dqfs));
        m_grid->SetCells(ColFangShi, r, fillIn ? textAt(fillInTexts(), c.TXfs) : textAt(displayTexts(), c.XSFS));
    }
    // The spin box limits the value to its range of 0 to 4, so a stored 6 shows as 4, and in the
    // display variant save writes that 4.
    m_locked->setValue(Lbzd->SuoDinLieSu());
    if (m_rows > 0)
        m_grid->SetCurrentCell(ColLieMing, 1);
}

int TFrmColInfoSet::currentDataRow() const
{
    const int r = m_grid->Row();
    // Data rows start at 1 below the header, so 0 can stand for no selection, the header or the
    // blank row.
    return r >= 1 && r <= m_rows ? r : 0;
}

void TFrmColInfoSet::moveRow(int delta)
{
    const int r = currentDataRow();
    if (r == 0) {
        ShowTiShi(u"没有选择的列！"_s);
        return;
    }
    const int other = r + delta;
    if (other < 1 || other > m_rows)
        return;
    // Swaps the texts of the two rows but leaves out the number column, since a number belongs to
    // the position and not to the column standing there.
    for (int c = ColLieMing; c <= ColFangShi; ++c) {
        const QString t = m_grid->Cells(c, r);
        m_grid->SetCells(c, r, m_grid->Cells(c, other));
        m_grid->SetCells(c, other, t);
    }
    m_grid->SetCells(ColXuHao, r, QString::number(r));
    m_grid->SetCells(ColXuHao, other, QString::number(other));
    // The selection follows the moved row, so repeated clicks carry the same column further.
    m_grid->SetCurrentCell(m_grid->Col(), other);
}

void TFrmColInfoSet::toggleAlignment()
{
    const int r = currentDataRow();
    if (r == 0) {
        ShowTiShi(u"没有选择的列！"_s);
        return;
    }
    const int i = alignTexts().indexOf(m_grid->Cells(ColDuiQi, r));
    // Steps through the list and wraps round: index 2 goes to (2 + 1) % 3 = 0. A text not in the
    // list has index -1 and so becomes the first entry.
    m_grid->SetCells(ColDuiQi, r, alignTexts().at((i + 1) % alignTexts().size()));
}

void TFrmColInfoSet::toggleMode()
{
    const int r = currentDataRow();
    if (r == 0) {
        ShowTiShi(u"没有选择的列！"_s);
        return;
    }
    const bool fillIn = ShowType == Tx;
    const QStringList &texts = fillIn ? fillInTexts() : displayTexts();
    const QString current = m_grid->Cells(ColFangShi, r);
    // The two fixed modes cannot be switched.
    if (current == texts.at(2) || current == texts.at(3)) {
        ShowTiShi(fillIn ? u"该列为“必填”或者“必不填”列不能更改显示方式！"_s
                         : u"该列为“必显”或者“必隐”列不能更改显示方式！"_s);
        return;
    }
    // Anything but the first text, an empty one included, turns into the first.
    m_grid->SetCells(ColFangShi, r, current == texts.at(0) ? texts.at(1) : texts.at(0));
}

void TFrmColInfoSet::save()
{
    if (!Lbzd) {
        reject();
        return;
    }
    const bool fillIn = ShowType == Tx;
    TColinfos_vo arranged;
    // Marks the entries already matched to a row. Rows are matched by caption, so without it two
    // columns with the same caption would both take the first entry, and the other would be moved
    // to the end.
    QList<bool> taken(Lbzd->ColInfos.size(), false);
    for (int r = 1; r <= m_rows; ++r) {
        const QString caption = m_grid->Cells(ColLieMing, r);
        int idx = -1;
        for (qsizetype i = 0; i < Lbzd->ColInfos.size(); ++i) {
            if (!taken.at(i) && Lbzd->ColInfos.at(i).CxXsm.compare(caption, Qt::CaseInsensitive) == 0) {
                idx = int(i);
                break;
            }
        }
        if (idx < 0)
            continue;
        taken[idx] = true;
        // Works on a copy of the whole entry, so values the grid does not show are carried over
        // unchanged.
        TColInfo_vo c = Lbzd->ColInfos.at(idx);
        const int align = alignTexts().indexOf(m_grid->Cells(ColDuiQi, r));
        // A blank alignment, from a value outside the list, leaves the stored one alone.
        if (align >= 0)
            c.Dqfs = quint8(align);
        const QString mode = m_grid->Cells(ColFangShi, r);
        if (fillIn) {
            // Only the switchable pair is written back; an entry in any other mode keeps it,
            // whatever text its row shows.
            if (c.TXfs == ltxTianXie || c.TXfs == ltxBuTian)
                c.TXfs = mode == fillInTexts().at(0) ? ltxTianXie : ltxBuTian;
        } else if (c.XSFS == lxsXianShi || c.XSFS == lxsYinCang) {
            c.XSFS = mode == displayTexts().at(0) ? lxsXianShi : lxsYinCang;
        }
        arranged.append(c);
    }
    // Entries without a row follow at the end in their old order, so no column is lost. With A, B
    // and C in the layout, B left out of the grid and the rows arranged as C, A, the result is C,
    // A, B.
    for (qsizetype i = 0; i < Lbzd->ColInfos.size(); ++i) {
        if (!taken.at(i))
            arranged.append(Lbzd->ColInfos.at(i));
    }
    Lbzd->ColInfos = arranged;
    // The fill-in variant hides the spin box, so it must not change the locked count.
    if (!fillIn)
        Lbzd->setSuoDinLieSu(m_locked->value());
    // Set before accept() so that whoever reacts to the dialog's closing already sees it.
    HasSave = true;
    accept();
}
