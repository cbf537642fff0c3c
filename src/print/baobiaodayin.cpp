#include "print/baobiaodayin.h"

#include "common/utils.h"
#include "print/dayinwindows.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "print/tfrmdayinbase.h"

#include <memory>

using namespace Qt::StringLiterals;

bool BaoBiaoDaYin(QWidget *parent, const QString &kind, const DataPacket &rows, const DataPacket &conditions)
{
    if (rows.rowCount() == 0) {
        ShowTiShi(u"当前没有可供操作的记录！"_s);
        return false;
    }
    QString muBanMin, muBanFile;
    int copies = 1;
    TMuBanXuanZeJieGuo way = MbXzQx;
    {
        TfrmDanJuMuBanXuanZe chooser;
        chooser.ChuShiZhi();
        chooser.MuBanLeiXin = kind;
        chooser.showModalDialog(parent);
        way = chooser.XuanZeJieGuo;
        if (way == MbXzQx)
            return false;
        muBanMin = chooser.MuBanMin;
        muBanFile = chooser.MubanFileName;
        copies = chooser.copies();
    }
    std::unique_ptr<TFrmBaoBiaoDaYinBase> frm(DaYin::CreateBaoBiaoDaYin(kind, nullptr, copies));
    if (!frm)
        return false;
    frm->MuBanLeiXin = kind;
    frm->MuBanMin = muBanMin;
    frm->MuBanFile = muBanFile;
    frm->ChuShiZhi();
    frm->Cds1 = rows;
    frm->CdsTonJiTiaoJian = conditions;
    frm->SetOtherCds();
    if (way == MbXzYl)
        frm->showModalDialog(parent);
    else
        frm->ZhiJieDaYin();
    return true;
}
