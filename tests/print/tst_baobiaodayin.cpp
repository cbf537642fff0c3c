// Printing a statistics result: no rows refused, the chooser of the kind, the report window of the kind
// with the rows and the condition record, previewed or printed into a PDF.

#include "printtestsupport.h"
#include "testfixtures.h"

#include "common/lbzdsets.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "print/baobiaodayin.h"
#include "print/dayinsupport.h"
#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "report/reportpreview.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PrintTest;

// Each test builds its own account set, login, template database and output folder in init(), and
// cleanup() takes most of it down again. The tests reach BaoBiaoDaYin mostly through run(), which
// arms the dialog handlers before the call, because the call returns only after its dialogs have
// been answered. Results are judged by three things: the returned bool, the message texts
// collected in boxes, and the file at pdf.
class TstBaoBiaoDaYin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noRowsRefused();
    void cancelled();
    void previewOfTheKind_data();
    void previewOfTheKind();
    void printedDirectly();

private:
    // The chooser of `kind` answered with `button` on its first template.
    bool run(const QString &kind, const DataPacket &rows, const char *button,
             const std::function<void(TFrmBaoBiaoDaYinBase *)> &preview = {});
    DataPacket conditions() const;

    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
    std::unique_ptr<QTemporaryDir> out;
    // Printing is redirected to this path, so whether the file exists tells whether something was
    // printed.
    QString pdf;
};

void TstBaoBiaoDaYin::init()
{
    // The account set comes first: the login and the path of the template database both depend on
    // it.
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*dm, *set));
    QVERIFY(dm->ConToDyMbDb());
    out = std::make_unique<QTemporaryDir>();
    pdf = out->filePath(u"report.pdf"_s);
    // One made-up printer and a PDF target replace the machine's printers, so the outcome does not
    // depend on where the test runs.
    DaYin::SetPrinterSetup(
        {.printers = [] { return QStringList{u"P1"_s}; }, .defaultPrinter = [] { return u"P1"_s; }, .outputPdf = pdf});
    fb::Attachment att;
    att.open(set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // One template for each kind under the same name, so run() can expect 标准格式 whatever kind it is
    // given.
    for (const auto &[kind, file] :
         {std::pair{u"XstjAnRMb"_s, u"xstj_r.srt"_s}, std::pair{u"XstjAnKhMb"_s, u"xstj_kh.srt"_s},
          std::pair{u"XsMxtjAnSpMb"_s, u"xsmxtj_sp.srt"_s}})
        att.execute(u"insert into dymb(mblx, mbm, mb) values (?, '标准格式', ?)"_s,
                    {kind, readFile(templateFile(file))});
}

void TstBaoBiaoDaYin::cleanup()
{
    // A failed test can leave a dialog open; it is closed while the data module and the account
    // set still exist.
    ModalDriver::closeModals();
    DaYin::SetPrinterSetup({});
    dm.reset();
    boxes.reset();
    set.reset();
}

DataPacket TstBaoBiaoDaYin::conditions() const
{
    DataPacket c;
    c.addField({u"QiRi"_s, FieldType::Date, 0, 0});
    c.addField({u"ZhiRi"_s, FieldType::Date, 0, 0});
    c.addField({u"ZonTiaoJian"_s, FieldType::Text, 1024, 0});
    c.appendRow({QDate(2017, 5, 1), QDate(2017, 5, 31), u"业务日期从2017-05-01到2017-05-31"_s});
    return c;
}

// The handlers run while BaoBiaoDaYin is still executing. A failed check inside a handler leaves
// just that handler, not the test; closeAfter then closes the dialog so that the call can return.
bool TstBaoBiaoDaYin::run(const QString &kind, const DataPacket &rows, const char *button,
                          const std::function<void(TFrmBaoBiaoDaYinBase *)> &preview)
{
    ModalDriver modals;
    modals.whenModal<TfrmDanJuMuBanXuanZe>(
        [&](TfrmDanJuMuBanXuanZe *c) {
            // The list is filled after the dialog has opened; an earlier click would find no
            // template selected.
            QTRY_VERIFY_WITH_TIMEOUT(c->ListLoaded, 30000); // a loaded machine may take longer than the default
            QCOMPARE(c->MuBanLeiXin, kind);
            QCOMPARE(c->lst1->currentItem()->text(), u"标准格式"_s);
            // The button is found by object name: btn1 prints, btn2 cancels, btn3 previews.
            QTest::mouseClick(c->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        },
        {.title = {}, .optional = true, .closeAfter = true});
    if (preview)
        modals.whenModal<TFrmBaoBiaoDaYinBase>(
            [&](TFrmBaoBiaoDaYinBase *frm) {
                QTRY_VERIFY(frm->frxprvw1->document() != nullptr);
                preview(frm);
            },
            {.title = {}, .optional = true, .closeAfter = true});
    return BaoBiaoDaYin(nullptr, kind, rows, conditions());
}

void TstBaoBiaoDaYin::noRowsRefused()
{
    bool chooser = false;
    ModalDriver modals;
    // The handler does nothing; it is there so that seen records a chooser that should not come,
    // and optional keeps its absence from counting as a failure.
    modals.whenModal<TfrmDanJuMuBanXuanZe>([](TfrmDanJuMuBanXuanZe *) {}, {.optional = true, .seen = &chooser});
    TCols_vo cols;
    XstjZbzdSetPro(cols);
    QVERIFY(!BaoBiaoDaYin(nullptr, u"XstjAnRMb"_s, packetFor(cols, 0), conditions()));
    QCOMPARE(boxes->texts(), QStringList{u"当前没有可供操作的记录！"_s});
    QVERIFY(!chooser);
}

void TstBaoBiaoDaYin::cancelled()
{
    // Three rows get past the refusal of empty results, so what ends the sequence here is btn2.
    TCols_vo cols;
    XstjZbzdSetPro(cols);
    QVERIFY(!run(u"XstjAnRMb"_s, packetFor(cols, 3), "btn2"));
    QVERIFY(!QFile::exists(pdf));
}

void TstBaoBiaoDaYin::previewOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("summary by day") << u"XstjAnRMb"_s << u"TFrmxiaoSouZenTitonJiDaYinAnRiQi"_s
                                    << u"销售整体情况报表打印"_s;
    QTest::newRow("summary by customer") << u"XstjAnKhMb"_s << u"TFrmXiaoSouZenTitonJiDaYinAnKeHu"_s
                                         << u"销售整体情况报表打印"_s;
    QTest::newRow("detail by goods") << u"XsMxtjAnSpMb"_s << u"TFrmXiaoSouMinXiTonJiDaYinAnSangPin"_s
                                     << u"销售明细情况报表打印"_s;
}

void TstBaoBiaoDaYin::previewOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    TCols_vo cols;
    // The rows must have the columns that the kind's template prints. The detail prefix is tested
    // first, then the customer summary; the summary by day is what remains.
    if (kind.startsWith(u"XsMx"_s))
        XsMxtjSpZbzdSetPro(cols);
    else if (kind == u"XstjAnKhMb"_s)
        XstjKhZbzdSetPro(cols);
    else
        XstjZbzdSetPro(cols);
    // Set inside the handler: without it, a window that did not come would skip the checks below
    // unnoticed.
    bool shown = false;
    QVERIFY(run(kind, packetFor(cols, 12), "btn3", [&](TFrmBaoBiaoDaYinBase *frm) {
        shown = true;
        // The handler receives the base class; the meta-object names the class that was really
        // created.
        QCOMPARE(QString::fromLatin1(frm->metaObject()->className()), window);
        QCOMPARE(frm->windowTitle(), caption);
        QCOMPARE(frm->Cds1.rowCount(), 12);
        QCOMPARE(frm->FrxRpt1.dataSet(u"统计条件"_s)->rowCount(), 1);
        QVERIFY2(frm->FrxRpt1.errors().isEmpty(), qPrintable(frm->FrxRpt1.errors().join(u'\n')));
        QVERIFY(texts(frm->FrxRpt1.document()).contains(u"统计条件：业务日期从2017-05-01到2017-05-31"_s));
        QVERIFY(!frm->pnl3->isVisible()); // no minimum rows on reports
    }));
    QVERIFY(shown);
    QCOMPARE(boxes->texts(), QStringList());
}

void TstBaoBiaoDaYin::printedDirectly()
{
    TCols_vo cols;
    XstjKhZbzdSetPro(cols);
    QVERIFY(run(u"XstjAnKhMb"_s, packetFor(cols, 80), "btn1"));
    QCOMPARE(boxes->texts(), QStringList());
    QVERIFY(readFile(pdf).startsWith("%PDF"));
}

QTEST_MAIN(TstBaoBiaoDaYin)
#include "tst_baobiaodayin.moc"
