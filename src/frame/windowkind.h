#pragma once

// Window kinds. A base window takes the description of its kind (`T…Kind`: names, tables and views,
// permissions, column sets, SQL fragments, template kind, the windows it opens) as a const reference in its
// constructor and derives from it, so every piece is there from the first line of the base's constructor
// on, under the name the base's code uses, and cannot be changed afterwards (the members are const). A
// concrete window is then a kind handed to its base; it stays a class only where it adds behaviour of its
// own.
//
// The base checks its kind before it builds anything: a required piece that is missing stops the
// construction with a TWindowKindError that names the kind and the piece.

#include <QString>
#include <QStringView>
#include <stdexcept>

class TWindowKindError : public std::logic_error
{
public:
    TWindowKindError(QStringView kind, QStringView piece);

    // The kind's name (its sName or template kind) and the missing piece (the member's name).
    const QString kind;
    const QString piece;
};

// Throws TWindowKindError(kind, piece) unless `present`.
void RequireKindPiece(bool present, QStringView kind, QStringView piece);
void RequireKindPiece(bool present, QStringView kind, const QString &piece);
