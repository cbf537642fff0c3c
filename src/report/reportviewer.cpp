/*
 * Puts a tool bar above a ReportPreview and turns its buttons and boxes into calls on the preview,
 * ReportPrinter and the engine. The engine's document is the shared state: refresh() hands it to
 * the preview and adjusts the page widgets, while printing and exporting take it from the engine
 * directly. Page changes run both ways between the number box and the preview, so the two handlers
 * are built not to trigger each other endlessly. The engine is not owned here; it must not be null
 * and has to outlive the viewer.
 */
#include "reportviewer.h"

#include "reportpreview.h"
#include "reportprinter.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ReportViewer::ReportViewer(ReportEngine *engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_preview(new ReportPreview(this)), m_toolBar(new QToolBar(this)),
      m_zoom(new QComboBox(this)), m_page(new QSpinBox(this)), m_pageCount(new QLabel(this)),
      m_search(new QLineEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    QAction *printAction = m_toolBar->addAction(QStringLiteral("打印"));
    printAction->setObjectName(QStringLiteral("printAction"));
    connect(printAction, &QAction::triggered, this, [this] { print(true); });

    auto *exportButton = new QToolButton(this);
    exportButton->setText(QStringLiteral("导出文件"));
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    const QList<QPair<QString, ReportEngine::ExportFormat>> formats = {
        {QStringLiteral("保存PDF格式"), ReportEngine::ExportFormat::Pdf},
        {QStringLiteral("保存Xlsx格式(按版面)"), ReportEngine::ExportFormat::Xlsx},
        {QStringLiteral("保存Xlsx格式(按数据行)"), ReportEngine::ExportFormat::XlsxData},
        {QStringLiteral("保存PNG图像格式"), ReportEngine::ExportFormat::Png},
        {QStringLiteral("保存JPG图像格式"), ReportEngine::ExportFormat::Jpeg},
        {QStringLiteral("保存HTML网页格式"), ReportEngine::ExportFormat::Html},
        {QStringLiteral("保存RTF富文本格式"), ReportEngine::ExportFormat::Rtf}};
    for (const auto &f : formats) {
        // Copied out of the pair because the lambda runs long after this loop and the local list
        // are gone.
        const auto format = f.second;
        menu->addAction(f.first, this, [this, format] { exportDocument(format); });
    }
    exportButton->setMenu(menu);
    m_toolBar->addWidget(exportButton);
    m_toolBar->addSeparator();

    m_toolBar->addWidget(new QLabel(QStringLiteral("显示比例 "), this));
    for (int step : ReportPreview::zoomSteps())
        m_zoom->addItem(QStringLiteral("%1%").arg(step));
    m_zoom->addItem(QStringLiteral("适合宽度"));
    // Selects an existing item, so it has to follow the loop that adds the steps. textActivated
    // reports choices of the user, so this line does not call applyZoomText().
    m_zoom->setCurrentText(QStringLiteral("100%"));
    m_zoom->setObjectName(QStringLiteral("zoom"));
    connect(m_zoom, &QComboBox::textActivated, this, &ReportViewer::applyZoomText);
    m_toolBar->addWidget(m_zoom);
    m_toolBar->addSeparator();

    m_toolBar->addAction(QStringLiteral("上一页"), this,
                         [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    m_page->setObjectName(QStringLiteral("page"));
    m_page->setMinimum(1);
    m_toolBar->addWidget(m_page);
    m_toolBar->addWidget(m_pageCount);
    m_toolBar->addAction(QStringLiteral("下一页"), this,
                         [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    // The box counts from 1, the preview from 0: 3 in the box is page index 2. The comparison
    // skips the call when the preview already shows that page.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_preview->currentPage())
            m_preview->setCurrentPage(v - 1);
    });
    connect(m_preview, &ReportPreview::currentPageChanged, this, &ReportViewer::updatePageWidgets);
    m_toolBar->addSeparator();

    m_search->setPlaceholderText(QStringLiteral("查找文字"));
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setMaximumWidth(180);
    m_toolBar->addWidget(m_search);
    // A search without a hit tints the field, and the next successful one clears the tint.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_preview->find(m_search->text()))
            m_search->setStyleSheet(QStringLiteral("background:#fdd"));
        else
            m_search->setStyleSheet(QString());
    });
    refresh();
}

// Needed after the engine has prepared a new document, and called once by the constructor. The
// document goes in first, because the page count and current page below are asked from the
// preview.
void ReportViewer::refresh()
{
    m_preview->setDocument(&m_engine->document());
    // At least 1 even for an empty document, to match the box's minimum. If the new maximum is
    // below the number shown, the box lowers its value and reports that as a change.
    m_page->setMaximum(qMax(1, m_preview->pageCount()));
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_preview->pageCount()));
    updatePageWidgets(m_preview->currentPage());
}

// Accepts the fit-to-width entry or a percentage: "150%" becomes a factor of 1.5. Text that is no
// number, zero or negative leaves the zoom alone. The focus moves to the preview in either case.
void ReportViewer::applyZoomText(const QString &text)
{
    if (text == QStringLiteral("适合宽度")) {
        m_preview->setFitWidth();
    } else {
        QString number = text;
        number.remove(QLatin1Char('%'));
        bool ok = false;
        const double percent = number.trimmed().toDouble(&ok);
        if (ok && percent > 0)
            m_preview->setZoom(percent / 100.0);
    }
    m_preview->setFocus();
}

// Shows a page chosen in the preview. The blocker keeps setValue() from emitting valueChanged,
// which would send the page back to the preview.
void ReportViewer::updatePageWidgets(int page)
{
    const QSignalBlocker blocker(m_page);
    m_page->setValue(page + 1);
}

// Just stored; the values take effect at the next print().
void ReportViewer::setPrintOptions(int copies, const QString &printerName)
{
    m_copies = copies;
    m_printer = printerName;
}

// Returns true and emits printed() on success. A failure with an empty error text returns false
// without a message box.
bool ReportViewer::print(bool withDialog)
{
    ReportPrintOptions options;
    options.showDialog = withDialog;
    options.copies = m_copies;
    options.printerName = m_printer;
    options.parent = this;
    QString error;
    if (!ReportPrinter::print(m_engine->document(), options, &error)) {
        if (!error.isEmpty())
            QMessageBox::warning(this, QStringLiteral("打印"), error);
        return false;
    }
    emit printed();
    return true;
}

// An empty fileName asks the user for one, and cancelling the dialog returns false without a
// message. A given name is used as it stands. Failures open a message box in both cases, success
// just after the dialog.
bool ReportViewer::exportDocument(ReportEngine::ExportFormat format, const QString &fileName)
{
    QString target = fileName;
    if (target.isEmpty()) {
        const QString proposal =
            m_suggested.isEmpty() ? QString() : m_suggested + QLatin1Char('.') + ReportEngine::defaultSuffix(format);
        target =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出文件"), proposal, ReportEngine::fileFilter(format));
        if (target.isEmpty())
            return false;
        if (!target.contains(QLatin1Char('.')))
            target += QLatin1Char('.') + ReportEngine::defaultSuffix(format);
    }
    QString error;
    if (!m_engine->exportTo(format, target, &error)) {
        QMessageBox::warning(this, QStringLiteral("导出文件"), QStringLiteral("导出失败：%1").arg(error));
        return false;
    }
    // Emitted before the message box, which would otherwise hold listeners back until the user
    // closes it.
    emit exported(target);
    if (fileName.isEmpty())
        QMessageBox::information(this, QStringLiteral("导出文件"), QStringLiteral("已导出到 %1").arg(target));
    return true;
}
