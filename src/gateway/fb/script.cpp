/*
 * Cuts an isql-style script into statements and runs them in order. splitScript makes one pass and
 * gathers text in a buffer; comments and quoted runs are consumed whole, so a terminator inside
 * them ends nothing. At a terminator the buffer becomes a statement, or is dropped when
 * isClientCommand recognises it, which can also change the terminator for the rest of the pass.
 * runScript splits the whole script before the first statement runs.
 */
#include "gateway/fb/script.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"

#include <QRegularExpression>

namespace fb {

namespace {

// Client-side commands of isql that the engine does not understand. COMMIT and ROLLBACK are covered by the
// per-statement commit of runScript.
bool isClientCommand(const QString &statement, QString *newTerminator)
{
    // The statement arrives without its old terminator: "SET TERM ^ ;" is seen as "SET TERM ^" and
    // captures "^".
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression other(
        QStringLiteral("^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|STATS|PLAN|COUNT|HEADING|WARNINGS|BAIL)"
                       "\\b.*|COMMIT(\\s+WORK)?|ROLLBACK(\\s+WORK)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = setTerm.match(statement);
    if (m.hasMatch()) {
        *newTerminator = m.captured(1);
        return true;
    }
    // newTerminator stays empty here, which tells finish() to keep the current terminator.
    return other.match(statement).hasMatch();
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto finish = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        QString newTerm;
        if (isClientCommand(statement, &newTerm)) {
            if (!newTerm.isEmpty())
                terminator = newTerm;
            return;
        }
        out.append(statement);
    };

    while (i < n) {
        const QChar c = script[i];
        // Tested before quotes, so an apostrophe in a comment cannot open a quoted run.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // Line comment: dropped, but the line break stays so that line structure is kept.
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i); // kept: the engine stores comments of procedure bodies
            i = stop;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted text or name; a doubled quote is an escaped quote and simply continues the run.
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j ends at n, and the run takes the rest of the script.
            const qsizetype stop = qMin(n, j + 1);
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            // Step over the terminator before finish(), which may replace it with one of another
            // length.
            i += terminator.size();
            finish();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may lack a terminator.
    finish();
    return out;
}

void runScript(Attachment &attachment, const QString &script, const std::function<void(int, int)> &progress)
{
    const QStringList statements = splitScript(script);
    for (qsizetype k = 0; k < statements.size(); ++k) {
        if (progress)
            progress(int(k), int(statements.size()));
        // Statements before a failing one stay committed.
        Transaction tra(attachment);
        tra.execute(statements[k]);
        tra.commit();
    }
}

} // namespace fb
