#pragma once

#include "reportdocument.h"
#include "reportevalcontext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <memory>
#include <vector>

class ReportDataSet;
class ReportScript;
class ReportTemplate;
class ReportBand;

// The pre-renderer: runs the template over the data and produces the pages of primitives.
// Expressions are compiled once in the constructor; run() lays out, twice when an expression needs
// the total page count in a way that can change the layout.
class ReportLayouter
{
public:
    ReportLayouter(const ReportTemplate &report, ReportScript &script, const QList<const ReportDataSet *> &dataSets);
    ~ReportLayouter();

    ReportDocument run();
    // At most this many pages are made; beyond it the report stops and says so.
    void setPageLimit(int pages) { m_pageLimit = qMax(1, pages); }
    static constexpr int defaultPageLimit = 100000;

    // Millimetre padding between a text object's frame and its text.
    static constexpr double paddingX = 0.5;
    static constexpr double paddingY = 0.3;

private:
    struct Part;
    struct ObjectPlan;
    struct BandPlan;
    struct Group;
    struct Node;
    struct Accumulator;
    struct BandResult;

    void compileAll();
    void buildTree();
    void planAggregates();
    void pass(ReportDocument &doc);

    void runNode(Node *node);
    bool rowsOf(Node *node, QList<int> *rows);
    QVariant groupValue(const Group &g);
    void openGroups(Node *node, int from);
    void closeGroups(Node *node, int from);

    BandResult evaluateBand(int bandIndex, int row);
    void evaluateText(const BandPlan &band, const ObjectPlan &plan, ReportPrimitive &p, double *height);
    void emitBand(int bandIndex, int row = -1);
    void place(BandResult result, int bandIndex, int row);
    void placeAt(const BandResult &result, double y);
    void arrangeGrowth(const BandPlan &plan, BandResult &result);
    bool split(const BandResult &in, double cut, BandResult *first, BandResult *rest);
    bool crossesAsBox(const ReportPrimitive &p, double cut);

    void startPage();
    void finishPage();
    void newPage();

    void accumulate(int bandIndex, bool self);
    void resetAggregates(int scopeKind, int scopeIndex);
    void lookahead(int bandIndex);
    QVariant accumulatorValue(int aggregate) const;

    const QFontMetricsF &metrics(int font);
    int imageFor(const ReportObject &object);

    const ReportTemplate &m_template;
    ReportScript &m_script;
    ReportEvalContext m_ctx;
    QList<BandPlan> m_bands;
    QList<Node *> m_roots;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QList<Accumulator> m_acc;
    QList<ReportFontSpec> m_fonts;
    QList<QFontMetricsF> m_metrics;
    QImage m_measureDevice;
    QHash<const ReportObject *, int> m_imageIds;
    QSet<const ReportObject *> m_cutObjects; // texts cut at maxTextLength, reported once each
    QList<QImage> m_images;
    QStringList m_errors;

    // state of one pass
    ReportDocument *m_doc = nullptr;
    double m_y = 0;
    double m_top = 0;
    double m_bottom = 0;
    bool m_pageHasContent = false;
    bool m_inPageFrame = false; // printing headers/footers: no page breaks
    bool m_needSecondPass = false;
    int m_secondPassTotal = 0;
    bool m_dataStarted = false;
    bool m_truncated = false;
    int m_pageLimit = defaultPageLimit;
    QList<Node *> m_activeNodes;
    int m_title = -1, m_pageHeader = -1, m_pageFooter = -1, m_columnHeader = -1, m_columnFooter = -1, m_summary = -1;
};
