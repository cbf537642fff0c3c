#pragma once

// Text limits from the columns: a box or grid cell whose text is stored in a text column takes in at most
// the characters the column holds, whether typed, pasted or set, so that an over-long text never reaches the
// database (where it would fail the save with the engine's own message).

#include <QHash>
#include <QString>
#include <QStringView>
#include <span>
#include <utility>

class QLineEdit;

// The characters each text column of `table` holds, by upper-case column name: read through the gateway once
// per table and account set. Empty when they cannot be read (nothing is limited then).
QHash<QString, int> ColumnTextLengths(const QString &table);

// Each box takes in at most what its column of `table` holds, or its own limit when that is smaller.
void LimitToColumns(const QString &table, std::span<const std::pair<QLineEdit *, QStringView>> boxes);
