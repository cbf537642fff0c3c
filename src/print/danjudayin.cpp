#include "print/danjudayin.h"

bool DanJuDaYin(QWidget *, const TDanJuDaYinArgs &)
{
    return false; // the sequence arrives with the chooser and the print windows
}
