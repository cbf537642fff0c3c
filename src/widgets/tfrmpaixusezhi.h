#pragma once

// 排序设置: the sort settings dialog. Chooses between sorting by the clicked title (single-column) and an
// ordered list of sort columns with their directions (multi-column), in place on the caller's layout;
// HadSave tells the caller to reload its data.

#include <QDialog>

class QFrame;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCols_vo;

class TFrmPaiXuSeZhi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPaiXuSeZhi(QWidget *parent = nullptr);
    explicit TFrmPaiXuSeZhi(TCols_vo *lbzd, QWidget *parent = nullptr);

    TCols_vo *Lbzd = nullptr; // set by the caller before showing
    bool HadSave = false;

    // Filled from Lbzd when first shown. False (after the message) for a sort type the dialog does not know;
    // the dialog then closes as soon as it is shown.
    bool LoadFromLbzd();

private:
    void setMultiMode(bool multi);
    void fitSize();
    void addSortColumn();
    void removeSortColumn();
    void moveSortColumn(int delta);
    void appendSortRow(const QString &caption, const QString &direction);
    void save();
    bool onlyPlaceholder() const;
    void showEvent(QShowEvent *event) override;

    QRadioButton *m_single;
    QRadioButton *m_multi;
    QFrame *m_panel;
    QListWidget *m_available;
    QTableWidget *m_sortList;
    bool m_loaded = false;
    bool m_badType = false;
};
