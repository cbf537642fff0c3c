/*
 * Prints one document by its key, reading it afresh from the database. The chosen template comes
 * first, then the permission, the queries and the checks on the header, so a refusal happens
 * before a print window exists. The header goes into CdsZb and the lines, if queried, into CdsCb.
 */
#include "print/danjudayin.h"

#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "print/dayinwindows.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "print/tfrmdayinbase.h"

#include <memory>

using namespace Qt::StringLiterals;

bool DanJuDaYin(QWidget *parent, const TDanJuDaYinArgs &args)
{
    // 1-2: the template, its working file and the copies.
    const TMuBanXuanZe choice = XuanZeMuBan(parent, args.muBanName);
    if (choice.way == MbXzQx)
        return false;
    // 3: permission.
    if (!CurUser.GetQuanXian(args.qx)) {
        ShowTiShi(u"当前用户没有“"_s + QxName(args.qx) + u"”权限！"_s);
        return false;
    }
    // 4: header and lines.
    QStringList sqls{args.zSelect + u" from "_s + args.zStName + u" where lsh = "_s + QuotedStr(args.lsh)};
    if (!args.cStName.isEmpty())
        sqls << args.cSelect + u" from "_s + args.cStName + u" where lsh = "_s + QuotedStr(args.lsh);
    QList<DataPacket> data;
    // No data module, a failed query and an empty result all end here without a message from this
    // function.
    if (!Dm1 || !Dm1->dmGetSj1(sqls, args.qx, data) || data.isEmpty())
        return false;
    // 5: exactly one header, audited.
    const DataPacket &zb = data.first();
    if (zb.rowCount() != 1) {
        ShowTiShi(u"此单据不存在！"_s);
        return false;
    }
    // A null ysh converts to 0 and is refused like an unaudited document.
    if (zb.value(0, u"ysh").toInt() != 1) {
        ShowTiShi(u"此单据未审核，不能打印！"_s);
        return false;
    }
    // 6: the print window of the kind.
    std::unique_ptr<TFrmDanJuDaYinBase> frm(DaYin::CreateDanJuDaYin(args.muBanName, nullptr, choice.copies));
    if (!frm)
        return false;
    frm->MuBanLeiXin = args.muBanName;
    frm->MuBanMin = choice.name;
    frm->MuBanFile = choice.file;
    frm->CdsZb = zb;
    // Without a line view only the header query is sent, and at(1) would then be out of range.
    if (data.size() > 1)
        frm->CdsCb = data.at(1);
    if (choice.way == MbXzYl)
        frm->showModalDialog(parent);
    else
        frm->ZhiJieDaYin();
    return true;
}
