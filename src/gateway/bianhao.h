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
// Only numbers of exactly the rule's length (in characters) move the sequence; a candidate already stored is
// skipped. A view's numbers are looked up in the table they are stored in, through its index on djbh.
QString XinBianHao(fb::Transaction &con, const TBianHaoGuiZeInfo &rule, const QString &table,
                   const QDate &today = QDate::currentDate());

// The table that stores the numbers shown by `table`: a view's djbh column taken unchanged from a table (or
// from a view over one) leads to that table, whose index on djbh then answers the number queries; anything
// else is `table` itself (upper case). A numbered view shows every row of that table (shdzbst: the notes with
// their partner and handler added by left joins), so both give the same numbers. Throws fb::Error.
QString numberTable(fb::Transaction &con, const QString &table);
// The last-number query of XinBianHao on `table`; parameters: the prefix, the length of a number.
QString lastNumberSql(const QString &table);

// Whether `djbh` is stored in `table` (or the table that holds the view's numbers), as the transaction sees
// it. Throws fb::Error when it cannot be read.
bool isNumberStored(fb::Transaction &con, const QString &table, const QString &djbh);

// The prefix with the date part of `rule` for `today`: the part every number of that day starts with.
QString bianHaoQianZui(const TBianHaoGuiZeInfo &rule, const QDate &today);
