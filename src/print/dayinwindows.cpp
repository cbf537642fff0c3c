#include "print/dayinwindows.h"

#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmsonhuodandayin.h"

using namespace Qt::StringLiterals;

namespace DaYin {

QStringList MuBanKinds()
{
    return {u"ShdMb"_s,       u"ShdjTjMb"_s,     u"ShMxTjMb"_s,      u"XstjAnRMb"_s,   u"XstjAnYMb"_s,
            u"XstjAnNMb"_s,   u"XstjAnKhMb"_s,   u"XstjAnJsrMb"_s,   u"XsMxtjAnRMb"_s, u"XsMxtjAnYMb"_s,
            u"XsMxtjAnNMb"_s, u"XsMxtjAnKhMb"_s, u"XsMxtjAnJsrMb"_s, u"XsMxtjAnSpMb"_s};
}

TFrmDanJuDaYinBase *CreateDanJuDaYin(const QString &kind, QWidget *owner, int copies)
{
    if (kind.compare(u"ShdMb"_s, Qt::CaseInsensitive) == 0)
        return new TFrmSonHuoDanDaYin(owner, copies);
    return nullptr;
}

TFrmBaoBiaoDaYinBase *CreateBaoBiaoDaYin(const QString &kind, QWidget *owner, int copies)
{
    const auto is = [&kind](std::initializer_list<const char16_t *> kinds) {
        for (const char16_t *k : kinds)
            if (kind.compare(QString::fromUtf16(k), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (is({u"ShdjTjMb"}))
        return new TFrmSonHuoDanJuDuiZangDaYin(owner, copies);
    if (is({u"ShMxTjMb"}))
        return new TFrmSonHuoMinXiDuiZangDaYin(owner, copies);
    if (is({u"XstjAnRMb", u"XstjAnYMb", u"XstjAnNMb"}))
        return new TFrmxiaoSouZenTitonJiDaYinAnRiQi(owner, copies);
    if (is({u"XstjAnKhMb"}))
        return new TFrmXiaoSouZenTitonJiDaYinAnKeHu(owner, copies);
    if (is({u"XstjAnJsrMb"}))
        return new TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen(owner, copies);
    if (is({u"XsMxtjAnRMb", u"XsMxtjAnYMb", u"XsMxtjAnNMb"}))
        return new TFrmxiaoSouMinXitonJiDaYinAnRiQi(owner, copies);
    if (is({u"XsMxtjAnKhMb"}))
        return new TFrmXiaoSouMinXiTonJiAnKehuDaYin(owner, copies);
    if (is({u"XsMxtjAnJsrMb"}))
        return new TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen(owner, copies);
    if (is({u"XsMxtjAnSpMb"}))
        return new TFrmXiaoSouMinXiTonJiDaYinAnSangPin(owner, copies);
    return nullptr;
}

} // namespace DaYin
