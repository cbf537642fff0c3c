#pragma once

// 送货单打印: the print window of a delivery note (template kind "ShdMb").

#include "print/tfrmdayinbase.h"

extern const TDanJuDaYinKind SonHuoDanDaYin;

class TFrmSonHuoDanDaYin : public TFrmDanJuDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanDaYin(QWidget *owner = nullptr, int dyfs = 1);
    // The value of the header field named by ShdExpfdName in the program's settings; empty when the key is
    // missing or names no field of the header.
    QString GetFileName() override;
};
