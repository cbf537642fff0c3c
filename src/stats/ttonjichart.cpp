/*
 * Turns the rows of a result into a bar chart with tooltips and can save it as a picture.
 * setResult only stores the rows and marks the chart as out of date; build does the drawing, at
 * once when the widget is visible, otherwise from the next showEvent or from savePicture. Each
 * build makes a new QChart and hands it to replaceChart, which also serves the plain messages:
 * those are charts with nothing but a title. The tooltip handler reads m_rows and m_drawnLabels
 * long after build has returned, so they must keep matching the chart on screen.
 */
#include "stats/ttonjichart.h"

#include "common/fixeddecimal.h"
#include "common/utils.h"
#include "frame/filedialogs.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QPushButton>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A group's value as a number to draw; a value beyond the amounts' range (kept as text) or none draws as 0.
bool valueOf(const QVariant &v, FixedDecimal &out)
{
    if (v.typeId() == qMetaTypeId<FixedDecimal>()) {
        out = v.value<FixedDecimal>();
        return true;
    }
    // No value leaves out untouched, so callers have to look at the result before they use it.
    if (!v.isValid() || v.isNull())
        return false;
    return FixedDecimal::parse(v.toString(), out) == FixedDecimal::Parsed::Number;
}

// Dates get one fixed form. An invalid value gives an empty text, which build replaces with a
// placeholder.
QString labelText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"yyyy-MM-dd"_s);
    return v.toString();
}

} // namespace

TTonJiChart::TTonJiChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TonJiChart"_s);
    m_view = new QChartView(this);
    m_view->setObjectName(u"chartView"_s);
    m_view->setRenderHint(QPainter::Antialiasing);
    btnSavePicture = new QPushButton(u"保存图片"_s, this);
    btnSavePicture->setObjectName(u"btnSavePicture"_s);
    // Inside a dialog, Enter would otherwise press this button.
    btnSavePicture->setAutoDefault(false);
    // Stays off until build has drawn at least one row.
    btnSavePicture->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(btnSavePicture);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    showMessage(u"生成报表后，这里以图表显示结果。"_s);
    connect(btnSavePicture, &QPushButton::clicked, this, &TTonJiChart::savePicture);
}

TTonJiChart::~TTonJiChart() = default;

void TTonJiChart::showMessage(const QString &text)
{
    auto *chart = new QChart;
    chart->setTitle(text);
    chart->legend()->hide();
    replaceChart(chart);
}

void TTonJiChart::replaceChart(QChart *chart)
{
    // setChart hands the old chart back to the caller, so it is deleted here, and only after the
    // view has let go of it.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

QChart *TTonJiChart::chart() const
{
    return m_view->chart();
}

void TTonJiChart::setResult(const DataPacket &rows, const QString &labelField, const QString &labelCaption,
                            const QList<Series> &series, Shape shape, const QString &title)
{
    m_rows = rows;
    m_labelField = labelField;
    m_labelCaption = labelCaption;
    m_series = series;
    m_shape = shape;
    m_title = title;
    // Must be set before build, which clears it; when hidden, it is what makes showEvent draw
    // later.
    m_dirty = true;
    if (isVisible())
        build();
}

void TTonJiChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_dirty)
        build();
}

void TTonJiChart::build()
{
    m_dirty = false;
    m_drawnLabels.clear();
    const int labelIndex = m_rows.fieldIndex(m_labelField);
    QList<int> fields;
    for (const Series &s : std::as_const(m_series))
        fields << m_rows.fieldIndex(s.field);

    // The rows to draw, in order: all of them for columns, the largest by the first series for bars.
    QList<int> order;
    for (int r = 0; r < m_rows.rowCount(); ++r)
        order << r;
    if (m_shape == Shape::TopBars && !fields.isEmpty()) {
        // Rows without a readable amount get the minimum and so sink to the end of the descending
        // order.
        auto key = [&](int r) {
            FixedDecimal v;
            return valueOf(m_rows.value(r, fields.first()), v) ? v : FixedDecimal::min();
        };
        // Amounts 5, 9, 7 in rows 0, 1, 2 give the order 1, 2, 0, and after the reversal 0, 2, 1:
        // the axis counts upwards from the bottom, so 9 ends on top. Equal amounts are ranked in
        // row order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
        // The cut has to come before the reversal, or the largest groups would be the ones
        // dropped.
        if (order.size() > TopCount)
            order.resize(TopCount);
        std::reverse(order.begin(), order.end()); // the largest on top
    }

    auto *chart = new QChart;
    chart->setTitle(m_title);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);

    // The first series sets the decimals for the axis, the labels and the tooltips alike.
    const int decimals = m_series.isEmpty() ? 2 : m_series.first().decimals;
    QAbstractBarSeries *bars = m_shape == Shape::TopBars ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                         : static_cast<QAbstractBarSeries *>(new QBarSeries);
    // Both start at 0, so the axis includes the line from which the bars grow.
    double low = 0, high = 0;
    QStringList labels;
    for (int r : std::as_const(order)) {
        QString label = labelIndex >= 0 ? labelText(m_rows.value(r, labelIndex)) : QString();
        if (label.isEmpty())
            label = u"（空）"_s;
        if (m_shape == Shape::TopBars && !fields.isEmpty()) {
            FixedDecimal v;
            label += u"  "_s + (valueOf(m_rows.value(r, fields.first()), v) ? FormatXiaoSu(decimals, v) : u"—"_s);
        }
        // Category labels must differ; two groups that read alike get a mark.
        while (labels.contains(label))
            label += u"\u200b"_s;
        // The mark is a zero-width space: a second equal label ends with one and a third with two,
        // yet they look the same.
        labels << label;
    }
    // Kept for the tooltip, since the time axis shows only some of the labels.
    m_drawnLabels = labels;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        auto *set = new QBarSet(m_series.at(i).caption);
        const int f = fields.at(i);
        for (int r : std::as_const(order)) {
            FixedDecimal v;
            // A missing field or amount still adds a 0, because position i in each set must stand
            // for row order[i].
            const double d = f >= 0 && valueOf(m_rows.value(r, f), v) ? v.toDouble() : 0.0;
            low = std::min(low, d);
            high = std::max(high, d);
            *set << d;
        }
        bars->append(set);
    }
    // The series has to be in the chart before axes can be attached to it.
    chart->addSeries(bars);

    auto *values = new QValueAxis;
    values->setLabelFormat(u"%."_s + QString::number(std::clamp(decimals, 0, 4)) + u"f"_s);
    // A highest value of 200 gives an upper end of 210; when all values are 0 the range is 0 to 1,
    // never empty. applyNiceNumbers then rounds the ends.
    values->setRange(low, high > low ? high * 1.05 : low + 1);
    values->applyNiceNumbers();
    if (m_shape == Shape::TopBars) {
        auto *names = new QBarCategoryAxis;
        names->append(labels);
        chart->addAxis(names, Qt::AlignLeft);
        chart->addAxis(values, Qt::AlignBottom);
        bars->attachAxis(names);
        bars->attachAxis(values);
    } else {
        // Columns over time: every group is a column; a label every few columns, so that they stay readable.
        auto *time = new QCategoryAxis;
        time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Column i is centred on i, so half a unit on either side keeps the first and last columns
        // whole.
        time->setRange(-0.5, std::max<qsizetype>(labels.size(), 1) - 0.5);
        // Rounds up, for at most 12 labels: 30 columns give (30 + 11) / 12 = 3, so columns 0, 3, 6
        // up to 27 are labelled.
        const qsizetype step = std::max<qsizetype>(1, (labels.size() + 11) / 12);
        for (qsizetype i = 0; i < labels.size(); i += step)
            time->append(labels.at(i), double(i));
        time->setTitleText(m_labelCaption);
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        bars->attachAxis(time);
        bars->attachAxis(values);
    }
    // The exact amount of the bar under the mouse, as the grid shows it.
    connect(bars, &QAbstractBarSeries::hovered, this,
            [this, bars, order, fields, decimals](bool on, int index, QBarSet *set) {
                // Sets were added in the order of the series, so the set's position also finds its
                // field in fields.
                const qsizetype s = bars->barSets().indexOf(set);
                if (!on || index < 0 || index >= order.size() || s < 0) {
                    QToolTip::hideText();
                    return;
                }
                FixedDecimal v;
                const QString text =
                    valueOf(m_rows.value(order.at(index), fields.at(s)), v) ? FormatXiaoSu(decimals, v) : u"—"_s;
                QToolTip::showText(QCursor::pos(),
                                   m_drawnLabels.value(index) + u"\n"_s + set->label() + u"："_s + text);
            });

    const bool any = !order.isEmpty();
    if (any)
        replaceChart(chart);
    else {
        // The unused chart takes its series and axes with it; the message gets a chart of its own.
        delete chart;
        showMessage(u"没有符合条件的记录。"_s);
    }
    btnSavePicture->setEnabled(any);
}

bool TTonJiChart::savePicture()
{
    // A result set while the page was hidden is drawn first, so the picture doesn't show the
    // previous one.
    if (m_dirty)
        build();
    TFileDialogRequest req;
    req.Save = true;
    req.Title = u"保存图片"_s;
    req.Filter = u"PNG图片(*.png)"_s;
    req.ProposedName = m_title + u".png"_s;
    req.DefaultSuffix = u"png"_s;
    QString file = AskFileName(this, req);
    if (file.isEmpty())
        return false;
    const QFileInfo fi(file);
    // "a.jpg" becomes "a.png" and "a" becomes "a.png".
    if (fi.suffix().compare(u"png"_s, Qt::CaseInsensitive) != 0)
        file = (fi.suffix().isEmpty() ? file : file.left(file.size() - fi.suffix().size() - 1)) + u".png"_s;
    // Asked after the suffix is settled, so the question is about the file that will really be
    // written.
    if (QFileInfo::exists(file) && !AskYesNo(u"目标文件已存在，确认覆盖目标文件吗？"_s))
        return false;
    if (!m_view->grab().save(file, "PNG")) {
        ShowTiShi(u"保存图片失败！"_s + u"\n"_s + file);
        return false;
    }
    return true;
}
