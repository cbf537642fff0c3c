/*
 * Fills an account set's database with made-up notes and the customers, handlers and goods they
 * name. SQL blocks compute the rows inside the database from loop counters and the shape, without
 * random values, so one shape gives the same rows each time. PrepareNoteSet copies a database file
 * kept from an earlier run when schema and shape match; otherwise it generates the rows and keeps
 * the result.
 */
#include "notegenerator.h"

#include "testfixtures.h"

#include "gateway/apphome.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

QString TNoteSetShape::key() const
{
    // Whatever changes the generated rows has to show up here, since the cache name is hashed from
    // this text and the schema. The SQL below is not hashed: after changing it, raise the v2, or
    // old files are still copied.
    return u"%1/%2/%3/%4/%5/%6/%7/v2"_s.arg(notes)
        .arg(linesPerNote)
        .arg(customers)
        .arg(handlers)
        .arg(goods)
        .arg(notesPerMonth)
        .arg(firstMonth.toString(u"yyyy-MM-dd"_s));
}

void GenerateNoteSet(const TestAccountSet &set, const TNoteSetShape &s)
{
    // Customer categories have two levels: K3 is a parent with K3a and K3b below it. The next
    // block composes these same codes, so both must agree.
    set.execute(u"execute block as declare i integer = 0; begin while (i < 10) do begin "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i, '类' || :i, null, 1); "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i || 'a', '甲' || :i, 'K' || :i, 2); "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i || 'b', '乙' || :i, 'K' || :i, 2); "
                u"insert into spfl(lbbh, lbmc, flbh, cc) values ('S' || :i, '品' || :i, null, 1); "
                u"insert into spfl(lbbh, lbmc, flbh, cc) values ('S' || :i || 'a', '子' || :i, 'S' || :i, 2); "
                u"i = i + 1; end "
                u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('Y0', '销售部', null, 1); "
                u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('Y1', '门市', null, 1); end"_s);
    // Integer division spreads the customers over the levels: i = 25 gives K5 and 25 / 10 = 2,
    // hence K5b. Four goods in a row share a name, the fourth with a null xhgg.
    set.execute(
        u"execute block as declare i integer = 0; begin "
        u"while (i < %1) do begin insert into wldwzl(id, dwmc, lbbh) values ('C' || :i, '客户' || :i, 'K' || mod(:i, "
        u"10) || case mod(:i / 10, 3) when 0 then '' when 1 then 'a' else 'b' end); i = i + 1; end "
        u"i = 0; while (i < %2) do begin insert into ygzl(id, ygxm, kdl, lbbh) values ('Y' || :i, '员工' || :i, 0, "
        u"'Y' || mod(:i, 2)); i = i + 1; end "
        u"i = 0; while (i < %3) do begin insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('G' || :i, '商品' || "
        u"(:i / 4), case mod(:i, 4) when 3 then null else 'M' || mod(:i, 4) end, '个', 1.25 + mod(:i, 100) * 0.5, "
        u"'S' || mod(:i, 10) || case mod(:i / 10, 2) when 0 then '' else 'a' end); i = i + 1; end end"_s
            .arg(s.customers)
            .arg(s.handlers)
            .arg(s.goods));
    // The lines of a note are computed twice: first for the note's amount, then to be written after it.
    const QString line = u"g = mod(:i * 7919 + :j * 104729, %1); q = mod(:i + :j, 9) + 1; "
                         u"p = 1.25 + mod(:g, 100) * 0.5; "_s.arg(s.goods);
    // Names, xhgg and prices repeat the formulas of the block above, so a line matches its goods:
    // with 1000 goods, i = 0 and j = 1 give g = 729, q = 2, p = 15.75. At most 27 days are added,
    // which keeps a date in its month if firstMonth is a first day. Customers, handlers and
    // notesPerMonth are divisors and must not be 0.
    set.execute(
        u"execute block as declare i integer = 0; declare j integer; declare g integer; declare k varchar(17); "
        u"declare d date; declare t numeric(18,4); declare q numeric(18,4); declare p numeric(18,4); "
        u"begin while (i < %1) do begin "
        u"k = '%6' || lpad(:i, 13, '0'); "
        u"d = dateadd(mod(:i, 28) day to dateadd(:i / %5 month to date '%7')); "
        u"t = 0; j = 1; while (j <= %4) do begin %8 t = t + p * q; j = j + 1; end "
        u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yf, djje, yhje, yjje, yx, ysh) values (:k, "
        u"'No-' || lpad(:i, 7, '0'), '客户' || mod(:i, %2), '员工' || mod(:i, %3), :d, mod(:i, 5), :t, "
        u"mod(:i, 7) * 0.1, case mod(:i, 3) when 0 then :t else 0 end, case mod(:i, 97) when 0 then 0 else 1 end, "
        u"mod(:i, 2)); "
        u"j = 1; while (j <= %4) do begin %8 "
        u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values (:k, :j, '商品' || (:g / 4), "
        u"case mod(:g, 4) when 3 then null else 'M' || mod(:g, 4) end, '个', :p, :q, :p * :q); j = j + 1; end "
        u"i = i + 1; end end"_s.arg(s.notes)
            .arg(s.customers)
            .arg(s.handlers)
            .arg(s.linesPerNote)
            .arg(s.notesPerMonth)
            .arg(s.firstMonth.year())
            .arg(s.firstMonth.toString(u"yyyy-MM-dd"_s))
            .arg(line));
}

bool PrepareNoteSet(const TestAccountSet &set, const TNoteSetShape &shape, const QString &stem)
{
    QByteArray text = SchemaText(u"data.sql"_s).toUtf8(); // the schema the program builds account sets from
    text += shape.key().toUtf8();
    const QString cache =
        u"/tmp/sendora-bench-"_s + stem + u"-"_s +
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12)) + u".mdb"_s;
    if (qEnvironmentVariableIsEmpty("SENDORA_BENCH_NO_CACHE") && QFile::exists(cache)) {
        // QFile::copy does not overwrite, so the old file goes first; if the copy then fails, the
        // set has no data file.
        QFile::remove(set.dataFile());
        if (!QFile::copy(cache, set.dataFile())) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(cache));
            return false;
        }
        // The copy takes over the cache file's permissions, but the database must be writable.
        QFile(set.dataFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    QElapsedTimer t;
    t.start();
    try {
        GenerateNoteSet(set, shape);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "generating: %s\n", e.what());
        return false;
    }
    std::fprintf(stderr, "generated %d notes, %d lines in %lld ms\n", shape.notes, shape.notes * shape.linesPerNote,
                 t.elapsed());
    // With SENDORA_BENCH_NO_CACHE set, this replaces the older cache file. A failed copy is not
    // reported: the set itself is ready, and a later run generates again.
    QFile::remove(cache);
    QFile::copy(set.dataFile(), cache);
    return true;
}
