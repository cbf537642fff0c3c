#pragma once

// Indexes that account sets made before them lack. A new account set gets every one from data.sql; at each
// login the gateway creates those an older set is missing (Firebird 3 has no "create index if not exists":
// the name is looked up in RDB$INDICES first). Each entry's statement is the one data.sql carries.

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Attachment;
}

struct TSchemaIndex
{
    QString name; // upper case, as RDB$INDICES holds it
    QString sql;  // the CREATE [DESCENDING] INDEX statement
};

// Every index of the list, master data first, then the notes.
const QList<TSchemaIndex> &SchemaUpgradeIndexes();

// Creates the indexes of the list that `con`'s database lacks, each in a transaction of its own that does not
// wait for locks (a table another program holds is skipped until the next login). Failures are logged and
// skipped: the queries stay right without an index, only slower. Returns the names created.
QStringList EnsureSchemaIndexes(fb::Attachment &con);

// Index statistics. The engine plans a query from the selectivity of each index, which it computes when the
// index is made (on an empty table, for every new account set) and otherwise only when told. The primary key's
// selectivity is 1 / the rows its table had then, so the statistics themselves remember the row counts they were
// taken at, in the database (a restored or copied account set brings them along).

// Recomputes the selectivity of every active index of the account set's own tables (SET STATISTICS INDEX), each
// in a transaction of its own that does not wait for locks. Failures are logged and skipped (the queries stay
// right, only their plans may be slower). Returns how many were refreshed.
int RefreshIndexStatistics(fb::Attachment &con);

// True when some table's row count has moved far from the count its statistics were taken at: by at least 500
// rows and by at least half of the larger of the two counts (an empty table that got 1,000 rows, a table that
// doubled or halved). False when the counts cannot be read (logged).
bool IndexStatisticsStale(fb::Attachment &con);
