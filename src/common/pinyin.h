#pragma once

#include <QString>

// 拼音首字母: the pinyin initials of a text, for a mnemonic code (助记码) made from a name. Every Chinese
// character gives the first letter of its reading (螺丝钉 → "lsd"); other letters and digits are kept as
// they are; everything else (blanks, punctuation, characters without a reading) is left out. The result is
// in lower case and at most 50 characters long, the length of every mnemonic-code column.
QString PinYinSouZiMu(const QString &text);
