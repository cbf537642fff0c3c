/*
 * Describes the delivery note as a document print kind, with its column sets, template kind and
 * window class, and proposes the export file name from a header field chosen in the settings.
 */
#include "print/tfrmsonhuodandayin.h"

#include "common/lbzdsets.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView SonHuoDanMuBan[] = {u"ShdMb"};

} // namespace

const TDanJuDaYinKind SonHuoDanDaYin{
    .Name = u"FrmSonHuoDanDaYin"_s,
    .Caption = u"送货单打印"_s,
    .ZbzdSetPro = ShdZbzdSetPro,
    .CbzdSetPro = ShdCbzdSetPro,
    .MuBanKinds = SonHuoDanMuBan,
    .DaYinClass = daYinClass<TFrmSonHuoDanDaYin, TFrmDanJuDaYinBase>,
};

TFrmSonHuoDanDaYin::TFrmSonHuoDanDaYin(QWidget *owner, int dyfs) : TFrmDanJuDaYinBase(SonHuoDanDaYin, owner, dyfs) {}

QString TFrmSonHuoDanDaYin::GetFileName()
{
    const QString field = SetIni::ShdExpfdName.read(AppInfo.IniFile);
    // Row 0 is read below, so a header without rows has to leave here.
    if (field.isEmpty() || CdsZb.rowCount() == 0)
        return {};
    const int i = CdsZb.fieldIndex(field);
    if (i < 0)
        return {};
    return CdsZb.value(0, i).toString();
}
