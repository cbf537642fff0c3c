// The settings of an account set: reading them at start-up, the system-settings dialog with its limits and
// its save through notification 1138, and the type-ahead settings in the account set's Set.Ini.

#include "common/lbzdsets.h"
#include "app/tfrmputonsezhi.h"
#include "app/tfrmxitonsezhi.h"
#include "app/tfrmzucuangkou.h"
#include "common/utils.h"
#include "gateway/commandreceiver.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;

    // Delivers every queued notification, as the data module's timer would.
    void deliverAll()
    {
        while (m_dm->deliverOne()) {
        }
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TestAccountSet>();
        QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
        m_dm = std::make_unique<TDm1>();
        QVERIFY(loginDefaultOperator(*m_dm, *m_set));
        CurXtszInfo = TXtszInfo();
    }
    void cleanup()
    {
        m_dm.reset();
        m_set.reset();
        CurUser = TUser();
        CurXtszInfo = TXtszInfo();
    }

    // GetXtSz: an empty xtsz gives the defaults, a row gives its values; the type-ahead keys come from the
    // account set's Set.Ini; the template database is opened.
    void readAtStartUp_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("expected"); // decimals, company name, switches, type-ahead
        QTest::newRow("empty table, no keys") << QString() << QString() << u"2/2/2 Quillon软件 111 0/10"_s;
        QTest::newRow("row and keys")
            << u"insert into xtsz(djxsw, slxsw, jexsw, gsm, gsdz, lxr, dh, cz, yb, wz, yj, ZDJXSP, ZDJXYG, ZDJXWLDW) "
               u"values (4, 3, 0, '甲公司', '地址', '王五', '123', '456', '100000', 'w.cn', 'a@b.cn', 0, 1, 0)"_s
            << u"[sys]\nQiYonShiShiTiShi=1\nShiShiTiShiHangSu=25\n"_s << u"4/3/0 甲公司 010 1/25"_s;
    }
    void readAtStartUp()
    {
        QFETCH(QString, row);
        QFETCH(QString, ini);
        QFETCH(QString, expected);
        if (!row.isEmpty())
            m_set->execute(row);
        if (!ini.isEmpty()) {
            QFile f(CurZtInfo.IniFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        CurXtszInfo.GonSiMin = u"不应留下"_s;
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false); // before show(), which would start the start-up sequence
        w.show();
        QVERIFY(w.GetXtSz());
        const TXtszInfo &x = CurXtszInfo;
        QCOMPARE(CurLbzdDecimals().DanJiaXiaoSu, x.DanJiaXiaoSu);
        QCOMPARE(CurLbzdDecimals().SuLiangXiaoSu, x.SuLiangXiaoSu);
        QCOMPARE(CurLbzdDecimals().JinEXiaoSu, x.JinEXiaoSu);
        const QString got = u"%1/%2/%3 %4 %5%6%7 %8/%9"_s.arg(x.DanJiaXiaoSu)
                                .arg(x.SuLiangXiaoSu)
                                .arg(x.JinEXiaoSu)
                                .arg(x.GonSiMin)
                                .arg(int(x.ZiDonJiXinSangPin))
                                .arg(int(x.ZiDonJiXinYuanGon))
                                .arg(int(x.ZiDonJiXinDanWei))
                                .arg(int(x.QiYonShiShiTiShi))
                                .arg(x.ShiShiTiShiHs);
        QCOMPARE(got, expected);
        QVERIFY(m_dm->SqlConXiangGuanSeZhi().isOpen());
        QVERIFY(w.isEnabled());
        QVERIFY(!w.pnl1->isVisible());
    }

    // Without its template database the settings read fails with the template database's message.
    void readWithoutTemplates()
    {
        QVERIFY(QFile::remove(CurZtInfo.Path + u"dymb.mdb"_s));
        ScriptedAnswers capture;
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false); // before show(), which would start the start-up sequence
        w.show();
        QVERIFY(!w.GetXtSz());
        QVERIFY(capture.allText().contains(
            u"读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"_s));
        QVERIFY(w.isEnabled());
        QVERIFY(!w.pnl1->isVisible());
    }

    void dialogLayout()
    {
        TFrmXiTonSeZhi dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), u"系统设置"_s);
        QCOMPARE(dlg.pgc1->count(), 3);
        QCOMPARE(dlg.pgc1->tabText(0), u"用户信息设置"_s);
        QCOMPARE(dlg.pgc1->tabText(1), u"数字精度设置"_s);
        QCOMPARE(dlg.pgc1->tabText(2), u"自动记忆"_s);
        QCOMPARE(dlg.pgc1->currentIndex(), 0);
        QCOMPARE(dlg.btnSave->text(), u"保存"_s);
        QCOMPARE(dlg.btnCancel->text(), u"取消"_s);
        QCOMPARE(
            dlg.lblNote->text().split(u'\n'),
            (QStringList{u"1、建议只在账套初建时修改小数位数，如在账套内已有单据记录"_s,
                         u"的情况下修改小数位数，将会影响已存在单据的计算精度。"_s, QString(),
                         u"2、本处所设置小数位影响的只是软件内的计算精度，并不影响打"_s,
                         u"印输出时的小数位数，打印输出时的小数位请在打印模板编辑中"_s, u"根据实际需要另行设置。"_s}));
        QCOMPARE(dlg.lblNote->palette().color(QPalette::WindowText), QColor(Qt::red));
        // The defaults of an empty table as the dialog shows them.
        QCOMPARE(dlg.edtGsm->text(), u"Quillon软件"_s);
        QCOMPARE(dlg.seDjxsw->value(), 2);
        QVERIFY(dlg.chkSp->isChecked() && dlg.chkYg->isChecked() && dlg.chkWldw->isChecked());

        // With SENDORA_SCREENSHOT_DIR set, every tab is saved there to be looked at.
        const QString dir = qEnvironmentVariable("SENDORA_SCREENSHOT_DIR");
        for (int i = 0; !dir.isEmpty() && i < dlg.pgc1->count(); ++i) {
            dlg.pgc1->setCurrentIndex(i);
            dlg.grab().save(dir + u"/xitonsezhi%1.png"_s.arg(i));
        }
        if (!dir.isEmpty()) {
            TFrmPuTonSeZhi other;
            other.show();
            other.grab().save(dir + u"/putonsezhi.png"_s);
        }
    }

    // Typing more than a box holds keeps its limit; the spins stay within 0..4.
    void limits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("公司名称") << u"edtGsm"_s << 50;
        QTest::newRow("联系地址") << u"edtGsdz"_s << 60;
        QTest::newRow("联系人") << u"edtLxr"_s << 10;
        QTest::newRow("联系电话") << u"edtDh"_s << 30;
        QTest::newRow("传真") << u"edtCz"_s << 20;
        QTest::newRow("邮编") << u"edtYb"_s << 6;
        QTest::newRow("公司网站") << u"edtWz"_s << 50;
        QTest::newRow("电子邮件") << u"edtYj"_s << 30;
    }
    void limits()
    {
        QFETCH(QString, box);
        QFETCH(int, maxLength);
        TFrmXiTonSeZhi dlg;
        dlg.show();
        auto *edit = dlg.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        dlg.pgc1->setCurrentIndex(0);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QString(maxLength + 5, u'a'));
        QCOMPARE(edit->text().size(), maxLength);
        // Characters, not bytes: Chinese text gets as many as Latin.
        edit->clear();
        edit->insert(QString(maxLength + 5, u'字'));
        QCOMPARE(edit->text(), QString(maxLength, u'字'));
        for (QSpinBox *spin : {dlg.seDjxsw, dlg.seSlxsw, dlg.seJexsw}) {
            QCOMPARE(spin->minimum(), 0);
            QCOMPARE(spin->maximum(), 4);
            spin->setValue(9);
            QCOMPARE(spin->value(), 4);
        }
    }

    // Saving replaces the xtsz row (texts trimmed, quotes kept), updates CurXtszInfo at once and, through
    // notification 1138, every open window; the data module's copy comes from the saved row.
    void saveRoundTrip()
    {
        m_set->execute(
            u"insert into xtsz(djxsw, slxsw, jexsw, gsm, ZDJXSP, ZDJXYG, ZDJXWLDW) values (2, 2, 2, '旧', 1, 1, 1)"_s);
        struct Receiver : ICommandReceiver
        {
            QList<TCommandInfo> got;
            void ExecuteCmd(const TCommandInfo &cmd) override { got << cmd; }
        } receiver;
        m_dm->registerReceiver(&receiver);

        TFrmXiTonSeZhi dlg;
        dlg.show();
        dlg.edtGsm->setText(u"  老王's 五金  "_s);
        dlg.edtYb->setText(u"100000"_s);
        dlg.seJexsw->setValue(0);
        dlg.seDjxsw->setValue(4);
        dlg.chkYg->setChecked(false);
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
        QVERIFY(dlg.HasSave);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(CurXtszInfo.GonSiMin, u"老王's 五金"_s);
        QCOMPARE(CurXtszInfo.JinEXiaoSu, 0);
        QCOMPARE(CurXtszInfo.ZiDonJiXinYuanGon, false);
        // The default column sets take the saved decimals.
        QCOMPARE(CurLbzdDecimals().DanJiaXiaoSu, 4);
        QCOMPARE(CurLbzdDecimals().JinEXiaoSu, 0);

        const DataPacket rows =
            m_set->query(u"select djxsw, slxsw, jexsw, gsm, yb, ZDJXSP, ZDJXYG, ZDJXWLDW from xtsz"_s);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), 4);
        QCOMPARE(rows.value(0, 2).toInt(), 0);
        QCOMPARE(rows.value(0, 3).toString(), u"老王's 五金"_s);
        QCOMPARE(rows.value(0, 4).toString(), u"100000"_s);
        QCOMPARE(rows.value(0, 5).toInt(), 1);
        QCOMPARE(rows.value(0, 6).toInt(), 0);

        // The notification carries the saved row; the data module copies decimals and texts from it.
        CurXtszInfo.JinEXiaoSu = 3;
        CurXtszInfo.GonSiMin = u"别处改过"_s;
        CurXtszInfo.ZiDonJiXinYuanGon = true; // switches are not taken from the notification
        deliverAll();
        m_dm->unregisterReceiver(&receiver);
        QCOMPARE(receiver.got.size(), 1);
        QCOMPARE(receiver.got.first().MessageID, 1138);
        QCOMPARE(CurXtszInfo.JinEXiaoSu, 0);
        QCOMPARE(CurXtszInfo.GonSiMin, u"老王's 五金"_s);
        QCOMPARE(CurXtszInfo.ZiDonJiXinYuanGon, true);
    }

    // A refused save keeps the old row, CurXtszInfo and the open dialog.
    void saveRefused()
    {
        m_set->execute(
            u"insert into xtsz(djxsw, slxsw, jexsw, gsm, ZDJXSP, ZDJXYG, ZDJXWLDW) values (2, 2, 2, '旧', 1, 1, 1)"_s);
        // The operator loses permission 3 in the database; the gateway re-reads it before the batch.
        m_set->execute(u"update ygzl set qx = '"_s + QString(44, u'1').replace(2, 1, u'0') +
                       u"' where ygxm = '默认员工'"_s);
        ScriptedAnswers capture;
        const TXtszInfo before = CurXtszInfo;
        TFrmXiTonSeZhi dlg;
        dlg.show();
        dlg.edtGsm->setText(u"新名称"_s);
        QVERIFY(!dlg.save());
        QVERIFY(!dlg.HasSave);
        QVERIFY(dlg.isVisible());
        QCOMPARE(capture.messages.size(), 1);
        QVERIFY2(capture.messages.first().text.startsWith(u"系统设置保存失败!"_s), qPrintable(capture.allText()));
        QCOMPARE(CurXtszInfo, before);
        QCOMPARE(m_set->scalar(u"select gsm from xtsz"_s).toString(), u"旧"_s);
        QCOMPARE(m_set->scalar(u"select count(*) from xtsz"_s).toInt(), 1);
    }

    void cancelKeepsEverything()
    {
        TFrmXiTonSeZhi dlg;
        dlg.show();
        dlg.edtGsm->setText(u"不保存"_s);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        QVERIFY(!dlg.HasSave);
        QCOMPARE(CurXtszInfo.GonSiMin, u"Quillon软件"_s);
        QCOMPARE(m_set->scalar(u"select count(*) from xtsz"_s).toInt(), 0);
    }

    // 杂项设置: the spin follows the tick box, stays within 1..100, and saving writes the account set's
    // Set.Ini (not the program-wide one).
    void typeAhead()
    {
        TFrmPuTonSeZhi dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), u"杂项设置"_s);
        QCOMPARE(dlg.pgc1->tabText(0), u"实时提示"_s);
        QVERIFY(!dlg.chkQiYon->isChecked());
        QVERIFY(!dlg.seHangSu->isEnabled());
        QCOMPARE(dlg.seHangSu->value(), 10);
        QTest::mouseClick(dlg.chkQiYon, Qt::LeftButton, {}, QPoint(6, dlg.chkQiYon->height() / 2));
        QVERIFY(dlg.seHangSu->isEnabled());
        QCOMPARE(dlg.seHangSu->minimum(), 1);
        QCOMPARE(dlg.seHangSu->maximum(), 100);
        dlg.seHangSu->setValue(0);
        QCOMPARE(dlg.seHangSu->value(), 1);
        dlg.seHangSu->setValue(150);
        QCOMPARE(dlg.seHangSu->value(), 100);
        dlg.seHangSu->setValue(30);
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
        QVERIFY(dlg.HasSave);
        QCOMPARE(IniReadStr(u"QiYonShiShiTiShi"_s, u"sys"_s, CurZtInfo.IniFile, {}), u"1"_s);
        QCOMPARE(IniReadInt(u"ShiShiTiShiHangSu"_s, u"sys"_s, CurZtInfo.IniFile, 0), 30);
        QVERIFY(IniReadStr(u"ShiShiTiShiHangSu"_s, u"sys"_s, AppInfo.IniFile, {}).isEmpty());
        QCOMPARE(CurXtszInfo.QiYonShiShiTiShi, true);
        QCOMPARE(CurXtszInfo.ShiShiTiShiHs, 30);

        // Shown again it starts from the saved values; cancelling changes nothing.
        TFrmPuTonSeZhi again;
        again.show();
        QVERIFY(again.chkQiYon->isChecked());
        QCOMPARE(again.seHangSu->value(), 30);
        QTest::mouseClick(again.chkQiYon, Qt::LeftButton, {}, QPoint(6, again.chkQiYon->height() / 2));
        QVERIFY(!again.seHangSu->isEnabled());
        QTest::mouseClick(again.btnCancel, Qt::LeftButton);
        QCOMPARE(IniReadStr(u"QiYonShiShiTiShi"_s, u"sys"_s, CurZtInfo.IniFile, {}), u"1"_s);
        QCOMPARE(CurXtszInfo.QiYonShiShiTiShi, true);
    }

    // A Set.Ini that cannot be written is reported; the dialog stays open and the session keeps its values.
    void typeAheadNotWritten()
    {
        // A folder in the file's place refuses writes whoever runs the test.
        QVERIFY(!QFileInfo::exists(CurZtInfo.IniFile) || QFile::remove(CurZtInfo.IniFile));
        QVERIFY(QDir().mkpath(CurZtInfo.IniFile));
        ScriptedAnswers capture;
        TFrmPuTonSeZhi dlg;
        dlg.show();
        QTest::mouseClick(dlg.chkQiYon, Qt::LeftButton, {}, QPoint(6, dlg.chkQiYon->height() / 2));
        dlg.seHangSu->setValue(30);
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
        QVERIFY(!dlg.HasSave);
        QVERIFY(dlg.isVisible());
        QCOMPARE(capture.messages.size(), 1);
        QVERIFY2(capture.messages.first().text.startsWith(u"杂项设置保存失败!"_s), qPrintable(capture.allText()));
        QCOMPARE(CurXtszInfo.QiYonShiShiTiShi, false);
        QCOMPARE(CurXtszInfo.ShiShiTiShiHs, 10);
        QVERIFY(QDir(CurZtInfo.IniFile).removeRecursively());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
