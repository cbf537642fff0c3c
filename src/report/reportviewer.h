#pragma once

#include "reportengine.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;
class ReportPreview;

// The preview with its tool bar: print, export, zoom, page navigation and search. Hosts that build
// their own tool bar use ReportPreview directly.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(ReportEngine *engine, QWidget *parent = nullptr);

    ReportPreview *preview() const { return m_preview; }
    QComboBox *zoomBox() const { return m_zoom; }
    QToolBar *toolBar() const { return m_toolBar; }
    // Shows the engine's prepared document again (after prepare()).
    void refresh();
    bool print(bool withDialog);
    // Asks for a file unless one is given; true after a successful export.
    bool exportDocument(ReportEngine::ExportFormat format, const QString &fileName = QString());
    void setPrintOptions(int copies, const QString &printerName);
    void setSuggestedFileName(const QString &baseName) { m_suggested = baseName; }

signals:
    void printed();
    void exported(const QString &fileName);

private:
    void applyZoomText(const QString &text);
    void updatePageWidgets(int page);

    ReportEngine *m_engine;
    ReportPreview *m_preview;
    QToolBar *m_toolBar;
    QComboBox *m_zoom;
    QSpinBox *m_page;
    QLabel *m_pageCount;
    QLineEdit *m_search;
    int m_copies = 1;
    QString m_printer;
    QString m_suggested;
};
