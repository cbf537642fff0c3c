#pragma once

// Excel导入: adds master-data records in bulk from a worksheet. The operator picks the workbook (.xls or
// .xlsx) and the sheet, maps every importable column of the list's layout to a sheet column ("字段映射关系",
// preset by position) and starts the import. The rows are written in small groups without freezing the
// window; a row that cannot be converted or that the database refuses is counted as failed on its own and
// named in the closing summary, the others are imported. Opened modally by the master-data lists.

#include "common/tcols_vo.h"
#include "excel/excelworkbook.h"
#include "frame/tfrmbase.h"
#include "masterdata/excelimport.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TMyStringGrid2;

class TFrmExcelImport : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmExcelImport(QWidget *parent = nullptr);
    ~TFrmExcelImport() override;

    // --- set by the opener before ChuShiZhi
    TCols_vo Lbzd;          // the list's layout: its importable columns are the targets
    QString TbName;         // record table written to
    QString StName;         // record table named in the notification
    quintptr CmdFormHwnd{}; // the list window, origin of the notification
    int ZlTjQx = 0;         // the list's add permission: authorises every INSERT

    void ChuShiZhi() override;
    void FormShow() override;
    bool FormCloseQuery() override;

    // --- the operator's steps (buttons)
    void chooseFile();                      // 选择Excel文件
    bool openFile(const QString &fileName); // the file chosen: opens it, lists its sheets
    void sheetChanged(int index);           // 当前工作表
    void startImport();                     // 开始导入
    void cancelImport();                    // 取消: stops after the group of rows being written

    // --- state (tests)
    bool isImporting() const { return m_importing; }
    const QStringList &sheetColumns() const { return m_sheet.columns; }
    // Rows that failed in the last import, in sheet order.
    const QList<TImportFailure> &failures() const { return m_failures; }
    int importedCount() const { return m_imported; }
    QString summaryText() const { return m_summary; }
    // SetYinSe: the mapping from the grid (YinSeArr), one entry per grid row.
    void SetYinSe();
    QList<YinSe> YinSeArr;
    // JianCaYinSe: every row names a sheet column or "（不导入）", and at least one a column; false after its
    // message.
    bool JianCaYinSe();
    // The pick list's last item: the column is left out of the import (the database's default, empty).
    static const QString NotImported;

    // The import's clock (tests fix it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Rows written per group (one transaction): a hundredth of the sheet, 1 … 200.
    static int groupSize(int rows);

    // --- widgets
    QLineEdit *edtFile = nullptr;
    QPushButton *btnChooseFile = nullptr; // 选择Excel文件
    QComboBox *cbbSheet = nullptr;        // 当前工作表
    QPushButton *btnStart = nullptr;      // 开始导入
    QGroupBox *grpMapping = nullptr;      // 字段映射关系
    TMyStringGrid2 *StrGrd1 = nullptr;    // 序号 / 软件字段 / Excel字段
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *pnlStatus = nullptr; // 正在导入记录
    QPushButton *btnCancel = nullptr;

signals:
    // The import has ended (summary shown): after the last row, after 取消, or refused.
    void importFinished();

private:
    void buildUi();
    void fillMapping();
    void presetMapping();
    void setBusy(bool busy);
    void writeNextGroup();
    void showProgress();
    // The one place an import ends: the notification, the summary, the window usable again.
    void finishImport();

    std::unique_ptr<ExcelWorkbook> m_book;
    ExcelSheet m_sheet;
    bool m_sheetRead = false;
    QList<TColInfo_vo> m_targets;

    // the running import
    bool m_importing = false;
    bool m_cancel = false;
    QStringList m_cmds;   // one INSERT per convertible row
    QList<int> m_cmdRows; // the sheet row of each INSERT
    int m_next = 0;       // next INSERT to write
    int m_total = 0;      // data rows of the sheet
    int m_imported = 0;
    int m_lastPercent = -1;
    QList<TImportFailure> m_failures;
    QString m_summary;
};
