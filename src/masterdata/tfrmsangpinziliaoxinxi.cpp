/*
 * Describes the goods entry form mostly as data. A field table and a kind record name the columns,
 * their limits, the reload function and the column lists for insert and update. The constructor
 * hands the kind to the base first and then looks up each edit by its column name.
 */
#include "masterdata/tfrmsangpinziliaoxinxi.h"

#include "masterdata/tfrmsangpinziliaoguanli.h"

using namespace Qt::StringLiterals;

namespace {

// Column is the key that ties this table to the kind below and to the lineEdit calls, so a renamed
// column has to change in all of them.
const TZiLiaoField Fields[] = {
    {.Column = u"jm"_s,
     .Caption = u"助记码"_s,
     .ObjectName = u"edtJm"_s,
     .FieldType = TZiLiaoField::Mnemonic,
     .MaxLength = 50,
     .MnemonicOf = u"spmc"_s},
    {.Column = u"txm"_s, .Caption = u"条形码"_s, .ObjectName = u"edtTxm"_s, .MaxLength = 50, .NullWhenEmpty = true},
    {.Column = u"spmc"_s,
     .Caption = u"商品名称"_s,
     .ObjectName = u"edtSpmc"_s,
     .MaxLength = 50,
     .EmptyMessage = u"商品名称不能为空！"_s},
    {.Column = u"xhgg"_s, .Caption = u"型号规格"_s, .ObjectName = u"edtXhgg"_s, .MaxLength = 50, .Marked = true},
    {.Column = u"lbbh"_s, .Caption = u"类别"_s, .FieldType = TZiLiaoField::Category},
    {.Column = u"dw"_s, .Caption = u"单位"_s, .ObjectName = u"edtDw"_s, .MaxLength = 10},
    // A price has at most 15 integer digits, a point and the places: more is never a price.
    {.Column = u"dj"_s,
     .Caption = u"单价"_s,
     .ObjectName = u"edtDj"_s,
     .FieldType = TZiLiaoField::Price,
     .MaxLength = 40},
    {.Column = u"bz"_s, .Caption = u"备注"_s, .ObjectName = u"edtBz"_s, .MaxLength = 50},
};

// Both column lists name the eight columns of Fields, but txm stands at a different place in each;
// Id is in the insert list only.
const TJiBenZiLiaoXinXiKind Kind{
    .Caption = u"商品资料信息"_s,
    .Name = u"SpZlXxSname"_s,
    .GuanLi = SangPinZiLiao,
    .ReloadFun = u"fun_spxq"_s,
    .Fields = Fields,
    .InsertColumns = u"Id, spmc, xhgg, dw, dj, bz, lbbh, txm, jm"_s,
    .UpdateColumns = u"spmc, xhgg, dw, txm, dj, bz, lbbh, jm"_s,
    .FirstFocus = u"spmc"_s, // the name, which a goods item must have, before its optional codes
    .SaveOnEnter = u"bz"_s,
};

} // namespace

TFrmSangPinZiLiaoXinXi::TFrmSangPinZiLiaoXinXi(QWidget *parent)
    : TFrmJiBenZiLiaoXinXiBase(Kind, parent), edtJm(lineEdit(u"jm")), edtTxm(lineEdit(u"txm")),
      edtSpmc(lineEdit(u"spmc")), edtXhgg(lineEdit(u"xhgg")), edtDw(lineEdit(u"dw")), edtDj(lineEdit(u"dj")),
      edtBz(lineEdit(u"bz"))
{}
