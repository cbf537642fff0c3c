#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

// 杂项设置: the type-ahead settings, kept per account set in its own Set.Ini (section "sys").
class TFrmPuTonSeZhi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPuTonSeZhi(QWidget *parent = nullptr);
    ~TFrmPuTonSeZhi() override;

    bool HasSave = false;

    // Copies the two values into CurXtszInfo.
    void SetXtsz();
    // "保存": writes the two keys and closes; a failed write is shown and the dialog stays open.
    void save();

    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QTabWidget *pgc1 = nullptr;
    QCheckBox *chkQiYon = nullptr; // 启用实时提示
    QSpinBox *seHangSu = nullptr;  // rows of a type-ahead list

protected:
    void showEvent(QShowEvent *event) override;
};
