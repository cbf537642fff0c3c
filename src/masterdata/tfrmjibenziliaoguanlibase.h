#pragma once

// 基本资料管理: the list window of one kind of master data (partners, goods, employees). The category tree on
// the left, one page of the records of the selected category on the right, the find bar above and the
// paging bar below; the record commands open the kind's entry form modally. The same window serves as a
// picker ("选择"): setChooseMode before showing, then HadSelect and currentValue after the run, or
// ChooseRecord<T> for the whole sequence.

#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "frame/xianshifangshi.h"
#include "gateway/permissions.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>

class DataGrid;
class DataPacket;
class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidgetItem;
class TFenLeiTree;
class TFindBar;
class TGridLayoutBinding;
class TPagingBar;

// One kind of master data as its list, its entry form (through XinXiFrmClass) and the pickers of other
// windows have it.
struct TJiBenZiLiaoGuanLiKind
{
    const QString Caption;                  // the list's caption: "商品资料管理"
    const QString GlSname;                  // sName as a tab page
    const QString XzSname;                  // sName as a picker (its own layout and settings)
    const TLbzdSetProcedure LbzdSetPro;     // default column set of the grid
    const QString ZlSt, ZlTb;               // record table read from / written to
    const QString FlSt, FlTb;               // category table read from / written to
    const TQuanXian FlTjQx, FlXgQx;         // add / change categories
    const TQuanXian ZlTjQx, ZlXgQx, ZlScQx; // add / change / delete records (delete also for categories)
    const TQuanXian ZlDCQx;                 // export
    const QString QuanXianQianZui;          // prefix of the permission messages: "商品资料", ...
    const TXinXiFrmClass XinXiFrmClass;     // entry form of one record
};

class TFrmJiBenZiLiaoGuanLiBase : public TFrmBase, public TJiBenZiLiaoGuanLiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    explicit TFrmJiBenZiLiaoGuanLiBase(const TJiBenZiLiaoGuanLiKind &kind, QWidget *parent = nullptr);
    ~TFrmJiBenZiLiaoGuanLiBase() override;

    // --- choose mode
    // "选择" (btn10) visible, modal, the picker's sName; call before showing.
    void setChooseMode();
    bool chooseMode() const { return m_chooseMode; }
    bool HadSelect = false;
    // A field of the current record of the page (letter case of the name ignored); invalid without rows.
    QVariant currentValue(QStringView field) const;

    // --- the queries and the page
    QString fCdsDbgrd1Sql;      // data query without ORDER BY and paging
    QString fCdsDbGrd1CountSql; // its count query
    QString fSqlTiaoJian;       // their condition (" where ..."), empty for every record
    // The queries for the tree's selection (and "包含子分类"); leaves the search state and goes to page 1.
    void SetSql();
    // Loads the current page of the current queries; false when the batch failed (its message was shown).
    bool DbGrd1Fill();
    // Shows a loaded page: count packet ("jls") and data packet.
    bool DbGrd1Fill2(const DataPacket &count, const DataPacket &data);
    // The data query of the current page: ORDER BY the layout's sort and the page's rows.
    QString pageSql() const;
    // Whether the opening batch has shown the tree and the first page.
    bool isOpened() const { return m_opened; }
    // Whether a search result is shown (the tree's last node is "(查找结果)").
    bool inSearch() const;

    // --- commands (toolbar, popups)
    void addRecord();       // 添加
    void copyAddRecord();   // 复制添加
    void viewRecord();      // 查看
    void changeRecord();    // 修改
    void deleteRecord();    // 删除
    void chooseRecord();    // 选择
    void find();            // 查找
    void closeFind();       // 关闭查找
    void columnSettings();  // 设置
    void sortSettings();    // btn22
    void saveExcel();       // 保存Excel
    void importExcel();     // Excel导入
    void toggleLeftPanel(); // "<" / ">"
    void refresh();         // 刷新

    // --- TFrmBase
    void FormShow() override;
    bool FormCloseQuery() override;
    void ExecuteCmd(const TCommandInfo &cmd) override;

    // --- widgets (tests and concrete windows)
    TFenLeiTree *tv1 = nullptr;
    DataGrid *DbGrdEh1 = nullptr;
    TGridLayoutBinding *Lbzd = nullptr;
    TFindBar *pnl3 = nullptr;
    TPagingBar *pagingBar = nullptr;
    QCheckBox *chkZiFenLei = nullptr; // 包含子分类
    QWidget *pnlLeft = nullptr;
    QSplitter *splitter = nullptr;
    QPushButton *btnTianJia = nullptr, *btnFuZhiTianJia = nullptr, *btnChaKan = nullptr, *btnXiuGai = nullptr,
                *btnShanChu = nullptr;
    QPushButton *btn10 = nullptr;           // 选择
    QPushButton *btn13 = nullptr;           // 设置
    QPushButton *btn22 = nullptr;           // 单列排序 / 多列排序
    QPushButton *SpeedButton1 = nullptr;    // 保存Excel
    QPushButton *btn9 = nullptr;            // Excel导入
    QPushButton *btn27 = nullptr;           // 刷新
    QPushButton *btn21 = nullptr;           // < / >
    QPushButton *btnFenLeiCaoZuo = nullptr; // 分类操作
    QMenu *pm1 = nullptr;                   // category popup
    QMenu *pm3 = nullptr;                   // record popup

private:
    void DuRuIniZhi();
    void openingBatch();
    void saveSettings();
    void treeSelectionChanged(QTreeWidgetItem *item);
    void ziFenLeiClicked();
    void showCategoryMenu(const QPoint &globalPos);
    void updateSortButton();
    void showSearchState(bool on);
    bool hasRows() const;
    // Opens the entry form in `mode` (IDValue for 1, 3, 4).
    void openForm(TXianShiFangShi mode, const QString &id);
    QString currentId() const;
    // Rows of a notification: its first packet, or an empty packet when none can be read.
    bool notificationPacket(const TCommandInfo &cmd, DataPacket &packet) const;
    // Whether record `id` belongs to what the list shows (every record, the selected category, the search),
    // as the list's own condition finds it in the database.
    bool showsRecord(const QVariant &id) const;

    bool m_chooseMode = false;
    bool m_opened = false;
    bool m_applyingTree = false;   // a category notification is being applied to the tree
    bool m_selectionMoved = false; // ... and it moved the selection
    bool m_settingsRead = false;
    int m_leftWidth = 200;
};

// Opens list T modally in choose mode; after a choice copies the named fields of the chosen record into
// `out` (keys as given) and returns true.
template <class T> bool ChooseRecord(QWidget *parent, const QStringList &fields, QVariantMap &out)
{
    T list;
    list.setChooseMode();
    list.showModalDialog(parent);
    if (!list.HadSelect)
        return false;
    for (const QString &f : fields)
        out.insert(f, list.currentValue(f));
    return true;
}
