/*
 * Filters All by group; an empty group gives an empty list.
 */
#include "gateway/permissions.h"

QList<TQuanXian> Qx::inGroup(QStringView group)
{
    QList<TQuanXian> list;
    for (const TQuanXian &q : All) {
        if (!q.group.isEmpty() && q.group == group)
            list.append(q);
    }
    return list;
}
