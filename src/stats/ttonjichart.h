#pragma once

// 图表: the second page of the sales statistics. It draws the rows of the last run: columns over time for the
// day, month and year windows, horizontal bars of the largest groups for the customer, handler and goods windows,
// with the amounts formatted as the grid formats them. It is built when its page is shown, and again after each
// run while it is shown; until then a run costs it nothing. "保存图片" writes it as a PNG file.

#include "common/datapacket.h"

#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QPushButton;

class TTonJiChart : public QWidget
{
    Q_OBJECT
public:
    enum class Shape
    {
        Columns, // one column per group, in the rows' order
        TopBars, // the largest groups by the first series, largest on top
    };
    struct Series
    {
        QString field;   // the packet field
        QString caption; // as the grid titles it
        int decimals = 2;
    };
    static constexpr int TopCount = 20;

    explicit TTonJiChart(QWidget *parent = nullptr);
    ~TTonJiChart() override;

    // The rows to draw; the chart is drawn when it is (or next becomes) visible.
    void setResult(const DataPacket &rows, const QString &labelField, const QString &labelCaption,
                   const QList<Series> &series, Shape shape, const QString &title);
    // Draws it now (also when hidden); the benchmark and the tests call it.
    void build();
    bool isBuilt() const { return !m_dirty; }
    QChart *chart() const;
    QChartView *view() const { return m_view; }
    // The group labels and values as drawn (after build): one label per drawn group, values per series.
    QStringList drawnLabels() const { return m_drawnLabels; }

    // "保存图片": asks for a file (.png), writes the picture. False when cancelled or when it cannot be written
    // ("保存图片失败！" and the reason).
    bool savePicture();

    QPushButton *btnSavePicture = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showMessage(const QString &text);
    void replaceChart(QChart *chart);

    DataPacket m_rows;
    QString m_labelField, m_labelCaption, m_title;
    QList<Series> m_series;
    Shape m_shape = Shape::Columns;
    bool m_dirty = false;
    QChartView *m_view = nullptr;
    QStringList m_drawnLabels;
};
