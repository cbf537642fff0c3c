/*
 * Describes the employee entry form as data for the base class and adds one step to saving. Once
 * the base has stored the record, SaveToDb compares its key with that of the logged-in user and,
 * if they match, copies the new name into the session. The constructor looks up the edits, the
 * choice box and the date fields by column name.
 */
#include "masterdata/tfrmyuangonziliaoxinxi.h"

#include "gateway/session.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The views point at string literals, which live as long as the program, so they cannot dangle.
constexpr QStringView XbItems[] = {u"男", u"女"};

const TZiLiaoField Fields[] = {
    {.Column = u"jm"_s,
     .Caption = u"助记码"_s,
     .ObjectName = u"edtJm"_s,
     .FieldType = TZiLiaoField::Mnemonic,
     .MaxLength = 50,
     .MnemonicOf = u"ygxm"_s},
    {.Column = u"ygxm"_s,
     .Caption = u"员工姓名"_s,
     .ObjectName = u"edtYgxm"_s,
     .MaxLength = 16,
     .EmptyMessage = u"员工姓名不能为空！"_s},
    {.Column = u"xb"_s,
     .Caption = u"性别"_s,
     .ObjectName = u"cbbXb"_s,
     .FieldType = TZiLiaoField::Choice,
     .Items = XbItems},
    {.Column = u"lbbh"_s, .Caption = u"类别"_s, .FieldType = TZiLiaoField::Category},
    {.Column = u"csrq"_s, .Caption = u"出生日期"_s, .ObjectName = u"dtpCsrq"_s, .FieldType = TZiLiaoField::Date},
    {.Column = u"rqrq"_s, .Caption = u"入企日期"_s, .ObjectName = u"dtpRqrq"_s, .FieldType = TZiLiaoField::Date},
    {.Column = u"sfzh"_s, .Caption = u"身份证号"_s, .ObjectName = u"edtSfzh"_s, .MaxLength = 18},
    {.Column = u"sjhm"_s, .Caption = u"手机号码"_s, .ObjectName = u"edtSjhm"_s, .MaxLength = 11},
    {.Column = u"dzyj"_s, .Caption = u"电子邮件"_s, .ObjectName = u"edtDzyj"_s, .MaxLength = 30},
    {.Column = u"bz"_s, .Caption = u"备注"_s, .ObjectName = u"edtBz"_s, .MaxLength = 50},
};

// The ten columns of Fields stand in both lists in the same order, with Id added in front for the
// insert.
const TJiBenZiLiaoXinXiKind Kind{
    .Caption = u"员工资料"_s,
    .Name = u"YgzlXxSname"_s,
    .GuanLi = YuanGonZiLiao,
    .ReloadFun = u"fun_ygxxxq"_s,
    .Fields = Fields,
    .InsertColumns = u"Id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm"_s,
    .UpdateColumns = u"ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm"_s,
    .FirstFocus = u"jm"_s,
    .SaveOnEnter = u"bz"_s,
};

} // namespace

// Each lookup has to suit the field's type in the table: comboBox for the Choice field, dateEdit
// for the Date fields, lineEdit for the text and mnemonic ones.
TFrmYuanGonZiLiaoXinXi::TFrmYuanGonZiLiaoXinXi(QWidget *parent)
    : TFrmJiBenZiLiaoXinXiBase(Kind, parent), edtJm(lineEdit(u"jm")), edtYgxm(lineEdit(u"ygxm")),
      cbbXb(comboBox(u"xb")), dtpCsrq(dateEdit(u"csrq")), dtpRqrq(dateEdit(u"rqrq")), edtSfzh(lineEdit(u"sfzh")),
      edtSjhm(lineEdit(u"sjhm")), edtDzyj(lineEdit(u"dzyj")), edtBz(lineEdit(u"bz"))
{}

bool TFrmYuanGonZiLiaoXinXi::SaveToDb()
{
    // The base saves first, so a refused or failed save leaves the session name as it was.
    if (!TFrmJiBenZiLiaoXinXiBase::SaveToDb())
        return false;
    // The gateway checks every later batch against the operator's name: it must follow the rename.
    if (!CurUser.ID.isEmpty() && CurUser.ID == IDValue)
        CurUser.Name = edtYgxm->text();
    return true;
}
