/*
 * Maps a template kind such as "ShdMb" to the window that prints it. The document descriptor
 * SonHuoDanDaYin and the BaoBiaoDaYinKinds table are searched separately, and the matching
 * descriptor's DaYinClass creates the window; a kind that is not found gives nullptr.
 */
#include "print/dayinwindows.h"

#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmsonhuodandayin.h"

namespace DaYin {

namespace {

// Letter case is ignored, so "shdmb" finds "ShdMb".
bool printsKind(std::span<const QStringView> kinds, const QString &kind)
{
    for (QStringView k : kinds)
        if (kind.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList MuBanKinds()
{
    // The document's kinds go in before the table's; this sequence is the order callers see.
    QStringList kinds;
    for (QStringView k : SonHuoDanDaYin.MuBanKinds)
        kinds << k.toString();
    for (const TBaoBiaoDaYinKind *report : BaoBiaoDaYinKinds)
        for (QStringView k : report->MuBanKinds)
            kinds << k.toString();
    return kinds;
}

TFrmDanJuDaYinBase *CreateDanJuDaYin(const QString &kind, QWidget *owner, int copies)
{
    return printsKind(SonHuoDanDaYin.MuBanKinds, kind) ? SonHuoDanDaYin.DaYinClass(owner, copies) : nullptr;
}

const TBaoBiaoDaYinKind *BaoBiaoDaYinKindOf(const QString &kind)
{
    for (const TBaoBiaoDaYinKind *report : BaoBiaoDaYinKinds)
        if (printsKind(report->MuBanKinds, kind))
            return report;
    return nullptr;
}

TFrmBaoBiaoDaYinBase *CreateBaoBiaoDaYin(const QString &kind, QWidget *owner, int copies)
{
    const TBaoBiaoDaYinKind *report = BaoBiaoDaYinKindOf(kind);
    return report ? report->DaYinClass(owner, copies) : nullptr;
}

} // namespace DaYin
