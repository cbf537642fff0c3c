/*
 * Prints a report from rows the caller already holds: once a template is chosen, the kind's print
 * window is created, filled and then previewed or sent straight to print.
 */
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
    const TMuBanXuanZe choice = XuanZeMuBan(parent, kind);
    if (choice.way == MbXzQx)
        return false;
    // The window has no parent and belongs to this pointer, so it is destroyed on return, after
    // the preview or print call.
    std::unique_ptr<TFrmBaoBiaoDaYinBase> frm(DaYin::CreateBaoBiaoDaYin(kind, nullptr, choice.copies));
    if (!frm)
        return false;
    frm->MuBanLeiXin = kind;
    frm->MuBanMin = choice.name;
    frm->MuBanFile = choice.file;
    frm->Cds1 = rows;
    frm->CdsTonJiTiaoJian = conditions;
    frm->SetOtherCds();
    if (choice.way == MbXzYl)
        frm->showModalDialog(parent);
    else
        frm->ZhiJieDaYin();
    return true;
}
