#pragma once

// 查看方式选择: the small dialog behind the customer and handler filters of a document list. The operator
// either names one record (名称) or chooses a category (分类), with or without its sub-categories; the list
// fills the controls before showing it and reads them back when HadSelect.

#include "frame/tfrmbase.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Opens a master-data list as a chooser and gives the field `field` of the chosen record; false when nothing
// was chosen.
using TGuanLiChooser = bool (*)(QWidget *parent, const QString &field, QString &value);

// The two master lists the filters pick from: partners (TFrmWangLaiDanWeiGuanLi) and employees
// (TFrmYuanGonZiLiaoGuanLi), each opened modally in choose mode.
bool ChooseFromWangLaiDanWei(QWidget *parent, const QString &field, QString &value);
bool ChooseFromYuanGon(QWidget *parent, const QString &field, QString &value);
// Shorthands: a partner's dwmc, an employee's ygxm.
bool ChooseKeHuMinCen(QWidget *parent, QString &name);
bool ChooseJinSouRenXingMing(QWidget *parent, QString &name);

class TFrmCaKanXuanZeBase : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmCaKanXuanZeBase(QWidget *parent = nullptr);

    void ChuShiZhi() override;
    void FormShow() override;

    // Set by the caller.
    TGuanLiChooser GuaLiClass = nullptr; // the master list to pick a name from
    QString ZlFdName;                    // the field copied from the chosen record ("dwmc", "ygxm")
    QString FlTb;                        // the category table offered ("wldwfl", "ygfl")
    // Output.
    bool HadSelect = false;

    QRadioButton *RBtnMinCen = nullptr;
    QRadioButton *RBtnFenLei = nullptr;
    QLineEdit *EdtMinCen = nullptr;
    QPushButton *btn5 = nullptr; // ">>" beside the name
    QLineEdit *EdtLbPath = nullptr;
    QPushButton *btn1 = nullptr; // ">>" beside the category
    QCheckBox *ChkHzfl = nullptr;
    QLineEdit *EdtLbbh = nullptr;   // hidden: the category code
    QLineEdit *EdtFlQuan = nullptr; // hidden: the quoted codes of the category and all below it
    QPushButton *btn3 = nullptr;    // 确定
    QPushButton *btn2 = nullptr;    // 取消

    // The actions of the buttons (also run by them).
    void chooseName();
    void chooseCategory();
    void confirm();

private:
    void modeChanged();
};

// The customer filter: names from the partner list, categories of wldwfl.
class TFrmKeHuCaKanXuanZe : public TFrmCaKanXuanZeBase
{
    Q_OBJECT
public:
    explicit TFrmKeHuCaKanXuanZe(QWidget *parent = nullptr);
};

// The handler filter: names from the employee list, categories of ygfl.
class TFrmJinSouRenCaKanXuanZe : public TFrmCaKanXuanZeBase
{
    Q_OBJECT
public:
    explicit TFrmJinSouRenCaKanXuanZe(QWidget *parent = nullptr);
};
