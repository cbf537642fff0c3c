#pragma once

#include <QChar>

class QLineEdit;

// A password box that masks with `c` (the program's boxes show "*"): the style would otherwise draw its own
// mask character ("●").
void SetPasswordChar(QLineEdit *edit, QChar c = u'*');
