#pragma once

// 图形菜单: the graphic menu, the first tab of the main window for the whole run. A header with the product
// and its version, five coloured section panels on the left and a page of big picture buttons per section.
// A button opens what the main menu's item of the same function opens, through the same menu entry (so a
// window that arrives later appears behind its button too); the buttons that add a note or a master-data
// record open its entry window directly. The page cannot be closed.

#include "delivery/tfrmdanjuxinxibase.h"
#include "frame/tfrmbase.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"

#include <QList>

class QLabel;
class QTabWidget;
class QToolButton;
class TFrmZuCuangKou;

class TFrmTuXinCanDan : public TFrmBase
{
    Q_OBJECT
public:
    // The colours of the section panels: the active section's and the others'.
    static const QColor ActiveColor;
    static const QColor InactiveColor;

    explicit TFrmTuXinCanDan(TFrmZuCuangKou &main, QWidget *parent = nullptr);
    ~TFrmTuXinCanDan() override;
    // Creates the graphic menu as the main window's next tab (the first one at start-up).
    static TFrmTuXinCanDan *create(TFrmZuCuangKou &main);

    void ChuShiZhi() override;
    void FormShow() override;
    // Refused: the graphic menu stays open for the whole run.
    bool FormCloseQuery() override { return false; }

    // Makes `page` the active page and colours its section panel (the one whose caption contains the page's
    // caption) yellow, every other grey.
    void ActivePage(QWidget *page);
    // A new document in its entry window: refused without `qx`; modal when `forcedModal` is set or the
    // account set's settings say so ("IsShowModal" of section `section`, a dialog while missing), else a tab.
    void CreateDanJuXinXi(int qx, const QString &section, bool forcedModal, TDanJuXinXiClass cls);
    // A new master-data record in its entry form, always modal, filed under the root of the categories.
    void CreateZiLiaoXinXi(int qx, TXinXiFrmClass cls);
    // Runs the main menu's entry `name` (its permission first, then its window or dialog); a button whose
    // entry the menu lacks says that its function (`caption`) is not there.
    void runMenuEntry(const QString &name, const QString &caption);

    QWidget *pnl1 = nullptr;  // header
    QLabel *lbl1 = nullptr;   // product title
    QLabel *Label1 = nullptr; // "V" + version
    QLabel *pnlM[5] = {};     // pnlM0 … pnlM4, the section panels
    QTabWidget *pgc1 = nullptr;
    QWidget *tsXiTonWeiHu = nullptr;
    QWidget *tsYeWuGuanLi = nullptr;
    QWidget *tsxiaoSouduiZang = nullptr;
    QWidget *tsZenTiTonJi = nullptr;
    QWidget *tsMinXitonJi = nullptr;

    // The picture buttons of a page with a function (placeholders left out), in page order.
    QList<QToolButton *> buttons(QWidget *page) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void pgc1Change(int index);

    TFrmZuCuangKou &m_main;
};
