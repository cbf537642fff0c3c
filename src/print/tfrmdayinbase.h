#pragma once

// The print windows. TFrmDaYinBase (打印基础窗口) loads the chosen template, hands the data sets and the report
// functions to the report engine and either prints directly without showing itself or shows a maximised
// preview with zoom, print, redisplay, export and design (the designed template is stored back into the
// template database). TFrmBaoBiaoDaYinBase prints statistics and statements (rows and the condition record),
// TFrmDanJuDaYinBase prints one document (header, lines, blank rows up to a minimum row count).

#include "common/datapacket.h"
#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "report/reportengine.h"

#include <QString>
#include <QVariant>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;
class ReportPreview;

class TFrmDaYinBase : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmDaYinBase(QWidget *owner = nullptr, int dyfs = 1);
    ~TFrmDaYinBase() override;

    // The creation steps (FormCreate): FuChuZhi, FrxAddFunction, "系统设置", then the layouts and aliases
    // of the bases. Runs once; ShowReport and ZhiJieDaYin run it when the caller has not.
    void ChuShiZhi() override;
    void FormShow() override;

    int fdyfs = 1;
    QString MuBanLeiXin;
    QString MuBanMin;
    QString MuBanFile;
    QVariant fFunResult;

    virtual void FuChuZhi() = 0;
    virtual void FrxAddFunction();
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
    // The bases' part of the creation (layouts, aliases).
    virtual void afterCreate() {}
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

    bool m_created = false;
    ReportDataSet m_xtsz;
};

// 报表打印基础窗口: statistics and statements. The caller fills Cds1 (the rows) and CdsTonJiTiaoJian (the
// one-row condition record) as whole packets.
class TFrmBaoBiaoDaYinBase : public TFrmDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmBaoBiaoDaYinBase(QWidget *owner = nullptr, int dyfs = 1);

    TCols_vo Zbzd;
    TLbzdSetProcedure ZbzdSetPro = nullptr;
    QString MainName = QStringLiteral("主表"); // "明细表" for the detail statement
    unsigned TiaoJianGroups = 0;               // DaYin::TiaoJianGroup flags of "统计条件"
    DataPacket Cds1;
    DataPacket CdsTonJiTiaoJian;

    // Further data sets; none of the concrete windows adds any.
    virtual void SetOtherCds() {}
    bool SetZhi() override { return true; }

protected:
    void afterCreate() override;
    void offerDataSets() override;
};

// 单据打印: one document. The caller fills CdsZb (the header row) and CdsCb (the lines).
class TFrmDanJuDaYinBase : public TFrmDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmDanJuDaYinBase(QWidget *owner = nullptr, int dyfs = 1);

    TCols_vo Zbzd, Cbzd;
    TLbzdSetProcedure ZbzdSetPro = nullptr, CbzdSetPro = nullptr;
    bool HasConBiao = false;
    DataPacket CdsZb;
    DataPacket CdsCb;
    int KongHangCount() const; // rows of "空行" as last built

    void FrxAddFunction() override;
    bool SetZhi() override;
    bool FormCloseQuery() override;
    // Rebuilds "空行" from the lines and the minimum row count.
    void buKonhang();
    // The minimum row count of the template from the settings (1 to 50, default 10) into the spin edit.
    void readMinNum();
    void writeMinNum();
    int minNum() const;

protected:
    void afterCreate() override;
    void offerDataSets() override;
    void beforeShowReport() override;
    bool answerFunction(const QString &name, const QVariantList &args, QVariant &result) override;
    QString minNumKey() const;

    ReportDataSet m_kongHang;
    bool m_minNumRead = false;
};
