// The master-data entry form on a real account set, through the partner form: the four modes, the save
// sequence with its notification, the messages of failed saves, staying open for the next record, the
// category row, Enter, the pinyin button, and text reaching the database exactly as typed.

#include "masterdata/tfrmfenleixuanze.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmwanglaidanweixinxi.h"
#include "masterformsupport.h"

#include "common/utils.h"
#include "gateway/settingkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace masterform;

namespace {

const QString KeHuJiaId = u"20170501000000001"_s; // 客户甲 of the fixture

// The partner fields of a form, in the order of the form.
QList<QLineEdit *> partnerEdits(TFrmWangLaiDanWeiXinXi *f)
{
    // The order matters beyond this function: the limits and the select in pasteCutToLimits are
    // matched to these fields by position. The category path and code are left out and checked on
    // their own.
    return {f->edtDwmc, f->edtJm,   f->edtLxr, f->edtLxdh, f->edtCz, f->edtLxdz,
            f->edtKhh,  f->edtDzyx, f->edtZh,  f->edtSh,   f->edtBz};
}

// Gives each text field its own value, so that two swapped columns show up in the stored row. The
// name is set as passed, blanks included, and the category is left alone, so a new record has
// none.
void fillPartner(TFrmWangLaiDanWeiXinXi *f, const QString &name)
{
    f->edtDwmc->setText(name);
    f->edtJm->setText(u"jf"_s);
    f->edtLxr->setText(u"王五"_s);
    f->edtLxdh->setText(u"010-1234"_s);
    f->edtCz->setText(u"010-5678"_s);
    f->edtLxdz->setText(u"北京路1号"_s);
    f->edtKhh->setText(u"工商银行"_s);
    f->edtDzyx->setText(u"a@b.cn"_s);
    f->edtZh->setText(u"6222"_s);
    f->edtSh->setText(u"9111"_s);
    f->edtBz->setText(u"备注一"_s);
}

// A fixed clock far ahead of the real one, so ids are known in advance.
QDateTime fixedNow()
{
    // Standing still is as important as lying ahead: with the same time for every key, each new
    // key can only be told apart by counting on from the last one.
    return QDateTime(QDate(2099, 3, 4), QTime(5, 6, 7, 800));
}

// The key the next record made under the fixed clock gets (keys never repeat on an account set).
QString nextKey()
{
    // Asking for the last key uses one up, and with the clock standing still the next is one
    // millisecond later: after 20990304050607800 comes 20990304050607801. The prediction holds
    // only until somebody else takes a key, so it has to be made directly before the save it is
    // meant for.
    const QString last = Dm1->dmNewKey();
    return QDateTime::fromString(last, u"yyyyMMddHHmmsszzz"_s).addMSecs(1).toString(u"yyyyMMddHHmmsszzz"_s);
}

// A partner form whose reload asks for a column the record procedure does not return.
class BrokenReloadForm : public TFrmWangLaiDanWeiXinXi
{
public:
    // Counts the calls of FillCtrls, so that a test can see that a failed load is not tried again.
    int fills = 0;
    bool FillCtrls() override
    {
        // Counted before the load, so that an attempt that fails counts as well.
        ++fills;
        DataPacket row;
        if (!loadRecord(u"fun_wldwxq"_s, 2, row))
            return false;
        // The first column exists and the second does not, so the failure arises while the fields
        // are being filled, after the record itself was read.
        return copyRecord(row, {{edtDwmc, u"dwmc"}, {edtLxr, u"no_such_column"}});
    }
};

} // namespace

// The tests share one pattern: prepare sets mode, record and category of a form, runForm shows it
// and runs the lambda on the open form, and afterwards the messages, the table and the
// notifications are compared. A failed check inside a lambda leaves only the lambda, so what
// matters most is checked again outside.
class TestMasterForm : public QObject
{
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void wrongModeCloses_data();
    void wrongModeCloses();
    void missingRecordCloses();
    void readErrorCloses();
    void addPartner();
    void changePartner();
    void copyAddStaysOpenInMode3();
    void tickBoxRemembered();
    void requiredName_data();
    void requiredName();
    void saveErrors_data();
    void saveErrors();
    void duplicateIdThenRetry();
    void textsStoredAsTyped();
    void pasteCutToLimits();
    void unsavedRecordAsksBeforeClosing_data();
    void unsavedRecordAsksBeforeClosing();
    void enterMovesOnAndSaves();
    void pinyinButton();
    void categoryPicker();
    void layout();
};

void TestMasterForm::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("saveShown");
    QTest::addColumn<bool>("tickShown");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("name"); // what the name field shows once loaded

    QTest::newRow("view") << 1 << KeHuJiaId << u"客户资料信息 @ 查看"_s << false << false << true << u"客户甲"_s;
    // Adding has no record to load, so the id and the expected name are empty.
    QTest::newRow("add") << 2 << QString() << u"客户资料信息 @ 添加"_s << true << true << false << QString();
    // Copying loads the record like a change but is titled and saved as an addition, and it offers
    // the tick box for the next record.
    QTest::newRow("copy-add") << 3 << KeHuJiaId << u"客户资料信息 @ 添加"_s << true << true << false << u"客户甲"_s;
    QTest::newRow("change") << 4 << KeHuJiaId << u"客户资料信息 @ 修改"_s << true << false << false << u"客户甲"_s;
}

void TestMasterForm::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(bool, saveShown);
    QFETCH(bool, tickShown);
    QFETCH(bool, readOnly);
    QFETCH(QString, name);

    Session s;
    QVERIFY(s.ok);
    // The contact is set so that loading shows in a second field: modes 1, 3 and 4 must show 赵六,
    // mode 2 an empty field.
    s.set.execute(u"update wldwzl set lxr = '赵六', bz = '老客户' where id = '20170501000000001'"_s);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, mode, id);
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        // The caption appears in three places, which have to agree: the form, the dialog that
        // hosts it and the title label inside.
        QCOMPARE(f->windowTitle(), caption);
        QCOMPARE(f->hostDialog()->windowTitle(), caption);
        QCOMPARE(f->titleLabel()->text(), caption);
        QCOMPARE(f->btn1->isVisible(), saveShown);
        QCOMPARE(f->btn2->isVisible(), true);
        QCOMPARE(f->chkAfterSaveAdd->isVisible(), tickShown);
        QCOMPARE(f->edtDwmc->text(), name);
        QCOMPARE(f->edtLxr->text(), name.isEmpty() ? QString() : u"赵六"_s);
        for (QLineEdit *e : partnerEdits(f))
            QVERIFY2(e->isReadOnly() == readOnly, qPrintable(e->objectName()));
        QCOMPARE(f->btnLb->isEnabled(), !readOnly);
        QCOMPARE(f->btnPinYin->isEnabled(), !readOnly);
        // The path cannot be typed in any mode; it changes through the category button. The code
        // that is saved sits in edtLbbh, which stays hidden.
        QCOMPARE(f->edtLbPath->isReadOnly(), true);
        QCOMPARE(f->edtLbbh->isVisible(), false);
        if (readOnly) {
            // Enter in the remark saves only where saving is possible.
            f->edtBz->setFocus();
            QTest::keyClick(f->edtBz, Qt::Key_Return);
            QVERIFY(f->isVisible());
        }
        // Nothing was changed in any of the modes, so closing asks no question, and the message
        // list below has to be empty.
        f->btn2Click();
    });
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.allText()));
    QCOMPARE(s.scalar(u"select count(*) from wldwzl"_s).toInt(), 2);
    QVERIFY(s.takeNotifications().isEmpty());
}

void TestMasterForm::wrongModeCloses_data()
{
    QTest::addColumn<int>("mode");
    // The modes run from 1 to 4; these are the values just outside at either end.
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
}

void TestMasterForm::wrongModeCloses()
{
    QFETCH(int, mode);
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    // The id belongs to an existing record, so the mode is the only thing wrong and the message
    // cannot come from a failed load.
    prepare(form, mode, KeHuJiaId);
    QCOMPARE(runUntilClosed(form), int(QDialog::Rejected));
    QCOMPARE(answers.texts(), QStringList{u"载入参数选项错误！"_s});
}

void TestMasterForm::missingRecordCloses()
{
    Session s;
    QVERIFY(s.ok);
    // Mode 2 is not in the list because it opens without a record. The other three read one and
    // must close when it is not there.
    for (int mode : {1, 3, 4}) {
        // Made anew for each mode, so that every pass compares exactly one message.
        ScriptedAnswers answers;
        TFrmWangLaiDanWeiXinXi form;
        prepare(form, mode, u"20990101000000000"_s);
        QCOMPARE(runUntilClosed(form), int(QDialog::Rejected));
        QCOMPARE(answers.texts(), QStringList{u"此记录在数据库中不存在！"_s});
    }
}

void TestMasterForm::readErrorCloses()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    BrokenReloadForm form;
    // Mode 4 with an existing record gets the form as far as its own FillCtrls, where the unknown
    // column makes the load fail.
    prepare(form, 4, KeHuJiaId);
    QCOMPARE(runUntilClosed(form), int(QDialog::Rejected));
    QCOMPARE(form.fills, 1); // loaded once
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(answers.messages.first().kind, MessageKind::Error);
    QCOMPARE(answers.messages.first().text, u"数据读取错误!错误号为：201010080849"_s);
    // The user sees only the error number; the log holds the same number together with the name of
    // the column, which is what links a reported message to its cause.
    QFile log(s.set.logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY(logged.contains(u"201010080849"_s));
    QVERIFY(logged.contains(u"no_such_column"_s));
}

void TestMasterForm::addPartner()
{
    Session s;
    QVERIFY(s.ok);
    // Replaces the clock that keys are made from, so that the id in the expected statement can be
    // worked out beforehand.
    s.dm->clock = fixedNow;
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 2);
    QString follow, firstId, savedId;
    const int result = runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        // With the box unticked the save closes the form, which is what makes the result Accepted;
        // ticked, the form would stay open for another record.
        f->chkAfterSaveAdd->setChecked(false);
        fillPartner(f, u"  甲方公司 "_s);
        // The check is called directly, ahead of the save, because it changes the form: it writes
        // the trimmed name back into the field, and the statement built next reads it from there.
        QVERIFY(f->BeforeSaveCheck());
        QCOMPARE(f->edtDwmc->text(), u"甲方公司"_s); // trimmed
        QCOMPARE(QApplication::focusWidget(), f->edtJm);
        // This has to stand directly before SetSaveSql. Any key taken in between would make the
        // prediction one too low.
        const QString id = nextKey();
        // Building the statement has a side effect when adding: it takes a new key and leaves it
        // in IDValue. Nothing is sent to the database by this call.
        const QStringList cmds = f->SetSaveSql();
        QCOMPARE(f->IDValue, id);
        firstId = id;
        // An empty category is written as null without quotes, while the other values are quoted
        // texts.
        QCOMPARE(cmds, QStringList{u"insert into wldwzl(id, dwmc, khh, zh, sh, lxr,lxdh, cz, lxdz, dzyx, bz, lbbh, jm) "
                                   u"values ('"_s +
                                   id +
                                   u"','甲方公司','工商银行','6222','9111','王五','010-1234','010-5678','北京路1号',"
                                   u"'a@b.cn','备注一',null,'jf')"_s});
        // The follow-up select is built from the id in IDValue, so it is taken before the click,
        // which runs the save from the start and puts another id there.
        follow = f->SetCmdSql().join(u'|');
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        savedId = f->IDValue;
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    // The follow-up selects the kind's whole default column set of the record just written.
    QCOMPARE(follow, u"select DWMC,KHH,ZH,SH,LXR,LXDH,LXDZ,DZYX,BZ,LBBH,JM,ID,CZ from wldwzl where id = '"_s + firstId +
                         u"'"_s);
    // Every attempt takes a fresh id.
    QVERIFY(savedId > firstId);
    QCOMPARE(savedId.size(), 17);

    const DataPacket row = s.set.query(u"select id, dwmc, khh, zh, sh, lxr, lxdh, cz, lxdz, dzyx, bz, lbbh, jm "
                                       u"from wldwzl where dwmc = '甲方公司'"_s);
    QCOMPARE(row.rowCount(), 1);
    const QStringList expected{savedId,       u"甲方公司"_s, u"工商银行"_s,  u"6222"_s,   u"9111"_s,  u"王五"_s,
                               u"010-1234"_s, u"010-5678"_s, u"北京路1号"_s, u"a@b.cn"_s, u"备注一"_s};
    // The eleven expected values follow the first eleven columns of the select by position. The
    // last two, lbbh and jm, are checked by name below.
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(row.value(0, c).toString(), expected.at(c));
    QVERIFY(row.value(0, u"lbbh").isNull()); // no category: null, listed under the root
    QCOMPARE(row.value(0, u"jm").toString(), u"jf"_s);

    // One notification: 1134 for wldwzl from the opener, with the new row as the list selects it.
    const QList<TCommandInfo> cmds = s.takeNotifications();
    QCOMPARE(cmds.size(), 1);
    QCOMPARE(cmds.first().MessageID, int(MsgRecordAdded));
    QCOMPARE(cmds.first().Par1.toString(), u"wldwzl"_s);
    QCOMPARE(cmds.first().CtrlFormHandle, OpenerHandle);
    // The notification carries the record as XML, and it is read back here to compare values
    // instead of the text of the packet.
    DataPacket sent;
    QVERIFY(DataPacket::fromXml(cmds.first().neiRonPackets().value(0), sent));
    QCOMPARE(sent.rowCount(), 1);
    QCOMPARE(sent.value(0, u"ID").toString(), savedId);
    QCOMPARE(sent.value(0, u"DWMC").toString(), u"甲方公司"_s);
    QCOMPARE(sent.value(0, u"CZ").toString(), u"010-5678"_s);
}

void TestMasterForm::changePartner()
{
    Session s;
    QVERIFY(s.ok);
    // A2 lies below A1, so the path the form has to work out from the stored code is the root, 华北
    // and 北京.
    s.set.execute({u"insert into wldwfl(lbbh, lbmc, flbh) values ('A1', '华北', null)"_s,
                   u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A2', '北京', 'A1', 2)"_s,
                   u"update wldwzl set lbbh = 'A2', lxr = '赵六', jm = 'khj' where id = '20170501000000001'"_s});
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 4, KeHuJiaId);
    QStringList cmds;
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        QCOMPARE(f->edtDwmc->text(), u"客户甲"_s);
        QCOMPARE(f->edtLxr->text(), u"赵六"_s);
        QCOMPARE(f->edtJm->text(), u"khj"_s);
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\华北\\北京"_s);
        QCOMPARE(f->edtLbbh->text(), u"A2"_s);
        f->edtDwmc->setText(u"客户甲改"_s);
        f->edtBz->setText(u"改过"_s);
        // When changing, the statement keeps the id of the loaded record, so building it once more
        // before the click does not disturb the save.
        cmds = f->SetSaveSql();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // The update writes every field, changed or not, and empty fields as empty texts and not as
    // null. The category goes along with the code it was loaded with, A2.
    QCOMPARE(cmds, QStringList{u"update wldwzl set   dwmc = '客户甲改', khh = '', zh = '', sh = '', lxr = '赵六', "
                               u"lxdh = '', cz = '', lxdz = '', dzyx = '', bz = '改过', lbbh = 'A2', jm = 'khj' "
                               u"where id = '20170501000000001'"_s});
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(form.IDValue, KeHuJiaId);
    QCOMPARE(s.scalar(u"select dwmc from wldwzl where id = '20170501000000001'"_s).toString(), u"客户甲改"_s);
    QCOMPARE(s.scalar(u"select bz from wldwzl where id = '20170501000000001'"_s).toString(), u"改过"_s);
    // Still the two partners of the fixture: a change must not leave a second row behind.
    QCOMPARE(s.scalar(u"select count(*) from wldwzl"_s).toInt(), 2);
    const QList<TCommandInfo> sent = s.takeNotifications();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().MessageID, int(MsgRecordChanged));
    QCOMPARE(sent.first().Par1.toString(), u"wldwzl"_s);
    QCOMPARE(sent.first().CtrlFormHandle, OpenerHandle);
}

void TestMasterForm::copyAddStaysOpenInMode3()
{
    Session s;
    QVERIFY(s.ok);
    // Category, contact and bank are given to the source record so that the first copy has
    // something to carry over and the second record can be seen to lack it.
    s.set.execute({u"insert into wldwfl(lbbh, lbmc, flbh) values ('A1', '华北', null)"_s,
                   u"update wldwzl set lbbh = 'A1', lxr = '赵六', khh = '建行' where id = '20170501000000001'"_s});
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 3, KeHuJiaId);
    QStringList ids;
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        QVERIFY(f->chkAfterSaveAdd->isChecked()); // ticked by default
        QCOMPARE(f->edtLxr->text(), u"赵六"_s);
        f->edtDwmc->setText(u"客户丙"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        // The id is read after the click because the save itself makes it. Until then IDValue does
        // not hold the id of the new record.
        ids << f->IDValue;
        // Saved, emptied, still open for the next record in the same mode.
        QVERIFY(f->isVisible());
        // The mode stays 3, but the source is not loaded again: the fields are empty, so the
        // second record starts from nothing and not from another copy.
        QCOMPARE(f->DanJuXianShiFangShi, 3);
        QCOMPARE(f->windowTitle(), u"客户资料信息 @ 添加"_s);
        for (QLineEdit *e : partnerEdits(f))
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(f->edtLbPath->text().isEmpty());
        QVERIFY(f->edtLbbh->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f->edtDwmc);
        // The next record gets a new id and no category.
        f->edtDwmc->setText(u"客户丁"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        ids << f->IDValue;
        QVERIFY(f->isVisible());
        // The second save emptied the form again, so there is nothing unsaved and cancelling asks
        // no question; the message list below holds only the two saves.
        f->btn2Click();
    });
    QCOMPARE(answers.texts(), (QStringList{u"保存成功！"_s, u"保存成功！"_s}));
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids.at(0) != ids.at(1));
    // A copy must never be written under the id of its source, or 客户甲 would be lost.
    QVERIFY(!ids.contains(KeHuJiaId));
    const DataPacket rows =
        s.set.query(u"select id, dwmc, lxr, khh, lbbh from wldwzl where dwmc in ('客户丙', '客户丁') "
                    u"order by id"_s);
    // Later keys are greater, so ordering by id returns the rows in the order they were saved.
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, u"id").toString(), ids.at(0));
    QCOMPARE(rows.value(0, u"lxr").toString(), u"赵六"_s); // copied from 客户甲
    QCOMPARE(rows.value(0, u"khh").toString(), u"建行"_s);
    QCOMPARE(rows.value(0, u"lbbh").toString(), u"A1"_s);
    QCOMPARE(rows.value(1, u"id").toString(), ids.at(1));
    // Passes for null as well as for an empty text, whereas the category on the next line has to
    // be null.
    QVERIFY(rows.value(1, u"lxr").toString().isEmpty());
    QVERIFY(rows.value(1, u"lbbh").isNull());
    const QList<TCommandInfo> sent = s.takeNotifications();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).MessageID, int(MsgRecordAdded));
    QCOMPARE(sent.at(1).MessageID, int(MsgRecordAdded));
}

void TestMasterForm::tickBoxRemembered()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    {
        // Each part has its own form object, so the state of the box in the second one can only
        // come from the stored setting.
        TFrmWangLaiDanWeiXinXi form;
        prepare(form, 2);
        const int result = runForm<TFrmWangLaiDanWeiXinXi>(form, [](TFrmWangLaiDanWeiXinXi *f) {
            QVERIFY(f->chkAfterSaveAdd->isChecked());
            f->chkAfterSaveAdd->setChecked(false);
            f->edtDwmc->setText(u"客户戊"_s);
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        });
        // Not ticked: the form closed after the save.
        QCOMPARE(result, int(QDialog::Accepted));
    }
    // The setting holds 0 for unticked and 1 for ticked. Both ways of leaving the form are
    // covered: the save has to write the 0 here, the cancel further down the 1.
    QCOMPARE(SetIni::ChkAfterSaveAdd.read(CurZtInfo.IniFile, u"WldwXxSname"_s, -1), 0);
    {
        TFrmWangLaiDanWeiXinXi form;
        prepare(form, 2);
        runForm<TFrmWangLaiDanWeiXinXi>(form, [](TFrmWangLaiDanWeiXinXi *f) {
            QVERIFY(!f->chkAfterSaveAdd->isChecked());
            f->chkAfterSaveAdd->setChecked(true);
            f->btn2Click(); // cancel also writes the tick box
        });
    }
    QCOMPARE(SetIni::ChkAfterSaveAdd.read(CurZtInfo.IniFile, u"WldwXxSname"_s, -1), 1);
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(s.scalar(u"select count(*) from wldwzl where dwmc = '客户戊'"_s).toInt(), 1);
}

void TestMasterForm::requiredName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // Blanks alone count as empty, since the name is trimmed before it is checked.
    QTest::newRow("blanks") << u"   "_s;
}

void TestMasterForm::requiredName()
{
    QFETCH(QString, name);
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 2);
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->edtDwmc->setText(name);
        f->edtLxr->setText(u"王五"_s);
        // The focus is moved away from the name first; otherwise the check below would pass even
        // if the refusal did not bring it back.
        f->edtBz->setFocus();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->edtDwmc);
        QCOMPARE(f->edtLxr->text(), u"王五"_s);
    });
    // Closing the form with the refused input asks first (the script answers yes).
    QCOMPARE(answers.texts(), (QStringList{u"单位名称不能为空！"_s, u"当前资料尚未保存，确定放弃修改吗？"_s}));
    QCOMPARE(s.scalar(u"select count(*) from wldwzl"_s).toInt(), 2);
    QVERIFY(s.takeNotifications().isEmpty());
}

void TestMasterForm::saveErrors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    // Running them only after loading puts the form in the position of a user whose data is
    // changed by somebody else while the form is open.
    QTest::addColumn<QStringList>("arrange"); // statements run after the form was loaded
    QTest::addColumn<QString>("message");

    QTest::newRow("category deleted meanwhile")
        << 2 << u"客户丙"_s << QStringList{u"delete from wldwfl where lbbh = 'A1'"_s} << u"所属分类不存在！"_s;
    QTest::newRow("category deleted, change")
        << 4 << u"客户甲"_s << QStringList{u"delete from wldwfl where lbbh = 'A1'"_s} << u"所属分类不存在！"_s;
    // An update that finds no row is no error for the database, so the form has to notice by
    // itself that nothing was changed and say so instead of reporting success.
    QTest::newRow("record deleted meanwhile, change")
        << 4 << u"客户甲改"_s << QStringList{u"delete from wldwzl where id = '20170501000000001'"_s}
        << u"此记录在数据库中已不存在（可能已被其他操作员删除），未能保存！"_s;
    // 客户乙 is already in the fixture, so nothing needs arranging, and the test can compare the
    // whole database before and after.
    QTest::newRow("duplicate name") << 2 << u"客户乙"_s << QStringList() << u"数据库中已存在相同记录！"_s;
    // Names that differ only in the case of their letters count as the same: abc trading is
    // refused because ABC Trading exists.
    QTest::newRow("duplicate name, other letter case")
        << 2 << u"abc trading"_s << QStringList{u"insert into wldwzl(id, dwmc) values ('1', 'ABC Trading')"_s}
        << u"数据库中已存在相同记录！"_s;
    QTest::newRow("change to a name in use") << 4 << u"客户乙"_s << QStringList() << u"数据库中已存在相同记录！"_s;
    // qx is a text with one character for each permission. 26 ones, a zero and 17 ones make 44
    // characters with only the one at index 26 switched off, which is adding partners.
    QTest::newRow("no permission to add") << 2 << u"客户丙"_s
                                          << QStringList{u"update ygzl set qx = '"_s + QString(26, u'1') + u"0"_s +
                                                         QString(17, u'1') + u"' where ygxm = '默认员工'"_s}
                                          << u"保存到数据库失败！a该操作需要：客户添加 权限"_s;
    // The zero is one place further on, at index 27 of the same 44 characters, and takes away
    // changing partners while adding stays allowed.
    QTest::newRow("no permission to change") << 4 << u"客户甲"_s
                                             << QStringList{u"update ygzl set qx = '"_s + QString(27, u'1') + u"0"_s +
                                                            QString(16, u'1') + u"' where ygxm = '默认员工'"_s}
                                             << u"保存到数据库失败！a该操作需要：客户修改 权限"_s;
}

void TestMasterForm::saveErrors()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QStringList, arrange);
    QFETCH(QString, message);

    Session s;
    QVERIFY(s.ok);
    // 客户甲 is under 华南; every save below goes under 华北 (preset, or chosen after loading).
    s.set.execute({u"insert into wldwfl(lbbh, lbmc, flbh) values ('A1', '华北', null)"_s,
                   u"insert into wldwfl(lbbh, lbmc, flbh) values ('B1', '华南', null)"_s,
                   u"update wldwzl set lbbh = 'B1' where id = '20170501000000001'"_s});
    // Taken after the categories are in place and before the form opens, so any difference later
    // comes from the form or from the arranged statements.
    const QString before = DumpAllTables(s.set.dataFile());
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, mode, mode == 4 ? KeHuJiaId : QString(), u"A1"_s, u"(所有)\\华北"_s);
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        // The preset category counts only for a new record. When changing, the form shows B1, the
        // category of the record, although A1 was passed to prepare.
        QCOMPARE(f->edtLbbh->text(), mode == 4 ? u"B1"_s : u"A1"_s);
        // Sets code and path as picking 华北 would, so that in both modes the save refers to A1, the
        // category that some rows delete.
        f->edtLbbh->setText(u"A1"_s);
        f->edtLbPath->setText(u"(所有)\\华北"_s);
        s.set.execute(arrange);
        f->edtDwmc->setText(name);
        f->edtLxr->setText(u"王五"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        // The form stays open with what was typed.
        QVERIFY(f->isVisible());
        QCOMPARE(f->edtDwmc->text(), name);
        QCOMPARE(f->edtLxr->text(), u"王五"_s);
        QCOMPARE(f->edtLbbh->text(), u"A1"_s);
    });
    // The second text is the question asked when the form is closed after the lambda: a refused
    // save leaves the record unsaved.
    QCOMPARE(answers.texts(), (QStringList{message, u"当前资料尚未保存，确定放弃修改吗？"_s}));
    QVERIFY(s.takeNotifications().isEmpty());
    // Nothing written but what the test arranged.
    if (arrange.isEmpty())
        QCOMPARE(DumpAllTables(s.set.dataFile()), before);
    // 王五 was typed in every case and is in none of the arranged rows, so a single hit would mean
    // that part of a refused record was written.
    QCOMPARE(s.scalar(u"select count(*) from wldwzl where lxr = '王五'"_s).toInt(), 0);
}

void TestMasterForm::duplicateIdThenRetry()
{
    // Two records made within the same millisecond (here: a row another program stored under the id this
    // save gets) collide on the key; the retry takes a new id.
    Session s;
    QVERIFY(s.ok);
    s.dm->clock = fixedNow;
    // The key is worked out before the form opens and holds only if opening it takes none. The
    // comparison of IDValue with it after the first click confirms that.
    const QString taken = nextKey();
    // The form's first save gets `taken`.
    s.set.execute(u"insert into wldwzl(id, dwmc) values ('"_s + taken + u"', '别的程序')"_s);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 2);
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        f->edtDwmc->setText(u"客户丙"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QVERIFY(f->isVisible());
        QCOMPARE(f->IDValue, taken);
        // Pressing the button again is enough: each attempt builds its statement anew and takes
        // the next key, and the typed name is still in the field.
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    QCOMPARE(answers.texts(), (QStringList{u"数据库中已存在相同记录！"_s, u"保存成功！"_s}));
    QVERIFY(form.IDValue != taken);
    QCOMPARE(s.scalar(u"select dwmc from wldwzl where id = '"_s + form.IDValue + u"'"_s).toString(), u"客户丙"_s);
    // The row of the other program must keep its name; the retry adds a row and does not overwrite
    // the one that was in the way.
    QCOMPARE(s.scalar(u"select dwmc from wldwzl where id = '"_s + taken + u"'"_s).toString(), u"别的程序"_s);
}

void TestMasterForm::textsStoredAsTyped()
{
    // Each text would go wrong somewhere if it were put into a statement without care: a quote
    // ends a literal, two quotes collapse into one, and percent sign, underscore and backslash
    // have meanings of their own in patterns or escapes.
    const QStringList texts{
        u"O'Brien 100%_公司"_s, u"'); delete from wldwzl; --"_s, u"a''b"_s, u"50%_off"_s, u"C:\\temp\\x"_s,
        u"\"引号\""_s};
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    QStringList ids;
    for (const QString &t : texts) {
        TFrmWangLaiDanWeiXinXi form;
        prepare(form, 2);
        runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
            f->chkAfterSaveAdd->setChecked(false);
            // Every field gets the text as far as it fits. The second text has 26 characters: the
            // name takes it whole, the contact, which holds ten, ends after the word delete, so
            // the cut falls in the middle of the text that must stay harmless.
            for (QLineEdit *e : partnerEdits(f))
                e->setText(t.left(e->maxLength()));
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        });
        ids << form.IDValue;
    }
    QCOMPARE(answers.texts(), QStringList(texts.size(), u"保存成功！"_s));
    // Two partners from the fixture and one for each of the six texts make eight. Had the delete
    // in the second text been run as a statement, rows would be missing here.
    QCOMPARE(s.scalar(u"select count(*) from wldwzl"_s).toInt(), 2 + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const DataPacket row =
            s.set.query(u"select dwmc, jm, lxr, cz, bz from wldwzl where id = '"_s + ids.at(i) + u"'"_s);
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.value(0, u"dwmc").toString(), texts.at(i));
        QCOMPARE(row.value(0, u"lxr").toString(), texts.at(i).left(10));
        QCOMPARE(row.value(0, u"bz").toString(), texts.at(i));
        // And back into the form as it was typed.
        TFrmWangLaiDanWeiXinXi form;
        // Opened for viewing, so that the way back from the database into the fields is checked
        // without saving once more.
        prepare(form, 1, ids.at(i));
        runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
            QCOMPARE(f->edtDwmc->text(), texts.at(i));
            QCOMPARE(f->edtCz->text(), texts.at(i).left(20));
            f->btn2Click();
        });
    }
}

void TestMasterForm::pasteCutToLimits()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 2);
    const QString huge = longText(5000);
    // One limit for each field in the order of partnerEdits: 10 for the contact, 20 for the fax,
    // 50 for the rest.
    const QList<int> limits{50, 50, 10, 50, 20, 50, 50, 50, 50, 50, 50};
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        const QList<QLineEdit *> edits = partnerEdits(f);
        QCOMPARE(edits.size(), limits.size());
        for (int i = 0; i < edits.size(); ++i) {
            // Pasting goes through the field's input handling as for a user, and the field itself
            // has to cut 5,000 characters down to its limit.
            paste(edits.at(i), huge);
            QVERIFY2(edits.at(i)->text() == huge.left(limits.at(i)), qPrintable(edits.at(i)->objectName()));
        }
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // Every limit fits its column: the longest record is stored whole.
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    // The columns are selected in the order of partnerEdits, so that one index serves the limits
    // and the stored values.
    const DataPacket row =
        s.set.query(u"select dwmc, jm, lxr, lxdh, cz, lxdz, khh, dzyx, zh, sh, bz from wldwzl where id = '"_s +
                    form.IDValue + u"'"_s);
    QCOMPARE(row.rowCount(), 1);
    for (int c = 0; c < limits.size(); ++c)
        QCOMPARE(row.value(0, c).toString(), huge.left(limits.at(c)));
}

// Escape or 取消 on a form with changes that were not saved asks first; No keeps the form and the input. A
// form without changes closes without a word.
void TestMasterForm::unsavedRecordAsksBeforeClosing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("byEscape");
    // Both ways out and both modes appear once with and once without changes, so a question asked
    // too often is noticed as well as one that is missing.
    QTest::newRow("new, untouched, Escape") << 2 << false << true;
    QTest::newRow("change, untouched, 取消") << 4 << false << false;
    QTest::newRow("new, typed, Escape") << 2 << true << true;
    QTest::newRow("change, typed, 取消") << 4 << true << false;
}

void TestMasterForm::unsavedRecordAsksBeforeClosing()
{
    QFETCH(int, mode);
    QFETCH(bool, changed);
    QFETCH(bool, byEscape);
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, mode, mode == 4 ? KeHuJiaId : QString());
    // Escape is sent to a field and not to the dialog, so it has to find its way up from where the
    // user is typing.
    auto closeIt = [&](TFrmWangLaiDanWeiXinXi *f) {
        if (byEscape)
            QTest::keyClick(f->edtLxr, Qt::Key_Escape);
        else
            QTest::mouseClick(f->btn2, Qt::LeftButton);
    };
    // Set only after the checks that follow the refused close, so the comparison at the end shows
    // that this part ran exactly when something was changed.
    bool stayed = false;
    const int result = runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->edtLxr->setFocus();
        if (changed) {
            f->edtLxr->setText(u"王五"_s);
            // Queues a No for the next question only. The second attempt to close then gets the
            // default Yes and ends the form.
            answers.answer({false});
            closeIt(f);
            QVERIFY(f->isVisible());
            QCOMPARE(f->edtLxr->text(), u"王五"_s);
            stayed = true;
        }
        closeIt(f); // the default answer: yes
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(stayed, changed);
    // A changed form is closed twice and asks each time; an untouched one is closed once and asks
    // nothing.
    QCOMPARE(answers.texts(), changed ? QStringList(2, u"当前资料尚未保存，确定放弃修改吗？"_s) : QStringList());
    QCOMPARE(s.scalar(u"select count(*) from wldwzl where lxr = '王五'"_s).toInt(), 0);
}

void TestMasterForm::enterMovesOnAndSaves()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 2);
    QList<QWidget *> visited;
    const int result = runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        // Keyboard focus belongs to the active window, so the dialog is activated first. That may
        // take a moment, hence the waiting comparison on the next line.
        QApplication::setActiveWindow(f->hostDialog());
        QTRY_COMPARE(QApplication::focusWidget(), f->edtDwmc); // the name has the focus when the form opens
        f->edtDwmc->setText(u"乙方"_s);
        // Twelve stops: the eleven text fields and the category button. The bound also ends the
        // loop if Enter should go round in circles without ever saving.
        for (int i = 0; i < 12; ++i) {
            // Noted before the key is sent, because Enter moves the focus on.
            QWidget *w = QApplication::focusWidget();
            visited << w;
            QTest::keyClick(w, Qt::Key_Return);
            // Enter in the remark saves and, with the tick box off, closes the form; after that
            // there is no field left to send a key to.
            if (!f->isVisible())
                break;
        }
    });
    // Enter went through the fields in the order of the form (the category button included) and saved in
    // the remark.
    QCOMPARE(visited, (QList<QWidget *>{form.edtDwmc, form.edtJm, form.btnLb, form.edtLxr, form.edtLxdh, form.edtCz,
                                        form.edtLxdz, form.edtKhh, form.edtDzyx, form.edtZh, form.edtSh, form.edtBz}));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(s.scalar(u"select count(*) from wldwzl where dwmc = '乙方'"_s).toInt(), 1);
}

void TestMasterForm::pinyinButton()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    QString second;
    {
        TFrmWangLaiDanWeiXinXi form;
        prepare(form, 2);
        runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
            QCOMPARE(f->btnPinYin->text(), u"按拼音生成"_s);
            f->edtDwmc->setText(u"  螺丝钉五金店 A3 "_s);
            // An old value is put in first, to show that the button replaces the field and does
            // not add to it.
            f->edtJm->setText(u"旧的"_s);
            QTest::mouseClick(f->btnPinYin, Qt::LeftButton);
            // One letter for each character, blanks dropped and Latin letters made small: 螺丝钉五金店
            // gives lsdwjd, and A3 adds a3.
            QCOMPARE(f->edtJm->text(), u"lsdwjda3"_s);
            // The tick box is left on here, so the form stays open after the save and takes the
            // second record straight away.
            QTest::mouseClick(f->btn1, Qt::LeftButton);
            // Nothing is made unless the button is pressed.
            f->edtDwmc->setText(u"北京建材"_s);
            QTest::mouseClick(f->btn1, Qt::LeftButton);
            second = f->IDValue;
            f->btn2Click();
        });
    }
    // The row is found by the name without its outer blanks, while the blank inside the name is
    // kept.
    QCOMPARE(s.scalar(u"select jm from wldwzl where dwmc = '螺丝钉五金店 A3'"_s).toString(), u"lsdwjda3"_s);
    QCOMPARE(s.scalar(u"select jm from wldwzl where id = '"_s + second + u"'"_s).toString(), QString());
    // Viewing: the button is off and changes nothing.
    TFrmWangLaiDanWeiXinXi view;
    prepare(view, 1, second);
    runForm<TFrmWangLaiDanWeiXinXi>(view, [](TFrmWangLaiDanWeiXinXi *f) {
        QVERIFY(!f->btnPinYin->isEnabled());
        // Called on the button directly; a disabled button ignores this too, so the field has to
        // stay as it was.
        f->btnPinYin->click();
        QCOMPARE(f->edtJm->text(), QString());
        f->btn2Click();
    });
}

void TestMasterForm::categoryPicker()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute({u"insert into wldwfl(lbbh, lbmc, flbh) values ('A1', '华北', null)"_s,
                   u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A2', '北京', 'A1', 2)"_s,
                   u"insert into wldwfl(lbbh, lbmc, flbh) values ('B1', '华南', null)"_s});
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    // A new record can be opened with a category already chosen, given as code and path. The
    // picker then has to start at that code.
    prepare(form, 2, {}, u"B1"_s, u"(所有)\\华南"_s);
    QString preselected, pickerTable;
    // No permission has this value, so if the callback never runs, the comparison after the form
    // has closed fails.
    int pickerQx = -1;
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\华南"_s);
        QCOMPARE(f->edtLbbh->text(), u"B1"_s);
        // The click on btnLb returns only when the picker has closed, so what to do in the picker
        // must be registered before each click.
        ModalDriver picker;
        picker.whenModal<TfrmFenLeiXuanZe>([&](TfrmFenLeiXuanZe *p) {
            QTRY_VERIFY(p->tv1->findByCode(u"A2"_s));
            // Read before another node is made current, since it is meant to show what the form
            // preselected.
            preselected = p->tv1->currentCode();
            pickerTable = p->FlTb;
            pickerQx = p->FlTjQx;
            p->tv1->setCurrentItem(p->tv1->findByCode(u"A2"_s));
            QTest::mouseClick(p->btnSelect, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnLb, Qt::LeftButton);
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\华北\\北京"_s);
        QCOMPARE(f->edtLbbh->text(), u"A2"_s);
        // Cancelling the picker keeps the category.
        picker.whenModal<TfrmFenLeiXuanZe>(
            [](TfrmFenLeiXuanZe *p) { QTest::mouseClick(p->btnCancel, Qt::LeftButton); });
        QTest::mouseClick(f->btnLb, Qt::LeftButton);
        QCOMPARE(f->edtLbbh->text(), u"A2"_s);
        f->edtDwmc->setText(u"客户丙"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // Compared out here with values carried out of the callback, so they are checked even if the
    // callback ended early.
    QCOMPARE(preselected, u"B1"_s);
    QCOMPARE(pickerTable, u"wldwfl"_s);
    QCOMPARE(pickerQx, 25);
    // What reaches the table is the code picked the first time: opening the picker again and
    // cancelling it did not clear the field.
    QCOMPARE(s.scalar(u"select lbbh from wldwzl where dwmc = '客户丙'"_s).toString(), u"A2"_s);
    // Reloaded, the path is the tree's.
    TFrmWangLaiDanWeiXinXi view;
    prepare(view, 1, form.IDValue);
    runForm<TFrmWangLaiDanWeiXinXi>(view, [](TFrmWangLaiDanWeiXinXi *f) {
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\华北\\北京"_s);
        QCOMPARE(f->edtLbbh->text(), u"A2"_s);
        f->btn2Click();
    });
}

void TestMasterForm::layout()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmWangLaiDanWeiXinXi form;
    prepare(form, 4, KeHuJiaId);
    runForm<TFrmWangLaiDanWeiXinXi>(form, [&](TFrmWangLaiDanWeiXinXi *f) {
        QDialog *d = f->hostDialog();
        // A fixed-size dialog that shows every field whole.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        for (QLineEdit *e : partnerEdits(f)) {
            QVERIFY(e->isVisible());
            // The position of the field is converted to the coordinates of the form, whose
            // rectangle must contain the whole field; isVisible alone would also hold for one cut
            // off at the edge.
            QVERIFY(f->rect().contains(QRect(e->mapTo(f, QPoint(0, 0)), e->size())));
        }
        // A button narrower than its size hint would cut its caption, which differs in width with
        // the font.
        for (QPushButton *b : {f->btn1, f->btn2, f->btnLb, f->btnPinYin})
            QVERIFY(b->width() >= b->sizeHint().width());
        // The required name's label is red, the others are not.
        const QList<QLabel *> labels = f->findChildren<QLabel *>();
        QStringList red;
        // Collects the captions of all red labels instead of testing a single one, so a second
        // label turning red by mistake fails as well.
        for (QLabel *l : labels)
            if (l->palette().color(QPalette::WindowText) == QColor(Qt::red))
                red << l->text();
        QCOMPARE(red, QStringList{u"客户名称"_s});
        QVERIFY(d->grab().save(ScreenshotPath(u"form_wldw.png"_s)));
        f->btn2Click();
    });
}

QTEST_MAIN(TestMasterForm)
#include "tst_masterform.moc"
