#include "gateway/schemaindexes.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "gateway/gatewaylog.h"

using namespace Qt::StringLiterals;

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
        for (int r = 0; r < p.rowCount(); ++r)
            present << p.value(r, 0).toString().trimmed().toUpper();
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:select rdb$index_name from rdb$indices"_s, 202612311210);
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
            created << index.name;
        } catch (const std::exception &e) {
            gatewayLog(errorText(e) + u" sql:"_s + index.sql, 202612311211);
        }
    }
    return created;
}
