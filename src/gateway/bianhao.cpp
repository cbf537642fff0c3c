#include "bianhao.h"

#include "common/utils.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"
#include "gateway/gatewaylog.h"

using namespace Qt::StringLiterals;

namespace {

int digitOf(const QString &b, int i)
{
    return b.at(i).digitValue();
}

} // namespace

bool DuQuBianHaoGuiZe(fb::Transaction &con, const QString &ruleName, TBianHaoGuiZeInfo &rule)
{
    const QString sql = u"select * from bhgz where stm = "_s + QuotedStr(ruleName);
    DataPacket p;
    try {
        p = con.query(sql);
    } catch (const std::exception &e) {
        gatewayLog(errorText(e), 201003162138);
        return false;
    }
    if (p.rowCount() != 1) {
        rule = TBianHaoGuiZeInfo{ruleName, QStringLiteral("No."), 0, 0, 0, 9};
        return true;
    }
    QString b = p.value(0, u"bhw").toString();
    if (b.size() < 4) {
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
    rule.Nian = (y == 0 || y == 2 || y == 4) ? y : 4;
    rule.Yue = (m == 0 || m == 2) ? m : 2;
    rule.Ri = (d == 0 || d == 2) ? d : 2;
    rule.Sun = digitOf(b, 3);
    return true;
}

QString bianHaoQianZui(const TBianHaoGuiZeInfo &rule, const QDate &today)
{
    QString p = rule.QianZui;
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
    const QString last = u"select djbh from "_s + table + u" where djbh like "_s + QuotedStr(p + u'%') +
                         u" and CHAR_LENGTH(djbh) = "_s + QString::number(p.size() + rule.Sun) +
                         u" order by djbh desc rows 1 to 1"_s;
    qint64 n = 1;
    try {
        const DataPacket found = con.query(last);
        if (found.rowCount() > 0) {
            // The database compares without regard to letter case, so the stored prefix may differ in case.
            QString rest = found.value(0, 0).toString();
            rest.remove(p, Qt::CaseInsensitive);
            bool ok = false;
            const qint64 v = rest.toLongLong(&ok);
            n = (ok ? v : 0) + 1;
        }
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:"_s + last, 20100316);
        return {};
    }
    for (;;) {
        const QString digits = QString::number(n);
        const QString candidate = p + QString(qMax(0, rule.Sun - int(digits.size())), u'0') + digits;
        const QString taken = u"select djbh from "_s + table + u" where djbh = "_s + QuotedStr(candidate);
        try {
            if (con.query(taken).rowCount() == 0) {
                return candidate;
            }
        } catch (const std::exception &e) {
            gatewayLog(errorText(e) + u" sql:"_s + taken, 201312071423);
            return {};
        }
        ++n;
    }
}
