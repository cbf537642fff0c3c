#pragma once

// 列信息设置: the column settings dialog. Changes a grid's layout in place — order, alignment, shown or hidden
// (data grids) or filled in or not (the entry grid), frozen left columns — and tells through HasSave whether
// the user saved, so the caller knows to rebuild its grid.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class TCols_vo;
class TMyStringGrid2;

// What the dialog edits: Tx the fill-in modes of an entry grid, Xs the display modes of a data grid.
enum TSetType : quint8
{
    Tx = 0,
    Xs = 1
};

class TFrmColInfoSet : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmColInfoSet(QWidget *parent = nullptr);
    TFrmColInfoSet(TCols_vo *lbzd, TSetType showType, QWidget *parent = nullptr);

    // Set by the caller before showing; read after the dialog closed.
    TCols_vo *Lbzd = nullptr;
    bool HasSave = false;
    TSetType ShowType = Xs;

    // The rows are filled from Lbzd when the dialog is first shown; callers that inspect the dialog before
    // showing it may fill them early.
    void LoadFromLbzd();

private:
    void moveRow(int delta);
    void toggleAlignment();
    void toggleMode();
    void save();
    int currentDataRow() const; // 0 when no data row is current
    void showEvent(QShowEvent *event) override;

    TMyStringGrid2 *m_grid;
    QLabel *m_lockedLabel;
    QSpinBox *m_locked;
    QPushButton *m_modeButton;
    bool m_loaded = false;
    int m_rows = 0;
};
