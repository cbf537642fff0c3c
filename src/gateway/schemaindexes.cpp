/*
 * Keeps an account set's indexes complete and their statistics current. EnsureSchemaIndexes
 * creates the entries of SchemaUpgradeIndexes that the database lacks; IndexStatisticsStale
 * decides whether the statistics still fit the tables, and RefreshIndexStatistics recomputes them.
 * Lookups run in read-only transactions and each change in its own, so one failing index does not
 * undo the others.
 */
#include "gateway/schemaindexes.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "gateway/gatewaylog.h"

#include <QtMath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

fb::TransactionOptions readOnly()
{
    fb::TransactionOptions o;
    o.readOnly = true;
    return o;
}

// A name from the system tables as a quoted identifier.
QString identifier(const QString &name)
{
    // A quote inside the name is doubled: a"b becomes "a""b". The quotes also keep the name's
    // case, which Firebird would otherwise fold to upper case.
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// Rows moved this much since the statistics were taken make them stale.
constexpr qint64 MinRowChange = 500;

} // namespace

const QList<TSchemaIndex> &SchemaUpgradeIndexes()
{
    static const QList<TSchemaIndex> list = {
        // Master-data lists: their default order (the name, descending) reads a page from the index instead of
        // sorting the whole table.
        {u"IDX_SPZL_SPMC_DESC"_s, u"CREATE DESCENDING INDEX IDX_SPZL_SPMC_DESC ON spzl (spmc)"_s},
        {u"IDX_WLDWZL_DWMC_DESC"_s, u"CREATE DESCENDING INDEX IDX_WLDWZL_DWMC_DESC ON wldwzl (dwmc)"_s},
        {u"IDX_YGZL_YGXM_DESC"_s, u"CREATE DESCENDING INDEX IDX_YGZL_YGXM_DESC ON ygzl (ygxm)"_s},
        // Note list: the default order (key descending), both ends of the business date for the date tree, and
        // the year and month of the date for the date tree's filters.
        {u"IDX_SHDZB_LSH_DESC"_s, u"CREATE DESCENDING INDEX IDX_SHDZB_LSH_DESC ON shdzb (lsh)"_s},
        {u"IDX_SHDZB_YWRQ_DESC"_s, u"CREATE DESCENDING INDEX IDX_SHDZB_YWRQ_DESC ON shdzb (ywrq)"_s},
        {u"IDX_SHDZB_YWRQ_YEAR"_s,
         u"CREATE INDEX IDX_SHDZB_YWRQ_YEAR ON shdzb COMPUTED BY (extract(year from ywrq))"_s},
        {u"IDX_SHDZB_YWRQ_MONTH"_s,
         u"CREATE INDEX IDX_SHDZB_YWRQ_MONTH ON shdzb COMPUTED BY (extract(month from ywrq))"_s},
    };
    return list;
}

QStringList EnsureSchemaIndexes(fb::Attachment &con)
{
    QStringList created;
    QStringList present;
    try {
        fb::TransactionOptions read;
        read.readOnly = true;
        fb::Transaction look(con, read);
        const DataPacket p = look.query(u"select trim(rdb$index_name) from rdb$indices"_s);
        look.commit();
        // Upper case to match TSchemaIndex::name, because the contains() test below is
        // case-sensitive.
        for (int r = 0; r < p.rowCount(); ++r)
            present << p.value(r, 0).toString().trimmed().toUpper();
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:select rdb$index_name from rdb$indices"_s, 202612311210);
        // Without the list of present names nothing is attempted, since every index would look
        // missing.
        return created;
    }
    for (const TSchemaIndex &index : SchemaUpgradeIndexes()) {
        if (present.contains(index.name))
            continue;
        try {
            fb::TransactionOptions noWait;
            noWait.wait = false;
            fb::Transaction tr(con, noWait);
            tr.execute(index.sql);
            tr.commit();
            // Noted only after the commit, where Firebird carries out the index creation; a
            // failure there goes to the handler and the name is not reported.
            created << index.name;
        } catch (const std::exception &e) {
            gatewayLog(errorText(e) + u" sql:"_s + index.sql, 202612311211);
        }
    }
    return created;
}

int RefreshIndexStatistics(fb::Attachment &con)
{
    QStringList names;
    try {
        fb::Transaction look(con, readOnly());
        // A null flag counts as 0, so indexes without the flag set are included; system and
        // inactive indexes are left out.
        const DataPacket p =
            look.query(u"select trim(rdb$index_name) from rdb$indices "
                       u"where coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$index_inactive, 0) = 0 "
                       u"order by rdb$relation_name, rdb$index_name"_s);
        look.commit();
        for (int r = 0; r < p.rowCount(); ++r)
            names << p.value(r, 0).toString();
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:select rdb$index_name from rdb$indices"_s, 202612311212);
        return 0;
    }
    int refreshed = 0;
    for (const QString &name : std::as_const(names)) {
        const QString sql = u"set statistics index "_s + identifier(name);
        try {
            fb::TransactionOptions noWait;
            noWait.wait = false;
            fb::Transaction tr(con, noWait);
            tr.execute(sql);
            tr.commit();
            // Counts committed refreshes only; a locked or failing index is logged and the loop
            // goes on with the next name.
            ++refreshed;
        } catch (const std::exception &e) {
            gatewayLog(errorText(e) + u" sql:"_s + sql, 202612311213);
        }
    }
    return refreshed;
}

bool IndexStatisticsStale(fb::Attachment &con)
{
    // Only primary key indexes serve here: their values are unique, so the selectivity gives back
    // the number of rows. Tables without a primary key are not examined.
    QString sql = u"select trim(i.rdb$relation_name), i.rdb$statistics from rdb$indices i "
                  u"join rdb$relation_constraints c on c.rdb$index_name = i.rdb$index_name "
                  u"where c.rdb$constraint_type = 'PRIMARY KEY' and coalesce(i.rdb$system_flag, 0) = 0"_s;
    try {
        fb::Transaction tr(con, readOnly());
        const DataPacket keys = tr.query(sql);
        for (int r = 0; r < keys.rowCount(); ++r) {
            const double selectivity = keys.value(r, 1).toDouble();
            // A selectivity of 0.001 gives 1,000 rows. Zero, as for statistics taken on an empty
            // table, must not be divided by and counts as 0 rows.
            const qint64 then = selectivity > 0 ? qRound64(1.0 / selectivity) : 0;
            // Reuses `sql`, so that the handler logs the statement that was running when the
            // failure came.
            sql = u"select count(*) from "_s + identifier(keys.value(r, 0).toString());
            const qint64 now = tr.query(sql).value(0, 0).toLongLong();
            const qint64 change = std::llabs(now - then);
            // Both conditions must hold. From 1,000 to 1,600 rows the change of 600 passes the
            // first, but 1,200 is less than 1,600, so it is not stale; at 2,000 rows both hold.
            // From 0 to 400 rows the change is too small.
            if (change >= MinRowChange && 2 * change >= std::max(now, then)) {
                // One stale table is enough, so the remaining tables are not counted.
                tr.commit();
                return true;
            }
        }
        tr.commit();
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:"_s + sql, 202612311214);
    }
    return false;
}
