/*
 * Loads a template file into the report engine, joins it with data sets and shows, prints, exports
 * or edits the result. ShowReport is the usual path: beforeShowReport prepares derived rows,
 * loadTemplate loads the file and calls offerDataSets, prepare builds the pages, and the preview
 * is pointed at the engine's document. ZhiJieDaYin prints without the preview, with SetZhi in
 * place of beforeShowReport. The two derived bases add their rows by overriding offerDataSets, one
 * for statements and statistics, one for documents with blank filler rows. MuBanFile, and the kind
 * and name of the template, must be set before these paths run.
 */
#include "print/tfrmdayinbase.h"

#include "common/utils.h"
#include "frame/filedialogs.h"
#include "frame/windowkind.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "print/dayindata.h"
#include "print/dayinsupport.h"
#include "report/designer/reportdesigner.h"
#include "report/reportpreview.h"
#include "report/reportprinter.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used only to notice whether the designer changed the template. An unreadable file gives an empty
// digest, so two failed reads count as unchanged.
QByteArray fileDigest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return h.result();
}

const QString LoadFailed = u"载入模板文件失败！请重试。错误号：200909051434"_s;

} // namespace

// ------------------------------------------------------------------------------------------------ TFrmDaYinBase

TFrmDaYinBase::TFrmDaYinBase(QStringView sName, QStringView caption, QWidget *owner, int dyfs)
    : TFrmBase(owner), fdyfs(dyfs), m_xtsz(DaYin::XiTonSeZhiDataSet())
{
    setObjectName(sName.toString());
    setWindowTitle(caption.toString());
    this->sName = sName.toString();
    designedSize = {1000, 720};
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btn1 = button("btn1", u"重显报表"_s);
    btn2 = button("btn2", u"打印"_s);
    btn3 = button("btn3", u"设计模板"_s);
    btn8 = button("btn8", u"导出文件"_s);
    Cbb1 = new QComboBox(this);
    Cbb1->setObjectName(u"Cbb1"_s);
    Cbb1->addItems({u"10%"_s, u"25%"_s, u"50%"_s, u"75%"_s, u"100%"_s, u"150%"_s, u"200%"_s, u"250%"_s, u"500%"_s});
    Cbb1->setCurrentText(u"100%"_s);

    pnl3 = new QWidget(this);
    pnl3->setObjectName(u"pnl3"_s);
    SEdtedt1 = new QSpinBox(pnl3);
    SEdtedt1->setObjectName(u"SEdtedt1"_s);
    // The minimum number of rows on a document; readMinNum accepts the same range from the
    // settings.
    SEdtedt1->setRange(1, 50);
    SEdtedt1->setValue(SetIni::DaYinMinNumDefault);
    auto *p3 = new QHBoxLayout(pnl3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->addWidget(new QLabel(u"最少条目数"_s, pnl3));
    p3->addWidget(SEdtedt1);
    // Only document windows have use for the minimum row count; TFrmDanJuDaYinBase shows the panel
    // again.
    pnl3->hide();

    pm1 = new QMenu(this);
    pm1->setObjectName(u"pm1"_s);
    auto item = [this](const char *name, const QString &caption) {
        QAction *a = pm1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ExcelExcel1 = item("ExcelExcel1", u"保存Xls格式(需要安装Excel)"_s);
    XMLXls1 = item("XMLXls1", u"保存XML格式(无需安装Excel)"_s);
    PDF1 = item("PDF1", u"保存PDF格式"_s);
    JPG1 = item("JPG1", u"保存JPG图像格式"_s);
    HTML1 = item("HTML1", u"保存HTML网页格式"_s);
    RTF1 = item("RTF1", u"保存RTF富文本格式"_s);

    frxprvw1 = new ReportPreview(this);
    frxprvw1->setObjectName(u"frxprvw1"_s);

    auto *bar = new QHBoxLayout;
    bar->addWidget(btn1);
    bar->addWidget(btn2);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(u"显示比例"_s, this));
    bar->addWidget(Cbb1);
    bar->addSpacing(12);
    bar->addWidget(btn3);
    bar->addWidget(btn8);
    bar->addSpacing(12);
    bar->addWidget(pnl3);
    bar->addStretch();
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 4);
    all->addLayout(bar);
    all->addWidget(frxprvw1, 1);

    connect(btn1, &QPushButton::clicked, this, &TFrmDaYinBase::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmDaYinBase::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TFrmDaYinBase::btn3Click);
    connect(btn8, &QPushButton::clicked, this, &TFrmDaYinBase::btn8Click);
    // Connected after "100%" was selected above: Cbb1Change uses frxprvw1, which did not exist yet
    // at that point.
    connect(Cbb1, &QComboBox::currentIndexChanged, this, &TFrmDaYinBase::Cbb1Change);
    connect(ExcelExcel1, &QAction::triggered, this, &TFrmDaYinBase::ExcelExcel1Click);
    connect(XMLXls1, &QAction::triggered, this, &TFrmDaYinBase::XMLXls1Click);
    connect(PDF1, &QAction::triggered, this, &TFrmDaYinBase::PDF1Click);
    connect(JPG1, &QAction::triggered, this, &TFrmDaYinBase::JPG1Click);
    connect(HTML1, &QAction::triggered, this, &TFrmDaYinBase::HTML1Click);
    connect(RTF1, &QAction::triggered, this, &TFrmDaYinBase::RTF1Click);
    for (const DaYin::FunctionDecl &f : DaYin::BaseFunctions())
        registerFunction(f.name, f.description);
}

TFrmDaYinBase::~TFrmDaYinBase()
{
    // The preview points into the engine's document; let it go first.
    frxprvw1->setDocument(nullptr);
}

void TFrmDaYinBase::FormShow()
{
    // Maximized is added to the state the dialog already has, so its other state flags are kept.
    if (QDialog *d = hostDialog())
        d->setWindowState(d->windowState() | Qt::WindowMaximized);
    ShowReport();
}

void TFrmDaYinBase::registerFunction(const QString &name, const QString &description)
{
    // The callback keeps its own copy of the name and passes it on, so one handler serves all
    // functions. It also holds this window's pointer, which is valid because the engine belongs to
    // the window.
    FrxRpt1.registerFunction(
        name, [this, name](const QVariantList &args) { return FrxRpt1UserFunction(name, args); }, description,
        DaYin::FunctionCategory.toString());
}

// Returns false for a name it does not know. An override asks its base first and adds its own
// names after that.
bool TFrmDaYinBase::answerFunction(const QString &name, const QVariantList &args, QVariant &result)
{
    return DaYin::BaseFunction(name, args, result);
}

QVariant TFrmDaYinBase::FrxRpt1UserFunction(const QString &name, const QVariantList &args)
{
    QVariant result;
    // A function nobody answers gives 0, so the template still receives a value.
    if (!answerFunction(name, args, result))
        result = 0;
    fFunResult = result;
    return result;
}

void TFrmDaYinBase::offerDataSets()
{
    FrxRpt1.setDataSet(m_xtsz);
}

// Reads the template from disk on every call, so edits made in the designer take effect at the
// next showing or printing. The data sets are offered after the load, and the caller still has to
// call prepare() to get pages.
bool TFrmDaYinBase::loadTemplate()
{
    if (MuBanFile.isEmpty() || !FrxRpt1.loadTemplate(MuBanFile)) {
        ShowTiShi(LoadFailed);
        return false;
    }
    offerDataSets();
    return true;
}

bool TFrmDaYinBase::ShowReport()
{
    // Must come before loadTemplate, which offers the data sets: the blank rows built here would
    // otherwise be those of the previous showing.
    beforeShowReport();
    if (!loadTemplate()) {
        // Without this the preview would go on showing the previous report after a failed load.
        frxprvw1->setDocument(nullptr);
        return false;
    }
    FrxRpt1.prepare();
    frxprvw1->setDocument(&FrxRpt1.document());
    return true;
}

// Prints without showing the window or a print dialog, on the printer the chooser made current.
// FormShow does not run on this path, so SetZhi has to supply what beforeShowReport otherwise
// prepares.
bool TFrmDaYinBase::ZhiJieDaYin()
{
    if (!SetZhi())
        return false;
    if (!loadTemplate())
        return false;
    FrxRpt1.prepare();
    return printDocument(false);
}

bool TFrmDaYinBase::printDocument(bool withDialog)
{
    // A false result without error text is passed on silently. A PDF path in the printer setup is
    // handed over with the printer name.
    QString error;
    const bool ok = ReportPrinter::print(FrxRpt1.document(),
                                         {.showDialog = withDialog,
                                          .copies = fdyfs,
                                          .printerName = DaYin::CurrentPrinter(),
                                          .outputFile = DaYin::PrinterSetup().outputPdf,
                                          .parent = this},
                                         &error);
    if (!ok && !error.isEmpty())
        ShowTiShi(error);
    return ok;
}

void TFrmDaYinBase::btn1Click()
{
    ShowReport();
}

void TFrmDaYinBase::btn2Click()
{
    const QString outputPdf = DaYin::PrinterSetup().outputPdf;
    // The lack of a printer stops the print only if prints are not directed into a PDF file.
    if (DaYin::PrinterNames().isEmpty() && outputPdf.isEmpty()) {
        ShowTiShi(u"您电脑中没有安装打印机！"_s);
        return;
    }
    if (!loadTemplate())
        return;
    // Built again from the template file, and the preview is given the same document that goes to
    // the printer.
    FrxRpt1.prepare();
    frxprvw1->setDocument(&FrxRpt1.document());
    // The dialog is left out when the output is a PDF file. The window closes only after a
    // successful print.
    if (printDocument(outputPdf.isEmpty()))
        closeWindow(1);
}

void TFrmDaYinBase::Cbb1Change()
{
    const QString t = Cbb1->currentText();
    bool ok = false;
    // "150%" gives "150" and a zoom of 1.5. Text without a percent sign is taken whole, since
    // left(-1) returns the full string.
    const double percent = t.left(t.indexOf(u'%')).toDouble(&ok);
    if (ok && percent > 0)
        frxprvw1->setZoom(percent / 100.0);
    frxprvw1->setFocus();
}

void TFrmDaYinBase::btn3Click()
{
    if (!CurUser.GetQuanXian(Qx::DaYinMuBanGuanLi)) {
        ShowTiShi(u"此操作需要："_s + QxName(Qx::DaYinMuBanGuanLi) + u" 权限！"_s);
        return;
    }
    // The designer works with this window's engine, so the blank rows and data sets are brought up
    // to date before it opens. The template itself is read by the designer from MuBanFile.
    beforeShowReport();
    offerDataSets();
    const QByteArray before = fileDigest(MuBanFile);
    QString error;
    ReportDesigner::editFile(&FrxRpt1, MuBanFile,
                             ReportDesigner::NoNewReport | ReportDesigner::NoPageAddDelete | ReportDesigner::NoPreview,
                             this, &error);
    // Same content as before: nothing goes to the store, and the report is only drawn again.
    if (fileDigest(MuBanFile) == before) {
        ShowReport();
        return;
    }
    QFile f(MuBanFile);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QString err;
    // Both steps have to succeed, in this order; a failed dmMbXg leaves MuBanWrite uncalled. The
    // true argument marks the one difference from the chooser's call for a newly added template,
    // which passes false.
    if (!Dm1 || !Dm1->dmMbXg(MuBanLeiXin, MuBanMin, err, Qx::DaYinMuBanGuanLi, DaYin::MbPacket(bytes)) ||
        !Dm1->MuBanWrite(MuBanLeiXin, MuBanMin, bytes, true, err)) {
        ShowTiShi(u"更新本地模板失败！"_s);
        return;
    }
    ShowReport();
}

void TFrmDaYinBase::btn8Click()
{
    // The menu opens with its top left corner at the button's bottom left.
    pm1->popup(btn8->mapToGlobal(QPoint(0, btn8->height())));
}

// Returns false when the operator gives no file name, when no report can be built or when the
// export fails; the first case shows no message.
bool TFrmDaYinBase::exportReport(ReportEngine::ExportFormat format)
{
    const QString file = AskFileName(this, {.Save = true,
                                            .Title = u"导出文件"_s,
                                            .Filter = ReportEngine::fileFilter(format),
                                            .ProposedName = GetFileName(),
                                            .DefaultSuffix = ReportEngine::defaultSuffix(format)});
    if (file.isEmpty())
        return false;
    // A document without pages is built first. Otherwise the pages already prepared are exported
    // as they are.
    if (FrxRpt1.document().pages.isEmpty() && !ShowReport())
        return false;
    QString error;
    if (!FrxRpt1.exportTo(format, file, &error)) {
        ShowTiShi(error);
        return false;
    }
    ShowReport();
    return true;
}

void TFrmDaYinBase::ExcelExcel1Click()
{
    exportReport(ReportEngine::ExportFormat::Xlsx);
}

void TFrmDaYinBase::XMLXls1Click()
{
    // The engine has two spreadsheet formats: this item uses XlsxData, while ExcelExcel1 uses
    // Xlsx.
    exportReport(ReportEngine::ExportFormat::XlsxData);
}

void TFrmDaYinBase::PDF1Click()
{
    exportReport(ReportEngine::ExportFormat::Pdf);
}

void TFrmDaYinBase::JPG1Click()
{
    exportReport(ReportEngine::ExportFormat::Jpeg);
}

void TFrmDaYinBase::HTML1Click()
{
    exportReport(ReportEngine::ExportFormat::Html);
}

void TFrmDaYinBase::RTF1Click()
{
    exportReport(ReportEngine::ExportFormat::Rtf);
}

// ----------------------------------------------------------------------------------------- TFrmBaoBiaoDaYinBase

namespace {

// Checks the pieces a window cannot do without and returns the same descriptor, so that it can
// stand inside a constructor's initializer list and run before the base uses the name.
// TiaoJianGroups is not checked.
const TBaoBiaoDaYinKind &checked(const TBaoBiaoDaYinKind &k)
{
    RequireKindPiece(!k.Name.isEmpty(), k.Name, u"Name");
    RequireKindPiece(!k.Caption.isEmpty(), k.Name, u"Caption");
    RequireKindPiece(k.ZbzdSetPro, k.Name, u"ZbzdSetPro");
    RequireKindPiece(!k.MainName.isEmpty(), k.Name, u"MainName");
    RequireKindPiece(!k.MuBanKinds.empty(), k.Name, u"MuBanKinds");
    RequireKindPiece(k.DaYinClass, k.Name, u"DaYinClass");
    return k;
}

// CbzdSetPro is not among the required pieces: the constructor calls it only for kinds with a
// detail table.
const TDanJuDaYinKind &checked(const TDanJuDaYinKind &k)
{
    RequireKindPiece(!k.Name.isEmpty(), k.Name, u"Name");
    RequireKindPiece(!k.Caption.isEmpty(), k.Name, u"Caption");
    RequireKindPiece(k.ZbzdSetPro, k.Name, u"ZbzdSetPro");
    RequireKindPiece(!k.MuBanKinds.empty(), k.Name, u"MuBanKinds");
    RequireKindPiece(k.DaYinClass, k.Name, u"DaYinClass");
    return k;
}

} // namespace

TFrmBaoBiaoDaYinBase::TFrmBaoBiaoDaYinBase(const TBaoBiaoDaYinKind &kind, QWidget *owner, int dyfs)
    : TFrmDaYinBase(checked(kind).Name, kind.Caption, owner, dyfs), TBaoBiaoDaYinKind(kind)
{
    // Fills the column aliases once; each later offerDataSets passes them along with the rows.
    ZbzdSetPro(Zbzd);
}

void TFrmBaoBiaoDaYinBase::offerDataSets()
{
    TFrmDaYinBase::offerDataSets();
    // The rows go in under the kind's own name, then the condition record with only the groups
    // this kind offers. SetOtherCds comes last, when the standard sets are already in place.
    FrxRpt1.setDataSet(DaYin::ToReportDataSet(MainName, Cds1, &Zbzd));
    FrxRpt1.setDataSet(DaYin::TonJiTiaoJianDataSet(CdsTonJiTiaoJian, TiaoJianGroups));
    SetOtherCds();
}

// ------------------------------------------------------------------------------------------ TFrmDanJuDaYinBase

TFrmDanJuDaYinBase::TFrmDanJuDaYinBase(const TDanJuDaYinKind &kind, QWidget *owner, int dyfs)
    : TFrmDaYinBase(checked(kind).Name, kind.Caption, owner, dyfs), TDanJuDaYinKind(kind)
{
    pnl3->show();
    ZbzdSetPro(Zbzd);
    // A kind without a detail table gets neither detail aliases nor the document functions, so its
    // templates cannot call them.
    if (HasConBiao()) {
        CbzdSetPro(Cbzd);
        for (const DaYin::FunctionDecl &f : DaYin::DocumentFunctions())
            registerFunction(f.name, f.description);
    }
}

bool TFrmDanJuDaYinBase::answerFunction(const QString &name, const QVariantList &args, QVariant &result)
{
    if (TFrmDaYinBase::answerFunction(name, args, result))
        return true;
    if (name.compare(u"f细项记录数"_s, Qt::CaseInsensitive) == 0) {
        // Counts the real detail rows; the blank filler rows are a data set of their own and are
        // not included.
        result = CdsCb.rowCount();
        return true;
    }
    if (name.compare(u"f最少打印行"_s, Qt::CaseInsensitive) == 0) {
        result = minNum();
        return true;
    }
    return false;
}

QString TFrmDanJuDaYinBase::minNumKey() const
{
    // Kind and template name are both in the key, so each template keeps its own minimum. After a
    // rename the new name starts from the default.
    return MuBanLeiXin + MuBanMin + SetIni::DaYinMinNumSuffix;
}

int TFrmDanJuDaYinBase::minNum() const
{
    return SEdtedt1->value();
}

int TFrmDanJuDaYinBase::KongHangCount() const
{
    return m_kongHang.rowCount();
}

void TFrmDanJuDaYinBase::readMinNum()
{
    int n = IniReadInt(minNumKey(), sName, CurZtInfo.IniFile, SetIni::DaYinMinNumDefault);
    // A stored 0 or 51 falls back to the default and is not pulled to the nearest limit.
    if (n < 1 || n > 50)
        n = SetIni::DaYinMinNumDefault;
    SEdtedt1->setValue(n);
}

void TFrmDanJuDaYinBase::writeMinNum()
{
    IniWriteInt(minNumKey(), sName, SEdtedt1->value(), CurZtInfo.IniFile);
}

void TFrmDanJuDaYinBase::buKonhang()
{
    // Depends on both the detail rows and the spin box, so it has to run again after either
    // changes. A kind without details counts as having 0 rows.
    m_kongHang = DaYin::KongHangDataSet(HasConBiao() ? CdsCb.rowCount() : 0, SEdtedt1->value());
}

bool TFrmDanJuDaYinBase::SetZhi()
{
    // The minimum must be read first, because buKonhang takes it from the spin box.
    readMinNum();
    buKonhang();
    return true;
}

void TFrmDanJuDaYinBase::beforeShowReport()
{
    // Read once when the window is first shown; "重显报表" takes the value the operator set.
    if (!m_minNumRead) {
        m_minNumRead = true;
        readMinNum();
    }
    // Rebuilt at every showing, unlike the stored minimum above, as the spin box may have been
    // changed since.
    buKonhang();
}

bool TFrmDanJuDaYinBase::FormCloseQuery()
{
    // A window that printed directly was never visible and writes nothing back. The close itself
    // is not refused.
    if (isVisible())
        writeMinNum();
    return true;
}

void TFrmDanJuDaYinBase::offerDataSets()
{
    TFrmDaYinBase::offerDataSets();
    // Templates find the document under the fixed names "主表" and "从表", with the aliases filled by
    // the constructor. Without a detail table "从表" is removed from the engine, so no set of that
    // name remains there.
    FrxRpt1.setDataSet(DaYin::ToReportDataSet(u"主表"_s, CdsZb, &Zbzd));
    if (HasConBiao())
        FrxRpt1.setDataSet(DaYin::ToReportDataSet(u"从表"_s, CdsCb, &Cbzd));
    else
        FrxRpt1.removeDataSet(u"从表"_s);
    // Holds what buKonhang last built; SetZhi or beforeShowReport must have run before this.
    FrxRpt1.setDataSet(m_kongHang);
}
