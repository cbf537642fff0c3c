/*
 * Masks the edit through its style sheet, replacing any sheet set on it before; the character goes
 * in as its decimal code, 42 for "*".
 */
#include "widgets/passwordchar.h"

#include <QLineEdit>

void SetPasswordChar(QLineEdit *edit, QChar c)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(c.unicode())));
}
