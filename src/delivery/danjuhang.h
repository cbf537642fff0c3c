#pragma once

// 单据行: the queries of line entry on the delivery note (the rest of line entry is in danjuhang.cpp, as
// members of TFrmSonHuoDanXinXi). Every typed text enters them quoted.

#include "common/tcols_vo.h"

#include <QString>

namespace DanJuHang {

// 最后销售价 / 当前单位最后销售价: the latest sale of the goods (by business date, then note key), to anybody
// or, with `customer`, to that customer.
QString lastPriceSql(const QString &spmc, const QString &xhgg, const QString &customer = {});
// The goods with a scanned code.
QString barcodeSql(const QString &code);
// The goods of a name (any model).
QString goodsNamedSql(const QString &spmc);
// The field (lower case) of a goods layout entry named `field`; empty when the layout has none.
QString goodsField(const TCols_vo &layout, QStringView field);

} // namespace DanJuHang
