/*
 * Builds the message that names a window kind and its missing piece and throws it when a required
 * piece is absent; the QString overload forwards to the QStringView one.
 */
#include "frame/windowkind.h"

using namespace Qt::StringLiterals;

TWindowKindError::TWindowKindError(QStringView kind, QStringView piece)
    : std::logic_error(QString(u"window kind \""_s + kind + u"\" lacks "_s + piece).toStdString()),
      kind(kind.toString()), piece(piece.toString())
{}

void RequireKindPiece(bool present, QStringView kind, QStringView piece)
{
    if (!present)
        throw TWindowKindError(kind, piece);
}

void RequireKindPiece(bool present, QStringView kind, const QString &piece)
{
    RequireKindPiece(present, kind, QStringView(piece));
}
