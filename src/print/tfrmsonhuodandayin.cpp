#include "print/tfrmsonhuodandayin.h"

#include "common/lbzdsets.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"

using namespace Qt::StringLiterals;

TFrmSonHuoDanDaYin::TFrmSonHuoDanDaYin(QWidget *owner, int dyfs) : TFrmDanJuDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmSonHuoDanDaYin"_s);
    setWindowTitle(u"送货单打印"_s);
    sName = u"FrmSonHuoDanDaYin"_s;
}

void TFrmSonHuoDanDaYin::FuChuZhi()
{
    sName = u"FrmSonHuoDanDaYin"_s;
    ZbzdSetPro = ShdZbzdSetPro;
    CbzdSetPro = ShdCbzdSetPro;
    HasConBiao = true;
}

QString TFrmSonHuoDanDaYin::GetFileName()
{
    const QString field = SetIni::ShdExpfdName.read(AppInfo.IniFile);
    if (field.isEmpty() || CdsZb.rowCount() == 0)
        return {};
    const int i = CdsZb.fieldIndex(field);
    if (i < 0)
        return {};
    return CdsZb.value(0, i).toString();
}
