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

// Whether unshaped text is wider than a width in one font. Text is laid out and drawn unshaped and
// unkerned (ReportFontSpec::font), so its width is the sum of its characters' advances: adding them up,
// each character measured once, costs a fraction of measuring the string, which itemizes and shapes it
// again for every text of every page.
class ReportTextWidth
{
public:
    explicit ReportTextWidth(const QFontMetricsF &metrics) : m_metrics(metrics), m_maxWidth(metrics.maxWidth()) {}
    bool wider(QStringView text, double width);

private:
    double advance(QChar c);

    QFontMetricsF m_metrics;
    double m_maxWidth;
    QList<QList<float>> m_advances; // per 256 code units, made when first needed
};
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
    // Where the groups of the node's rows change (Node::changeLevel).
    void knowChanges(Node *node);
    void openGroups(Node *node, int from);
    void closeGroups(Node *node, int from);

    BandResult evaluateBand(int bandIndex, int row);
    void evaluateText(const BandPlan &band, const ObjectPlan &plan, ReportPrimitive &p, double *height);
    void emitBand(int bandIndex, int row = -1);
    void place(BandResult result, int bandIndex, int row);
    void placeAt(const BandResult &result, double y);
    // Bands kept with the data: the last data row of the page and what followed it go to a new page.
    void noteData(int bandIndex, int row);
    bool carryLastData();
    void addToPageSums(int bandIndex, int row);
    void arrangeGrowth(const BandPlan &plan, BandResult &result);
    bool split(const BandResult &in, double cut, BandResult *first, BandResult *rest);
    bool crossesAsBox(const ReportPrimitive &p, double cut);

    // Where the data of a page ends: above the column and page footers.
    double bodyBottom() const;
    void startPage();
    void finishPage();
    void newPage();

    void accumulate(int bandIndex, bool self);
    void resetAggregates(const QList<int> &aggregates);
    void resetAllAggregates();
    void lookahead(int bandIndex);
    QVariant accumulatorValue(int aggregate) const;

    const QFontMetricsF &metrics(int font);
    ReportTextWidth &widths(int font);
    int fontIndex(const ReportFontSpec &spec);
    // A cut text is made to fill this share of its width at most: the renderers measure on their own
    // devices, and what fits here by a hair must not be cut off there.
    static constexpr double elideShare = 0.99;
    // The picture's index, -1 without one; `error` says why a picture is not shown.
    int imageFor(const ReportObject &object, QString *error);

    const ReportTemplate &m_template;
    ReportScript &m_script;
    ReportEvalContext m_ctx;
    QList<BandPlan> m_bands;
    QList<Node *> m_roots;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QList<Accumulator> m_acc;
    QList<int> m_pageAccs; // aggregates of a page's rows
    QList<ReportFontSpec> m_fonts;
    QList<QFontMetricsF> m_metrics;
    QList<ReportTextWidth> m_widths; // of m_metrics
    QImage m_measureDevice;
    QHash<const ReportObject *, int> m_imageIds;
    QHash<const ReportObject *, QString> m_imageErrors;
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
    struct CarriedRow
    {
        int item = -1; // where its primitives start on the page
        double y = 0;
        int band = -1;
        int row = -1;
    };
    CarriedRow m_lastData;       // the last data band placed on this page
    int m_pageFirstData = -1;    // where the page's first data band starts
    bool m_keepWithData = false; // a band of the template is kept with the data
    QList<Accumulator> m_pageAccsBefore;
    int m_title = -1, m_pageHeader = -1, m_pageFooter = -1, m_columnHeader = -1, m_columnFooter = -1, m_summary = -1;
};
