#pragma once

class QWidget;

// Over every line edit, text edit and editable combo box below the window (not labels, buttons, spin
// boxes); SetFormReadOnly over every child with a writable readOnly property.
void TrimFormTexts(QWidget *form);
void ClearFormTexts(QWidget *form);
void SetFormReadOnly(QWidget *form);
