/*
 * Turns the rows of a worksheet into INSERT statements and writes them in groups from the event
 * loop, so the window keeps answering between groups. Choosing a file runs openFile and then
 * sheetChanged, which fill m_sheet and preset the mapping grid. startImport checks the mapping,
 * converts every row up front and queues writeNextGroup, which queues itself again until the
 * statements run out or m_cancel is set; finishImport then reports. m_cmds and m_cmdRows run in
 * parallel, and m_next separates the statements already handled from those still waiting.
 */
#include "masterdata/tfrmexcelimport.h"

#include "common/utils.h"
#include "frame/filedialogs.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "widgets/tmystringgrid2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int ColSoftware = 1; // 软件字段
constexpr int ColExcel = 2;    // Excel字段
// Failed rows the summary names; the count covers all of them.
constexpr int FailuresShown = 20;

// Duplicates and overlong values get fixed wording; the other kinds show the reported error text,
// flattened to one line because the summary gives each failed row a line of its own.
QString failureReason(const TDm1::TRowFailure &f)
{
    switch (f.kind) {
    case TDm1::TRowFailure::Duplicate:
        return u"数据库中已存在相同记录"_s;
    case TDm1::TRowFailure::TooLong:
        return u"内容超出字段长度"_s;
    case TDm1::TRowFailure::Refused:
    case TDm1::TRowFailure::Other:
        break;
    }
    return QString(f.error).replace(u'\n', u' ').simplified();
}

} // namespace

// Both the pick list and JianCaYinSe compare against this exact text, full-width brackets
// included.
const QString TFrmExcelImport::NotImported = u"（不导入）"_s;

TFrmExcelImport::TFrmExcelImport(QWidget *parent) : TFrmBase(parent)
{
    setWindowTitle(u"Excel导入"_s);
    designedSize = QSize(600, 520);
    buildUi();
}

TFrmExcelImport::~TFrmExcelImport() = default;

void TFrmExcelImport::buildUi()
{
    auto *root = new QVBoxLayout(this);

    auto *grpFile = new QGroupBox(u"Excel文件"_s, this);
    auto *fileRow = new QHBoxLayout(grpFile);
    edtFile = new QLineEdit(grpFile);
    edtFile->setObjectName(u"edtFile"_s);
    edtFile->setReadOnly(true);
    btnChooseFile = new QPushButton(u"选择Excel文件"_s, grpFile);
    btnChooseFile->setObjectName(u"btnChooseFile"_s);
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(btnChooseFile);
    root->addWidget(grpFile);

    auto *grpSheet = new QGroupBox(u"当前工作表"_s, this);
    auto *sheetRow = new QHBoxLayout(grpSheet);
    cbbSheet = new QComboBox(grpSheet);
    cbbSheet->setObjectName(u"cbbSheet"_s);
    btnStart = new QPushButton(u"开始导入"_s, grpSheet);
    btnStart->setObjectName(u"btnStart"_s);
    sheetRow->addWidget(cbbSheet, 1);
    sheetRow->addWidget(btnStart);
    root->addWidget(grpSheet);

    grpMapping = new QGroupBox(u"字段映射关系"_s, this);
    auto *mapLayout = new QVBoxLayout(grpMapping);
    StrGrd1 = new TMyStringGrid2(grpMapping);
    StrGrd1->setObjectName(u"StrGrd1"_s);
    StrGrd1->SetColCount(3);
    StrGrd1->SetXuHaoLieBiaoTi(u"序号"_s);
    StrGrd1->SetCells(ColSoftware, 0, u"软件字段"_s);
    StrGrd1->SetCells(ColExcel, 0, u"Excel字段"_s);
    StrGrd1->SetColWidths(0, TCols_vo::XuHaoColWidth);
    StrGrd1->SetColWidths(ColSoftware, 170);
    StrGrd1->SetColWidths(ColExcel, 260);
    // Only "Excel字段" is edited, through a pick list of the sheet's column names.
    StrGrd1->OnSelectCell = [](int col, int, bool &canSelect) { canSelect = col == ColExcel; };
    StrGrd1->OnGetEditStyle = [](int col, int, TMyStringGrid2::TEditStyle &style) {
        style = col == ColExcel ? TMyStringGrid2::esPickList : TMyStringGrid2::esSimple;
    };
    // m_sheet is read each time the list is requested, so the choices follow the current sheet
    // without being set again when it changes.
    StrGrd1->OnGetPickListitems = [this](int, int, QStringList &items) {
        items = m_sheet.columns;
        if (!items.contains(NotImported))
            items.append(NotImported);
    };
    mapLayout->addWidget(StrGrd1);
    auto *hint = new QLabel(
        u"双击“Excel字段”一栏，从下拉列表中选择每个软件字段对应的工作表列；工作表中没有的，选择“（不导入）”。"_s,
        grpMapping);
    hint->setWordWrap(true);
    hint->setStyleSheet(u"color: #606060;"_s);
    mapLayout->addWidget(hint);
    root->addWidget(grpMapping, 1);

    auto *statusRow = new QHBoxLayout;
    pnlStatus = new QLabel(u"正在导入记录"_s, this);
    pnlStatus->setObjectName(u"pnlStatus"_s);
    pnlStatus->setStyleSheet(u"color: red; font-weight: bold;"_s);
    pnlStatus->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    btnCancel = new QPushButton(u"取消"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    statusRow->addWidget(ProgressBar1, 1);
    statusRow->addWidget(btnCancel);
    root->addWidget(pnlStatus);
    root->addLayout(statusRow);
    // Progress label, bar and cancel button appear only while an import runs; setBusy switches
    // them together with the input controls.
    pnlStatus->hide();
    ProgressBar1->hide();
    btnCancel->hide();

    connect(btnChooseFile, &QPushButton::clicked, this, &TFrmExcelImport::chooseFile);
    connect(cbbSheet, &QComboBox::currentIndexChanged, this, &TFrmExcelImport::sheetChanged);
    connect(btnStart, &QPushButton::clicked, this, &TFrmExcelImport::startImport);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmExcelImport::cancelImport);
}

// Lbzd must be filled before this call, because fillMapping takes the grid rows from it.
void TFrmExcelImport::ChuShiZhi()
{
    sName = u"FrmExcelImport"_s;
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
    fillMapping();
}

void TFrmExcelImport::FormShow()
{
    fillMapping();
}

bool TFrmExcelImport::FormCloseQuery()
{
    // cancelImport only sets a flag. The next writeNextGroup call sees it and ends the import
    // through finishImport, so a second close request is needed to leave the window.
    if (m_importing) {
        // Closing while rows are written stops the import; the summary follows and the window stays.
        cancelImport();
        return false;
    }
    return true;
}

// One grid row per importable column of the layout, in layout order.
void TFrmExcelImport::fillMapping()
{
    const QList<TColInfo_vo> targets = ExcelImport::ImportableColumns(Lbzd);
    // With an unchanged layout the grid is left alone, so a mapping the operator has already
    // chosen survives another FormShow.
    if (!m_targets.isEmpty() && targets == m_targets)
        return;
    m_targets = targets;
    // One heading row plus one row per target, and never fewer than two rows: 5 targets give 6
    // rows, none still gives 2.
    StrGrd1->SetRowCount(qMax(2, int(m_targets.size()) + 1));
    StrGrd1->DelContent();
    for (int i = 0; i < m_targets.size(); ++i)
        StrGrd1->SetCells(ColSoftware, i + 1, m_targets.at(i).CxXsm);
    presetMapping();
}

// Pairs by position, not by caption: grid row 1 gets the first sheet column, row 2 the second.
// With 5 targets and 3 sheet columns, rows 1 to 3 are set and rows 4 and 5 keep the text they
// hold. Without an open workbook every target row is blanked.
void TFrmExcelImport::presetMapping()
{
    for (int row = 1; row <= m_targets.size(); ++row) {
        if (!m_book)
            StrGrd1->SetCells(ColExcel, row, QString());
        else if (row <= m_sheet.columns.size())
            StrGrd1->SetCells(ColExcel, row, m_sheet.columns.at(row - 1));
    }
}

void TFrmExcelImport::chooseFile()
{
    TFileDialogRequest req;
    req.Title = u"请选择相应的Excel文件"_s;
    req.Filter = u"Excel(*.xls *.xlsx)"_s;
    const QString file = AskFileName(this, req);
    if (!file.isEmpty())
        openFile(file);
}

bool TFrmExcelImport::openFile(const QString &fileName)
{
    edtFile->setText(fileName);
    // The old workbook and sheet are dropped before the new file is opened, so a failed open
    // cannot leave the previous file's data behind the new file name.
    m_book.reset();
    m_sheet = {};
    m_sheetRead = false;
    {
        // Clearing the box changes its index, which would run sheetChanged in the middle of the
        // switch.
        const QSignalBlocker block(cbbSheet);
        cbbSheet->clear();
    }
    ExcelFailure failure = ExcelFailure::None;
    QString detail;
    m_book = ExcelWorkbook::open(fileName, failure, &detail);
    if (!m_book) {
        presetMapping();
        ShowErrorAndLog(u"打开Excel文件时失败，请检查文件是否存在，或者是否是加密文件！"_s,
                        detail + u" 文件："_s + fileName, AppInfo.LogFile, 201202061010);
        return false;
    }
    const QStringList sheets = m_book->sheetNames();
    if (sheets.isEmpty()) {
        presetMapping();
        ShowTiShi(u"该文件没有工作表或者文件不合规范，请使用Excel打开后重新编辑！"_s);
        return true;
    }
    {
        // Adding items to an empty box selects the first one and signals it. The block leaves the
        // explicit sheetChanged(0) below as the single read of the first sheet.
        const QSignalBlocker block(cbbSheet);
        cbbSheet->addItems(sheets);
        cbbSheet->setCurrentIndex(0);
    }
    sheetChanged(0);
    return true;
}

// Discards the previous sheet first, so m_sheetRead is true only when m_sheet holds the sheet last
// asked for. A negative index, as a combo box reports when nothing is selected, just resets the
// mapping.
void TFrmExcelImport::sheetChanged(int index)
{
    m_sheet = {};
    m_sheetRead = false;
    if (!m_book || index < 0) {
        presetMapping();
        return;
    }
    ExcelFailure failure = ExcelFailure::None;
    QString detail;
    if (!m_book->readSheet(index, m_sheet, failure, &detail)) {
        m_sheet = {};
        ShowErrorAndLog(u"在取得Excel表字段时失败！"_s,
                        detail + u" 工作表："_s + cbbSheet->itemText(index) + u" 文件："_s + m_book->path(),
                        AppInfo.LogFile, 201202061115);
        return;
    }
    m_sheetRead = true;
    presetMapping();
}

// Rebuilds YinSeArr from the grid. The caption in the row is the key back into Lbzd, where field
// name, type and decimals come from; rows with an empty or unknown caption are skipped, so they
// produce no entry.
void TFrmExcelImport::SetYinSe()
{
    YinSeArr.clear();
    for (int row = 1; row < StrGrd1->RowCount(); ++row) {
        const QString caption = StrGrd1->Cells(ColSoftware, row);
        const int i = Lbzd.IndexOfCxXsm(caption);
        if (caption.isEmpty() || i < 0)
            continue;
        const TColInfo_vo &c = Lbzd.ColInfos.at(i);
        YinSeArr.append({c.DbZdm, StrGrd1->Cells(ColExcel, row).trimmed(), c.Sjlx, c.XSWS, c.CxXsm});
    }
}

// Reads the grid afresh, so the YinSeArr that startImport goes on to use is exactly the mapping
// checked here. It stops at the first entry naming neither a sheet column nor NotImported.
bool TFrmExcelImport::JianCaYinSe()
{
    if (!m_book) {
        ShowTiShi(u"请打开一个Excel文件！"_s);
        return false;
    }
    SetYinSe();
    bool any = false;
    for (int i = 0; i < YinSeArr.size(); ++i) {
        const QString &column = YinSeArr.at(i).XlsFd;
        // The sheet is asked before the text is compared with NotImported, so a worksheet column
        // that bears that very caption counts as a real column.
        if (m_sheet.columnIndex(column) >= 0) {
            any = true;
        } else if (column != NotImported) {
            ShowTiShi(u"第"_s + QString::number(i + 1) + u"个映射字段在Excel文件中不存在！"_s);
            return false;
        }
    }
    if (!any) {
        ShowTiShi(u"请至少为一个软件字段选择Excel字段！"_s);
        return false;
    }
    return true;
}

// Integer division, then clamped: 50 rows give 0 and so 1, 1250 rows give 12, 30000 rows give 300
// and so 200.
int TFrmExcelImport::groupSize(int rows)
{
    return qBound(1, rows / 100, 200);
}

void TFrmExcelImport::startImport()
{
    if (m_importing || !JianCaYinSe())
        return;
    if (!m_sheetRead) {
        ExcelFailure failure = ExcelFailure::None;
        QString detail;
        if (!m_book->readSheet(cbbSheet->currentIndex(), m_sheet, failure, &detail)) {
            m_sheet = {};
            ShowErrorAndLog(u"在取得Excel表数据时失败！"_s, detail + u" 文件："_s + m_book->path(), AppInfo.LogFile,
                            201202061414);
            return;
        }
        m_sheetRead = true;
    }

    // The clock is read once, so the date used to look up the largest existing id and the date the
    // new ids are built from cannot differ, even around midnight.
    const QDateTime start = clock();
    qint64 largest = 0;
    QString err;
    if (!Dm1 || !Dm1->dmMaxIdCounter(TbName, ExcelImport::DatePart(start), largest, err, ZlTjQx)) {
        ShowTiShi(u"导入失败！"_s + err);
        return;
    }
    ExcelImport::TImportIds ids(start, largest);
    QList<YinSe> mapped;
    // Runs parallel to mapped: columns[k] is the sheet position that feeds mapped[k]. Fields
    // marked NotImported enter neither list, so the INSERT does not name them.
    QList<int> columns;
    for (const YinSe &y : std::as_const(YinSeArr)) {
        if (m_sheet.columnIndex(y.XlsFd) >= 0) {
            mapped.append(y);
            columns.append(m_sheet.columnIndex(y.XlsFd));
        }
    }
    const QString head = ExcelImport::InsertHead(TbName, mapped);

    m_cmds.clear();
    m_cmdRows.clear();
    m_failures.clear();
    m_summary.clear();
    m_imported = 0;
    m_next = 0;
    m_cancel = false;
    // No percentage equals -1, so the first showProgress call always paints, even at 0 percent.
    m_lastPercent = -1;
    m_total = int(m_sheet.rows.size());
    for (const ExcelRow &row : std::as_const(m_sheet.rows)) {
        QString sql;
        TImportFailure failure;
        // Every row takes an id, so the ids follow the sheet's rows.
        const QString id = ids.next();
        if (ExcelImport::RowInsert(head, id, row, mapped, columns, sql, failure)) {
            m_cmds.append(sql);
            m_cmdRows.append(row.sheetRow);
        } else {
            m_failures.append(failure);
        }
    }

    m_importing = true;
    setBusy(true);
    // A QProgressBar with the range 0 to 0 shows an endless busy animation, hence a maximum of at
    // least 1 for an empty sheet.
    ProgressBar1->setRange(0, qMax(1, m_total));
    showProgress();
    QTimer::singleShot(0, this, &TFrmExcelImport::writeNextGroup);
}

void TFrmExcelImport::cancelImport()
{
    if (m_importing)
        m_cancel = true;
}

// Writes one group per call and returns to the event loop, which is where repaints and a click on
// the cancel button get through. Cancelling therefore takes effect between groups, and rows
// already written stay imported.
void TFrmExcelImport::writeNextGroup()
{
    if (!m_importing)
        return;
    if (m_cancel || m_next >= m_cmds.size()) {
        finishImport();
        return;
    }
    // The size follows the sheet's total, not what is left, so it stays constant and the last
    // group takes the rest: 1250 rows with 1240 statements make 103 groups of 12 and one of 4.
    const int n = qMin(groupSize(m_total), int(m_cmds.size()) - m_next);
    const QStringList group = m_cmds.mid(m_next, n);
    QList<TDm1::TRowFailure> failed;
    m_imported += Dm1 ? Dm1->dmExcSqlEach(group, failed, ZlTjQx) : 0;
    // Without a database object each statement of the group is recorded as failed, so the counts
    // still add up and the import reaches its normal end.
    if (!Dm1) {
        for (int i = 0; i < n; ++i)
            failed.append({i, TDm1::TRowFailure::Refused, u"没有打开的账套"_s});
    }
    // f.index counts within the group, so m_next must not advance before this loop: with m_next at
    // 24, index 3 is statement 27.
    for (const TDm1::TRowFailure &f : std::as_const(failed))
        m_failures.append({m_cmdRows.at(m_next + f.index), QString(), QString(), failureReason(f)});
    m_next += n;
    showProgress();
    QTimer::singleShot(0, this, &TFrmExcelImport::writeNextGroup);
}

void TFrmExcelImport::showProgress()
{
    // Rows that failed conversion count as done from the start, since they have no statement. With
    // 200 rows, 190 statements and m_next at 38, 152 are waiting and 48 are done, which is 24
    // percent.
    const int done = m_total - (int(m_cmds.size()) - m_next);
    const int percent = m_total > 0 ? int(qint64(done) * 100 / m_total) : 100;
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    ProgressBar1->setValue(qMin(done, ProgressBar1->maximum()));
    pnlStatus->setText(u"正在导入记录，共需要导入："_s + QString::number(m_total) + u"条记录。已处理："_s +
                       QString::number(done) + u"条。"_s);
}

// Disabling the mapping group, file button and sheet box keeps the source and mapping fixed while
// statements are being written.
void TFrmExcelImport::setBusy(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(btnChooseFile), static_cast<QWidget *>(cbbSheet),
                       static_cast<QWidget *>(btnStart), static_cast<QWidget *>(grpMapping)})
        w->setEnabled(!busy);
    pnlStatus->setVisible(busy);
    ProgressBar1->setVisible(busy);
    btnCancel->setVisible(busy);
    btnCancel->setEnabled(busy);
}

void TFrmExcelImport::finishImport()
{
    m_importing = false;
    // Conversion failures were collected before all write failures, so the two sets have to be
    // merged into sheet order here.
    std::sort(m_failures.begin(), m_failures.end(),
              [](const TImportFailure &a, const TImportFailure &b) { return a.SheetRow < b.SheetRow; });
    // Must be taken before m_cmds is cleared below. It is above zero only when a cancel left
    // statements waiting.
    const int notWritten = int(m_cmds.size()) - m_next;
    if (m_imported > 0 && Dm1) {
        // The engine plans its queries from index statistics; they are taken again on the grown table.
        Dm1->refreshIndexStatistics();
        Dm1->queueNotification(TCommandInfo::excelImported(StName, CmdFormHwnd));
    }

    m_summary = u"Excel文件共有："_s + QString::number(m_total) + u" 条数据，其中导入失败："_s +
                QString::number(m_failures.size()) + u" 条。"_s;
    // A cancel that arrives during the last group leaves nothing unwritten, and the summary then
    // does not mention it.
    if (m_cancel && notWritten > 0)
        m_summary += u"\n导入已取消：已导入 "_s + QString::number(m_imported) + u" 条，其余 "_s +
                     QString::number(notWritten) + u" 条未导入。"_s;
    if (!m_failures.isEmpty()) {
        m_summary += u"\n\n导入失败的行："_s;
        for (int i = 0; i < m_failures.size() && i < FailuresShown; ++i)
            m_summary += u"\n"_s + m_failures.at(i).text();
        // With 25 failures, 20 are listed and this line reports the other 5.
        if (m_failures.size() > FailuresShown)
            m_summary += u"\n……以及另外 "_s + QString::number(m_failures.size() - FailuresShown) + u" 行。"_s;
    }
    m_cmds.clear();
    m_cmdRows.clear();
    // The controls are released before the message, and importFinished follows it, so receivers
    // find m_summary and m_failures complete and isImporting false.
    setBusy(false);
    ShowTiShi(m_summary);
    emit importFinished();
}
