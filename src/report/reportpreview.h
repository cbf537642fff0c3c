#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QList>
#include <QPixmap>

class ReportDocument;

// Shows the prepared pages one below the other. Pages are laid out once by the engine; this widget
// only paints the pages that are visible, so a report of hundreds of pages opens at once.
class ReportPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);

    void setDocument(const ReportDocument *document); // not owned; call again after re-preparing
    const ReportDocument *document() const { return m_doc; }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void setFitWidth();
    bool isFitWidth() const { return m_fitWidth; }
    static QList<int> zoomSteps(); // 10 % … 500 %

    int pageCount() const;
    int currentPage() const { return m_current; } // 0-based
    void setCurrentPage(int page);

    // Moves to the next (or previous) page with a text containing what is searched and marks it.
    bool find(const QString &text, bool forward = true);
    QString searchText() const { return m_search; }
    QRect pageRect(int page) const; // viewport coordinates

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Scrolls so that the area (mm on the page) is in view.
    void showArea(int page, const QRectF &mm);

private:
    // pages whose picture would have more pixels are painted directly each time
    static constexpr double maxCachedPixels = 16e6;

    double pxPerMm() const;
    void relayout();
    void updateCurrent();
    QPixmap pagePixmap(int page);

    const ReportDocument *m_doc = nullptr;
    double m_zoom = 1.0;
    bool m_fitWidth = false;
    int m_current = 0;
    QString m_search;
    int m_searchPage = -1;
    QList<int> m_tops; // page tops in pixels at the current zoom
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    QCache<int, QPixmap> m_cache;
};
