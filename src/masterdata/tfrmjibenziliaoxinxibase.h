#pragma once

// 基本资料信息: the entry form of one master-data record (a partner, a goods item, an employee). The list
// window creates it, sets the mode and the record, and shows it modally. The base owns the modes, the two
// buttons, the tick box, the one-shot load and the save sequence (command batch, notification 1134/1135,
// error messages); the kind names the form and declares its fields once (TZiLiaoField): each field's widget,
// column, limit and check, from which the base builds the form, loads the record, checks the input and
// writes the INSERT and the UPDATE.

#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "frame/xianshifangshi.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <utility>

class DataPacket;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QWidget;
struct TJiBenZiLiaoGuanLiKind;

// One field of an entry form, in the order of the form.
struct TZiLiaoField
{
    enum Type
    {
        Text,     // a line of text
        Mnemonic, // 助记码: text, with "按拼音生成" filling it from the field MnemonicOf
        Category, // the category row "类别 | path | >>" (column lbbh, the path from lbpath)
        Price,    // a unit price: kept to the unit-price places, written as a number
        Choice,   // a drop-down list of Items, the first preset; a stored value not in the list shows it
        Date,     // a date picker starting at DesignedDate, written as "yyyy-m-d"
    };
    const QString Column;                     // the record's column ("spmc"); the category row: "lbbh"
    const QString Caption;                    // its label: "商品名称"
    const QString ObjectName;                 // the widget's: "edtSpmc"
    const Type FieldType = Text;              // how it is shown, read and written
    const int MaxLength = 0;                  // text and price fields: the most characters typed or pasted
    const bool Marked = false;                // a red label
    const QString EmptyMessage;               // required: what an empty field says ("商品名称不能为空！")
    const bool NullWhenEmpty = false;         // an empty text is written as null (the bar code)
    const QString MnemonicOf;                 // Mnemonic: the column whose pinyin initials it takes
    const std::span<const QStringView> Items; // Choice: its entries
};

// The kind of an entry form.
struct TJiBenZiLiaoXinXiKind
{
    const QString Caption;                      // "商品资料信息"
    const QString Name;                         // sName: "SpZlXxSname"
    const TJiBenZiLiaoGuanLiKind &GuanLi;       // its list's kind: tables, permissions, column set
    const QString ReloadFun;                    // the record procedure of FillCtrls: "fun_spxq"
    const std::span<const TZiLiaoField> Fields; // in the order of the form
    const QString InsertColumns;                // the INSERT's column list as written: "Id, spmc, xhgg, ..."
    const QString UpdateColumns;                // the UPDATE's columns in their order: "spmc, xhgg, ..."
    const QString FirstFocus;                   // column of the field that has the focus when the form opens
    const QString SaveOnEnter;                  // column of the field in which Enter saves (the remark)
};

class TFrmJiBenZiLiaoXinXiBase : public TFrmBase, public TJiBenZiLiaoXinXiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece, or a field, a command column or the column set
    // disagree.
    explicit TFrmJiBenZiLiaoXinXiBase(const TJiBenZiLiaoXinXiKind &kind, QWidget *parent = nullptr);
    ~TFrmJiBenZiLiaoXinXiBase() override;

    // Set by the opener before showing.
    TXianShiFangShi DanJuXianShiFangShi{}; // XsFuZhiTianJia copies IDValue, XsCaKan and XsXiuGai show it
    QString IDValue;                       // the record shown or changed; the new id once a record was added
    quintptr CmdFormHwnd = 0;              // the opener's handle(): origin of the notification
    QString CurentLbbh;                    // category code preset for a new record
    QString CurentLbPath;                  // category path preset for a new record

    TCols_vo Lbzd; // the kind's column set, filled on show: the select list of the follow-up

    QCheckBox *chkAfterSaveAdd = nullptr;
    QPushButton *btn1 = nullptr; // 保存
    QPushButton *btn2 = nullptr; // 取消

    // Loads IDValue into the fields (modes 1, 3, 4); false closes the form.
    virtual bool FillCtrls();
    // Trims the input and checks the required fields; false stops the save.
    virtual bool BeforeSaveCheck();
    // The INSERT (modes 2, 3: assigns a new IDValue) or UPDATE (mode 4).
    virtual QStringList SetSaveSql();
    // The follow-up SELECT whose packet travels in the notification.
    virtual QStringList SetCmdSql();
    // Runs the save; true when the record was written.
    virtual bool SaveToDb();
    // Every control of the form that has a read-only property becomes read-only.
    void SetSelfReadOnly();
    // Every edit and combo box of the form loses its text.
    void DelSelfText();

    void FormShow() override;
    bool FormCloseQuery() override;
    // The values a save would write, field by field.
    QString EditedState() override;
    QString DiscardQuestion() const override;

    // "保存": check, save, message; then stays open for the next record or closes.
    void btn1Click();
    // "取消": closes without saving.
    void btn2Click();

    // The title panel's label: the caption once the form is loaded.
    QLabel *titleLabel() const { return m_title; }

    // The widget of the field of `column` (nullptr for none), and typed.
    QWidget *field(QStringView column) const;
    QLineEdit *lineEdit(QStringView column) const;
    QComboBox *comboBox(QStringView column) const;
    QDateEdit *dateEdit(QStringView column) const;

    // The category row's fields (path read-only, code hidden) and its ">>" button.
    QLineEdit *edtLbPath = nullptr;
    QLineEdit *edtLbbh = nullptr;
    QPushButton *btnLb = nullptr;
    // "按拼音生成" beside the mnemonic code.
    QPushButton *btnPinYin = nullptr;

    // A price text read as a number and formatted with DanJiaXiaoSu places ("0.00" for letters).
    static QString normalisedPrice(const QString &text);
    // The value both date pickers of a new record start at.
    static QDate designedDate() { return QDate(2010, 1, 7); }

protected:
    // ">>": the category picker on the kind's category table with the current code; a choice fills path
    // and code.
    virtual void chooseCategory();
    // A new record's id "yyyymmddhhnnsszzz" from the account set's key sequence (TDm1::dmNewKey); empty when
    // it cannot be had.
    static QString newRecordId();
    // Quoted text, or null for an empty text.
    static QString quotedOrNull(const QString &text);
    // The select-all query of a record procedure for IDValue: "select * from " + fun + "(id,'(所有)')".
    QString reloadSql(const QString &fun) const;
    // Runs reloadSql(fun) with permission `qx`: exactly one row of the record, else "此记录在数据库中不存在！"
    // (or the batch's own message) and false.
    bool loadRecord(const QString &fun, int qx, DataPacket &row);
    // Copies row 0's columns into their edits, lbpath and lbbh into the category row; a missing column shows
    // "数据读取错误!" (logged) and gives false.
    bool copyRecord(const DataPacket &row, const QList<std::pair<QLineEdit *, QStringView>> &edits);
    // "数据读取错误!" (error 201010080849) with `detail` in the log.
    static void showReadError(const QString &detail);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    QLabel *addFieldRow(const QString &caption, QWidget *field, QWidget *extra = nullptr, bool required = false);
    void addCategoryRow(const QString &caption);
    // The value a command writes for a field.
    QString sqlValue(const TZiLiaoField &f) const;
    const TZiLiaoField *fieldOf(QStringView column) const;
    void normalisePrices();
    void loadOnce();

    QHash<QString, QWidget *> m_widgets; // by column, lower case
    QList<QLineEdit *> m_priceFields;
    QLabel *m_title = nullptr;
    QWidget *m_panel = nullptr;
    QGridLayout *m_fields = nullptr;
    QString m_baseCaption;
};

// What the list window's XinXiFrmClass holds: makes the concrete form owned by `owner`.
using TXinXiFrmClass = TFrmJiBenZiLiaoXinXiBase *(*)(QWidget *owner);
template <class T> TFrmJiBenZiLiaoXinXiBase *xinXiFrmClass(QWidget *owner)
{
    return new T(owner);
}

// Runs an entry form of `cls` modally over `owner` (which owns it meanwhile) and frees it: `mode` on record `id`
// (none for XsTianJia); `cmdFormHwnd` the opener's handle; a new record is filed under the category `lbbh`
// shown as `lbPath`.
void OpenJiBenZiLiaoXinXi(TXinXiFrmClass cls, TXianShiFangShi mode, const QString &id, quintptr cmdFormHwnd,
                          const QString &lbbh, const QString &lbPath, QWidget *owner);
