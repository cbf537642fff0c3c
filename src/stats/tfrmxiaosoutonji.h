/*
 * Declares the sales statistics windows as thin classes: each constructor only hands its own
 * constant kind to TFrmXiaoSouTonJiBase, which does the work and throws when the kind lacks a
 * piece. The subclasses add Q_OBJECT, which gives every report its own class name in Qt's
 * meta-object system. The language sets no order between dynamic initialisation in separate source
 * files, so build windows only after main has started.
 */
#pragma once

// The sales statistics windows, each its kind over TFrmXiaoSouTonJiBase: 整体统计 totals the note headers by
// day, month, year, customer and handler; 明细统计 totals the note lines by day, month, year, customer, handler and
// goods.

#include "stats/tfrmxiaosoutonjibase.h"

extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnRi;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnYue;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnNian;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnKeHu;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnJinSouRen;
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnRi;
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnYue;
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnNian;
// From here the spelling changes from MinXi to Minxi for the customer, handler and goods kinds.
// C++ tells the two apart, so copy the names exactly.
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnKeHu;
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnJinSouRen;
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnSangPin;
// Every kind, in menu order.
extern const TXiaoSouTonJiKind *const XiaoSouTonJiKinds[11];

// 销售整体情况日报表
class TFrmXiaoSouZenTiTonJiAnRi : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    // The base copies the kind, so the window reads its own members afterwards and not this
    // constant.
    explicit TFrmXiaoSouZenTiTonJiAnRi(QWidget *parent = nullptr) : TFrmXiaoSouTonJiBase(XiaoSouZenTiTonJiAnRi, parent)
    {}
};

// 销售整体情况月报表
class TFrmXiaoSouZenTiTonJiAnYue : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    // In this window the pickers move to month boundaries while they change, because its kind sets
    // AdjustWhileChanging.
    explicit TFrmXiaoSouZenTiTonJiAnYue(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouZenTiTonJiAnYue, parent)
    {}
};

// 销售整体情况年报表
class TFrmXiaoSouZenTiTonJiAnNian : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTiTonJiAnNian(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouZenTiTonJiAnNian, parent)
    {}
};

// 销售整体情况客户报表
class TFrmXiaoSouZenTiTonJiAnKeHu : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTiTonJiAnKeHu(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouZenTiTonJiAnKeHu, parent)
    {}
};

// 销售整体情况经手人报表
class TFrmXiaoSouZenTiTonJiAnJinSouRen : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTiTonJiAnJinSouRen(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouZenTiTonJiAnJinSouRen, parent)
    {}
};

// 销售明细情况日报表
class TFrmXiaoSouMinXiTonJiAnRi : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiAnRi(QWidget *parent = nullptr) : TFrmXiaoSouTonJiBase(XiaoSouMinXiTonJiAnRi, parent)
    {}
};

// 销售明细情况月报表
class TFrmXiaoSouMinXiTonJiAnYue : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiAnYue(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouMinXiTonJiAnYue, parent)
    {}
};

// 销售明细情况年报表
class TFrmXiaoSouMinXiTonJiAnNian : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiAnNian(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouMinXiTonJiAnNian, parent)
    {}
};

// 销售明细情况客户报表
class TFrmXiaoSouMinxiTonJiAnKeHu : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinxiTonJiAnKeHu(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouMinxiTonJiAnKeHu, parent)
    {}
};

// 销售明细情况经手人报表
class TFrmXiaoSouMinxiTonJiAnJinSouRen : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    // Unlike the handler window over the note headers, this one can be narrowed by handler,
    // because its kind leaves that panel visible.
    explicit TFrmXiaoSouMinxiTonJiAnJinSouRen(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouMinxiTonJiAnJinSouRen, parent)
    {}
};

// 销售明细统计商品报表
class TFrmXiaoSouMinxiTonJiAnSangPin : public TFrmXiaoSouTonJiBase
{
    Q_OBJECT
public:
    // The base accepts grouping by goods because this kind belongs to the line family; with the
    // header family the constructor would throw.
    explicit TFrmXiaoSouMinxiTonJiAnSangPin(QWidget *parent = nullptr)
        : TFrmXiaoSouTonJiBase(XiaoSouMinxiTonJiAnSangPin, parent)
    {}
};
