#pragma once

// The delivery statements (送货对账), each its kind over TFrmDanJuTonJiBase: 送货单据对账 lists the notes with their
// amounts, receipts and balances; 送货明细对账 lists every note line with its note's header fields.

#include "stats/tfrmdanjutonjibase.h"

extern const TDanJuTonJiKind SonHuoDanJuTonJi;
extern const TDanJuTonJiKind SonHuoMinXiTonJi;

// 送货单据对账
class TFrmSonHuoDanJuTonJi : public TFrmDanJuTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanJuTonJi(QWidget *parent = nullptr) : TFrmDanJuTonJiBase(SonHuoDanJuTonJi, parent) {}
};

// 送货明细对账
class TFrmSonHuoMinXiTonJi : public TFrmDanJuTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoMinXiTonJi(QWidget *parent = nullptr) : TFrmDanJuTonJiBase(SonHuoMinXiTonJi, parent) {}
};
