// The named protocol between windows and the gateway: notification numbers, the permission table and the
// Set.Ini keys. The numbers, names and stored keys are shared with files and databases written before, so
// they are pinned here literally.

#include "gateway/installsettings.h"
#include "gateway/messageids.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/voclasses.h"

#include "common/inifile.h"
#include "common/utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Compares the gateway's named constants and typed keys with the literal numbers, names and stored
// texts written here. The test framework runs the private slots; one ending in _data fills a
// table, and the slot of the same name then runs once per row. The key tests share one pattern:
// write through the typed key into one file and through the plain Ini function into a second, then
// compare the two files byte for byte. The class has no fields and the key tests work in temporary
// directories, so the slots may run in any order.
class TstProtocol : public QObject
{
    Q_OBJECT

private slots:
    void messageIds_data();
    void messageIds();
    void notifications_data();
    void notifications();
    void notificationsSurviveTransferForm();

    void permissionTable_data();
    void permissionTable();
    void permissionGroups_data();
    void permissionGroups();
    void permissionConstants();

    void stringKeys_data();
    void stringKeys();
    void intAndBoolKeys();
    void windowKeys();
    void listKey();
    void installSettingsThroughKeys();

private:
    static QByteArray bytes(const QString &file);
};

// An unreadable file gives an empty array, so two missing files would compare equal. The callers
// therefore verify that both writes succeeded before they compare.
QByteArray TstProtocol::bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The numbers are written out instead of computed from a first value, so that an enumerator
// inserted or moved in the header makes the rows behind it fail.
void TstProtocol::messageIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("number");

    // Two separate values: -1 addresses nobody, 0 is the empty message. A check for zero does not
    // cover both.
    QTest::newRow("for nobody") << int(MsgForNobody) << -1;
    QTest::newRow("empty") << int(MsgEmpty) << 0;
    QTest::newRow("category added") << int(MsgCategoryAdded) << 1131;
    QTest::newRow("category renamed") << int(MsgCategoryRenamed) << 1132;
    QTest::newRow("category deleted") << int(MsgCategoryDeleted) << 1133;
    QTest::newRow("record added") << int(MsgRecordAdded) << 1134;
    QTest::newRow("record changed") << int(MsgRecordChanged) << 1135;
    QTest::newRow("record deleted") << int(MsgRecordDeleted) << 1136;
    QTest::newRow("batch settled") << int(MsgBatchSettled) << 1137;
    QTest::newRow("settings changed") << int(MsgSettingsChanged) << 1138;
    QTest::newRow("operator added") << int(MsgOperatorAdded) << 1139;
    QTest::newRow("permissions changed") << int(MsgPermissionsChanged) << 1140;
    QTest::newRow("operator removed") << int(MsgOperatorRemoved) << 1141;
    // The numbers are not one unbroken run: 1141 is followed by 1146. Counting on from the row
    // before would give the wrong number here.
    QTest::newRow("excel imported") << int(MsgExcelImported) << 1146;
    QTest::newRow("root category deleted") << int(MsgRootCategoryDeleted) << 1147;
}

void TstProtocol::messageIds()
{
    QFETCH(int, id);
    QFETCH(int, number);
    QCOMPARE(id, number);
}

// A row holds a finished notification from one of the factory functions and the fields it must
// carry. A field the factory has no value for must stay an invalid QVariant; a variant holding an
// empty string would not compare equal to it.
void TstProtocol::notifications_data()
{
    QTest::addColumn<TCommandInfo>("cmd");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("par1");
    QTest::addColumn<QVariant>("par2");
    QTest::addColumn<quintptr>("origin");

    QTest::newRow("for nobody") << TCommandInfo::forNobody() << -1 << QVariant() << QVariant() << quintptr(0);
    QTest::newRow("settings changed") << TCommandInfo::settingsChanged() << 1138 << QVariant() << QVariant()
                                      << quintptr(0);
    // The second argument, 77, has to come back as CtrlFormHandle, and the name goes into Par1.
    // The factories called without such an argument must leave the handle at 0.
    QTest::newRow("operator added") << TCommandInfo::operatorAdded(u"张三"_s, 77) << 1139 << QVariant(u"张三"_s)
                                    << QVariant() << quintptr(77);
    QTest::newRow("operator removed") << TCommandInfo::operatorRemoved(u"李四"_s, 5) << 1141 << QVariant(u"李四"_s)
                                      << QVariant() << quintptr(5);
    // 4 + 40 = 44 characters, one for each permission in the table. Positions 3 and 4 are set, the
    // others are not.
    const QString qx = u"0011"_s + QString(40, u'0');
    QTest::newRow("permissions changed") << TCommandInfo::permissionsChanged(u"王五"_s, qx) << 1140
                                         << QVariant(u"王五"_s) << QVariant(qx) << quintptr(0);
}

void TstProtocol::notifications()
{
    QFETCH(TCommandInfo, cmd);
    QFETCH(int, id);
    QFETCH(QVariant, par1);
    QFETCH(QVariant, par2);
    QFETCH(quintptr, origin);

    QCOMPARE(cmd.MessageID, id);
    QCOMPARE(cmd.Par1, par1);
    QCOMPARE(cmd.Par2, par2);
    QCOMPARE(cmd.CtrlFormHandle, origin);
    // The gateway fills the content after the commit; a caller never does.
    QVERIFY(!cmd.NeiRon.isValid());
}

void TstProtocol::notificationsSurviveTransferForm()
{
    const TCommandInfo sent = TCommandInfo::permissionsChanged(u"王五"_s, u"0101"_s);
    const TCommandInfo back = TCommandInfo::CmdInfoFromOle(TCommandInfo::CmdInfoToOle(sent));
    QCOMPARE(back.MessageID, int(MsgPermissionsChanged));
    // The parameters are compared as text, so this pins the content that survives the round trip
    // and not the type of the variant that comes back.
    QCOMPARE(back.Par1.toString(), u"王五"_s);
    QCOMPARE(back.Par2.toString(), u"0101"_s);
}

// k is the position of a permission counted from 1. The same number picks the character in an
// operator's string of zeros and ones, so moving an entry would change what stored strings grant.
void TstProtocol::permissionTable_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("box");

    const QString sh = u"送货单管理"_s, qt = u"其它项目"_s, kh = u"客户资料管理"_s, yg = u"员工资料管理"_s,
                  sp = u"商品资料管理"_s;
    // name and box stay plain UTF-16 literals until the loop converts them. group is a QString so
    // that rows can share the five captions above, and {} leaves it null.
    struct Row
    {
        int k;
        const char16_t *name;
        QString group;
        const char16_t *box;
    };
    // Eight rows have neither group nor box text: 1, 2, 14, 15 and 41 to 44. The other 36 have
    // both.
    const Row rows[] = {
        {1, u"起", {}, u""},
        {2, u"无需", {}, u""},
        {3, u"系统设置", qt, u"系统设置"},
        {4, u"操作员管理", qt, u"操作员管理"},
        {5, u"编号规则设置", qt, u"单据编号规则设置"},
        {6, u"数据备份", qt, u"数据备份"},
        {7, u"数据恢复", qt, u"数据恢复"},
        {8, u"送货单添加", sh, u"添加"},
        {9, u"送货单修改", sh, u"修改"},
        {10, u"送货单删除", sh, u"删除"},
        {11, u"送货单审核", sh, u"审核"},
        {12, u"送货单反审", sh, u"反审"},
        {13, u"送货单打印", sh, u"打印"},
        {14, u"送货单作废", {}, u""},
        {15, u"送货单恢复", {}, u""},
        {16, u"送货单收款", sh, u"收款"},
        {17, u"送货单优惠", sh, u"优惠"},
        {18, u"送货单批量结账", sh, u"批量结账"},
        {19, u"商品分类添加", sp, u"分类添加"},
        {20, u"商品分类修改", sp, u"分类修改"},
        {21, u"商品添加", sp, u"资料添加"},
        {22, u"商品修改", sp, u"资料修改"},
        {23, u"商品删除", sp, u"分类/资料删除"},
        {24, u"商品资料导出", sp, u"资料导出"},
        {25, u"客户分类添加", kh, u"分类添加"},
        {26, u"客户分类修改", kh, u"分类修改"},
        {27, u"客户添加", kh, u"资料添加"},
        {28, u"客户修改", kh, u"资料修改"},
        {29, u"客户删除", kh, u"分类/资料删除"},
        {30, u"客户资料导出", kh, u"资料导出"},
        {31, u"员工分类添加", yg, u"分类添加"},
        {32, u"员工分类修改", yg, u"分类修改"},
        {33, u"员工添加", yg, u"资料添加"},
        {34, u"员工修改", yg, u"资料修改"},
        {35, u"员工删除", yg, u"分类/资料删除"},
        {36, u"员工资料导出", yg, u"资料导出"},
        {37, u"生成对账单", sh, u"生成对账单"},
        {38, u"销售情况统计", sh, u"销售情况统计"},
        {39, u"打印模板管理", qt, u"打印模板管理"},
        {40, u"清除所有数据", qt, u"清除所有数据"},
        {41, u"论坛发贴", {}, u""},
        {42, u"论坛回贴", {}, u""},
        {43, u"论坛删贴", {}, u""},
        {44, u"止", {}, u""},
    };
    for (const Row &r : rows) {
        // The position becomes the row's name, so a failure report says which permission is wrong.
        QTest::addRow("%d", r.k) << r.k << QString::fromUtf16(r.name) << r.group << QString::fromUtf16(r.box);
    }
}

void TstProtocol::permissionTable()
{
    QFETCH(int, k);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, box);

    // The count comes first because the next line indexes the table with k - 1, and the rows run
    // up to k = 44.
    QCOMPARE(Qx::Count, 44);
    // The table counts from 0 and the positions from 1: k = 1 reads All[0] and k = 44 reads
    // All[43].
    const TQuanXian &q = Qx::All[k - 1];
    QCOMPARE(q.position, k);
    // An entry converts to its position, which lets it stand where a plain permission number is
    // expected.
    QCOMPARE(int(q), k);
    QCOMPARE(q.name.toString(), name);
    QCOMPARE(q.group.toString(), group);
    QCOMPARE(q.box.toString(), box);
    // The messages about a missing permission read the same table.
    QCOMPARE(QxName(k), name);
    // This array is indexed by the position itself: k = 3 reads QxNames[3], while the same
    // permission is Qx::All[2].
    QCOMPARE(QxNames[k], name);
}

// The five filled lists hold 11 + 7 + 6 + 6 + 6 = 36 positions, just the entries that have a box.
// The order counts as well, since lists are compared element by element: 37 and 38 belong to the
// first group although other groups lie between them and 18.
void TstProtocol::permissionGroups_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QList<int>>("positions");

    QTest::newRow("送货单管理") << u"送货单管理"_s << QList<int>{8, 9, 10, 11, 12, 13, 16, 17, 18, 37, 38};
    QTest::newRow("其它项目") << u"其它项目"_s << QList<int>{3, 4, 5, 6, 7, 39, 40};
    QTest::newRow("商品资料管理") << u"商品资料管理"_s << QList<int>{19, 20, 21, 22, 23, 24};
    QTest::newRow("客户资料管理") << u"客户资料管理"_s << QList<int>{25, 26, 27, 28, 29, 30};
    QTest::newRow("员工资料管理") << u"员工资料管理"_s << QList<int>{31, 32, 33, 34, 35, 36};
    // No entry of the table carries this caption. The lookup must answer with nothing instead of
    // failing.
    QTest::newRow("the hidden forum group has no boxes") << u"公司论坛"_s << QList<int>{};
    // Eight entries have no group, yet asking for no group must not return them. A lookup that
    // only compared captions would hand them out and break this row.
    QTest::newRow("no group") << QString() << QList<int>{};
}

void TstProtocol::permissionGroups()
{
    QFETCH(QString, group);
    QFETCH(QList<int>, positions);

    QList<int> got;
    for (const TQuanXian &q : Qx::inGroup(group))
        got.append(q.position);
    QCOMPARE(got, positions);
}

void TstProtocol::permissionConstants()
{
    // The constants the call sites use stand for the positions the permission test looks at.
    TUser u;
    // One character per permission, all zero at first. The next line sets index 4 - 1 = 3, so
    // position 4 is the only one granted.
    u.QuanXian = QString(Qx::Count, u'0');
    u.QuanXian[Qx::CaoZuoYuanGuanLi - 1] = u'1';
    QVERIFY(u.GetQuanXian(Qx::CaoZuoYuanGuanLi));
    // Position 2 is granted although its character is still '0': this permission holds whatever
    // the string says.
    QVERIFY(u.GetQuanXian(Qx::WuXu));
    // These two have a '0' in the string and no exception like the one above, so they are refused.
    QVERIFY(!u.GetQuanXian(Qx::XiTonSeZhi));
    QVERIFY(!u.GetQuanXian(Qx::BianHaoGuiZe));
    QCOMPARE(int(Qx::CaoZuoYuanGuanLi), 4);
    QCOMPARE(int(Qx::WuXu), 2);
    QCOMPARE(int(Qx::QingChuSuoYouSuJu), 40);
}

// index picks the key from the array in stringKeys. Rows and array must keep the same order, and a
// new key needs an entry in both.
void TstProtocol::stringKeys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");

    QTest::newRow("LastZangTao") << 0 << u"LastZangTao"_s << u"LastZangTao"_s << QString();
    QTest::newRow("LastUser") << 1 << u"FrmDenLu"_s << u"LastUser"_s << QString();
    QTest::newRow("Database User") << 2 << u"Database"_s << u"User"_s << u"sysdba"_s;
    QTest::newRow("Database Password") << 3 << u"Database"_s << u"Password"_s << u"plumbcord"_s;
    QTest::newRow("Database Charset") << 4 << u"Database"_s << u"Charset"_s << u"UTF8"_s;
    QTest::newRow("UpdateBaseUrl") << 5 << u"Install"_s << u"UpdateBaseUrl"_s << QString();
    QTest::newRow("UpdatePublicKey") << 6 << u"Install"_s << u"UpdatePublicKey"_s << QString();
    QTest::newRow("DefaultManagementPassword") << 7 << u"Install"_s << u"DefaultManagementPassword"_s << u"888"_s;
}

void TstProtocol::stringKeys()
{
    QFETCH(int, index);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    const IniKeyStr *keys[] = {
        &SetIni::LastZangTao, &SetIni::LastUser,      &SetIni::DbUser,          &SetIni::DbPassword,
        &SetIni::DbCharset,   &SetIni::UpdateBaseUrl, &SetIni::UpdatePublicKey, &SetIni::DefaultManagementPassword};
    const IniKeyStr &k = *keys[index];

    QTemporaryDir dir;
    // Both files have the same name and differ only in their folder. The temporary directory
    // starts out empty, so the two folders are made before anything is written.
    const QString typed = dir.filePath(u"a/Set.Ini"_s);
    const QString raw = dir.filePath(u"b/Set.Ini"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"a"_s)) && QDir().mkpath(dir.filePath(u"b"_s)));

    // The file does not exist yet, so the declared default comes back. The next check shows that a
    // key answered by its default still counts as absent.
    QCOMPARE(k.read(typed), def);
    QVERIFY(!k.exists(IniFile(typed)));

    // The value holds non-Latin characters and a blank, so the byte comparison below also covers
    // encoding and spacing.
    const QString value = u"甲公司 2号"_s;
    QVERIFY(k.write(typed, value));
    // The plain function takes the key before the section, the other way round from the columns of
    // the table.
    QVERIFY(IniWriteStr(key, section, value, raw));
    QCOMPARE(bytes(typed), bytes(raw));
    QCOMPARE(k.read(typed), value);
    QVERIFY(k.exists(IniFile(typed)));

    // A file an administrator wrote by hand reads the same.
    QVERIFY(IniWriteStr(key, section, u"other"_s, raw));
    QCOMPARE(k.read(raw), u"other"_s);
}

void TstProtocol::intAndBoolKeys()
{
    QTemporaryDir dir;
    // Each key first on its own in a new file, so that its section is written as declared.
    const QString typedBool = dir.filePath(u"bool.ini"_s);
    const QString rawBool = dir.filePath(u"bool-raw.ini"_s);
    const QString typedInt = dir.filePath(u"int.ini"_s);
    const QString rawInt = dir.filePath(u"int-raw.ini"_s);

    // Neither file exists yet, so both reads must give the declared defaults.
    QCOMPARE(SetIni::QiYonShiShiTiShi.read(typedBool), false);
    QCOMPARE(SetIni::ShiShiTiShiHangSu.read(typedInt), 10);

    QVERIFY(SetIni::QiYonShiShiTiShi.write(typedBool, true));
    // The Boolean is stored as the number 1 and not as a word, so code that reads it as an integer
    // gets the same answer.
    QVERIFY(IniWriteInt(u"QiYonShiShiTiShi"_s, u"sys"_s, 1, rawBool));
    QCOMPARE(bytes(typedBool), bytes(rawBool));
    QCOMPARE(SetIni::QiYonShiShiTiShi.read(typedBool), true);
    QVERIFY(SetIni::QiYonShiShiTiShi.write(typedBool, false));
    // false is written out as 0. Removing the key instead would also read as false, but the bytes
    // would then differ.
    QVERIFY(IniWriteInt(u"QiYonShiShiTiShi"_s, u"sys"_s, 0, rawBool));
    QCOMPARE(bytes(typedBool), bytes(rawBool));
    QCOMPARE(SetIni::QiYonShiShiTiShi.read(typedBool), false);

    // 25 differs from the default 10, so reading it back shows that the stored value was used.
    QVERIFY(SetIni::ShiShiTiShiHangSu.write(typedInt, 25));
    QVERIFY(IniWriteInt(u"ShiShiTiShiHangSu"_s, u"sys"_s, 25, rawInt));
    QCOMPARE(bytes(typedInt), bytes(rawInt));
    QCOMPARE(SetIni::ShiShiTiShiHangSu.read(typedInt), 25);

    // Both in one file, as the type-ahead dialog saves them.
    QVERIFY(SetIni::QiYonShiShiTiShi.write(typedInt, true));
    QVERIFY(IniWriteInt(u"QiYonShiShiTiShi"_s, u"sys"_s, 1, rawInt));
    QCOMPARE(bytes(typedInt), bytes(rawInt));
    QCOMPARE(SetIni::QiYonShiShiTiShi.read(typedInt), true);
    // Adding the second key to the section must leave the first one as it was.
    QCOMPARE(SetIni::ShiShiTiShiHangSu.read(typedInt), 25);

    // A value that is no number gives the declared default.
    QVERIFY(IniWriteStr(u"ShiShiTiShiHangSu"_s, u"sys"_s, u"zehn"_s, typedInt));
    // The text replaced the 25 stored before. The result is the default 10, neither 0 from a
    // failed conversion nor the old number.
    QCOMPARE(SetIni::ShiShiTiShiHangSu.read(typedInt), 10);
}

void TstProtocol::windowKeys()
{
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"Set.Ini"_s);
    const QString raw = dir.filePath(u"raw.ini"_s);

    // These keys have no fixed section or default. The caller passes the window's name as the
    // section, and the value to use when nothing is stored.
    QCOMPARE(SetIni::FormWidth.read(typed, u"FrmA"_s, 640), 640);
    QVERIFY(SetIni::FormWidth.write(typed, u"FrmA"_s, 800));
    QVERIFY(SetIni::FormHeight.write(typed, u"FrmA"_s, 600));
    QVERIFY(SetIni::FormWidth.write(typed, u"FrmB"_s, 300));
    QVERIFY(IniWriteInt(u"FormWidth"_s, u"FrmA"_s, 800, raw));
    QVERIFY(IniWriteInt(u"FormHeight"_s, u"FrmA"_s, 600, raw));
    QVERIFY(IniWriteInt(u"FormWidth"_s, u"FrmB"_s, 300, raw));
    QCOMPARE(bytes(typed), bytes(raw));

    // The fallback 1 differs from the stored sizes, so getting 1 here would show that the stored
    // value was not found.
    QCOMPARE(SetIni::FormWidth.read(typed, u"FrmA"_s, 1), 800);
    QCOMPARE(SetIni::FormHeight.read(typed, u"FrmA"_s, 1), 600);
    QCOMPARE(SetIni::FormWidth.read(typed, u"FrmB"_s, 1), 300);
    // Each window has its own section: B's height was never written.
    QCOMPARE(SetIni::FormHeight.read(typed, u"FrmB"_s, 480), 480);
}

void TstProtocol::listKey()
{
    // The default is one comma-separated text that read() splits: "dwmc,lxr" becomes two entries.
    static constexpr IniKeyList Fields{u"SortFields", u"FrmList", u"dwmc,lxr"};
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"Set.Ini"_s);
    const QString raw = dir.filePath(u"raw.ini"_s);

    // The extra parentheses are needed because the macro would take the comma inside the braces as
    // the start of another argument.
    QCOMPARE(Fields.read(typed), (QStringList{u"dwmc"_s, u"lxr"_s}));
    QVERIFY(Fields.write(typed, {u"a"_s, u"b"_s, u"c"_s}));
    QVERIFY(IniWriteStr(u"SortFields"_s, u"FrmList"_s, u"a,b,c"_s, raw));
    QCOMPARE(bytes(typed), bytes(raw));
    QCOMPARE(Fields.read(typed), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QCOMPARE(Fields.read(raw), IniReadStrList(u"SortFields"_s, u"FrmList"_s, raw, Fields.defaultList()));

    static constexpr IniKeyList Empty{u"Nothing", u"FrmList", u""};
    // The result is a list without entries, not a list holding one empty entry.
    QCOMPARE(Empty.read(typed), QStringList());
}

void TstProtocol::installSettingsThroughKeys()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Set.Ini"_s);

    // Defaults of the record are the declared ones.
    const InstallSettings defaults;
    // The expected value comes from the key's own declaration, so the record and the key cannot
    // drift apart unnoticed.
    QCOMPARE(defaults.dbUser, SetIni::DbUser.def.toString());
    QCOMPARE(defaults.defaultManagementPassword, u"888"_s);

    // An administrator's edit survives writing the missing keys; the rest get their defaults.
    QVERIFY(IniWriteStr(u"Charset"_s, u"Database"_s, u"GBK"_s, file));
    // Opened after the edit above, so writeMissing() finds Charset present and leaves it alone.
    IniFile ini(file);
    QVERIFY(defaults.writeMissing(ini));
    // A new IniFile is opened for loading, so the values come from what was written to disk and
    // not from the object used for writing.
    const InstallSettings loaded = InstallSettings::load(IniFile(file));
    QCOMPARE(loaded.dbCharset, u"GBK"_s);
    QCOMPARE(loaded.dbUser, u"sysdba"_s);
    QCOMPARE(loaded.dbPassword, u"plumbcord"_s);
    QCOMPARE(IniReadStr(u"DefaultManagementPassword"_s, u"Install"_s, file, QString()), u"888"_s);
    // This key is declared without a default text, so reading it could not tell an absent key from
    // an empty one. The check looks for the key's name instead.
    QVERIFY(IniFile(file).keys(u"Install"_s).contains(u"UpdateBaseUrl"_s));
}

// Runs the slots under a core application without a graphical one. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstProtocol)
#include "tst_protocol.moc"
