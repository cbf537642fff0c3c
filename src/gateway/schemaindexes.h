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
