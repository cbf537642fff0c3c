#pragma once

// The shape of an INSERT whose values are all literals: the same statement with each literal replaced by a
// parameter, and the literals' values. Saves build their INSERTs as texts with the values written in; the
// gateway runs such a statement in its shape instead, so the engine prepares each shape once and every later
// row of it (every line of every note) only binds new values. What is stored is the same: each value reaches
// the engine as the literal's own text or number and is converted to the column's type as the literal would be.
//
// Only "insert into <table> [(<columns>)] values (<value>, ...)" is taken, every value a quoted text (texts
// joined by "||" count as one), a number (optional sign, digits, at most one point, 18 digits at most), or one
// of null, current_date, current_time, current_timestamp, which stay in the shape. Anything else (comments,
// expressions, RETURNING, other statements) gives no shape, and the statement runs as written.

#include <QString>
#include <QVariantList>
#include <optional>

struct TInsertShape
{
    QString sql;         // the statement with "?" for every literal
    QVariantList values; // one per "?": texts and decimal numbers as QString, whole numbers as qint64
};

std::optional<TInsertShape> InsertShape(const QString &sql);
