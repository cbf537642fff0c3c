#pragma once

// What the two settings dialogs (系统设置, 杂项设置) share: their frame.

class QDialog;
class QPushButton;
class QString;
class QTabWidget;

struct TSettingsFrame
{
    QPushButton *btnSave = nullptr;   // 保存
    QPushButton *btnCancel = nullptr; // 取消
    QTabWidget *pgc1 = nullptr;       // the pages, below the two buttons
};

// Names and captions `dialog` and gives it "保存" and "取消" in its header and the page control under them.
TSettingsFrame BuildSettingsFrame(QDialog *dialog, const QString &objectName, const QString &caption);
