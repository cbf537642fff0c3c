/*
 * Builds the common frame of the settings dialogs and hands back its buttons and page control,
 * which the caller still has to connect and fill.
 */
#include "app/settingsframe.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TSettingsFrame BuildSettingsFrame(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TSettingsFrame f;
    // Layout and widgets belong to the dialog, so the returned pointers are valid only while it
    // lives.
    auto *root = new QVBoxLayout(dialog);
    auto *header = new QHBoxLayout;
    f.btnSave = new QPushButton(u"保存"_s, dialog);
    f.btnSave->setObjectName(u"btnSave"_s);
    f.btnCancel = new QPushButton(u"取消"_s, dialog);
    f.btnCancel->setObjectName(u"btnCancel"_s);
    header->addWidget(f.btnSave);
    header->addWidget(f.btnCancel);
    header->addStretch();
    root->addLayout(header);
    f.pgc1 = new QTabWidget(dialog);
    f.pgc1->setObjectName(u"pgc1"_s);
    root->addWidget(f.pgc1);
    return f;
}
