#pragma once

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class ReportDesigner;
class ReportTemplate;

// The design surface: the bands one below the other, each with its caption strip, and the objects
// on them. Mouse and keyboard edits go to the designer as commands.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignCanvas(ReportDesigner *designer);

    double scale() const { return m_scale; } // pixels per millimetre
    void setScale(double pxPerMm);
    void updateSize();
    // Widget rectangle of an object, for tests and hit testing.
    QRect objectRect(const QString &objectName) const;
    QRect bandRect(int band) const;
    int bandAt(const QPoint &pos) const;

    static constexpr int captionHeight = 18;
    static constexpr int leftMargin = 24;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
        BandHeight,
        Rubber
    };
    QString objectAt(const QPoint &pos) const;
    double snap(double mm) const;

    ReportDesigner *m_designer;
    double m_scale = 96.0 / 25.4 * 1.25;
    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    QPoint m_lastPos;
    int m_dragBand = -1;
    bool m_dragged = false;
    QRect m_rubber;
};
