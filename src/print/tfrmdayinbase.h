#pragma once

// The print windows. TFrmDaYinBase (打印基础窗口) loads the chosen template, hands the data sets and the report
// functions to the report engine and either prints directly without showing itself or shows a maximised
// preview with zoom, print, redisplay, export and design (the designed template is stored back into the
// template database). TFrmBaoBiaoDaYinBase prints statistics and statements (rows and the condition record),
// TFrmDanJuDaYinBase prints one document (header, lines, blank rows up to a minimum row count); each takes
// the description of its kind.

#include "common/datapacket.h"
#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "report/reportengine.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <span>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;
class ReportPreview;

class TFrmDaYinBase;
class TFrmBaoBiaoDaYinBase;
class TFrmDanJuDaYinBase;

// What a print window of a kind is created by: the owner and the number of copies.
template <class Base> using TDaYinClass = Base *(*)(QWidget *owner, int copies);
template <class T, class Base> Base *daYinClass(QWidget *owner, int copies)
{
    return new T(owner, copies);
}

// 报表打印: a kind of statistics or statement print window.
struct TBaoBiaoDaYinKind
{
    const QString Name;                                 // sName and object name: "FrmSonHuoDanJuDuiZangDaYin"
    const QString Caption;                              // "送货单对账打印"
    const TLbzdSetProcedure ZbzdSetPro;                 // column set of the rows (their aliases)
    const QString MainName = QStringLiteral("主表");    // the rows' data set: "明细表" for the detail statement
    const unsigned TiaoJianGroups = 0;                  // DaYin::TiaoJianGroup flags of "统计条件"
    const std::span<const QStringView> MuBanKinds;      // the template kinds printed with it
    const TDaYinClass<TFrmBaoBiaoDaYinBase> DaYinClass; // the window of the kind
};

// 单据打印: a kind of document print window.
struct TDanJuDaYinKind
{
    const QString Name;                 // sName and object name: "FrmSonHuoDanDaYin"
    const QString Caption;              // "送货单打印"
    const TLbzdSetProcedure ZbzdSetPro; // column set of the header (its aliases)
    const TLbzdSetProcedure CbzdSetPro; // column set of the lines; null: the document has no lines
    const std::span<const QStringView> MuBanKinds;
    const TDaYinClass<TFrmDanJuDaYinBase> DaYinClass;

    bool HasConBiao() const { return CbzdSetPro != nullptr; }
};

class TFrmDaYinBase : public TFrmBase
{
    Q_OBJECT
public:
    ~TFrmDaYinBase() override;

    void FormShow() override;

    int fdyfs = 1;
    QString MuBanLeiXin;
    QString MuBanMin;
    QString MuBanFile;
    QVariant fFunResult;

    virtual bool SetZhi() = 0;
    // The answer to a report function called from the template: the name is compared without regard to
    // case; any other name gives 0.
    QVariant FrxRpt1UserFunction(const QString &name, const QVariantList &args);

    // Loads MuBanFile and shows it in the preview; false (with the warning) when it cannot be loaded.
    bool ShowReport();
    // Prints without showing the window: fdyfs copies on the current printer.
    bool ZhiJieDaYin();

    void btn1Click(); // 重显报表
    void btn2Click(); // 打印
    void btn3Click(); // 设计模板
    void btn8Click(); // 导出文件
    void Cbb1Change();
    void ExcelExcel1Click();
    void XMLXls1Click();
    void PDF1Click();
    void JPG1Click();
    void HTML1Click();
    void RTF1Click();
    // One export through the engine: asks for the file (proposing GetFileName), writes it, redisplays.
    bool exportReport(ReportEngine::ExportFormat format);

    ReportEngine FrxRpt1;
    ReportPreview *frxprvw1 = nullptr;
    QPushButton *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr, *btn8 = nullptr;
    QComboBox *Cbb1 = nullptr;
    QWidget *pnl3 = nullptr;
    QSpinBox *SEdtedt1 = nullptr;
    QMenu *pm1 = nullptr;
    QAction *ExcelExcel1 = nullptr, *XMLXls1 = nullptr, *PDF1 = nullptr, *JPG1 = nullptr, *HTML1 = nullptr,
            *RTF1 = nullptr;

protected:
    // The window of kind `sName` with the report functions every template may call and "系统设置".
    TFrmDaYinBase(QStringView sName, QStringView caption, QWidget *owner, int dyfs);
    // Puts every data set the template may use on the engine.
    virtual void offerDataSets();
    // Runs before the template is laid out for the preview (document windows: the blank rows).
    virtual void beforeShowReport() {}
    // A report function this window answers; false when the name is not one of its own.
    virtual bool answerFunction(const QString &name, const QVariantList &args, QVariant &result);
    // The file name an export proposes; empty: none.
    virtual QString GetFileName() { return {}; }
    void registerFunction(const QString &name, const QString &description);
    bool loadTemplate();
    // Prints the prepared document: fdyfs copies on the printer of this run (or into the PDF of the printer
    // set-up), with the print dialog or without; a failure is shown.
    bool printDocument(bool withDialog);

    ReportDataSet m_xtsz;
};

// 报表打印基础窗口: statistics and statements. The caller fills Cds1 (the rows) and CdsTonJiTiaoJian (the
// one-row condition record) as whole packets.
class TFrmBaoBiaoDaYinBase : public TFrmDaYinBase, public TBaoBiaoDaYinKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    TFrmBaoBiaoDaYinBase(const TBaoBiaoDaYinKind &kind, QWidget *owner, int dyfs);

    TCols_vo Zbzd;
    DataPacket Cds1;
    DataPacket CdsTonJiTiaoJian;

    // Further data sets; none of the concrete windows adds any.
    virtual void SetOtherCds() {}
    bool SetZhi() override { return true; }

protected:
    void offerDataSets() override;
};

// 单据打印: one document. The caller fills CdsZb (the header row) and CdsCb (the lines).
class TFrmDanJuDaYinBase : public TFrmDaYinBase, public TDanJuDaYinKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    TFrmDanJuDaYinBase(const TDanJuDaYinKind &kind, QWidget *owner, int dyfs);

    TCols_vo Zbzd, Cbzd;
    DataPacket CdsZb;
    DataPacket CdsCb;
    int KongHangCount() const; // rows of "空行" as last built

    bool SetZhi() override;
    bool FormCloseQuery() override;
    // Rebuilds "空行" from the lines and the minimum row count.
    void buKonhang();
    // The minimum row count of the template from the settings (1 to 50, default 10) into the spin edit.
    void readMinNum();
    void writeMinNum();
    int minNum() const;

protected:
    void offerDataSets() override;
    void beforeShowReport() override;
    bool answerFunction(const QString &name, const QVariantList &args, QVariant &result) override;
    QString minNumKey() const;

    ReportDataSet m_kongHang;
    bool m_minNumRead = false;
};
