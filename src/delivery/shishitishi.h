#pragma once

// 实时提示: the type-ahead lists of the document entry windows. While the operator types a partner name into a
// box, or a goods name into a cell of the line grid, a small list under the box or row shows the master
// records whose name (goods also: model) or mnemonic code contains the typed text. Up and Down move through
// it, Enter or a double click takes the highlighted record, Esc hides it.
//
// The list is a child frame of the window that owns it. The owner either
//  - attaches a line edit (attach): the frame then searches after every edit, places itself under the box,
//    routes Up/Down/Enter/Esc typed into the box, and emits chosen() for the record taken; or
//  - drives it itself, as the entry grid does for its cell editor: showFor() after every key (text, and where
//    the list goes, in the coordinates of the frame's parent), Next()/prior() for Up and Down, takeCurrent()
//    for Enter, hide() for Esc; or handleKey() which does those four from a key event.
// Nothing shows while the setting QiYonShiShiTiShi is off; a list holds at most ShiShiTiShiHs records.
//
// Calling order: construct with the owning window as parent; set sName (and fConfigPath, by default the
// current account set's folder) and call ChuShiHua() and SetUi() when the window is shown. The grid's order
// and widths go back to fConfigPath + sName + "_db1.db" when the frame is destroyed (or saveLayout()).

#include "common/datapacket.h"
#include "common/tcols_vo.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class DataGrid;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TGridLayoutBinding;

class TFraShiShiTiShiBase : public QFrame
{
    Q_OBJECT
public:
    explicit TFraShiShiTiShiBase(QWidget *parent = nullptr);
    ~TFraShiShiTiShiBase() override;

    // Sets Stm, fdNames and LbzdPro; true.
    virtual bool ChuShiHua() = 0;
    // Default set, the layout file fConfigPath + sName + "_db1.db" over it, the grid's columns. True.
    bool SetUi();

    // The search: the layout's select list + " from " + Stm + " where " + f like '%text%' escape '\' for
    // every field of fdNames (joined by or) + " rows 1 to " + ShiShiTiShiHs. The typed text is found as
    // typed: quotes are doubled and "%", "_" and "\" match themselves. A failure shows "实时提示失败！" and
    // returns false; otherwise the result replaces the list and its first row is current.
    bool ShiShiTiShi(const QString &Str1);
    // The text of the search for Str1 in the database. ShiShiTiShi answers from an index of the searched
    // fields kept in memory (the same records, in the same order, then read from the database by their keys),
    // and sends this text when the index cannot be used.
    QString searchSql(const QString &Str1) const;
    // Off: every search goes to the database with searchSql (tests compare the two ways).
    void setIndexedSearch(bool on);
    // Forgets the indexes of every table (they are built again at the next search).
    static void dropSearchIndexes();
    // The LIKE pattern of a typed text: "%" + text + "%", quoted for SQL ("%" and "_" in it stay wildcards).
    static QString likeLiteral(const QString &typed);

    // Move the current row one down / up when a result is loaded.
    void Next();
    void prior();

    // The type-ahead setting (QiYonShiShiTiShi of the current settings).
    static bool enabled();

    // The list's height in showFor; 0 (the default): the rows of ShiShiTiShiHs with titles and scroll bar,
    // at most half the parent's height.
    int listHeight = 0;

    // Place, show and search in one step, as the owner does after each key: hides the frame and returns
    // false when type-ahead is off or the trimmed text is empty; otherwise moves the frame to `anchor`'s
    // bottom-left (in the parent's coordinates; above the anchor when it would leave the parent), makes it
    // `anchor`'s width (or `width` when > 0), hides the other lists of the same parent, shows it on top and
    // runs ShiShiTiShi(text).
    bool showFor(const QString &text, const QRect &anchor, int width = 0);

    // Enter on the list: when it is visible and holds a current row, emits chosen() with that record, hides
    // the frame and returns true; otherwise returns false (the owner's Enter then does what it does without
    // a list; a partner box keeps its typed text).
    bool takeCurrent();
    // Up, Down, Enter (Return and the keypad's), Esc for a visible list: Next/prior/takeCurrent/hide; true
    // when the key was used. Keys for a hidden list are not used (returns false).
    bool handleKey(QKeyEvent *event);

    // Attaches a line edit: every edit by the operator runs showFor(text, the box's rectangle), and keys in
    // the box go through handleKey. The box becomes ownered(). A frame serves any number of boxes.
    void attach(QLineEdit *edit);
    void detach(QLineEdit *edit);

    // The box or grid the list currently serves (showFor and attached boxes set it).
    QWidget *ownered() const { return m_ownered; }
    void setOwnered(QWidget *w) { m_ownered = w; }
    // True when a control inside the frame has the focus.
    bool IsFocused() const;

    // The result: its rows, the current row (-1 without rows), a field of the current record (letter case
    // ignored; invalid without a current row), the whole current record (keys: field names in lower case).
    int rowCount() const;
    int currentRow() const;
    QVariant currentValue(QStringView field) const;
    QVariantMap currentRecord() const;

    // The layout of the grid: its entries' captions and fields (DbZdm) tell the owner which record field
    // goes into which of its own columns.
    const TCols_vo &Lbzd() const;
    // Writes the grid's order and widths to the layout file (also done when the frame is destroyed).
    void saveLayout();
    // ">>": the grid's order and widths into the layout, the column settings dialog on it, the columns
    // rebuilt when it saved.
    void showColumnSettings();

    QString sName;
    QString fConfigPath;
    QString Stm;
    QStringList fdNames;
    TLbzdSetProcedure LbzdPro = nullptr;

    QGroupBox *grp1 = nullptr;
    QPushButton *Btn1 = nullptr;  // "×"
    QPushButton *btn13 = nullptr; // ">>"
    DataGrid *DbGrd1 = nullptr;

signals:
    // The record taken by Enter or a double click (keys: field names in lower case, e.g. "dwmc", "spmc").
    void chosen(const QVariantMap &record);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideUnlessOwnerFocused();
    static int rowsOfSetting();
    int fittingHeight() const;
    std::optional<DataPacket> searchIndexed(const QString &Str1) const;

    TGridLayoutBinding *m_layout = nullptr;
    QPointer<QWidget> m_ownered;
    QList<QPointer<QLineEdit>> m_attached;
    bool m_useIndex = true;
};

// 往来单位实时提示: partners, searched on dwmc and jm (layout WldwzlLbzdSetPro; "ShdWldwSsts" on the note).
class TFrmWangLaiDanWeiShiShiTiShi : public TFraShiShiTiShiBase
{
    Q_OBJECT
public:
    explicit TFrmWangLaiDanWeiShiShiTiShi(QWidget *parent = nullptr);
    bool ChuShiHua() override;
};

// 商品实时提示: goods, searched on spmc, xhgg and jm (layout SpzlLbzdSetPro; "ShdSpSsts" on the note).
class TFrmSangPinShiShiTiShi : public TFraShiShiTiShiBase
{
    Q_OBJECT
public:
    explicit TFrmSangPinShiShiTiShi(QWidget *parent = nullptr);
    bool ChuShiHua() override;
};
