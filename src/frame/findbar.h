#pragma once

// The find bar of every paged list: the column combo cbb1 (captions of the layout's columns that are not
// always hidden), the operator combo cbb2 (by the column's data type), the value edit Edt1 or the date picker
// dtp1, "查找" and "关闭查找". It builds the WHERE condition of a search; the owner runs it.

#include "common/tcols_vo.h"

#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TFindBar : public QWidget
{
    Q_OBJECT
public:
    explicit TFindBar(QWidget *parent = nullptr);

    // Fills cbb1 with the captions of the columns whose display mode is not "always hidden", in layout
    // order, and selects `selectedCaption` (the first item when it is not in the list), which prepares cbb2
    // and the value control for its data type.
    void fill(const TCols_vo &cols, const QString &selectedCaption);
    QString currentCaption() const;
    // Selects a caption of cbb1 (as the operator would); false when it is not in the list.
    bool selectCaption(const QString &caption);

    // Logical columns offer "=真" / "=假" with the value edit disabled (the note list). Off: a logical column
    // is an unknown type as for the master-data lists.
    void setLogicalAllowed(bool allowed) { m_logicalAllowed = allowed; }
    bool logicalAllowed() const { return m_logicalAllowed; }
    // Numbers: the note list also refuses the value -9987567899 (its conversion's failure mark). Off by default.
    void setRefuseNumberMark(bool refuse) { m_refuseNumberMark = refuse; }

    // The condition for the current column, operator and value, e.g. " where  spmc like '%abc%'" or
    // " where  dj > 5"; std::nullopt after the refusal was shown ("请输入正确的“数字”", or no column).
    // Trims a number value in the edit. Text values are quoted (single quotes doubled); in "包含"/"不包含"
    // a value holding "%" or "_" has them escaped with "\" and an " escape '\'" clause, so they match as typed.
    std::optional<QString> condition();

    // "关闭查找": hidden until the owner shows it after a successful search; the bar widens for it.
    void setCloseFindVisible(bool visible);
    bool isCloseFindVisible() const;

    QComboBox *cbb1() const { return m_cbb1; }
    QComboBox *cbb2() const { return m_cbb2; }
    QLineEdit *edt1() const { return m_edt1; }
    QDateTimeEdit *dtp1() const { return m_dtp1; }
    QPushButton *btnFind() const { return m_btnFind; }
    QPushButton *btnCloseFind() const { return m_btnCloseFind; }

signals:
    void findRequested();      // "查找" or Enter in Edt1
    void closeFindRequested(); // "关闭查找"
    void controlsChanged();    // the column, operator or value changed by the operator

private:
    void columnChanged();
    const TColInfo_vo *currentColumn() const;

    TCols_vo m_cols;
    bool m_logicalAllowed = false;
    bool m_refuseNumberMark = false;
    bool m_filling = false;
    QComboBox *m_cbb1 = nullptr;
    QComboBox *m_cbb2 = nullptr;
    QLineEdit *m_edt1 = nullptr;
    QDateTimeEdit *m_dtp1 = nullptr;
    QPushButton *m_btnFind = nullptr;
    QPushButton *m_btnCloseFind = nullptr;
};
