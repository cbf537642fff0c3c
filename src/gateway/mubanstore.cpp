// The template store of TDm1: the statements on dymb.mdb that the template chooser and the print windows'
// designer ask for.

#include "gateway/fb/attachment.h"
#include "gateway/gatewaylog.h"
#include "gateway/tdm1.h"

#include "common/utils.h"

using namespace Qt::StringLiterals;

namespace {

// Begins with a space, so callers append it directly to their statement. Read, replace, rename and
// delete all choose their rows here, by kind and name together, so the same name under another
// kind is left alone.
QString kindAndName(const QString &kind, const QString &name)
{
    return u" where mblx = "_s + QuotedStr(kind) + u" and mbm = "_s + QuotedStr(name);
}

// Runs `work` on the template connection; a failure gives the database's message.
template <typename Work> bool onTemplates(fb::Attachment &con, QString &err, Work work)
{
    // Cleared first, so a successful call never leaves an earlier message behind.
    err.clear();
    try {
        work(con);
        return true;
    } catch (const std::exception &e) {
        err = errorText(e);
        return false;
    }
}

} // namespace

bool TDm1::MuBanNames(const QString &kind, QStringList &names, QString &err)
{
    // Emptied before the query runs, so when the query fails the caller gets an empty list and not
    // the previous kind's names.
    names.clear();
    return onTemplates(SqlConXiangGuanSeZhi(), err, [&](fb::Attachment &con) {
        const DataPacket p =
            con.query(u"select mbm from dymb where mblx = "_s + QuotedStr(kind) + u" order by mbm asc"_s);
        for (int r = 0; r < p.rowCount(); ++r)
            names << p.value(r, 0).toString();
    });
}

bool TDm1::MuBanRead(const QString &kind, const QString &name, DataPacket &rows, QString &err)
{
    // The result tells only whether the query ran: a name that is not there gives true with no
    // rows. When the query throws, `rows` keeps what it held.
    return onTemplates(SqlConXiangGuanSeZhi(), err, [&](fb::Attachment &con) {
        rows = con.query(u"select * from dymb"_s + kindAndName(kind, name));
    });
}

bool TDm1::MuBanWrite(const QString &kind, const QString &name, const QByteArray &bytes, bool replace, QString &err)
{
    return onTemplates(SqlConXiangGuanSeZhi(), err, [&](fb::Attachment &con) {
        const QString sql = replace ? QString(u"update dymb set mb = ?"_s + kindAndName(kind, name))
                                    : QString(u"insert into dymb(mblx, mbm, mb) values ("_s + QuotedStr(kind) + u","_s +
                                              QuotedStr(name) + u", ?)"_s);
        // The template goes in as the value of the "?", so its binary content is never part of the
        // SQL text and needs no quoting.
        con.execute(sql, {bytes});
    });
}

bool TDm1::MuBanRename(const QString &kind, const QString &oldName, const QString &newName, QString &err)
{
    return onTemplates(SqlConXiangGuanSeZhi(), err, [&](fb::Attachment &con) {
        // The new name stands in the set part and the old one in the condition; the kind does not
        // change.
        con.execute(u"update dymb set mbm = "_s + QuotedStr(newName) + kindAndName(kind, oldName));
    });
}

bool TDm1::MuBanDelete(const QString &kind, const QString &name, QString &err)
{
    return onTemplates(SqlConXiangGuanSeZhi(), err,
                       [&](fb::Attachment &con) { con.execute(u"delete from dymb"_s + kindAndName(kind, name)); });
}
