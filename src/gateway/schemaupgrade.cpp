/*
 * Adds the bar code column txm to an account set that lacks it. The condition 3 < 2 is never true,
 * so the select brings back the field list without rows, which is enough to look for the column.
 * The column must come before its unique key in the batch.
 */
#include "gateway/schemaupgrade.h"

#include "common/datapacket.h"
#include "gateway/apphome.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"

using namespace Qt::StringLiterals;

bool JianCaSuJuKuSenJi(TDm1 &dm)
{
    QStringList xml;
    if (!dm.dmGetSj2({u"select * from spzl where 3 < 2"_s}, Qx::WuXu, xml) || xml.isEmpty())
        return false;
    DataPacket spzl;
    if (!DataPacket::fromXml(xml.first(), spzl))
        return false;
    for (const FieldDef &f : spzl.fields()) {
        if (f.name.toLower() == u"txm"_s)
            return true;
    }
    const QStringList cmds = {
        u"ALTER TABLE SPZL ADD txm Varchar(100) CHARACTER SET UTF8 COLLATE UNICODE_CI"_s,
        u"alter table SPZL add constraint UNQ_SPZL_txm unique (TXM);"_s,
        SchemaText(u"fun_spxq.sql"_s),
    };
    QString err;
    return dm.dmExcSql(cmds, QVariant(QStringList()), err, TCommandInfo(), Qx::WuXu);
}
