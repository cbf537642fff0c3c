/*
 * Builds document numbers such as XS20240305008 from a stored rule: prefix, date part, zero-padded
 * counter. DuQuBianHaoGuiZe fills the rule; XinBianHao turns it into a number, taking the fixed
 * part from bianHaoQianZui, the table to search from numberTable and the starting counter from
 * lastNumberSql's query, then probing upwards for a free number. Table names are pasted into the
 * SQL text, so XinBianHao and isNumberStored check them with isPlainIdentifier first; values
 * travel as parameters. A value its column cannot hold counts as not stored, not as a failure.
 */
#include "bianhao.h"

#include "common/utils.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"
#include "gateway/gatewaylog.h"

using namespace Qt::StringLiterals;

namespace {

// isc_string_truncation and isc_malformed_string: a value the column cannot hold, so no row holds it.
constexpr qint64 IscStringTruncation = 335544914;
constexpr qint64 IscMalformedString = 335544849;

bool valueCannotBeStored(const std::exception &e)
{
    const auto *fe = dynamic_cast<const fb::Error *>(&e);
    return fe && (fe->hasCode(IscStringTruncation) || fe->hasCode(IscMalformedString));
}

// Gives -1 for a character that is no digit, so the caller checks the first four characters
// beforehand.
int digitOf(const QString &b, int i)
{
    return b.at(i).digitValue();
}

// The statement as the log shows it: every "?" replaced by its value (texts quoted).
QString withValues(const QString &sql, const QVariantList &values)
{
    QString out;
    qsizetype next = 0;
    for (const QChar c : sql) {
        // A "?" beyond the last value stays as it is.
        if (c == u'?' && next < values.size()) {
            const QVariant &v = values.at(next++);
            out += v.metaType().id() == QMetaType::QString ? QuotedStr(v.toString()) : v.toString();
        } else {
            out += c;
        }
    }
    return out;
}

// Characters as the database counts them (code points, not UTF-16 units).
int characters(const QString &text)
{
    return int(text.toUcs4().size());
}

} // namespace

QString numberTable(fb::Transaction &con, const QString &table)
{
    static const QString sql = u"select trim(r.rdb$relation_name) from rdb$relation_fields f "
                               u"join rdb$view_relations r on r.rdb$view_name = f.rdb$relation_name "
                               u"and r.rdb$view_context = f.rdb$view_context "
                               u"where f.rdb$relation_name = ? and f.rdb$field_name = 'DJBH' "
                               u"and f.rdb$base_field = 'DJBH'"_s;
    // The system tables hold unquoted names in upper case.
    QString name = table.toUpper();
    // Each pass goes one view deeper, at most eight. A plain table has no row in
    // rdb$view_relations, so the first pass ends the loop with the name unchanged.
    for (int level = 0; level < 8; ++level) {
        const DataPacket p = con.query(sql, {name}, fb::Reuse::Kept);
        if (p.rowCount() != 1) {
            break;
        }
        const QString base = p.value(0, 0).toString();
        // The name ends up in SQL text, so one that is not a plain identifier is not followed.
        if (!isPlainIdentifier(base)) {
            break;
        }
        name = base;
    }
    return name;
}

QString lastNumberSql(const QString &table)
{
    // Equal length makes text order agree with numeric order: 010 sorts after 009, whereas 9 would
    // sort after 10. The first row in descending order is therefore the highest number.
    return u"select djbh from "_s + table +
           u" where djbh starting with ? and CHAR_LENGTH(djbh) = ? order by djbh desc rows 1 to 1"_s;
}

namespace {

const QString TakenSql = u"select djbh from %1 where djbh = ?"_s;

} // namespace

bool DuQuBianHaoGuiZe(fb::Transaction &con, const QString &ruleName, TBianHaoGuiZeInfo &rule)
{
    static const QString sql = u"select * from bhgz where stm = ?"_s;
    DataPacket p;
    try {
        p = con.query(sql, {ruleName}, fb::Reuse::Kept);
    } catch (const std::exception &e) {
        // A rule name too long for stm leaves p empty and so leads to the fallback rule below.
        if (!valueCannotBeStored(e)) {
            gatewayLog(errorText(e), 201003162138);
            return false;
        }
    }
    if (p.rowCount() != 1) {
        rule = TBianHaoGuiZeInfo{ruleName, QStringLiteral("No."), 0, 0, 0, 9};
        return true;
    }
    QString b = p.value(0, u"bhw").toString();
    if (b.size() < 4) {
        // Traced below: four-digit year, month, day and a three-digit counter.
        b = QStringLiteral("4223");
    }
    for (int i = 0; i < 4; ++i) {
        if (!b.at(i).isDigit() || b.at(i).digitValue() < 0) {
            gatewayLog(u"编号规则位数不是数字："_s + b + u" stm:"_s + ruleName, 201003162138);
            return false;
        }
    }
    const int y = digitOf(b, 0), m = digitOf(b, 1), d = digitOf(b, 2);
    rule.MinCen = p.value(0, u"stm").toString();
    rule.QianZui = p.value(0, u"qz").toString();
    // Unknown codes fall back to the full form: "3125" gives Nian 4, Yue 2, Ri 2 and Sun 5.
    rule.Nian = (y == 0 || y == 2 || y == 4) ? y : 4;
    rule.Yue = (m == 0 || m == 2) ? m : 2;
    rule.Ri = (d == 0 || d == 2) ? d : 2;
    rule.Sun = digitOf(b, 3);
    return true;
}

QString bianHaoQianZui(const TBianHaoGuiZeInfo &rule, const QDate &today)
{
    QString p = rule.QianZui;
    // For 2024-03-05 and prefix XS, Nian 4 with Yue 2 and Ri 2 gives XS20240305, and Nian 2 gives
    // XS240305. Nian 0 leaves out month and day too, whatever Yue and Ri hold.
    if (rule.Nian != 0) {
        p += today.toString(rule.Nian == 2 ? u"yy"_s : u"yyyy"_s);
        if (rule.Yue == 2) {
            p += today.toString(u"MM"_s);
        }
        if (rule.Ri == 2) {
            p += today.toString(u"dd"_s);
        }
    }
    return p;
}

QString XinBianHao(fb::Transaction &con, const TBianHaoGuiZeInfo &rule, const QString &table, const QDate &today)
{
    if (!isPlainIdentifier(table)) {
        gatewayLog(u"无效的表名："_s + table, 20100316);
        return {};
    }
    const QString p = bianHaoQianZui(rule, today);
    // The highest number of the rule's length with the prefix, read backwards from the descending index of
    // the numbers (STARTING WITH is the prefix test of LIKE 'P%' without its wildcards).
    QString base;
    QString last;
    const QVariantList lastValues{p, characters(p) + rule.Sun};
    qint64 n = 1;
    try {
        base = numberTable(con, table);
        last = lastNumberSql(base);
        const DataPacket found = con.query(last, lastValues, fb::Reuse::Kept);
        if (found.rowCount() > 0) {
            // The database compares without regard to letter case, so the stored prefix may differ in case.
            QString rest = found.value(0, 0).toString();
            rest.remove(p, Qt::CaseInsensitive);
            bool ok = false;
            const qint64 v = rest.toLongLong(&ok);
            // XS20240305007 leaves "007", so n becomes 8. A remainder that is no number restarts
            // at 1, and the loop below passes over the numbers in use.
            n = (ok ? v : 0) + 1;
        }
    } catch (const std::exception &e) {
        // A prefix the column cannot hold matches no row, so n stays 1 and the work goes on.
        // Without base the next query could not be built, so that case ends here.
        if (base.isEmpty() || !valueCannotBeStored(e)) {
            const QString sql = last.isEmpty() ? u"(numbers of "_s + table + u')' : withValues(last, lastValues);
            gatewayLog(errorText(e) + u" sql:"_s + sql, 20100316);
            return {};
        }
    }
    const QString taken = TakenSql.arg(base);
    for (;;) {
        const QString digits = QString::number(n);
        // With Sun 3, n = 8 gives "008". From 1000 on nothing is padded and the number grows
        // longer; the length test then still finds 999, and the loop steps past the longer ones
        // already stored.
        const QString candidate = p + QString(qMax(0, rule.Sun - int(digits.size())), u'0') + digits;
        try {
            if (con.query(taken, {candidate}, fb::Reuse::Kept).rowCount() == 0) {
                return candidate;
            }
        } catch (const std::exception &e) {
            if (valueCannotBeStored(e)) {
                return candidate; // longer than any stored number
            }
            gatewayLog(errorText(e) + u" sql:"_s + withValues(taken, {candidate}), 201312071423);
            return {};
        }
        ++n;
    }
}

bool isNumberStored(fb::Transaction &con, const QString &table, const QString &djbh)
{
    // An unusable table name or an empty number is answered without asking the database.
    if (!isPlainIdentifier(table) || djbh.isEmpty()) {
        return false;
    }
    try {
        return con.query(TakenSql.arg(numberTable(con, table)), {djbh}, fb::Reuse::Kept).rowCount() > 0;
    } catch (const std::exception &e) {
        if (valueCannotBeStored(e)) {
            return false;
        }
        throw;
    }
}
