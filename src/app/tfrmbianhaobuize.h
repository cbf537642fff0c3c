#pragma once

#include "gateway/voclasses.h"

#include <QDialog>

class QComboBox;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;

// 编号规则: edits one numbering rule (prefix, date digits, running-number digits) with a live sample.
class TFrmBianHaoBuiZe : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBianHaoBuiZe(QWidget *parent = nullptr);
    ~TFrmBianHaoBuiZe() override;

    // The title label above the controls.
    void setTitle(const QString &title);
    // The rule edited (bhgz.stm); set before the dialog is shown.
    QString RuleName;

    // The rule as the controls stand (after the forcing of month and day digits).
    TBianHaoGuiZeInfo rule() const;
    // The sample number of a rule on `date`.
    static QString sampleText(const TBianHaoGuiZeInfo &rule, const QDate &date);
    // Saves the rule; true when saved (the dialog then closes).
    bool save();

    QLabel *lblTitle = nullptr;
    QLineEdit *edtBhqz = nullptr;  // 编号前缀
    QComboBox *cbbNws = nullptr;   // 年位数
    QComboBox *cbbYws = nullptr;   // 月位数
    QComboBox *cbbRws = nullptr;   // 日位数
    QComboBox *cbbSxhws = nullptr; // 顺序号位数
    QLineEdit *edtSl = nullptr;    // 示例
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void recompute();
    TBianHaoGuiZeInfo m_rule;
    bool m_loaded = false;
    bool m_updating = false;
};
