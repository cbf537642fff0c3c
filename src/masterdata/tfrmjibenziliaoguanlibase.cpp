/*
 * Shows one page of a record table at a time and keeps it in step with the database. The selected
 * tree category (through SetSql) or the find bar (through find) supplies a condition, from which a
 * count query and a data query are stored; DbGrd1Fill runs the stored pair with the current sort
 * and page, and DbGrd1Fill2 puts the result on screen. FormShow restores the settings first,
 * because the opening queries need the layout's columns, its sort and the page size, and then
 * leaves the first load to openingBatch. Deleting does not touch the grid itself: the row goes
 * when ExecuteCmd receives the notification, whose handle tells this window's own commands from
 * those of others.
 */
#include "masterdata/tfrmjibenziliaoguanlibase.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "frame/filedialogs.h"
#include "frame/findbar.h"
#include "frame/gridlayoutbinding.h"
#include "frame/pagingbar.h"
#include "frame/windowkind.h"
#include "gateway/messageids.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmexcelimport.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tfrmpaixusezhi.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultLeftWidth = 200;

// Matches the table name of a notification without regard to letter case. An invalid variant
// converts to an empty string and so matches no real table name.
bool sameName(const QVariant &a, const QString &b)
{
    return a.toString().compare(b, Qt::CaseInsensitive) == 0;
}

QPushButton *toolButton(QWidget *parent, QHBoxLayout *lay, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // An auto-default button in a dialog could answer an Enter meant for the find bar or the grid.
    // Tab-only focus in turn keeps a mouse click from taking the focus away from them.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    lay->addWidget(b);
    return b;
}

} // namespace

namespace {

// Runs in the constructor's initializer list, so an incomplete kind stops the construction before
// any widget is built. Paired fields are tested together, and a permission whose value is zero
// counts as missing. The result is the same reference that came in, ready to be copied into the
// base class.
const TJiBenZiLiaoGuanLiKind &checked(const TJiBenZiLiaoGuanLiKind &k)
{
    const QStringView name = k.GlSname;
    RequireKindPiece(!k.GlSname.isEmpty(), name, u"GlSname");
    RequireKindPiece(!k.XzSname.isEmpty(), name, u"XzSname");
    RequireKindPiece(!k.Caption.isEmpty(), name, u"Caption");
    RequireKindPiece(k.LbzdSetPro, name, u"LbzdSetPro");
    RequireKindPiece(!k.ZlSt.isEmpty() && !k.ZlTb.isEmpty(), name, u"ZlSt/ZlTb");
    RequireKindPiece(!k.FlSt.isEmpty() && !k.FlTb.isEmpty(), name, u"FlSt/FlTb");
    RequireKindPiece(k.FlTjQx && k.FlXgQx, name, u"FlTjQx/FlXgQx");
    RequireKindPiece(k.ZlTjQx && k.ZlXgQx && k.ZlScQx && k.ZlDCQx, name, u"ZlTjQx/ZlXgQx/ZlScQx/ZlDCQx");
    RequireKindPiece(!k.QuanXianQianZui.isEmpty(), name, u"QuanXianQianZui");
    RequireKindPiece(k.XinXiFrmClass, name, u"XinXiFrmClass");
    return k;
}

} // namespace

// The kind is copied into a base class, which is why ZlSt, FlTjQx and the rest are used below like
// members and why the caller's object need not outlive the window.
TFrmJiBenZiLiaoGuanLiBase::TFrmJiBenZiLiaoGuanLiBase(const TJiBenZiLiaoGuanLiKind &kind, QWidget *parent)
    : TFrmBase(parent), TJiBenZiLiaoGuanLiKind(checked(kind))
{
    nameAccountSetWindow(Caption, GlSname);
    designedSize = QSize(1040, 640); // the status line and the six paging buttons side by side
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    // Toolbar.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    btnTianJia = toolButton(this, bar, u"btnTianJia"_s, u"添加"_s);
    btnFuZhiTianJia = toolButton(this, bar, u"btnFuZhiTianJia"_s, u"复制添加"_s);
    btnChaKan = toolButton(this, bar, u"btnChaKan"_s, u"查看"_s);
    btnXiuGai = toolButton(this, bar, u"btnXiuGai"_s, u"修改"_s);
    btnShanChu = toolButton(this, bar, u"btnShanChu"_s, u"删除"_s);
    btn10 = toolButton(this, bar, u"btn10"_s, u"选择"_s);
    // Stays hidden until setChooseMode shows it.
    btn10->hide();
    btnFenLeiCaoZuo = toolButton(this, bar, u"btnFenLeiCaoZuo"_s, u"分类操作"_s);
    btn13 = toolButton(this, bar, u"btn13"_s, u"设置"_s);
    btn22 = toolButton(this, bar, u"btn22"_s, u"单列排序"_s);
    SpeedButton1 = toolButton(this, bar, u"SpeedButton1"_s, u"保存Excel"_s);
    btn9 = toolButton(this, bar, u"btn9"_s, u"Excel导入"_s);
    btn27 = toolButton(this, bar, u"btn27"_s, u"刷新"_s);
    bar->addStretch(1);
    main->addLayout(bar);

    // Left: the category tree and "包含子分类"; right: find bar, grid, paging bar.
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splitter"_s);
    splitter->setChildrenCollapsible(false);
    pnlLeft = new QWidget(splitter);
    pnlLeft->setObjectName(u"pnlLeft"_s);
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    tv1 = new TFenLeiTree(pnlLeft);
    tv1->setObjectName(u"tv1"_s);
    tv1->setContextMenuPolicy(Qt::CustomContextMenu);
    chkZiFenLei = new QCheckBox(u"包含子分类"_s, pnlLeft);
    chkZiFenLei->setObjectName(u"ChkZiFenLei"_s);
    left->addWidget(tv1, 1);
    left->addWidget(chkZiFenLei);

    auto *right = new QWidget(splitter);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(2);
    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(2);
    btn21 = new QPushButton(u"<"_s, right);
    btn21->setObjectName(u"btn21"_s);
    btn21->setFixedWidth(24);
    btn21->setAutoDefault(false);
    pnl3 = new TFindBar(right);
    pnl3->setObjectName(u"pnl3"_s);
    findRow->addWidget(btn21);
    findRow->addWidget(pnl3);
    findRow->addStretch(1);
    rl->addLayout(findRow);
    DbGrdEh1 = new DataGrid(right);
    DbGrdEh1->setObjectName(u"DbGrdEh1"_s);
    rl->addWidget(DbGrdEh1, 1);
    pagingBar = new TPagingBar(right);
    pagingBar->setObjectName(u"pagingBar"_s);
    rl->addWidget(pagingBar);
    splitter->addWidget(pnlLeft);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    main->addWidget(splitter, 1);
    // The tree gets its tables and this window's handle before the first fill. ExecuteCmd hands
    // the same handle to applyNotification.
    tv1->FlTb = FlTb;
    tv1->FlSt = FlSt;
    tv1->originHandle = handle();
    Lbzd = new TGridLayoutBinding(DbGrdEh1, LbzdSetPro, this);
    Lbzd->setTitleClickSorting(true);

    // Category popup.
    pm1 = new QMenu(this);
    QAction *aSibling = pm1->addAction(u"新建同级分类"_s);
    QAction *aChild = pm1->addAction(u"新建下级分类"_s);
    QAction *aRename = pm1->addAction(u"修改分类名称"_s);
    QAction *aDelete = pm1->addAction(u"删除选中分类"_s);
    // Permissions are read each time the popup opens, not once at construction. Deleting a
    // category depends on the record deletion permission, the same one that is passed to
    // deleteCategory below.
    connect(pm1, &QMenu::aboutToShow, this, [=, this] {
        aSibling->setEnabled(CurUser.GetQuanXian(FlTjQx));
        aChild->setEnabled(CurUser.GetQuanXian(FlTjQx));
        aRename->setEnabled(CurUser.GetQuanXian(FlXgQx));
        aDelete->setEnabled(CurUser.GetQuanXian(ZlScQx));
    });
    connect(aSibling, &QAction::triggered, this, [this] { tv1->addSiblingCategory(FlTjQx); });
    connect(aChild, &QAction::triggered, this, [this] { tv1->addChildCategory(FlTjQx); });
    connect(aRename, &QAction::triggered, this, [this] { tv1->renameCategory(FlXgQx); });
    connect(aDelete, &QAction::triggered, this, [this] { tv1->deleteCategory(ZlScQx, ZlTb); });
    // For a scrolling view Qt reports this position in viewport coordinates, so the viewport has
    // to map it; mapping by the tree itself would be off by its frame.
    connect(tv1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showCategoryMenu(tv1->viewport()->mapToGlobal(pos)); });
    connect(btnFenLeiCaoZuo, &QPushButton::clicked, this,
            [this] { showCategoryMenu(btnFenLeiCaoZuo->mapToGlobal(QPoint(0, btnFenLeiCaoZuo->height()))); });

    // Record popup.
    pm3 = new QMenu(this);
    connect(pm3->addAction(u"空白添加"_s), &QAction::triggered, this, &TFrmJiBenZiLiaoGuanLiBase::addRecord);
    connect(pm3->addAction(u"复制添加"_s), &QAction::triggered, this, &TFrmJiBenZiLiaoGuanLiBase::copyAddRecord);
    connect(pm3->addAction(u"查看记录"_s), &QAction::triggered, this, &TFrmJiBenZiLiaoGuanLiBase::viewRecord);
    connect(pm3->addAction(u"修改记录"_s), &QAction::triggered, this, &TFrmJiBenZiLiaoGuanLiBase::changeRecord);
    connect(pm3->addAction(u"删除记录"_s), &QAction::triggered, this, &TFrmJiBenZiLiaoGuanLiBase::deleteRecord);
    DbGrdEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DbGrdEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm3->popup(DbGrdEh1->view()->viewport()->mapToGlobal(pos)); });

    connect(btnTianJia, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::addRecord);
    connect(btnFuZhiTianJia, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::copyAddRecord);
    connect(btnChaKan, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::viewRecord);
    connect(btnXiuGai, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::changeRecord);
    connect(btnShanChu, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::deleteRecord);
    connect(btn10, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::chooseRecord);
    connect(btn13, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::columnSettings);
    connect(btn22, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::sortSettings);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::saveExcel);
    connect(btn9, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::importExcel);
    connect(btn27, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::refresh);
    connect(btn21, &QPushButton::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::toggleLeftPanel);
    // A double click or Enter chooses in choose mode; otherwise a double click views and Enter does nothing.
    connect(DbGrdEh1, &DataGrid::activated, this, [this] {
        if (m_chooseMode)
            chooseRecord();
    });
    // The mode is tested when the click comes, because setChooseMode runs after this constructor.
    // In choose mode the double click is left to the activated handler, so one gesture cannot both
    // view and choose.
    auto viewOnDoubleClick = [this](const QModelIndex &index) {
        if (!m_chooseMode && index.isValid())
            viewRecord();
    };
    // The frozen columns are a view of their own with their own signal, so both views need the
    // connection.
    connect(DbGrdEh1->view(), &QAbstractItemView::doubleClicked, this, viewOnDoubleClick);
    connect(DbGrdEh1->frozenView(), &QAbstractItemView::doubleClicked, this, viewOnDoubleClick);
    connect(pnl3, &TFindBar::findRequested, this, &TFrmJiBenZiLiaoGuanLiBase::find);
    connect(pnl3, &TFindBar::closeFindRequested, this, &TFrmJiBenZiLiaoGuanLiBase::closeFind);
    // A page that cannot be loaded leaves the grid and the numbers as they were.
    auto loadRequested = [this] {
        if (!DbGrd1Fill())
            pagingBar->revertRequest();
    };
    connect(pagingBar, &TPagingBar::pageRequested, this, loadRequested);
    connect(pagingBar, &TPagingBar::pageSizeChanged, this, loadRequested);
    connect(tv1, &TFenLeiTree::currentCategoryChanged, this, &TFrmJiBenZiLiaoGuanLiBase::treeSelectionChanged);
    connect(tv1, &TFenLeiTree::allCategoriesDeleted, this, [this] {
        // The root is now current (the search node went with the tree): the queries follow it, so a later
        // refresh no longer asks for the deleted categories or the old search.
        SetSql();
        DbGrd1Fill();
    });
    // clicked comes from the user and not from setChecked, so restoring the box in DuRuIniZhi
    // starts no query.
    connect(chkZiFenLei, &QCheckBox::clicked, this, &TFrmJiBenZiLiaoGuanLiBase::ziFenLeiClicked);
    // Sorting changes neither condition nor count. pageSql reads the sort anew, so a reload is
    // enough and SetSql, which would go back to page 1 and end a search, is not called.
    connect(Lbzd, &TGridLayoutBinding::sortChanged, this, [this] { DbGrd1Fill(); });
}

// Child widgets are destroyed later, in the QWidget base destructor, so their state can still be
// read here.
TFrmJiBenZiLiaoGuanLiBase::~TFrmJiBenZiLiaoGuanLiBase()
{
    // A window freed without being closed keeps its settings all the same.
    saveSettings();
}

// Has to come before FormShow: the layout and all remembered settings are looked up under sName,
// and a later call would mix the picker's settings with those of the tab page.
void TFrmJiBenZiLiaoGuanLiBase::setChooseMode()
{
    m_chooseMode = true;
    sName = XzSname;
    fIsShowModal = true;
    btn10->show();
}

// ------------------------------------------------------------------ opening

void TFrmJiBenZiLiaoGuanLiBase::FormShow()
{
    DuRuIniZhi();
    pagingBar->setCurrentPage(1);
    pnl3->edt1()->setFocus();
    // The first load runs from the event loop, after FormShow has returned. If it fails it closes
    // the window, which should not happen in the middle of showing it.
    QTimer::singleShot(0, this, &TFrmJiBenZiLiaoGuanLiBase::openingBatch);
}

// The layout is loaded first because the sort button, the find bar and the later queries all read
// the columns or the sort from it.
void TFrmJiBenZiLiaoGuanLiBase::DuRuIniZhi()
{
    Lbzd->setLayoutFile(fConfigPath, sName, u"_db1.db"_s);
    Lbzd->load();
    updateSortButton();
    pagingBar->setRecordInAPage(SetIni::RecordInAPage.read(fIniFile, sName, 50));
    // ChuShiUi: the left panel with its remembered width.
    m_leftWidth = SetIni::PnlLeftWidth.read(fIniFile, sName, DefaultLeftWidth);
    // Too narrow a stored width would leave the tree hardly usable: a stored 12 becomes 200, while
    // 50 is kept.
    if (m_leftWidth < 50)
        m_leftWidth = DefaultLeftWidth;
    pnlLeft->show();
    btn21->setText(u"<"_s);
    // The right side gets the rest but at least 100: a window 1040 wide with a left width of 260
    // gives 260 and 780, one 250 wide with 200 gives 200 and 100. QSplitter then scales the sizes
    // to the space it has.
    splitter->setSizes({m_leftWidth, qMax(100, width() - m_leftWidth)});
    chkZiFenLei->setChecked(SetIni::ChkZiFenLei.read(fIniFile, sName, 1) != 0); // no click handler
    // Fallback for the find bar when no field was remembered: the caption of the first column not
    // marked lxsBiYin, or an empty string when there is none.
    const QString first = [this] {
        for (const TColInfo_vo &c : Lbzd->cols().ColInfos)
            if (c.XSFS != lxsBiYin)
                return c.CxXsm;
        return QString();
    }();
    pnl3->fill(Lbzd->cols(), SetIni::Cbb1Text.read(fIniFile, sName, first));
    // Set last, as it permits saveSettings to write. A window freed before it was ever shown thus
    // does not overwrite the stored settings with its widgets' initial values.
    m_settingsRead = true;
}

// Fetches page, count and categories in one batch. The queries are written out here without a
// condition because the tree, from which SetSql takes the selection, is itself part of the result.
void TFrmJiBenZiLiaoGuanLiBase::openingBatch()
{
    const QString sort = Lbzd->sortClause();
    const QString first = Lbzd->selectList() + u" from "_s + ZlSt +
                          (sort.isEmpty() ? QString() : u" order by "_s + sort) + pagingBar->rowsClause();
    QList<DataPacket> data;
    bool ok = Dm1 &&
              Dm1->dmGetSj1({first, u"select count(*) jls from "_s + ZlSt,
                             u"select lbbh, lbmc, flbh from "_s + FlSt + u" order by cc asc"_s},
                            Qx::WuXu, data) &&
              data.size() == 3;
    // The tree is filled before SetSql, which reads its current node. The batch returns the rows
    // at index 0 and the count at index 1, while DbGrd1Fill2 takes the count first, hence the
    // swapped arguments.
    if (ok) {
        tv1->fillFromPacket(data.at(2));
        SetSql();
        ok = DbGrd1Fill2(data.at(1), data.at(0));
    }
    m_opened = ok;
    if (!ok)
        closeWindow();
}

// ------------------------------------------------------------------ queries and pages

void TFrmJiBenZiLiaoGuanLiBase::SetSql()
{
    // The condition stays empty when the current node is not a category, which selects every
    // record. For category 01 with a child 0101 it becomes " where lbbh = '01'", or with the box
    // checked " where lbbh in (...)" over both codes. childCodes returns its codes already quoted,
    // a single code still needs QuotedStr.
    QString cond;
    QTreeWidgetItem *item = tv1->currentItem();
    if (TFenLeiTree::isCategory(item)) {
        cond = u" where lbbh"_s;
        if (chkZiFenLei->isChecked())
            cond += u" in ("_s + TFenLeiTree::childCodes(item) + u")"_s;
        else
            cond += u" = "_s + QuotedStr(TFenLeiTree::codeOf(item));
    }
    // Count and data query must carry the same condition, or the paging bar would work with a
    // total that does not fit the rows. showsRecord relies on the stored condition as well.
    fSqlTiaoJian = cond;
    fCdsDbgrd1Sql = Lbzd->selectList() + u" from "_s + ZlSt + cond;
    fCdsDbGrd1CountSql = u"select count(*) as jls from "_s + ZlSt + cond;
    {
        // Removing the current node moves the selection, and treeSelectionChanged would answer
        // with another SetSql and a load of its own; the guard covers the removal until the block
        // ends. The node was read above, before this removal can invalidate it.
        TFenLeiTree::Suspend quiet(tv1);
        tv1->removeSearchNode();
    }
    showSearchState(false);
    // The old page number may lie beyond the end of the new result.
    pagingBar->setCurrentPage(1);
}

// Sort, page number and page size are read at the time of the call, so changing one of them needs
// a reload but no new SetSql.
QString TFrmJiBenZiLiaoGuanLiBase::pageSql() const
{
    const QString sort = Lbzd->sortClause();
    return fCdsDbgrd1Sql + (sort.isEmpty() ? QString() : u" order by "_s + sort) + pagingBar->rowsClause();
}

// All failures return before anything is shown, so the grid keeps its rows and the paging handlers
// can take back the requested page. An empty data query means that neither SetSql nor find has run
// yet.
bool TFrmJiBenZiLiaoGuanLiBase::DbGrd1Fill()
{
    if (!Dm1 || fCdsDbgrd1Sql.isEmpty())
        return false;
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1({fCdsDbGrd1CountSql, pageSql()}, Qx::WuXu, data) || data.size() != 2)
        return false;
    return DbGrd1Fill2(data.at(0), data.at(1));
}

// The packet goes into the grid first, since the paging bar is told the number of rows the grid
// then holds. With 120 records and 50 to a page, page 3 reports a total of 120 and 20 rows. A
// count packet without rows counts as 0.
bool TFrmJiBenZiLiaoGuanLiBase::DbGrd1Fill2(const DataPacket &count, const DataPacket &data)
{
    const int total = count.rowCount() > 0 ? count.value(0, u"jls").toInt() : 0;
    DbGrdEh1->setPacket(data);
    Lbzd->afterFill();
    pagingBar->setResult(total, DbGrdEh1->rowCount());
    // An empty result leaves the focus where it is, for instance in the find bar, so that the user
    // can type again.
    if (DbGrdEh1->rowCount() > 0) {
        DbGrdEh1->setCurrentRow(0);
        DbGrdEh1->view()->setFocus();
    }
    return true;
}

bool TFrmJiBenZiLiaoGuanLiBase::inSearch() const
{
    return tv1->hasSearchNode();
}

bool TFrmJiBenZiLiaoGuanLiBase::hasRows() const
{
    return DbGrdEh1->rowCount() > 0;
}

QVariant TFrmJiBenZiLiaoGuanLiBase::currentValue(QStringView field) const
{
    const int row = DbGrdEh1->currentRow();
    if (row < 0)
        return {};
    return DbGrdEh1->value(row, field);
}

// Without a current row this is an empty string, so the record commands test hasRows before they
// ask for it.
QString TFrmJiBenZiLiaoGuanLiBase::currentId() const
{
    return currentValue(u"ID").toString();
}

void TFrmJiBenZiLiaoGuanLiBase::treeSelectionChanged(QTreeWidgetItem *item)
{
    // find has set its own queries by the time its node is selected; SetSql here would replace
    // them and remove the node again.
    if (!item || TFenLeiTree::isSearchNode(item))
        return;
    // While the tree applies a notification the deleted node may still hang below the new selection: the
    // reload waits until it is gone.
    if (m_applyingTree) {
        // SetSql run now could still collect the deleted code through childCodes. ExecuteCmd looks
        // at this flag once the tree has finished.
        m_selectionMoved = true;
        return;
    }
    SetSql();
    DbGrd1Fill();
}

void TFrmJiBenZiLiaoGuanLiBase::ziFenLeiClicked()
{
    // SetSql would end the search. The new state of the box is not lost: SetSql reads it when a
    // category is next selected.
    if (inSearch())
        return;
    SetSql();
    DbGrd1Fill();
}

// Runs the stored queries again on the same page, so a category or a search stays in force. The
// category tree is not read again.
void TFrmJiBenZiLiaoGuanLiBase::refresh()
{
    DbGrd1Fill();
}

// ------------------------------------------------------------------ search

void TFrmJiBenZiLiaoGuanLiBase::find()
{
    // No condition from the find bar ends the command with list and queries untouched. Otherwise
    // the text follows the table name directly, so it has to bring its own " where".
    const std::optional<QString> cond = pnl3->condition();
    if (!cond)
        return;
    fSqlTiaoJian = *cond;
    fCdsDbGrd1CountSql = u"select count(*) as jls from "_s + ZlSt + *cond;
    fCdsDbgrd1Sql = Lbzd->selectList() + u" from "_s + ZlSt + *cond;
    {
        // The search node becomes current without a selection change being handled. The guard ends
        // with the block, before the load below.
        TFenLeiTree::Suspend quiet(tv1);
        tv1->setCurrentItem(tv1->addSearchNode());
    }
    // The page number stays: a search started on page 3 shows page 3 of its result.
    if (DbGrd1Fill())
        showSearchState(true);
}

void TFrmJiBenZiLiaoGuanLiBase::closeFind()
{
    // After a search the search node is current, so going to the root is a real change and sets
    // off the reload. If the root is current already, Qt reports no change and nothing is loaded.
    if (QTreeWidgetItem *root = tv1->rootItem())
        tv1->setCurrentItem(root); // SetSql and the reload through the selection
    showSearchState(false);
}

void TFrmJiBenZiLiaoGuanLiBase::showSearchState(bool on)
{
    pnl3->setCloseFindVisible(on);
}

void TFrmJiBenZiLiaoGuanLiBase::showCategoryMenu(const QPoint &globalPos)
{
    pm1->popup(globalPos);
}

// ------------------------------------------------------------------ record commands

void TFrmJiBenZiLiaoGuanLiBase::openForm(TXianShiFangShi mode, const QString &id)
{
    if (!XinXiFrmClass)
        return;
    QTreeWidgetItem *node = tv1->currentItem();
    // The search node files a new record under the root, like the root itself.
    const bool category = TFenLeiTree::isCategory(node);
    // The selected category travels along as code and path; without one the form gets an empty
    // code and the root's text. The handle lets ExecuteCmd recognise the resulting notification as
    // this window's own and select the record.
    OpenJiBenZiLiaoXinXi(XinXiFrmClass, mode, id, handle(), category ? TFenLeiTree::codeOf(node) : QString(),
                         category ? TFenLeiTree::pathOf(node) : TFenLeiTree::RootText, this);
}

void TFrmJiBenZiLiaoGuanLiBase::addRecord()
{
    if (!CurUser.GetQuanXian(ZlTjQx)) {
        ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + u"添加”权限！"_s);
        return;
    }
    openForm(XsTianJia, QString());
}

void TFrmJiBenZiLiaoGuanLiBase::copyAddRecord()
{
    if (!CurUser.GetQuanXian(ZlTjQx)) {
        ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + u"添加”权限！"_s);
        return;
    }
    if (!hasRows()) {
        ShowTiShi(u"当前没有记录供复制！"_s);
        return;
    }
    // Adding by copy passes the id of the source record, whereas a blank add passes none.
    openForm(XsFuZhiTianJia, currentId());
}

void TFrmJiBenZiLiaoGuanLiBase::viewRecord()
{
    if (!hasRows()) {
        ShowTiShi(u"当前没有记录供操作！"_s);
        return;
    }
    openForm(XsCaKan, currentId());
}

void TFrmJiBenZiLiaoGuanLiBase::changeRecord()
{
    if (!hasRows()) {
        ShowTiShi(u"当前没有记录供操作！"_s);
        return;
    }
    if (!CurUser.GetQuanXian(ZlXgQx)) {
        ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + u"修改”权限！"_s);
        return;
    }
    openForm(XsXiuGai, currentId());
}

void TFrmJiBenZiLiaoGuanLiBase::deleteRecord()
{
    if (!hasRows()) {
        ShowTiShi(u"当前没有记录供操作！"_s);
        return;
    }
    if (!CurUser.GetQuanXian(ZlScQx)) {
        ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + u"删除”权限！"_s);
        return;
    }
    if (!AskYesNo(u"此操作将彻底删除本记录！"_s))
        return;
    const QString id = currentId();
    TDbError err;
    // The row is deleted from ZlTb, but the notification names ZlSt, because that is the table
    // ExecuteCmd compares with. The grid is left alone here; the row disappears when the
    // notification arrives.
    if (Dm1->dmExcSql({u"delete from "_s + ZlTb + u" where id = "_s + QuotedStr(id)}, QVariant(), err,
                      TCommandInfo::recordDeleted(ZlSt, id, handle()), ZlScQx)) {
        ShowTiShi(u"删除成功！"_s);
        return;
    }
    // The two known refusals get a message that tells the user what to do first; other errors show
    // the text of the database.
    if (err.isException(DbException::CtrlMemberCanNotDelete))
        ShowTiShi(u"此员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"_s);
    else if (err.kind == TDbError::ForeignKey)
        ShowTiShi(u"此条记录已在使用中，如需删除，请先删除所有和本记录相关的单据！"_s);
    else
        ShowTiShi(u"删除失败！"_s + err.text);
}

void TFrmJiBenZiLiaoGuanLiBase::chooseRecord()
{
    if (!hasRows()) {
        ShowTiShi(u"没有可供选择的记录！"_s);
        return;
    }
    // Set before closing, since the caller reads it after the modal run. Closing by another way
    // leaves it false. The grid keeps its current row, from which ChooseRecord then copies the
    // fields.
    HadSelect = true;
    closeWindow(QDialog::Accepted);
}

// ------------------------------------------------------------------ other toolbar buttons

void TFrmJiBenZiLiaoGuanLiBase::columnSettings()
{
    // Takes over the column order and widths the user has dragged in the grid, so that the dialog
    // starts from what is on screen and rebuilding the columns does not bring back older ones.
    Lbzd->cols().SetColSortandWidthFromDbGrd(DbGrdEh1);
    TFrmColInfoSet dlg(&Lbzd->cols(), Xs, this);
    dlg.exec();
    if (dlg.HasSave)
        Lbzd->rebuildColumns();
}

void TFrmJiBenZiLiaoGuanLiBase::sortSettings()
{
    TFrmPaiXuSeZhi dlg(&Lbzd->cols(), this);
    dlg.exec();
    // The sort is part of the SQL, not done in the grid, so a new one needs a new load. The stored
    // condition and the page number are kept.
    if (dlg.HadSave)
        DbGrd1Fill();
    updateSortButton();
}

void TFrmJiBenZiLiaoGuanLiBase::updateSortButton()
{
    btn22->setText(Lbzd->cols().SortType == MuiltFieldSort ? u"多列排序"_s : u"单列排序"_s);
}

void TFrmJiBenZiLiaoGuanLiBase::saveExcel()
{
    if (!CurUser.GetQuanXian(ZlDCQx)) {
        ShowTiShi(u"当前用户没有“"_s + QxName(ZlDCQx) + u"”权限！"_s);
        return;
    }
    if (!hasRows()) {
        ShowTiShi(u"当前没有可供操作的记录！"_s);
        return;
    }
    const QString file = AskXlsxFileName(this, windowTitle());
    // An empty name ends the command without an export.
    if (file.isEmpty())
        return;
    Lbzd->exportXlsx(file);
}

void TFrmJiBenZiLiaoGuanLiBase::importExcel()
{
    if (!CurUser.GetQuanXian(ZlTjQx)) {
        ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + u"添加”权限！"_s);
        return;
    }
    TFrmExcelImport frm;
    // The import window gets its columns, tables, handle and permission before ChuShiZhi runs.
    // This method does not reload the list afterwards.
    frm.Lbzd = Lbzd->cols();
    frm.TbName = ZlTb;
    frm.StName = ZlSt;
    frm.CmdFormHwnd = handle();
    frm.ZlTjQx = ZlTjQx;
    frm.ChuShiZhi();
    frm.showModalDialog(this);
}

void TFrmJiBenZiLiaoGuanLiBase::toggleLeftPanel()
{
    if (pnlLeft->isVisible()) {
        // The width must be read before hiding, as the other branch restores it: a panel hidden at
        // 260 in a splitter 1030 wide comes back as 260 and 770.
        m_leftWidth = pnlLeft->width();
        pnlLeft->hide();
        btn21->setText(u">"_s);
    } else {
        pnlLeft->show();
        splitter->setSizes({m_leftWidth, qMax(100, splitter->width() - m_leftWidth)});
        btn21->setText(u"<"_s);
    }
}

// ------------------------------------------------------------------ closing

bool TFrmJiBenZiLiaoGuanLiBase::FormCloseQuery()
{
    // Closing is not refused; the query is used as the moment to save.
    saveSettings();
    return true;
}

void TFrmJiBenZiLiaoGuanLiBase::saveSettings()
{
    if (!m_settingsRead || fIniFile.isEmpty())
        return;
    // Closing and then destroying the window both come here; the cleared flag makes the second
    // call do nothing.
    m_settingsRead = false; // written once
    // isHidden tells whether the panel itself was hidden. isVisible would also be false once the
    // whole window is hidden, and the width would be lost. With the panel folded away the stored
    // width stays as it was.
    if (!pnlLeft->isHidden())
        SetIni::PnlLeftWidth.write(fIniFile, sName, pnlLeft->width());
    SetIni::ChkZiFenLei.write(fIniFile, sName, chkZiFenLei->isChecked() ? 1 : 0);
    SetIni::RecordInAPage.write(fIniFile, sName, pagingBar->recordInAPage());
    SetIni::Cbb1Text.write(fIniFile, sName, pnl3->currentCaption());
}

// ------------------------------------------------------------------ notifications

bool TFrmJiBenZiLiaoGuanLiBase::notificationPacket(const TCommandInfo &cmd, DataPacket &packet) const
{
    const QStringList packets = cmd.neiRonPackets();
    return !packets.isEmpty() && DataPacket::fromXml(packets.first(), packet) && packet.rowCount() > 0;
}

// Without a condition every record belongs to the list and no query is needed. Otherwise the count
// query is narrowed to the one id, giving for example " where lbbh = '01' and id = '7'", and a
// count above 0 means yes. A failed query counts as no, so the row is not added.
bool TFrmJiBenZiLiaoGuanLiBase::showsRecord(const QVariant &id) const
{
    if (fSqlTiaoJian.isEmpty())
        return true;
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({fCdsDbGrd1CountSql + u" and id = "_s + QuotedStr(id.toString())}, Qx::WuXu, data) ||
        data.isEmpty() || data.first().rowCount() == 0)
        return false;
    return data.first().value(0, u"jls").toInt() > 0;
}

void TFrmJiBenZiLiaoGuanLiBase::ExecuteCmd(const TCommandInfo &cmd)
{
    // Until DuRuIniZhi has loaded the layout there is nothing to update, and openingBatch reads
    // the current state afterwards anyway.
    if (!Lbzd || !Lbzd->isLoaded())
        return;
    switch (cmd.MessageID) {
    case MsgCategoryAdded:
    case MsgCategoryRenamed:
    case MsgCategoryDeleted:
    case MsgRootCategoryDeleted: {
        m_applyingTree = true;
        m_selectionMoved = false;
        tv1->applyNotification(cmd, handle());
        // Cleared before the postponed call, or treeSelectionChanged would merely set the flag
        // again. However often the selection moved meanwhile, the list is loaded once.
        m_applyingTree = false;
        if (m_selectionMoved) {
            m_selectionMoved = false;
            treeSelectionChanged(tv1->currentItem());
        }
        return;
    }
    case MsgRecordAdded: {
        if (!sameName(cmd.Par1, ZlSt))
            return;
        DataPacket p;
        if (!notificationPacket(cmd, p))
            return;
        // A record of another category (or one the search does not find) is not one of this list's.
        if (!showsRecord(p.value(0, u"ID")))
            return;
        // A record added from this window becomes current; one added elsewhere must not move the
        // user's row.
        const int before = DbGrdEh1->currentRow();
        const int row = DbGrdEh1->appendRecord(p, 0);
        DbGrdEh1->setCurrentRow(cmd.CtrlFormHandle == handle() ? row : before);
        // The page grows until its next load: with 120 records and a full page of 50, the bar now
        // gets 121 and 51.
        pagingBar->changeRecordCount(1, DbGrdEh1->rowCount());
        return;
    }
    case MsgRecordChanged: {
        if (!sameName(cmd.Par1, ZlSt))
            return;
        DataPacket p;
        if (!notificationPacket(cmd, p))
            return;
        // A record that is not on the loaded page needs no update. One that is stays in its row
        // with the new values; sort and condition apply again at the next load.
        const int row = DbGrdEh1->locate(u"ID", p.value(0, u"ID"));
        if (row < 0)
            return;
        const int before = DbGrdEh1->currentRow();
        DbGrdEh1->updateRecord(row, p, 0);
        DbGrdEh1->setCurrentRow(cmd.CtrlFormHandle == handle() ? row : before);
        // A change alters no total, so just the rows on the page are reported.
        pagingBar->setRowsOnPage(DbGrdEh1->rowCount());
        return;
    }
    case MsgRecordDeleted: {
        if (!sameName(cmd.Par1, ZlSt))
            return;
        const int row = DbGrdEh1->locate(u"ID", cmd.Par2);
        if (row < 0)
            return;
        // The key is kept instead of the row number, which shifts when a row above goes: with rows
        // A, B, C and C current at 2, removing A leaves C at 1. If the current record itself was
        // deleted, locate finds nothing and the grid's own choice stands.
        const QVariant currentKey = currentValue(u"ID");
        DbGrdEh1->removeRow(row);
        if (cmd.CtrlFormHandle != handle()) {
            const int back = DbGrdEh1->locate(u"ID", currentKey);
            if (back >= 0)
                DbGrdEh1->setCurrentRow(back);
        }
        pagingBar->changeRecordCount(-1, DbGrdEh1->rowCount());
        return;
    }
    case MsgSettingsChanged:
        // The user's present column order and widths are taken into the layout before the defaults
        // are applied again. afterFill then follows as it does after a page load.
        Lbzd->cols().SetColSortandWidthFromDbGrd(DbGrdEh1);
        Lbzd->reapplyDefaults();
        Lbzd->afterFill();
        return;
    default:
        return;
    }
}
