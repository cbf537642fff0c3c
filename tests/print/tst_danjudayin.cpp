// Printing a delivery note through the whole sequence on a real account set: the chooser, the refusals,
// direct printing into a PDF on the template's paper, the preview (zoom, blank rows, minimum rows), printing
// from the preview, designing the template (stored only when changed) and the exports.

#include "printtestsupport.h"
#include "testfixtures.h"

#include "common/lbzdsets.h"
#include "frame/filedialogs.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "print/danjudayin.h"
#include "print/dayinsupport.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "print/tfrmsonhuodandayin.h"
#include "report/designer/reportdesigner.h"
#include "report/reportpreview.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PrintTest;

namespace {

// Builds the request for one note. The select texts for the head (z) and the lines (c) come from
// the column definitions, and lsh travels beside them as a separate value.
TDanJuDaYinArgs noteArgs(const QString &lsh)
{
    TCols_vo z, c;
    ShdZbzdSetPro(z);
    ShdCbzdSetPro(c);
    // Has to equal the mblx under which init() stores the templates, or the chooser finds none.
    return {.muBanName = u"ShdMb"_s,
            .qx = Qx::SonHuoDanDaYin,
            .zSelect = z.GetSql(),
            .zStName = u"shdzbst"_s,
            .cSelect = c.GetSql(),
            .cStName = u"shdcb"_s,
            .lsh = lsh};
}

// The pages of a PDF with their size in points (MediaBox), in file order.
QList<QSizeF> pdfPages(const QString &file)
{
    // Works on the raw bytes, so it relies on page dictionaries that are written uncompressed. The
    // result has one entry per MediaBox found, which the tests take as the page count.
    const QByteArray pdf = readFile(file);
    QList<QSizeF> out;
    // Matches only boxes that start at 0 0, where the last two numbers are the width and height:
    // "/MediaBox [0 0 595 842]" gives 595 x 842.
    static const QRegularExpression box(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"_s);
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // conversion.
    for (const QRegularExpressionMatch &m : box.globalMatch(QString::fromLatin1(pdf)))
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return out;
}

bool near(const QSizeF &a, const QSizeF &b)
{
    // Less than one point (about 0.35 mm) of difference in either direction passes, which leaves
    // room for sizes rounded to whole points: 595 matches 595.28.
    return qAbs(a.width() - b.width()) < 1.0 && qAbs(a.height() - b.height()) < 1.0;
}

QSizeF pointsOf(const QSizeF &mm)
{
    // A point is 1/72 inch and an inch is 25.4 mm, so A4 at 210 x 297 mm becomes about 595.28 x
    // 841.89 points.
    return mm * 72.0 / 25.4;
}

} // namespace

// Every test runs against a new account set with an audited note L1, an unaudited note L2 and
// three templates of one kind. print() drives the sequence: it answers the chooser, hands the
// print window to the test's callback, and returns what DanJuDaYin returned. The callbacks run
// inside that call, so checks on stored templates, settings and files that need the window closed
// come after print().
class TstDanJuDaYin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void cancelAtTheChooser();
    void printsDirectlyOnTheTemplatesPaper_data();
    void printsDirectlyOnTheTemplatesPaper();
    void previewZoomAndMinimumRows();
    void printFromThePreview();
    void cancelledPrintDialogKeepsThePreview();
    void designWithoutChangeWritesNothing();
    void designedTemplateIsStored();
    void designNeedsPermission();
    void exports_data();
    void exports();
    void withoutAPrinter();

private:
    // Runs the printing sequence of `lsh`: the chooser takes template `name` with `button`, then, when it is
    // a preview, `preview` runs on the print window (which is closed afterwards if still open).
    bool print(const QString &lsh, const QString &name, const char *button,
               const std::function<void(TFrmSonHuoDanDaYin *)> &preview = {}, int copies = 1);
    QByteArray storedTemplate(const QString &name) const;
    void setStoredTemplate(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
    std::unique_ptr<QTemporaryDir> out;
    QString pdf;
};

void TstDanJuDaYin::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*dm, *set));
    QVERIFY(dm->ConToDyMbDb());
    CurXtszInfo.GonSiMin = u"星河五金有限公司"_s;
    out = std::make_unique<QTemporaryDir>();
    pdf = out->filePath(u"printed.pdf"_s);
    // The P1 chosen here is the default for every test; some tests replace this setup, even while
    // the preview is open.
    DaYin::SetPrinterSetup(
        {.printers = [] { return QStringList{u"P1"_s}; }, .defaultPrinter = [] { return u"P1"_s; }, .outputPdf = pdf});
    set->addMasterData();
    // L1 has three lines and is audited, L2 has two and is not. The blank row counts in the
    // preview test depend on the three.
    set->addNote(u"L1"_s, u"No-1"_s, 3, 1);
    set->addNote(u"L2"_s, u"No-2"_s, 2, 0);
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // Three templates of the same kind on different papers, so the page size in the PDF shows
    // which template was used.
    for (const auto &[name, file] :
         {std::pair{u"A4送货单"_s, u"shd_a4.srt"_s}, std::pair{u"二等分送货单"_s, u"shd_241x140.srt"_s},
          std::pair{u"三等分送货单"_s, u"shd_241x93.srt"_s}})
        att.execute(u"insert into dymb(mblx, mbm, mb) values ('ShdMb', ?, ?)"_s, {name, readFile(templateFile(file))});
}

void TstDanJuDaYin::cleanup()
{
    // Windows go first, while the data module they were opened with still exists.
    ModalDriver::closeModals();
    // The hooks capture local variables of the test by reference; they must be gone before
    // anything could call them again.
    SetFileDialogHook({});
    DaYin::SetPrinterSetup({});
    dm.reset();
    boxes.reset();
    set.reset();
}

QByteArray TstDanJuDaYin::storedTemplate(const QString &name) const
{
    // Reads over a connection of its own, so the result is what the database holds and not what a
    // window has in memory.
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    return att.query(u"select mb from dymb where mblx = 'ShdMb' and mbm = ?"_s, {name}).value(0, 0).toByteArray();
}

void TstDanJuDaYin::setStoredTemplate(const QString &name, const QByteArray &bytes) const
{
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // An update: the template must already be stored, otherwise no row changes.
    att.execute(u"update dymb set mb = ? where mblx = 'ShdMb' and mbm = ?"_s, {bytes, name});
}

// Both handlers are armed before DanJuDaYin starts, since it returns only when its dialogs are
// done. The chooser handler picks the template by name, sets the copies and clicks the button; the
// preview handler is added only when a callback is given. closeAfter ends dialogs that stay open
// after a refusal, so the call cannot hang on them.
bool TstDanJuDaYin::print(const QString &lsh, const QString &name, const char *button,
                          const std::function<void(TFrmSonHuoDanDaYin *)> &preview, int copies)
{
    ModalDriver modals;
    bool chosen = false, previewed = false;
    modals.whenModal<TfrmDanJuMuBanXuanZe>(
        [&](TfrmDanJuMuBanXuanZe *c) {
            QTRY_VERIFY_WITH_TIMEOUT(c->ListLoaded, 30000); // a loaded machine may take longer than the default
            // An exact match that must be unique: a missing or doubled name fails here instead of
            // printing some other template.
            const QList<QListWidgetItem *> items = c->lst1->findItems(name, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            c->lst1->setCurrentItem(items.first());
            c->SEdt1->setValue(copies);
            QTest::mouseClick(c->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        },
        {.closeAfter = true, .seen = &chosen});
    if (preview)
        modals.whenModal<TFrmSonHuoDanDaYin>(
            [&](TFrmSonHuoDanDaYin *frm) {
                // The callbacks read the document at once, so they are held back until the preview
                // has one.
                QTRY_VERIFY(frm->frxprvw1->document() != nullptr);
                preview(frm);
            },
            {.optional = true, .closeAfter = true, .seen = &previewed});
    const bool result = DanJuDaYin(nullptr, noteArgs(lsh));
    // A warning and not a failure: the callers judge the sequence by its result and the messages,
    // and this line helps to explain a failed one.
    if (!chosen)
        qWarning("the chooser did not come");
    // With a false result no preview is expected, so its absence is not worth a warning.
    if (preview && !previewed && result)
        qWarning("the preview did not come");
    return result;
}

void TstDanJuDaYin::refusals_data()
{
    QTest::addColumn<QString>("lsh");
    QTest::addColumn<bool>("permitted");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such note") << u"NOPE"_s << true << u"此单据不存在！"_s;
    // Pasted into the select text, this key would turn the condition into one that matches
    // existing notes. The expected "does not exist" shows that the key is compared as a plain
    // value.
    QTest::newRow("key with a quote") << u"L1' or lsh <> '"_s << true << u"此单据不存在！"_s;
    QTest::newRow("not audited") << u"L2"_s << true << u"此单据未审核，不能打印！"_s;
    // L1 exists and is audited, so the missing permission is the one reason left to refuse it.
    QTest::newRow("no permission") << u"L1"_s << false << u"当前用户没有“送货单打印”权限！"_s;
}

void TstDanJuDaYin::refusals()
{
    QFETCH(QString, lsh);
    QFETCH(bool, permitted);
    QFETCH(QString, message);
    // QuanXian holds one character per permission, and the permissions are numbered from 1, hence
    // the -1. '0' takes the permission away.
    if (!permitted)
        CurUser.QuanXian[Qx::SonHuoDanDaYin - 1] = u'0';
    QVERIFY(!print(lsh, u"A4送货单"_s, "btn1"));
    QCOMPARE(boxes->texts(), QStringList{message});
    QVERIFY(!QFile::exists(pdf));
}

void TstDanJuDaYin::cancelAtTheChooser()
{
    // Cancelling gives false like a refusal does, but without a message.
    QVERIFY(!print(u"L1"_s, u"A4送货单"_s, "btn2"));
    QCOMPARE(boxes->texts(), QStringList());
    QVERIFY(!QFile::exists(pdf));
}

void TstDanJuDaYin::printsDirectlyOnTheTemplatesPaper_data()
{
    // Paper sizes are in millimetres and are converted by pointsOf() before the comparison.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("copies");
    QTest::newRow("A4") << u"A4送货单"_s << QSizeF(210, 297) << 1;
    QTest::newRow("241 x 140, two copies") << u"二等分送货单"_s << QSizeF(241, 140) << 2;
    QTest::newRow("241 x 93.1") << u"三等分送货单"_s << QSizeF(241, 93.1) << 1;
}

void TstDanJuDaYin::printsDirectlyOnTheTemplatesPaper()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, paper);
    QFETCH(int, copies);
    QVERIFY(print(u"L1"_s, name, "btn1", {}, copies));
    QCOMPARE(boxes->texts(), QStringList());
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    const QList<QSizeF> pages = pdfPages(pdf);
    // The note fits on one page, so the number of pages equals the number of copies: two copies of
    // the 241 x 140 form give two pages.
    QCOMPARE(pages.size(), copies);
    for (const QSizeF &page : pages)
        QVERIFY2(near(page, pointsOf(paper)), qPrintable(u"%1 x %2"_s.arg(page.width()).arg(page.height())));
    // A copy to look at afterwards, named by the rounded height: 93.1 gives note_93.pdf. The
    // original goes with the temporary folder.
    QFile::copy(pdf, ScreenshotPath(u"note_"_s + QString::number(qRound(paper.height())) + u".pdf"_s));
}

void TstDanJuDaYin::previewZoomAndMinimumRows()
{
    // The account set's own settings file, where the minimum row count of a template is kept.
    const QString ini = CurZtInfo.IniFile;
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        QCOMPARE(frm->windowTitle(), u"送货单打印"_s);
        QVERIFY(frm->hostDialog()->windowState() & Qt::WindowMaximized);
        QCOMPARE(frm->Cbb1->currentText(), u"100%"_s);
        QCOMPARE(frm->frxprvw1->zoom(), 1.0);
        // Nothing has been stored for this template yet, so this is the default.
        QCOMPARE(frm->SEdtedt1->value(), 10);
        // Blank rows fill the note up to the minimum: 10 minus the 3 lines of L1 gives 7, and
        // their numbers go on after the last line, from 4 to 10.
        QCOMPARE(frm->KongHangCount(), 7);
        QCOMPARE(objectTexts(frm->FrxRpt1.document(), u"BlankNo"_s),
                 (QStringList{u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}));
        frm->Cbb1->setCurrentText(u"150%"_s);
        QCOMPARE(frm->frxprvw1->zoom(), 1.5);
        // The window opens maximized; a fixed size makes the screenshot independent of the screen.
        frm->hostDialog()->resize(1200, 900);
        // Gives the event loop time to carry out the resize and repaint before the window is
        // grabbed.
        QTest::qWait(50);
        frm->hostDialog()->grab().save(ScreenshotPath(u"preview_150.png"_s));
        frm->Cbb1->setCurrentText(u"250%"_s);
        QCOMPARE(frm->frxprvw1->zoom(), 2.5);
        // Fewer minimum rows, redisplayed.
        frm->SEdtedt1->setValue(5);
        // The new minimum is applied by this button, which redisplays the note: 5 minus 3 lines
        // leaves 2 blank rows, numbered 4 and 5. On the print window btn1 redisplays, whereas on
        // the chooser it prints.
        QTest::mouseClick(frm->btn1, Qt::LeftButton);
        QCOMPARE(frm->KongHangCount(), 2);
        QCOMPARE(objectTexts(frm->FrxRpt1.document(), u"BlankNo"_s), (QStringList{u"4"_s, u"5"_s}));
        // Templates can ask for the minimum through this function, so it must follow the spin box
        // too.
        QCOMPARE(frm->FrxRpt1UserFunction(u"f最少打印行"_s, {}).toInt(), 5);
    }));
    // Kept for this template when the window closed, and used by the next print of it.
    QCOMPARE(IniReadInt(u"ShdMbA4送货单MinNum"_s, u"FrmSonHuoDanDaYin"_s, ini, 0), 5);
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        QCOMPARE(frm->SEdtedt1->value(), 5);
        QCOMPARE(frm->KongHangCount(), 2);
    }));
    // Another template of the kind has its own.
    QVERIFY(print(u"L1"_s, u"二等分送货单"_s, "btn3",
                  [&](TFrmSonHuoDanDaYin *frm) { QCOMPARE(frm->SEdtedt1->value(), 10); }));
    // A direct print reads it too.
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn1"));
    QCOMPARE(boxes->texts(), QStringList());
}

void TstDanJuDaYin::printFromThePreview()
{
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        // Without a printer the window stays.
        DaYin::SetPrinterSetup({.printers = [] { return QStringList(); }, .defaultPrinter = {}, .outputPdf = {}});
        // The chooser was passed with P1 present; the print window asks for the printers again
        // when its own print button is clicked.
        QTest::mouseClick(frm->btn2, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"您电脑中没有安装打印机！"_s});
        QVERIFY(frm->isVisible());
        QVERIFY(!QFile::exists(pdf));
        DaYin::SetPrinterSetup(
            {.printers = [] { return QStringList{u"P1"_s}; }, .defaultPrinter = {}, .outputPdf = pdf});
        QTest::mouseClick(frm->btn2, Qt::LeftButton);
        // A successful print closes the window. The host dialog may already be gone by then, so a
        // null pointer counts as closed.
        QTRY_VERIFY(!frm->hostDialog() || !frm->hostDialog()->isVisible());
    }));
    QCOMPARE(pdfPages(pdf).size(), 1);
}

void TstDanJuDaYin::cancelledPrintDialogKeepsThePreview()
{
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        // Printers, no redirection: the print dialog is offered; cancelled, nothing is printed.
        DaYin::SetPrinterSetup(
            {.printers = [] { return QStringList{u"P1"_s}; }, .defaultPrinter = {}, .outputPdf = {}});
        // The chooser left P1 as the current printer; it is cleared so that the choice starts
        // open.
        DaYin::SetCurrentPrinter({});
        bool offered = false;
        // A second driver inside the preview's handler, because the print dialog opens on top of
        // the preview. It has to be armed before the click, which returns only after that dialog
        // has closed.
        ModalDriver dialog;
        dialog.whenModal<QPrintDialog>([](QPrintDialog *d) { d->reject(); }, {.seen = &offered});
        QTest::mouseClick(frm->btn2, Qt::LeftButton);
        QVERIFY(offered);
        QVERIFY(frm->isVisible());
    }));
    QCOMPARE(boxes->texts(), QStringList());
}

void TstDanJuDaYin::designWithoutChangeWritesNothing()
{
    // The bytes of a different template, valid but unlike the one being previewed.
    const QByteArray marker = readFile(templateFile(u"shd_241x93.srt"_s));
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        // What the database holds now differs from the working file: any write would show.
        setStoredTemplate(u"A4送货单"_s, marker);
        bool designed = false;
        ModalDriver designer;
        // Opening the designer must not by itself mark the template as modified; closeAfter then
        // leaves it untouched.
        designer.whenModal<ReportDesigner>([&](ReportDesigner *d) { QVERIFY(!d->isModified()); },
                                           {.closeAfter = true, .seen = &designed});
        QTest::mouseClick(frm->btn3, Qt::LeftButton);
        QVERIFY(designed);
        QVERIFY(frm->frxprvw1->document());
    }));
    QCOMPARE(storedTemplate(u"A4送货单"_s), marker);
    QCOMPARE(boxes->texts(), QStringList());
}

void TstDanJuDaYin::designedTemplateIsStored()
{
    const QByteArray before = storedTemplate(u"A4送货单"_s);
    // Declared outside the callbacks, because the second preview compares with the position
    // measured in the first.
    double companyX = 0, movedX = 0;
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        // Looks the object up in the current document at each call, so it can be used again after
        // the redisplay. -1 means the first page has no such object.
        const auto companyLeft = [frm] {
            for (const ReportPrimitive &p : frm->FrxRpt1.document().pages.first().items)
                if (p.objectName == u"Company"_s)
                    return p.rect.left();
            return -1.0;
        };
        companyX = companyLeft();
        bool designed = false;
        ModalDriver designer;
        designer.whenModal<ReportDesigner>(
            [&](ReportDesigner *d) {
                int band = -1, index = -1;
                // Gives the band in which the object lies; the selection below needs it.
                QVERIFY(d->locate(u"Company"_s, &band, &index));
                d->setSelection({u"Company"_s}, band);
                // Negative is to the left, in the unit the preview uses for its positions: a left
                // edge of 100 there has to become 80.
                d->moveSelection(-20, 0, false);
                // A second edit of another kind, made directly on the template. It leaves a trace
                // in the stored text, size="24", that the checks below can find.
                d->change(u"字号"_s, [](ReportTemplate &t) {
                    for (ReportBand &b : t.bands)
                        for (ReportObject &o : b.objects)
                            if (o.name == u"Heading"_s)
                                o.fontSize = 24;
                });
                QVERIFY(d->isModified());
                QString error;
                // Saved before the dialog is left, so that the reject() below has nothing unsaved
                // to discard.
                QVERIFY2(d->save(&error), qPrintable(error));
                // The designer sits inside a dialog. Leaving it by reject() must still store what
                // was saved before.
                qobject_cast<QDialog *>(d->window())->reject();
            },
            {.seen = &designed});
        QTest::mouseClick(frm->btn3, Qt::LeftButton);
        QVERIFY(designed);
        // Measured after the designer has closed, when the preview already shows the changed
        // template.
        movedX = companyLeft();
        frm->hostDialog()->resize(1200, 900);
        QTest::qWait(50);
        frm->hostDialog()->grab().save(ScreenshotPath(u"preview_designed.png"_s));
    }));
    const QByteArray after = storedTemplate(u"A4送货单"_s);
    QVERIFY(after != before);
    // The database must hold exactly the bytes of the working file.
    QCOMPARE(after, readFile(DaYin::WorkingFileName()));
    QVERIFY(after.contains("size=\"24\""));
    QVERIFY(qAbs((companyX - movedX) - 20) < 0.01);
    // The next choice prints the stored design.
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        for (const ReportPrimitive &p : frm->FrxRpt1.document().pages.first().items)
            if (p.objectName == u"Company"_s)
                QVERIFY(qAbs(p.rect.left() - movedX) < 0.01);
    }));
    QCOMPARE(boxes->texts(), QStringList());
}

void TstDanJuDaYin::designNeedsPermission()
{
    const QByteArray before = storedTemplate(u"A4送货单"_s);
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        // Taken away only after the preview has opened, so that what is refused is the designing
        // and not the printing sequence.
        CurUser.QuanXian[39 - 1] = u'0';
        bool designed = false;
        ModalDriver designer;
        // Optional because the designer is expected to stay away; seen would record it if it came.
        designer.whenModal<ReportDesigner>([](ReportDesigner *) {}, {.optional = true, .seen = &designed});
        QTest::mouseClick(frm->btn3, Qt::LeftButton);
        QVERIFY(!designed);
    }));
    QCOMPARE(boxes->texts(), QStringList{u"此操作需要：打印模板管理 权限！"_s});
    QCOMPARE(storedTemplate(u"A4送货单"_s), before);
}

void TstDanJuDaYin::exports_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("field"); // ShdExpfdName; null: no key
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("magic");

    // The magic column holds the first bytes of each format: xlsx is a zip archive and starts with
    // PK, a JPEG with FF D8 FF.
    QTest::newRow("xlsx, number proposed")
        << u"ExcelExcel1"_s << u"djbh"_s << u"No-1"_s << u"xlsx"_s << QByteArray("PK");
    QTest::newRow("xlsx data, customer proposed")
        << u"XMLXls1"_s << u"WLDW"_s << u"客户甲"_s << u"xlsx"_s << QByteArray("PK");
    QTest::newRow("pdf, no key") << u"PDF1"_s << QString() << QString() << u"pdf"_s << QByteArray("%PDF");
    // A configured field that the note does not have leads to an empty proposal, the same as no
    // key, and the export still goes ahead.
    QTest::newRow("jpeg, no such field") << u"JPG1"_s << u"nosuch"_s << QString() << u"jpg"_s
                                         << QByteArray("\xff\xd8\xff");
    QTest::newRow("html") << u"HTML1"_s << u"djbh"_s << u"No-1"_s << u"html"_s << QByteArray("<!DOCTYPE html>");
    QTest::newRow("rtf") << u"RTF1"_s << u"djbh"_s << u"No-1"_s << u"rtf"_s << QByteArray("{\\rtf");
}

void TstDanJuDaYin::exports()
{
    QFETCH(QString, item);
    QFETCH(QString, field);
    QFETCH(QString, proposed);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, magic);
    // A null field leaves the key unwritten, which is a different case from a key that holds an
    // unknown field.
    if (!field.isNull())
        IniWriteStr(u"ShdExpfdName"_s, u"ShdExpfdName"_s, field, AppInfo.IniFile);
    // A start value that no proposal equals: an empty proposal can be told from a dialog that was
    // never asked for.
    QString asked = u"<not asked>"_s;
    const QString target = out->filePath(u"export."_s + suffix);
    // Stands in for the file dialog: it records the proposed name and answers with the target
    // path.
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
        asked = r.ProposedName;
        return target;
    });
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        QList<QAction *> items = frm->pm1->actions();
        // One menu entry for each row of the data table; a new export changes this count and needs
        // a row of its own.
        QCOMPARE(items.size(), 6);
        QAction *a = frm->findChild<QAction *>(item);
        QVERIFY(a && a->isVisible());
        a->trigger();
        QVERIFY(frm->frxprvw1->document());
    }));
    QCOMPARE(asked, proposed);
    QCOMPARE(boxes->texts(), QStringList());
    // Searched by pattern, so an export that adds something to the base name is found too. The
    // first file in name order is examined.
    QStringList written = QDir(out->path()).entryList({u"export*"_s}, QDir::Files);
    QVERIFY2(!written.isEmpty(), qPrintable(item));
    QVERIFY(readFile(out->filePath(written.first())).startsWith(magic));
    if (item == u"JPG1"_s || item == u"ExcelExcel1"_s)
        QFile::copy(out->filePath(written.first()), ScreenshotPath(u"exported."_s + suffix));
}

void TstDanJuDaYin::withoutAPrinter()
{
    // A machine with no printer at all: the note is previewed and saved as a PDF; only printing is refused.
    DaYin::SetPrinterSetup({.printers = [] { return QStringList(); }, .defaultPrinter = {}, .outputPdf = {}});
    const QString target = out->filePath(u"note.pdf"_s);
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) { return target; });
    QVERIFY(print(u"L1"_s, u"A4送货单"_s, "btn3", [&](TFrmSonHuoDanDaYin *frm) {
        QVERIFY(!frm->FrxRpt1.document().pages.isEmpty());
        frm->PDF1->trigger();
    }));
    // Still empty here, so the list after the refused print holds exactly that one message.
    QCOMPARE(boxes->texts(), QStringList());
    QVERIFY(readFile(target).startsWith("%PDF"));
    QCOMPARE(pdfPages(target).size(), 1);
    // The chooser refuses btn1 and stays open, and closeAfter then closes it, which ends the
    // sequence with false. The wording differs from that of the print window's own refusal.
    QVERIFY(!print(u"L1"_s, u"A4送货单"_s, "btn1"));
    QCOMPARE(boxes->texts(), QStringList{u"本电脑没有安装打印机！"_s});
}

QTEST_MAIN(TstDanJuDaYin)
#include "tst_danjudayin.moc"
