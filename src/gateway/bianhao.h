#pragma once

// 编号: reading a numbering rule and making the next document number. Both run on a transaction the caller
// owns, so the document store can make the number inside its saving transaction and the uniqueness test
// sees that transaction's own earlier rows.

#include "gateway/voclasses.h"

#include <QDate>
#include <QString>

namespace fb {
class Transaction;
}

// 读取编号规则: the rule named `ruleName` from bhgz (names compared as the database compares them, without
// regard to letter case). No row, or several, gives the fallback rule ("No.", no date, 9 digits). False
// (logged) when the rule cannot be read or its digits are not digits.
bool DuQuBianHaoGuiZe(fb::Transaction &con, const QString &ruleName, TBianHaoGuiZeInfo &rule);

// 新编号: the next free number of `rule` in `table` for the date `today`; empty (logged) on failure.
// Only numbers of exactly the rule's length move the sequence; a candidate already stored is skipped.
QString XinBianHao(fb::Transaction &con, const TBianHaoGuiZeInfo &rule, const QString &table,
                   const QDate &today = QDate::currentDate());

// The prefix with the date part of `rule` for `today`: the part every number of that day starts with.
QString bianHaoQianZui(const TBianHaoGuiZeInfo &rule, const QDate &today);
