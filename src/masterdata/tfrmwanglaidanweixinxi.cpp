/*
 * Describes the partner entry form as a field table and a kind record, which the base class works
 * from. The constructor passes the kind down and then keeps a pointer to each edit, found by
 * column name. The category field has no such pointer, so it is reached through the base alone.
 */
#include "masterdata/tfrmwanglaidanweixinxi.h"

#include "masterdata/tfrmwanglaidanweiguanli.h"

using namespace Qt::StringLiterals;

namespace {

// Only dwmc carries an EmptyMessage. The mnemonic names dwmc as its source, so that column name
// has to stay the same in both entries.
const TZiLiaoField Fields[] = {
    {.Column = u"dwmc"_s,
     .Caption = u"客户名称"_s,
     .ObjectName = u"edtDwmc"_s,
     .MaxLength = 50,
     .EmptyMessage = u"单位名称不能为空！"_s},
    {.Column = u"jm"_s,
     .Caption = u"助记码"_s,
     .ObjectName = u"edtJm"_s,
     .FieldType = TZiLiaoField::Mnemonic,
     .MaxLength = 50,
     .MnemonicOf = u"dwmc"_s},
    {.Column = u"lbbh"_s, .Caption = u"类别"_s, .FieldType = TZiLiaoField::Category},
    {.Column = u"lxr"_s, .Caption = u"联系人"_s, .ObjectName = u"edtLxr"_s, .MaxLength = 10},
    {.Column = u"lxdh"_s, .Caption = u"联系电话"_s, .ObjectName = u"edtLxdh"_s, .MaxLength = 50},
    {.Column = u"cz"_s, .Caption = u"传真"_s, .ObjectName = u"edtCz"_s, .MaxLength = 20},
    {.Column = u"lxdz"_s, .Caption = u"联系地址"_s, .ObjectName = u"edtLxdz"_s, .MaxLength = 50},
    {.Column = u"khh"_s, .Caption = u"开户行"_s, .ObjectName = u"edtKhh"_s, .MaxLength = 50},
    {.Column = u"dzyx"_s, .Caption = u"电子邮箱"_s, .ObjectName = u"edtDzyx"_s, .MaxLength = 50},
    {.Column = u"zh"_s, .Caption = u"账号"_s, .ObjectName = u"edtZh"_s, .MaxLength = 50},
    {.Column = u"sh"_s, .Caption = u"税号"_s, .ObjectName = u"edtSh"_s, .MaxLength = 50},
    {.Column = u"bz"_s, .Caption = u"备注"_s, .ObjectName = u"edtBz"_s, .MaxLength = 50},
};

// A new field has to be added to both column lists as well as to Fields: the twelve columns there
// are the twelve of the update list, and the insert list puts id before them.
const TJiBenZiLiaoXinXiKind Kind{
    .Caption = u"客户资料信息"_s,
    .Name = u"WldwXxSname"_s,
    .GuanLi = WangLaiDanWeiZiLiao,
    .ReloadFun = u"fun_wldwxq"_s,
    .Fields = Fields,
    .InsertColumns = u"id, dwmc, khh, zh, sh, lxr,lxdh, cz, lxdz, dzyx, bz, lbbh, jm"_s,
    .UpdateColumns = u"dwmc, khh, zh, sh, lxr, lxdh, cz, lxdz, dzyx, bz, lbbh, jm"_s,
    .FirstFocus = u"dwmc"_s,
    .SaveOnEnter = u"bz"_s,
};

} // namespace

// Members are initialised after the base constructor has run with Kind, which is why lineEdit can
// be called here.
TFrmWangLaiDanWeiXinXi::TFrmWangLaiDanWeiXinXi(QWidget *parent)
    : TFrmJiBenZiLiaoXinXiBase(Kind, parent), edtDwmc(lineEdit(u"dwmc")), edtJm(lineEdit(u"jm")),
      edtLxr(lineEdit(u"lxr")), edtLxdh(lineEdit(u"lxdh")), edtCz(lineEdit(u"cz")), edtLxdz(lineEdit(u"lxdz")),
      edtKhh(lineEdit(u"khh")), edtDzyx(lineEdit(u"dzyx")), edtZh(lineEdit(u"zh")), edtSh(lineEdit(u"sh")),
      edtBz(lineEdit(u"bz"))
{}
