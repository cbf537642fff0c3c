#pragma once

// The print window of each template kind.

#include <QString>
#include <QStringList>

class QWidget;
class TFrmBaoBiaoDaYinBase;
struct TBaoBiaoDaYinKind;
class TFrmDanJuDaYinBase;

namespace DaYin {

// Every template kind, in the order of the chooser's table.
QStringList MuBanKinds();
// The document print window of a kind ("ShdMb"), created with the copies; nullptr for any other kind.
TFrmDanJuDaYinBase *CreateDanJuDaYin(const QString &kind, QWidget *owner, int copies);
// The kind of the statistics or statement print window that prints template kind `kind`; nullptr for none.
const TBaoBiaoDaYinKind *BaoBiaoDaYinKindOf(const QString &kind);
// The statistics or statement print window of a kind; nullptr for a kind that is not one.
TFrmBaoBiaoDaYinBase *CreateBaoBiaoDaYin(const QString &kind, QWidget *owner, int copies);

} // namespace DaYin
