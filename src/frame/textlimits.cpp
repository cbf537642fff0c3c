/*
 * Caps line edits at the width of their database columns. LimitToColumns looks up each box's
 * column in the lengths that ColumnTextLengths reads and caches.
 */
#include "frame/textlimits.h"

#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

QHash<QString, int> ColumnTextLengths(const QString &table)
{
    // Keyed by the account set's database and the table: another account set may have another schema.
    static QHash<QString, QHash<QString, int>> cache;
    const QString key = CurZtInfo.Path + u'|' + table.toUpper();
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QStringList fields;
    QHash<QString, int> lengths;
    // A failed read returns before the insert, so the next call tries again.
    if (!Dm1 || !Dm1->dmTableFields(table, fields, &lengths))
        return {};
    cache.insert(key, lengths);
    return lengths;
}

void LimitToColumns(const QString &table, std::span<const std::pair<QLineEdit *, QStringView>> boxes)
{
    const QHash<QString, int> lengths = ColumnTextLengths(table);
    for (const auto &[box, column] : boxes) {
        // An unknown column yields 0, which leaves the box unlimited; a tighter existing limit
        // also stays.
        const int length = lengths.value(column.toString().toUpper());
        if (box && length > 0 && length < box->maxLength())
            box->setMaxLength(length);
    }
}
