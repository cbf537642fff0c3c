#pragma once

// 基本资料信息: the entry form of one master-data record (a partner, a goods item, an employee). The list
// window creates it, sets the mode and the record, calls ChuShiZhi and shows it modally. The base owns the
// modes, the two buttons, the tick box, the one-shot load and the save sequence (command batch, notification
// 1134/1135, error messages); each concrete form adds its fields, the reload query and the SQL.

#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

class DataPacket;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QWidget;

class TFrmJiBenZiLiaoXinXiBase : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmJiBenZiLiaoXinXiBase(QWidget *parent = nullptr);
    ~TFrmJiBenZiLiaoXinXiBase() override;

    // Set by the opener before ChuShiZhi.
    int DanJuXianShiFangShi = 0; // 1 view, 2 add, 3 add as a copy of IDValue, 4 change IDValue
    QString IDValue;             // the record shown or changed; the new id once a record was added
    quintptr CmdFormHwnd = 0;    // the opener's handle(): origin of the notification
    QString CurentLbbh;          // category code preset for a new record
    QString CurentLbPath;        // category path preset for a new record

    // Set by the concrete form's ChuShiZhi.
    TLbzdSetProcedure LbzdSetPro = nullptr; // the kind's default column set (select list of the follow-up)
    QString ZlTb;                           // record table written
    QString ZlSt;                           // record table read (Par1 of the notification)
    QString FlTb;                           // category table of the picker
    int ZlTjQx = 0;                         // permission to add records
    int ZlXgQx = 0;                         // permission to change records
    int FlTjQx = 0;                         // permission to add categories, handed to the picker
    TCols_vo Lbzd;                          // filled by LbzdSetPro on show

    QCheckBox *chkAfterSaveAdd = nullptr;
    QPushButton *btn1 = nullptr; // 保存
    QPushButton *btn2 = nullptr; // 取消

    // Loads IDValue into the fields (modes 1, 3, 4); false closes the form. Empty in the base.
    virtual bool FillCtrls();
    // Validates the input; false stops the save. Empty in the base (true).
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

    void ChuShiZhi() override;
    void FormShow() override;
    bool FormCloseQuery() override;

    // "保存": check, save, message; then stays open for the next record or closes.
    void btn1Click();
    // "取消": closes without saving.
    void btn2Click();

    // The title panel's label: the caption once the form is loaded.
    QLabel *titleLabel() const { return m_title; }

    // The category row's fields (path read-only, code hidden) and its ">>" button.
    QLineEdit *edtLbPath = nullptr;
    QLineEdit *edtLbbh = nullptr;
    QPushButton *btnLb = nullptr;

protected:
    // The middle panel the concrete form fills with its labels and fields (two columns: label, field).
    QGridLayout *fieldsLayout() const { return m_fields; }
    QWidget *fieldsPanel() const { return m_panel; }
    // A field of the panel: its object name and the column's length as its limit (a longer paste is cut).
    QLineEdit *newLineEdit(const QString &name, int maxLength) const;
    // Adds one row "label | field [| extra]" to the middle panel; a red label marks a required field.
    QLabel *addFieldRow(const QString &caption, QWidget *field, QWidget *extra = nullptr, bool required = false);
    // Adds the category row "类别 | path | >>" (the hidden code field beside it).
    void addCategoryRow();
    // Adds the row "助记码 | jm | 按拼音生成": the button fills jm with the pinyin initials of `name`.
    QPushButton *addMnemonicRow(QLineEdit *jm, QLineEdit *name);
    // Enter in this field saves instead of moving on (the remark field).
    void setSaveOnEnter(QWidget *field);
    // The order Tab and Enter go through the fields.
    void setFieldOrder(const QList<QWidget *> &fields);
    // The field that has the focus when the form opens.
    void setFirstFocus(QWidget *field) { m_firstFocus = field; }
    // ">>": the category picker on FlTb with the current code; a choice fills path and code.
    virtual void chooseCategory();
    // A new record's id: the current time "yyyymmddhhnnsszzz".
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
    void loadOnce();
    QLabel *m_title = nullptr;
    QWidget *m_panel = nullptr;
    QGridLayout *m_fields = nullptr;
    QWidget *m_firstFocus = nullptr;
    QWidget *m_saveOnEnter = nullptr;
    QString m_baseCaption;
    bool m_closing = false;
};

// What the list window's XinXiFrmClass holds: makes the concrete form owned by `owner`.
using TXinXiFrmClass = TFrmJiBenZiLiaoXinXiBase *(*)(QWidget *owner);
template <class T> TFrmJiBenZiLiaoXinXiBase *xinXiFrmClass(QWidget *owner)
{
    return new T(owner);
}
