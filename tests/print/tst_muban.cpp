// The template chooser on a real template database: remembered choices, the checks of "打印" and "预览",
// adding templates from files (names a, a(1), a(2)), renaming, deleting, and the permission they need.

#include "printtestsupport.h"
#include "testfixtures.h"

#include "frame/filedialogs.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "print/dayinsupport.h"
#include "print/tfrmdanjumubanxuanze.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace PrintTest;

namespace {

// The kind most tests work with. It is both the mblx of the stored templates and the prefix of the
// remembered settings, such as ShdMbLastTemp.
const QString Kind = u"ShdMb"_s;
const QString Section = u"frmDanJuMuBanXuanZe"_s;

// Keeps the order of the list, so comparisons with it check the order as well as the names.
QStringList listed(const TfrmDanJuMuBanXuanZe *c)
{
    QStringList out;
    for (int i = 0; i < c->lst1->count(); ++i)
        out << c->lst1->item(i)->text();
    return out;
}

} // namespace

// Tests the chooser by itself, without the printing that follows. run() opens the caller's dialog
// and performs an action on it once its list is loaded; the dialog object outlives the call, so
// the test can read the result, template name and file from it afterwards. What the database holds
// is checked separately through stored(), because the list on screen and the table must agree
// after each change.
class TstMuBan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rememberedChoices_data();
    void rememberedChoices();
    void previewAndPrintRememberAndWriteTheWorkingFile_data();
    void previewAndPrintRememberAndWriteTheWorkingFile();
    void refusals();
    void noPrinterInstalled();
    void printSystemWithoutPrinters_data();
    void printSystemWithoutPrinters();
    void nothingElseRunsWhileTheListLoads();
    void closeBoxCancels();
    void kindWithoutTemplates();
    void addedNamesGetSuffixes();
    void addRefusesAFileThatIsNoTemplate();
    void managementNeedsPermission_data();
    void managementNeedsPermission();
    void renameAndDelete();
    void renameToATakenNameFails();

private:
    // Opens the chooser for `kind`, waits until it is filled, then runs `action` on it; the chooser is
    // closed afterwards when the action left it open.
    void run(TfrmDanJuMuBanXuanZe &dlg, const std::function<void(TfrmDanJuMuBanXuanZe *)> &action,
             const QString &kind = Kind);
    QStringList stored(const QString &kind = Kind) const;
    void addTemplate(const QString &name, const QByteArray &bytes, const QString &kind = Kind) const;

    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
    // Read by the printer setup whenever printers are asked for, so a test can change it after
    // init().
    QStringList printers{u"P1"_s, u"P2"_s};
};

void TstMuBan::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*dm, *set));
    QVERIFY(dm->ConToDyMbDb());
    // The same test object serves all tests, and one of them empties this list.
    printers = {u"P1"_s, u"P2"_s};
    DaYin::SetPrinterSetup(
        {.printers = [this] { return printers; }, .defaultPrinter = [] { return u"P1"_s; }, .outputPdf = {}});
    // The current printer outlives a test; cleared, it cannot pass for the choice of the next one.
    DaYin::SetCurrentPrinter({});
    addTemplate(u"a"_s, readFile(templateFile(u"shd_a4.srt"_s)));
    addTemplate(u"b"_s, readFile(templateFile(u"shd_241x140.srt"_s)));
    addTemplate(u"c"_s, readFile(templateFile(u"shd_241x93.srt"_s)));
    // Under another kind: it must not appear in the lists of Kind and must survive changes made to
    // them.
    addTemplate(u"x"_s, readFile(templateFile(u"shdjtj.srt"_s)), u"ShdjTjMb"_s);
}

void TstMuBan::cleanup()
{
    // The hooks capture local variables of the test that has just ended.
    SetFileDialogHook({});
    DaYin::SetPrinterSetup({});
    dm.reset();
    boxes.reset();
    set.reset();
}

void TstMuBan::addTemplate(const QString &name, const QByteArray &bytes, const QString &kind) const
{
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // Writes the row directly, without the chooser's permission check or its rules for names.
    att.execute(u"insert into dymb(mblx, mbm, mb) values (?, ?, ?)"_s, {kind, name, bytes});
}

QStringList TstMuBan::stored(const QString &kind) const
{
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // Sorted by the database, so the order can differ from the chooser's list, where added
    // templates stand at the end.
    const DataPacket p = att.query(u"select mbm from dymb where mblx = ? order by mbm"_s, {kind});
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r)
        out << p.value(r, 0).toString();
    return out;
}

// The action runs while showModalDialog() is still executing. If it leaves the chooser open,
// closeAfter closes it, which counts as cancelling.
void TstMuBan::run(TfrmDanJuMuBanXuanZe &dlg, const std::function<void(TfrmDanJuMuBanXuanZe *)> &action,
                   const QString &kind)
{
    bool seen = false;
    ModalDriver modals;
    modals.whenModal<TfrmDanJuMuBanXuanZe>(
        [&](TfrmDanJuMuBanXuanZe *c) {
            QTRY_VERIFY_WITH_TIMEOUT(c->ListLoaded, 30000); // a loaded machine may take longer than the default
            action(c);
        },
        {.title = u"请选择打印模板"_s, .closeAfter = true, .seen = &seen});
    // The start values are set first and the kind after them, both before the dialog opens,
    // because the list is loaded for that kind.
    dlg.ChuShiZhi();
    dlg.MuBanLeiXin = kind;
    dlg.showModalDialog();
    // Without this, a chooser that did not appear would skip every check in the action unnoticed.
    QVERIFY(seen);
}

// The first three columns are what the settings hold, the last three what the chooser must show.
void TstMuBan::rememberedChoices_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedCopies");
    QTest::addColumn<QString>("storedPrinter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("printer");

    QTest::newRow("all remembered") << u"b"_s << u"3"_s << u"P2"_s << u"b"_s << 3 << u"P2"_s;
    // With nothing stored the first template, one copy and the default printer are used.
    QTest::newRow("nothing remembered") << QString() << QString() << QString() << u"a"_s << 1 << u"P1"_s;
    QTest::newRow("copies 0") << u"c"_s << u"0"_s << u"P1"_s << u"c"_s << 1 << u"P1"_s;
    // Allowed are 1 to 10 copies. A value outside falls back to 1 and is not cut to the nearest
    // limit: 11 gives 1, not 10.
    QTest::newRow("copies 11") << u"c"_s << u"11"_s << u"P2"_s << u"c"_s << 1 << u"P2"_s;
    QTest::newRow("copies 10") << u"c"_s << u"10"_s << u"P2"_s << u"c"_s << 10 << u"P2"_s;
    QTest::newRow("copies not a number") << u"c"_s << u"zwei"_s << u"P2"_s << u"c"_s << 1 << u"P2"_s;
    // Each remembered value is judged on its own: the missing template and printer fall back to a
    // and P1, while the 2 copies are kept.
    QTest::newRow("deleted template, gone printer") << u"gone"_s << u"2"_s << u"P9"_s << u"a"_s << 2 << u"P1"_s;
}

void TstMuBan::rememberedChoices()
{
    QFETCH(QString, storedName);
    QFETCH(QString, storedCopies);
    QFETCH(QString, storedPrinter);
    QFETCH(QString, name);
    QFETCH(int, copies);
    QFETCH(QString, printer);

    const QString ini = CurZtInfo.IniFile;
    // Null leaves the key unwritten, which is not the same as storing an empty value.
    if (!storedName.isNull())
        IniWriteStr(Kind + u"LastTemp"_s, Section, storedName, ini);
    if (!storedCopies.isNull())
        IniWriteStr(Kind + u"SEdt1"_s, Section, storedCopies, ini);
    // The printer key has no kind in front: the printer is remembered for all kinds together,
    // template and copies for each one.
    if (!storedPrinter.isNull())
        IniWriteStr(u"Cbb1Text"_s, Section, storedPrinter, ini);
    // Another kind's choices are its own.
    IniWriteStr(u"ShdjTjMbLastTemp"_s, Section, u"x"_s, ini);
    IniWriteStr(u"ShdjTjMbSEdt1"_s, Section, u"7"_s, ini);

    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(c->lst1->currentItem()->text(), name);
        QCOMPARE(c->SEdt1->value(), copies);
        QCOMPARE(c->SEdt1->minimum(), 1);
        QCOMPARE(c->SEdt1->maximum(), 10);
        QCOMPARE(c->Cbb1->currentText(), printer);
        // The panel shown while the list loads must be gone once ListLoaded is set.
        QVERIFY(!c->pnl1->isVisible());
        c->hostDialog()->grab().save(ScreenshotPath(u"chooser.png"_s));
        QTest::mouseClick(c->btn2, Qt::LeftButton);
    });
    // A cancelled choice leaves no file name, so the caller has no template to print.
    QCOMPARE(dlg.XuanZeJieGuo, MbXzQx);
    QVERIFY(dlg.MubanFileName.isEmpty());
    QCOMPARE(boxes->texts(), QStringList());
}

void TstMuBan::previewAndPrintRememberAndWriteTheWorkingFile_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("预览") << false;
    QTest::newRow("打印") << true;
}

void TstMuBan::previewAndPrintRememberAndWriteTheWorkingFile()
{
    QFETCH(bool, print);
    // A file left by an earlier test could otherwise satisfy the comparison below.
    QFile::remove(DaYin::WorkingFileName());
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        // Row 1 is b. Template, copies and printer all differ from the defaults a, 1 and P1, so
        // the values found later can only come from this choice.
        c->lst1->setCurrentRow(1);
        c->SEdt1->setValue(4);
        c->Cbb1->setCurrentText(u"P2"_s);
        QTest::mouseClick(print ? c->btn1 : c->btn3, Qt::LeftButton);
    });
    QCOMPARE(dlg.XuanZeJieGuo, print ? MbXzDy : MbXzYl);
    QCOMPARE(dlg.MuBanMin, u"b"_s);
    // The working file has a fixed name in the account set's folder, so there is just one at a
    // time.
    QCOMPARE(dlg.MubanFileName, set->path() + u"temp.srt"_s);
    QCOMPARE(dlg.copies(), 4);
    // The template must arrive byte for byte as it was stored.
    QCOMPARE(readFile(dlg.MubanFileName), readFile(templateFile(u"shd_241x140.srt"_s)));
    QCOMPARE(DaYin::CurrentPrinter(), u"P2"_s);
    const QString ini = CurZtInfo.IniFile;
    QCOMPARE(IniReadStr(u"ShdMbLastTemp"_s, Section, ini, {}), u"b"_s);
    QCOMPARE(IniReadStr(u"ShdMbSEdt1"_s, Section, ini, {}), u"4"_s);
    QCOMPARE(IniReadStr(u"Cbb1Text"_s, Section, ini, {}), u"P2"_s);
    QCOMPARE(boxes->texts(), QStringList());

    // The next choice overwrites the working file.
    TfrmDanJuMuBanXuanZe again;
    // A new dialog object, so b and 4 must have come from the settings file.
    run(again, [&](TfrmDanJuMuBanXuanZe *c) {
        QCOMPARE(c->lst1->currentItem()->text(), u"b"_s);
        QCOMPARE(c->SEdt1->value(), 4);
        c->lst1->setCurrentRow(0);
        QTest::mouseClick(c->btn3, Qt::LeftButton);
    });
    QCOMPARE(readFile(again.MubanFileName), readFile(templateFile(u"shd_a4.srt"_s)));
}

void TstMuBan::refusals()
{
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        // No printer chosen: "打印" refuses, "预览" does not need one.
        c->Cbb1->setCurrentIndex(-1);
        QTest::mouseClick(c->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"请选择打印机!"_s});
        QVERIFY(c->isVisible());
        // No template selected.
        boxes->clear();
        // Qt keeps the current row and the selection apart, so both are cleared.
        c->lst1->setCurrentRow(-1);
        c->lst1->clearSelection();
        QTest::mouseClick(c->btn3, Qt::LeftButton);
        QTest::mouseClick(c->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), (QStringList{u"请选择一个模板"_s, u"请选择一个模板"_s}));
        // Not the standard information box: its own caption 提示, with the information icon.
        for (const ScriptedAnswers::Message &m : boxes->messages) {
            QCOMPARE(m.caption, u"提示"_s);
            QCOMPARE(m.kind, MessageKind::Info);
        }
        // 修改名称 and 删除模板 without a selection show the same box.
        boxes->clear();
        // btn6 renames and btn4 deletes; both check for a selection before they prompt or ask.
        QTest::mouseClick(c->btn6, Qt::LeftButton);
        QTest::mouseClick(c->btn4, Qt::LeftButton);
        QCOMPARE(boxes->texts(), (QStringList{u"请选择一个模板"_s, u"请选择一个模板"_s}));
        for (const ScriptedAnswers::Message &m : boxes->messages)
            QCOMPARE(m.caption, u"提示"_s);
        // A template deleted by someone else meanwhile.
        boxes->clear();
        fb::Attachment att;
        att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        // The open chooser still lists c in row 2, although the row is gone from the table. The
        // template is looked up again when it is used, and that is where the refusal comes from.
        att.execute(u"delete from dymb where mbm = 'c'"_s);
        c->lst1->setCurrentRow(2);
        QTest::mouseClick(c->btn3, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"打印模板不存在！"_s});
        QVERIFY(c->isVisible());
        boxes->clear();
        // After the refusals the same dialog must still accept a good choice.
        c->lst1->setCurrentRow(0);
        QTest::mouseClick(c->btn3, Qt::LeftButton);
    });
    QCOMPARE(dlg.XuanZeJieGuo, MbXzYl);
    QCOMPARE(dlg.MuBanMin, u"a"_s);
    QCOMPARE(boxes->texts(), QStringList());
}

void TstMuBan::noPrinterInstalled()
{
    // Printing needs a printer; previewing, and every export from the preview, does not.
    printers.clear();
    const QString ini = CurZtInfo.IniFile;
    // A remembered printer that is not installed at the moment.
    IniWriteStr(u"Cbb1Text"_s, Section, u"P2"_s, ini);
    QFile::remove(DaYin::WorkingFileName());
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        // said in place, not in a box the operator must close first
        QCOMPARE(boxes->texts(), QStringList());
        QVERIFY(c->lblTiShi->isVisible());
        QVERIFY(c->lblTiShi->text().contains(u"没有安装打印机"_s));
        QCOMPARE(c->Cbb1->count(), 0);
        c->hostDialog()->grab().save(ScreenshotPath(u"chooser_without_printer.png"_s));
        // The box comes with the click on print and not before; the chooser stays open, so
        // previewing is still possible.
        QTest::mouseClick(c->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"本电脑没有安装打印机！"_s});
        QVERIFY(c->isVisible());
        QTest::mouseClick(c->btn3, Qt::LeftButton);
    });
    QCOMPARE(boxes->texts(), QStringList{u"本电脑没有安装打印机！"_s});
    QCOMPARE(dlg.XuanZeJieGuo, MbXzYl);
    QCOMPARE(dlg.MuBanMin, u"a"_s);
    QCOMPARE(readFile(dlg.MubanFileName), readFile(templateFile(u"shd_a4.srt"_s)));
    // the printer chosen on a day with printers is still the one remembered
    QCOMPARE(IniReadStr(u"Cbb1Text"_s, Section, ini, QString()), u"P2"_s);
}

void TstMuBan::printSystemWithoutPrinters_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("refusal");
    // Here the connection fails at once because the socket does not exist; in the other row it
    // succeeds and then stays silent. The two must be told apart in both hint and refusal.
    QTest::newRow("no print server") << true << u"没有安装打印机"_s << u"本电脑没有安装打印机！"_s;
    QTest::newRow("a server that never answers")
        << false << u"打印服务没有应答"_s << u"打印服务没有应答，请稍后再试！"_s;
}

// The system's own printers, asked of a print server that is not there or takes the connection and never
// answers (that one held the chooser for two minutes): the chooser fills its list, previews, refuses to print
// and says why.
void TstMuBan::printSystemWithoutPrinters()
{
    QFETCH(bool, answers);
    QFETCH(QString, hint);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    // Once it listens, the system completes connections by itself, so a client gets through and
    // then waits for a reply that does not come.
    QTcpServer silent; // takes connections and never reads them
    QString server = dir.filePath(u"no-such-socket"_s);
    if (!answers) {
        // Port 0 lets the system pick a free one, read back below with serverPort().
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        server = u"127.0.0.1:"_s + QString::number(silent.serverPort());
    }
    // Kept to be put back afterwards; the variable belongs to the whole process and would reach
    // the tests that follow.
    const QByteArray before = qgetenv("CUPS_SERVER");
    // The CUPS client library takes its server from this variable, so it must be set before the
    // printers are asked for.
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    // An empty setup gives up the made-up printers of init() and goes to the print system.
    DaYin::SetPrinterSetup({});
    TfrmDanJuMuBanXuanZe dlg;
    // The wait in run() also sets a limit here: a chooser held up by the silent server for more
    // than 30 seconds fails.
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        QCOMPARE(c->lst1->count(), 3);
        QCOMPARE(c->Cbb1->count(), 0);
        QVERIFY(c->lblTiShi->isVisible());
        QVERIFY2(c->lblTiShi->text().contains(hint), qPrintable(c->lblTiShi->text()));
        QTest::mouseClick(c->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{refusal});
        c->lst1->setCurrentRow(0);
        QTest::mouseClick(c->btn3, Qt::LeftButton);
    });
    // Null means that the variable was not set at all; writing an empty value back would leave it
    // set.
    if (before.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", before);
    QCOMPARE(dlg.XuanZeJieGuo, MbXzYl);
    QCOMPARE(dlg.MuBanMin, u"a"_s);
}

void TstMuBan::nothingElseRunsWhileTheListLoads()
{
    // Whatever is due while the list is loading (another window's timer, a notification, a test's driver)
    // waits until the load is done: it never finds the chooser half filled.
    int duringLoad = 0;
    QTimer other;
    // An interval of 0 makes the timer due whenever the event loop is free, so any event
    // processing in the middle of the load would let it fire.
    other.setInterval(0);
    TfrmDanJuMuBanXuanZe dlg;
    connect(&other, &QTimer::timeout, this, [&] {
        // The panel is visible only while the list loads, which makes it the sign of a half filled
        // chooser.
        if (dlg.pnl1->isVisible())
            ++duringLoad;
    });
    other.start();
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) { QCOMPARE(c->lst1->count(), 3); });
    QCOMPARE(duringLoad, 0);
}

void TstMuBan::closeBoxCancels()
{
    TfrmDanJuMuBanXuanZe dlg;
    // Closing the window frame must leave the same result as the cancel button.
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) { c->hostDialog()->close(); });
    QCOMPARE(dlg.XuanZeJieGuo, MbXzQx);
    QVERIFY(dlg.MubanFileName.isEmpty());
}

void TstMuBan::kindWithoutTemplates()
{
    TfrmDanJuMuBanXuanZe dlg;
    run(
        dlg,
        [&](TfrmDanJuMuBanXuanZe *c) {
            QCOMPARE(c->lst1->count(), 0);
            // This message comes from loading the empty list. The chooser stays open after it, so
            // templates can still be added.
            QCOMPARE(boxes->texts(), QStringList{u"没有可用打印模板！"_s});
            // The texts add up, so the list is emptied before the next message is checked.
            boxes->clear();
            QTest::mouseClick(c->btn3, Qt::LeftButton);
            QCOMPARE(boxes->texts(), QStringList{u"请选择一个模板"_s});
        },
        u"XsMxtjAnSpMb"_s);
    QCOMPARE(dlg.XuanZeJieGuo, MbXzQx);
}

void TstMuBan::addedNamesGetSuffixes()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.srt"_s);
    // A quote in a file name becomes part of the template name and has to reach the database as
    // data.
    const QString quoted = dir.filePath(u"o'k.srt"_s);
    const QString upper = dir.filePath(u"B.srt"_s);
    QVERIFY(QFile::copy(templateFile(u"shd_a4.srt"_s), a));
    QVERIFY(QFile::copy(templateFile(u"shd_a4.srt"_s), upper));
    QVERIFY(QFile::copy(templateFile(u"shd_241x93.srt"_s), quoted));
    QStringList asked;
    QString filter;
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
        filter = r.Filter;
        // The size is taken before the name is added: calls one to three get a, the fourth gets
        // the quoted name, the fifth B.
        QString file = asked.size() < 3 ? a : asked.size() == 3 ? quoted : upper;
        asked << file;
        return file;
    });
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        // a is taken, so the first three clicks give a(1), a(2) and a(3); o'k is free and stays as
        // it is; B meets b and becomes B(1), keeping its capital.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(c->btn5, Qt::LeftButton);
        // "B" is "b" to the store.
        QCOMPARE(listed(c),
                 (QStringList{u"a"_s, u"b"_s, u"c"_s, u"a(1)"_s, u"a(2)"_s, u"a(3)"_s, u"o'k"_s, u"B(1)"_s}));
    });
    QCOMPARE(filter, u"打印模板文件 (*.srt)"_s);
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(stored(), (QStringList{u"a"_s, u"a(1)"_s, u"a(2)"_s, u"a(3)"_s, u"b"_s, u"B(1)"_s, u"c"_s, u"o'k"_s}));
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(att.query(u"select mb from dymb where mbm = 'a(2)'"_s).value(0, 0).toByteArray(), readFile(a));
    // The doubled quote is how an SQL text literal writes a single one; the stored name is o'k.
    QCOMPARE(att.query(u"select mb from dymb where mbm = 'o''k'"_s).value(0, 0).toByteArray(), readFile(quoted));
}

void TstMuBan::addRefusesAFileThatIsNoTemplate()
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(u"junk.srt"_s);
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The suffix is right and the content is not, so the refusal must rest on the content.
    f.write("<html>not a template</html>");
    // Closed here so that the bytes are in the file before the chooser reads it.
    f.close();
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) { return junk; });
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        QTest::mouseClick(c->btn5, Qt::LeftButton);
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    });
    QCOMPARE(boxes->texts(), QStringList{u"此文件不是合法的打印模板文件！"_s});
    QCOMPARE(stored(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

void TstMuBan::managementNeedsPermission_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("加入模板") << u"btn5"_s;
    QTest::newRow("修改名称") << u"btn6"_s;
    QTest::newRow("删除模板") << u"btn4"_s;
}

void TstMuBan::managementNeedsPermission()
{
    QFETCH(QString, button);
    // Permission number 39, counted from 1, is the one for managing templates; '0' takes it away.
    CurUser.QuanXian[39 - 1] = u'0';
    bool dialogAsked = false;
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) {
        // Would answer with a valid template, so an addition that got past the permission check
        // would show in the list and the table.
        dialogAsked = true;
        return templateFile(u"shd_a4.srt"_s);
    });
    // Prepared for the same reason: a rename prompt would find an answer, and the empty prompts
    // list below shows that none came.
    boxes->inputTexts({u"z"_s});
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        QTest::mouseClick(c->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    });
    QCOMPARE(boxes->texts(), QStringList{u"此操作需要：打印模板管理 权限！"_s});
    QVERIFY(boxes->prompts.isEmpty());
    QVERIFY(!dialogAsked);
    QCOMPARE(stored(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

void TstMuBan::renameAndDelete()
{
    // 14 characters, of which the first 10 are kept: the three Chinese ones, the quote and 123456.
    boxes->inputTexts({u"新名字'1234567890"_s});
    // Used up in order: the first confirmation gets no, the second yes.
    boxes->answer({false, true});
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        c->lst1->setCurrentRow(1);
        QTest::mouseClick(c->btn6, Qt::LeftButton);
        // At most 10 characters; the quote is data.
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"新名字'123456"_s, u"c"_s}));
        c->lst1->setCurrentRow(2);
        QTest::mouseClick(c->btn4, Qt::LeftButton); // answered no
        QCOMPARE(c->lst1->count(), 3);
        QTest::mouseClick(c->btn4, Qt::LeftButton); // answered yes
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"新名字'123456"_s}));
    });
    QCOMPARE(boxes->prompts, QStringList{u"请输入新的模板名："_s});
    QCOMPARE(boxes->texts(), (QStringList{u"模板被删除后将无法恢复！"_s, u"模板被删除后将无法恢复！"_s}));
    QCOMPARE(stored(), (QStringList{u"a"_s, u"新名字'123456"_s}));
    // The template of the other kind must be untouched by the rename and the deletion.
    QCOMPARE(stored(u"ShdjTjMb"_s), QStringList{u"x"_s});
}

void TstMuBan::renameToATakenNameFails()
{
    // Differs from the existing b only in case, which the store treats as the same name.
    boxes->inputTexts({u"B"_s});
    TfrmDanJuMuBanXuanZe dlg;
    run(dlg, [&](TfrmDanJuMuBanXuanZe *c) {
        c->lst1->setCurrentRow(0);
        QTest::mouseClick(c->btn6, Qt::LeftButton);
        // The list must go on showing the old name, since nothing was changed in the table.
        QCOMPARE(listed(c), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    });
    QCOMPARE(boxes->texts(), QStringList{u"模板修改操作出错！错误号为：201104171008"_s});
    QCOMPARE(stored(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // The box shows an error number; the failure must also be found in the account set's log.
    QFile log(set->logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(u"模板修改操作出错！"_s));
}

QTEST_MAIN(TstMuBan)
#include "tst_muban.moc"
