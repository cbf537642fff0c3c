/*
 * Lays a report template out into pages of primitives measured in millimetres. The constructor
 * turns the bands into a tree of data nodes with their groups, compiles the expressions and
 * decides which rows feed each aggregate and when it is reset; run then makes one pass, or two
 * when texts need the number of pages early. In a pass runNode moves through the rows and sends
 * bands through emitBand, which evaluates them and places, splits or moves them to a new page.
 * Expressions read the row cursor, page and aggregate values from m_ctx, so code that looks at
 * other rows has to put the cursor back. A page break can happen inside emitBand, so the page sums
 * and m_y may differ after it.
 */
#include "reportlayouter.h"

#include "reportdataset.h"
#include "reportformat.h"
#include "reportscript.h"
#include "reporttemplate.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextLayout>
#include <QVarLengthArray>

#include <cmath>

namespace {
constexpr double measureDpi = 720.0;
// Font metrics of the measuring device count in these pixels, about 28.35 to the millimetre;
// divide by this to get back to page units. At 720 dpi a point is ten pixels, which keeps rounding
// to whole pixels small.
constexpr double pxPerMm = measureDpi / 25.4;
} // namespace

// One piece of an object's text: either fixed text or an expression, known by its id in the
// script.
struct ReportLayouter::Part
{
    bool expr = false;
    QString literal;
    int id = -1;
    // The piece is the bare number of pages, unknown until the pass ends. evaluateText writes the
    // document's mark in its place.
    bool late = false;
};

// What compileAll found out about one object. It points into the template, whose bands and objects
// must stay where they are while the layouter lives.
struct ReportLayouter::ObjectPlan
{
    const ReportObject *object = nullptr;
    QList<Part> parts;
    bool single = false; // exactly one expression and no fixed text
    // The text may wrap, grow, shrink or hold line breaks, so evaluateText has to look beyond one
    // line of fixed height.
    bool measure = false;
    int font = -1;
    // A fault found while compiling; it is printed in place of the text each time the object is
    // evaluated.
    QString error;
};

// One group level of a data band. Header and footer are band indexes, -1 when absent, and last is
// the value the rows are compared with to see that the group ends.
struct ReportLayouter::Group
{
    int header = -1;
    int footer = -1;
    int expr = -1;
    QVariant last;
    bool open = false;
    int start = 0; // position in the node's rows where the open group began
};

// One data band with its group levels, outermost first, and the detail bands that run once for
// each of its rows.
struct ReportLayouter::Node
{
    int band = -1;
    int dataSet = -1; // -1: no data set (one row), -2: missing
    QList<Group> groups;
    QList<Node *> children;
    Node *parent = nullptr;
    // Field indexes of the link in the detail and the master data set. Rows are filtered when both
    // are valid; otherwise the detail band runs over its whole data set.
    int linkDetail = -1;
    int linkMaster = -1;
    // Row numbers in the data set, refilled by each runNode. pos and Group::start count positions
    // in this list, not rows of the data set.
    QList<int> rows;
    int pos = 0;
    QList<int> groupAccs; // accumulators of this node's groups (reset when their group opens)
    // Of each position in rows, the outermost group level whose value differs from the row before (the
    // number of levels: none); made when a group header first needs the rows of its group.
    QList<int> changeLevel;
    bool changesKnown = false;
};

struct ReportLayouter::BandPlan
{
    const ReportBand *band = nullptr;
    QList<ObjectPlan> objects;
    int dataSet = -1;
    // Some text of the band reads the page, so the band must be evaluated again when it ends up on
    // another page than the one it was evaluated for.
    bool usesPage = false;
    Node *node = nullptr;      // data bands
    Node *groupNode = nullptr; // group headers and footers
    int groupLevel = -1;
    QList<int> running;    // aggregates that add up this band's rows
    QList<int> lookahead;  // aggregates this band shows before their rows are printed
    QList<int> parentAccs; // aggregates of this data band's own rows, reset when its rows start
};

// Sums of money must print exactly: 100,000 amounts of 123456.78 add up in doubles to
// 12345678000.0148, which a "0.00" format shows as .01. So sums are kept as an exact decimal (a
// wide integer of units of the finest decimal seen so far) while every value is a decimal of at most
// maxScale places, as host data is; a value that is not (1/3 from a script) falls back to a
// compensated double sum.
struct ReportLayouter::Accumulator
{
    // When the accumulator is cleared: not before the next pass, at the start of a page, when its
    // group opens, when its data band starts its rows, or just before its band is printed, when
    // lookahead computes it in one go.
    enum Scope
    {
        Never,
        Page,
        Group,
        Parent,
        Lookahead
    };
    static constexpr int maxScale = 9;
    Scope scope = Never;
    // target is the data band whose rows are added up, owner the band whose text shows the result.
    // They are often different, as with a footer that sums a data band.
    int target = -1;
    int owner = -1;
    // Set for a data band that aggregates its own rows. Such a value is updated before the band
    // prints, so that a running total includes the row it stands on.
    bool self = false;
    Node *groupNode = nullptr;
    int groupLevel = -1;
    double sum = 0;
    double compensation = 0;
    // The double sum is kept up beside the exact one, so dropping to it in the middle of the rows
    // loses nothing. Once false, this stays false until reset.
    bool exact = true;
    int scale = 0;
    // The sum is units / 10^scale.
    __int128 units = 0;
    qint64 count = 0;
    double min = 0;
    double max = 0;
    bool any = false;

    void reset()
    {
        sum = 0;
        compensation = 0;
        exact = true;
        scale = 0;
        units = 0;
        count = 0;
        min = max = 0;
        any = false;
    }
    static __int128 power(int n)
    {
        __int128 p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }
    // Adds v to units by reading its decimal digits, or clears exact when it cannot. 12.5 gives
    // units 125 at scale 1; adding 0.25 turns them into 1250 at scale 2 and then 1275, which is
    // 12.75.
    void addExact(const QVariant &v, double d)
    {
        QString text;
        // Strings and integers are read from their own digits, since a double would round a long
        // one. The rest goes through the shortest decimal form of the double.
        switch (v.typeId()) {
        case QMetaType::QString:
            text = v.toString().trimmed();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            text = v.toString();
            break;
        default:
            text = ReportFormat::decimalText(d);
            break;
        }
        bool negative = false;
        int i = 0;
        if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            negative = text.at(i++) == QLatin1Char('-');
        __int128 mantissa = 0;
        int places = -1, digits = 0;
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('.') && places < 0) {
                places = 0;
                continue;
            }
            // With at most 27 digits, a value brought to nine decimals stays below 10^36, which a
            // 128-bit integer holds. Leading zeros count as digits too.
            if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits > 27) {
                exact = false; // exponent, grouping or too many digits
                return;
            }
            mantissa = mantissa * 10 + (c.unicode() - '0');
            if (places >= 0)
                ++places;
        }
        places = qMax(0, places);
        // A lone sign has no digits. 1/3 arrives here with far more than nine places, so its sum
        // goes on in doubles.
        if (digits == 0 || places > maxScale) {
            exact = false;
            return;
        }
        // Both numbers must have the same scale before they are added: the coarser one is
        // multiplied up, so scale can grow but does not shrink before a reset.
        if (places > scale) {
            units *= power(places - scale);
            scale = places;
        } else {
            mantissa *= power(scale - places);
        }
        units += negative ? -mantissa : mantissa;
        static const __int128 limit = power(36);
        if (units > limit || units < -limit)
            exact = false;
    }
    double total() const
    {
        // Here the compensation is added back; it was kept apart so that later additions could not
        // swallow it.
        if (!exact)
            return sum + compensation;
        // both exact doubles: the division rounds once, to the double nearest the decimal
        if (units < (__int128(1) << 53) && units > -(__int128(1) << 53))
            return double(qint64(units)) / double(qint64(power(scale)));
        const bool negative = units < 0;
        __int128 u = negative ? -units : units;
        QString digits;
        do {
            digits.prepend(QLatin1Char(char('0' + int(u % 10))));
            u /= 10;
        } while (u > 0);
        if (scale > 0) {
            if (digits.size() <= scale)
                digits.prepend(QString(scale - digits.size() + 1, QLatin1Char('0')));
            digits.insert(digits.size() - scale, QLatin1Char('.'));
        }
        return (negative ? -1.0 : 1.0) * digits.toDouble();
    }
    // Counting takes the row whatever its value is. The other functions skip a value that is
    // invalid or not a number, and since count then stays as it is, an average divides by the rows
    // that had a number.
    void add(const QVariant &v, bool counting)
    {
        if (counting) {
            ++count;
            return;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !v.isValid())
            return;
        // Neumaier: the fallback stays within an ulp or two of the true sum of the doubles
        const double t = sum + d;
        // Recovers the low digits the addition lost, taken from the smaller of the two operands.
        // With sum 1e16 and d 1 the new sum is still 1e16, and the missing 1 goes to compensation.
        // It has to run before sum is overwritten.
        compensation += std::fabs(sum) >= std::fabs(d) ? (sum - t) + d : (d - t) + sum;
        sum = t;
        if (exact)
            addExact(v, d);
        ++count;
        // The first value is taken as it is, so that the initial 0 cannot pass for a minimum or
        // maximum.
        min = any ? qMin(min, d) : d;
        max = any ? qMax(max, d) : d;
        any = true;
    }
};

// A band evaluated but not yet placed: the rectangles count from the band's top edge and are
// shifted by placeAt.
struct ReportLayouter::BandResult
{
    double height = 0;
    QList<ReportPrimitive> items;
    bool splittable = false;
};

ReportLayouter::ReportLayouter(const ReportTemplate &report, ReportScript &script,
                               const QList<const ReportDataSet *> &dataSets)
    : m_template(report), m_script(script), m_measureDevice(1, 1, QImage::Format_ARGB32)
{
    m_measureDevice.setDotsPerMeterX(qRound(measureDpi / 0.0254));
    m_measureDevice.setDotsPerMeterY(qRound(measureDpi / 0.0254));
    // The expressions are compiled against the data sets, so these have to be known first, and
    // expressions of an earlier use of the script must go before new ids are handed out.
    m_script.setDataSets(dataSets);
    m_script.clearExpressions();
    m_ctx.dataSets = dataSets;
    m_ctx.cursor = QList<int>(dataSets.size(), 0);
    // Taken once here, so that a long report shows one date and time on all its pages and in both
    // passes.
    m_ctx.date = QDate::currentDate();
    m_ctx.time = QTime::currentTime();
    // The order is fixed: compileAll needs the nodes to attach group expressions to, and
    // planAggregates needs both the nodes and the owner of each aggregate.
    buildTree();
    compileAll();
    planAggregates();
}

ReportLayouter::~ReportLayouter() = default;

// Reads the bands from top to bottom. Group headers wait for the next data band, a master band
// becomes a root, and a detail band hangs below the latest master, or becomes a root itself when
// none came before it.
void ReportLayouter::buildTree()
{
    m_bands.resize(m_template.bands.size());
    QList<int> pending;
    QList<Node *> made;
    Node *master = nullptr;
    // The first band of a kind keeps its slot; a further one is reported and its index is stored
    // nowhere.
    auto single = [this](int *slot, int i) {
        if (*slot < 0)
            *slot = i;
        else
            m_errors.append(QStringLiteral("数据带 %1：同类数据带只能有一个，已忽略").arg(m_template.bands.at(i).name));
    };
    for (int i = 0; i < m_template.bands.size(); ++i) {
        const ReportBand &band = m_template.bands.at(i);
        BandPlan &plan = m_bands[i];
        plan.band = &band;
        // Remembered for the whole template, so that noteData copies the page sums only for
        // reports that can carry a row over.
        if (band.keepWithData && !band.isData())
            m_keepWithData = true;
        switch (band.kind) {
        case ReportBand::Kind::ReportTitle:
            single(&m_title, i);
            break;
        case ReportBand::Kind::PageHeader:
            single(&m_pageHeader, i);
            break;
        case ReportBand::Kind::PageFooter:
            single(&m_pageFooter, i);
            break;
        case ReportBand::Kind::ColumnHeader:
            single(&m_columnHeader, i);
            break;
        case ReportBand::Kind::ColumnFooter:
            single(&m_columnFooter, i);
            break;
        case ReportBand::Kind::ReportSummary:
            single(&m_summary, i);
            break;
        case ReportBand::Kind::GroupHeader:
            pending.append(i);
            break;
        case ReportBand::Kind::MasterData:
        case ReportBand::Kind::DetailData: {
            // Nodes are allocated one by one, so the pointers kept in plans, parents and children
            // survive the growth of m_nodes.
            m_nodes.push_back(std::make_unique<Node>());
            Node *node = m_nodes.back().get();
            node->band = i;
            plan.node = node;
            if (band.dataSet.isEmpty()) {
                node->dataSet = -1;
            } else {
                node->dataSet = m_script.dataSetIndex(band.dataSet);
                if (node->dataSet < 0) {
                    // Kept apart from -1: a band without a data set prints one row, a band whose
                    // data set is missing prints none.
                    node->dataSet = -2;
                    m_errors.append(QStringLiteral("数据带 %1：数据集“%2”不存在").arg(band.name, band.dataSet));
                }
            }
            plan.dataSet = node->dataSet;
            // The headers waiting above this data band become its levels in template order, so the
            // first one is level 0, the outermost.
            for (int h : std::as_const(pending)) {
                Group g;
                g.header = h;
                m_bands[h].groupNode = node;
                m_bands[h].groupLevel = int(node->groups.size());
                node->groups.append(g);
            }
            pending.clear();
            if (band.kind == ReportBand::Kind::DetailData && master) {
                node->parent = master;
                master->children.append(node);
            } else {
                m_roots.append(node);
                if (band.kind == ReportBand::Kind::MasterData)
                    master = node;
            }
            if (node->parent && !band.linkFields.isEmpty() && node->dataSet >= 0 && node->parent->dataSet >= 0) {
                // The link reads detail field, equals sign, master field: "CustNo=Id" compares
                // CustNo of the detail rows with Id of the master row.
                const QString detailField = band.linkFields.section(QLatin1Char('='), 0, 0).trimmed();
                const QString masterField = band.linkFields.section(QLatin1Char('='), 1).trimmed();
                node->linkDetail = m_ctx.dataSets.at(node->dataSet)->fieldIndex(detailField);
                node->linkMaster = m_ctx.dataSets.at(node->parent->dataSet)->fieldIndex(masterField);
                if (node->linkDetail < 0 || node->linkMaster < 0)
                    m_errors.append(QStringLiteral("数据带 %1：关联字段“%2”无效").arg(band.name, band.linkFields));
            }
            made.append(node);
            break;
        }
        case ReportBand::Kind::GroupFooter: {
            bool matched = false;
            // Footers close groups from the inside out, starting at the nearest data band above.
            // With headers A and B over a band and footers F1 and F2 below it, F1 takes B and F2
            // takes A.
            for (int n = int(made.size()) - 1; n >= 0 && !matched; --n) {
                auto &groups = made.at(n)->groups;
                for (int g = int(groups.size()) - 1; g >= 0; --g) {
                    if (groups.at(g).footer < 0) {
                        groups[g].footer = i;
                        plan.groupNode = made.at(n);
                        plan.groupLevel = g;
                        matched = true;
                        break;
                    }
                }
            }
            if (!matched)
                m_errors.append(QStringLiteral("分组尾 %1 没有对应的分组头，已忽略").arg(band.name));
            break;
        }
        }
    }
    // Headers still waiting after the last band have no data to group.
    for (int h : std::as_const(pending))
        m_errors.append(QStringLiteral("分组头 %1 后面没有数据带，已忽略").arg(m_template.bands.at(h).name));
}

// Goes band by band because ownership of aggregates follows from the order: those the script
// gained while a band was compiled belong to that band.
void ReportLayouter::compileAll()
{
    for (int b = 0; b < m_bands.size(); ++b) {
        BandPlan &plan = m_bands[b];
        const ReportBand &band = *plan.band;
        const int aggregatesBefore = m_script.aggregateCount();
        if (plan.groupNode && band.kind == ReportBand::Kind::GroupHeader) {
            // A group expression may be written in brackets like a text. If it is a single
            // bracketed piece, its inner expression is compiled, otherwise the string as it
            // stands.
            QString expr = band.groupExpression.trimmed();
            QList<ReportScript::Segment> segments;
            QString error;
            if (ReportScript::split(expr, &segments, &error) && segments.size() == 1 && segments.first().isExpression)
                expr = segments.first().text;
            auto &group = plan.groupNode->groups[plan.groupLevel];
            group.expr = m_script.compile(expr, band.name);
        }
        for (const ReportObject &object : band.objects) {
            ObjectPlan op;
            op.object = &object;
            ReportFontSpec spec{object.fontFamily, object.fontSize, object.bold, object.italic, object.underline};
            QString fontError;
            // Written as a negation so that a size that is not a number is caught as well.
            if (object.hasText() && !(object.fontSize <= ReportObject::maxFontSize)) {
                fontError = QStringLiteral("字号 %1 超过上限 %2")
                                .arg(ReportFormat::toText(object.fontSize, QString()))
                                .arg(ReportObject::maxFontSize);
                m_errors.append(QStringLiteral("对象 %1 的%2").arg(object.name, fontError));
                spec.size = ReportObject().fontSize; // the marker prints at the default size
            }
            // Equal fonts share one entry of m_fonts. The index starts out one past the end, which
            // means that no entry matched and the font has to be appended.
            op.font = int(m_fonts.size());
            for (int f = 0; f < m_fonts.size(); ++f) {
                if (m_fonts.at(f) == spec)
                    op.font = f;
            }
            if (op.font == m_fonts.size())
                m_fonts.append(spec);
            if (object.hasText()) {
                QString text = object.text;
                if (object.kind == ReportObject::Kind::PageNumber && text.isEmpty())
                    text = QStringLiteral("[Page]");
                QList<ReportScript::Segment> segments;
                QString error;
                if (!ReportScript::split(text, &segments, &error)) {
                    op.error = error;
                    m_errors.append(QStringLiteral("对象 %1 的文本“%2”：%3").arg(object.name, text, error));
                }
                // Other texts take a single line of known height. Barcodes are left out because
                // their text is not laid out in lines.
                const bool measured =
                    object.kind != ReportObject::Kind::Barcode &&
                    (object.wordWrap || object.stretch || object.autoShrink || text.contains(QLatin1Char('\n')));
                op.measure = measured;
                for (const auto &segment : std::as_const(segments)) {
                    Part part;
                    if (segment.isExpression) {
                        part.expr = true;
                        part.id = m_script.compile(segment.text, object.name);
                        const auto &e = m_script.expression(part.id);
                        if (e.usesPage)
                            plan.usesPage = true;
                        if (e.usesTotalPages) {
                            // A bare page total in a one-line text can be filled in after the
                            // pass, as it moves nothing. Inside a larger expression, or where it
                            // could change a wrap or a font size, the number must be known while
                            // laying out, which takes a second pass.
                            const bool plain = e.direct && e.inputs.first().type == ReportScript::Slot::TotalPages;
                            if (plain && !measured)
                                part.late = true;
                            else
                                m_needSecondPass = true;
                        }
                    } else {
                        part.literal = segment.text;
                    }
                    op.parts.append(part);
                }
                op.single = op.parts.size() == 1 && op.parts.first().expr;
                if (!fontError.isEmpty())
                    op.error = fontError;
            }
            plan.objects.append(op);
        }
        const int aggregatesAfter = m_script.aggregateCount();
        m_acc.resize(aggregatesAfter);
        // The aggregates between the two counts were compiled for this band.
        for (int a = aggregatesBefore; a < aggregatesAfter; ++a)
            m_acc[a].owner = b;
    }
    m_acc.resize(m_script.aggregateCount());
    m_ctx.aggregateValues = QList<QVariant>(m_acc.size(), QVariant(0));
    for (int f = 0; f < m_fonts.size(); ++f)
        m_metrics.append(QFontMetricsF(m_fonts.at(f).font(), &m_measureDevice));
}

// Decides for each aggregate whose rows it adds up, then when it starts afresh, and enters it in
// the lists that accumulate, lookahead and the resets go through.
void ReportLayouter::planAggregates()
{
    int lastData = -1;
    for (int b = 0; b < m_bands.size(); ++b) {
        if (m_bands.at(b).node)
            lastData = b;
    }
    // True when node lies below ancestor in the tree; a node is not its own descendant.
    auto isDescendant = [](Node *node, Node *ancestor) {
        for (Node *n = node ? node->parent : nullptr; n; n = n->parent) {
            if (n == ancestor)
                return true;
        }
        return false;
    };
    for (int a = 0; a < m_acc.size(); ++a) {
        Accumulator &acc = m_acc[a];
        const auto &agg = m_script.aggregate(a);
        const BandPlan &owner = m_bands.at(acc.owner);
        int target = -1;
        // The target is picked in this order: the band named in the expression, the first data
        // band of the data set it uses, the owner itself, the data band the owner groups, and
        // finally the last data band of the template. A named band that holds no data counts as
        // not found.
        if (!agg.bandName.isEmpty()) {
            target = m_template.indexOfBand(agg.bandName);
            if (target >= 0 && !m_bands.at(target).node)
                target = -1;
        } else if (agg.dataSet >= 0) {
            for (int b = 0; b < m_bands.size() && target < 0; ++b) {
                if (m_bands.at(b).node && m_bands.at(b).dataSet == agg.dataSet)
                    target = b;
            }
        } else if (owner.node) {
            target = acc.owner;
        } else if (owner.groupNode) {
            target = owner.groupNode->band;
        } else {
            target = lastData;
        }
        if (target < 0) {
            m_errors.append(QStringLiteral("对象 %1 的表达式 [%2]：找不到要统计的数据带")
                                .arg(m_script.expression(agg.ownerExpression).owner,
                                     m_script.expression(agg.ownerExpression).source));
            // Without a target the accumulator joins no list and keeps its cleared value.
            continue;
        }
        acc.target = target;
        Node *targetNode = m_bands.at(target).node;
        switch (owner.band->kind) {
        case ReportBand::Kind::ReportTitle:
            acc.scope = Accumulator::Lookahead;
            break;
        case ReportBand::Kind::GroupHeader:
            acc.groupNode = owner.groupNode;
            acc.groupLevel = owner.groupLevel;
            // A header prints before the rows of its group have run, so a sum over its own data
            // band has to be read ahead.
            acc.scope = targetNode == owner.groupNode ? Accumulator::Lookahead : Accumulator::Group;
            break;
        case ReportBand::Kind::GroupFooter:
            acc.groupNode = owner.groupNode;
            acc.groupLevel = owner.groupLevel;
            acc.scope = Accumulator::Group;
            break;
        case ReportBand::Kind::PageHeader:
        case ReportBand::Kind::PageFooter:
        case ReportBand::Kind::ColumnHeader:
        case ReportBand::Kind::ColumnFooter:
            acc.scope = Accumulator::Page;
            break;
        case ReportBand::Kind::ReportSummary:
            acc.scope = Accumulator::Never;
            break;
        case ReportBand::Kind::MasterData:
        case ReportBand::Kind::DetailData:
            if (target == acc.owner) {
                acc.scope = Accumulator::Parent;
                acc.self = true;
            } else if (isDescendant(targetNode, owner.node)) {
                acc.scope = Accumulator::Lookahead;
            } else {
                acc.scope = Accumulator::Never;
            }
            break;
        }
        // An aggregate that is read ahead stays out of the running list, or its rows would be
        // added a second time as they print.
        if (acc.scope == Accumulator::Lookahead)
            m_bands[acc.owner].lookahead.append(a);
        else
            m_bands[target].running.append(a);
        // who resets what, so that no reset has to look through every aggregate of the template
        if (acc.scope == Accumulator::Page)
            m_pageAccs.append(a);
        else if (acc.scope == Accumulator::Parent)
            m_bands[target].parentAccs.append(a);
        else if (acc.scope == Accumulator::Group && acc.groupNode)
            acc.groupNode->groupAccs.append(a);
    }
}

// With no values added, sum, count and average give 0, while minimum and maximum give an invalid
// value, since no number would be true for them.
QVariant ReportLayouter::accumulatorValue(int a) const
{
    const Accumulator &acc = m_acc.at(a);
    switch (m_script.aggregate(a).function) {
    case ReportScript::Aggregate::Sum:
        return acc.total();
    case ReportScript::Aggregate::Count:
        return double(acc.count);
    case ReportScript::Aggregate::Avg:
        return acc.count ? acc.total() / double(acc.count) : 0.0;
    case ReportScript::Aggregate::Min:
        return acc.any ? QVariant(acc.min) : QVariant();
    case ReportScript::Aggregate::Max:
        return acc.any ? QVariant(acc.max) : QVariant();
    }
    return {};
}

// Called twice for each row, before and after the band prints, with self picking which aggregates
// take part. The cursor must stand on the row being added.
void ReportLayouter::accumulate(int bandIndex, bool self)
{
    for (int a : std::as_const(m_bands.at(bandIndex).running)) {
        Accumulator &acc = m_acc[a];
        if (acc.self != self)
            continue;
        const auto &agg = m_script.aggregate(a);
        const bool counting = agg.function == ReportScript::Aggregate::Count;
        acc.add(agg.inner >= 0 && !counting ? m_script.evaluate(agg.inner, m_ctx) : QVariant(), counting);
        m_ctx.aggregateValues[a] = accumulatorValue(a);
    }
}

void ReportLayouter::resetAggregates(const QList<int> &aggregates)
{
    for (int a : aggregates) {
        m_acc[a].reset();
        m_ctx.aggregateValues[a] = accumulatorValue(a);
    }
}

void ReportLayouter::resetAllAggregates()
{
    for (int a = 0; a < m_acc.size(); ++a) {
        m_acc[a].reset();
        m_ctx.aggregateValues[a] = accumulatorValue(a);
    }
}

// Computes the aggregates a band shows before their rows have printed. Each is cleared and run
// over the rows concerned with the cursor moved along; the cursor then returns to the row being
// printed.
void ReportLayouter::lookahead(int bandIndex)
{
    const BandPlan &plan = m_bands.at(bandIndex);
    for (int a : plan.lookahead) {
        Accumulator &acc = m_acc[a];
        acc.reset();
        const auto &agg = m_script.aggregate(a);
        const bool counting = agg.function == ReportScript::Aggregate::Count;
        Node *target = m_bands.at(acc.target).node;
        QList<int> rows;
        if (plan.band->kind == ReportBand::Kind::GroupHeader) {
            // the rows of this group: from its first one (a header repeated on a new page counts the whole
            // group) while no group up to its level changes
            Node *node = plan.groupNode;
            knowChanges(node);
            const Group &group = node->groups.at(plan.groupLevel);
            const int first = group.open ? group.start : node->pos;
            // With one group level and changeLevel 1, 1, 0, 1, a group starting at position 0
            // takes positions 0 and 1: the 0 at position 2 is not above the group's level and ends
            // it.
            for (int k = first; k < node->rows.size(); ++k) {
                if (k > first && node->changeLevel.at(k) <= plan.groupLevel)
                    break;
                rows.append(node->rows.at(k));
            }
        } else if (plan.band->kind == ReportBand::Kind::ReportTitle) {
            // The title stands outside all data bands, so it counts every row of the data set, and
            // no link to a master row narrows them.
            const int ds = target->dataSet;
            const int n = ds >= 0 ? m_ctx.dataSets.at(ds)->rowCount() : (ds == -1 ? 1 : 0);
            for (int r = 0; r < n; ++r)
                rows.append(r);
        } else {
            // For a master band this follows the link from the current master row, the same choice
            // runNode makes when the detail band prints.
            rowsOf(target, &rows);
        }
        const int ds = target->dataSet;
        const int saved = ds >= 0 ? m_ctx.cursor[ds] : 0;
        for (int r : std::as_const(rows)) {
            if (ds >= 0)
                m_ctx.cursor[ds] = r;
            acc.add(agg.inner >= 0 && !counting ? m_script.evaluate(agg.inner, m_ctx) : QVariant(), counting);
        }
        if (ds >= 0)
            m_ctx.cursor[ds] = saved;
        m_ctx.aggregateValues[a] = accumulatorValue(a);
    }
}

// Fills rows with the data set rows the node runs over at the current position of its master. The
// master's cursor must already stand on the row wanted; the detail set is searched from end to end
// each time.
bool ReportLayouter::rowsOf(Node *node, QList<int> *rows)
{
    rows->clear();
    if (node->dataSet == -2)
        return false;
    if (node->dataSet == -1) {
        rows->append(0);
        return true;
    }
    const ReportDataSet *ds = m_ctx.dataSets.at(node->dataSet);
    const int n = ds->rowCount();
    if (node->linkDetail >= 0 && node->linkMaster >= 0) {
        const ReportDataSet *master = m_ctx.dataSets.at(node->parent->dataSet);
        const QVariant key = master->value(m_ctx.cursor.at(node->parent->dataSet), node->linkMaster);
        const QString keyText = key.toString();
        for (int r = 0; r < n; ++r) {
            const QVariant &v = ds->value(r, node->linkDetail);
            // Keys match as values or as text, so a number 7 finds a "7" kept as a string, and an
            // empty key finds empty detail fields.
            if (v == key || v.toString() == keyText)
                rows->append(r);
        }
    } else {
        rows->reserve(n);
        for (int r = 0; r < n; ++r)
            rows->append(r);
    }
    return true;
}

// Finds all the group breaks in one walk over the rows, so that each header need not search for
// its own end. For the rows (A, x), (A, y), (B, y) under two levels it stores 2, 1, 0.
void ReportLayouter::knowChanges(Node *node)
{
    if (node->changesKnown)
        return;
    node->changesKnown = true;
    const int ds = node->dataSet;
    const int saved = ds >= 0 ? m_ctx.cursor.at(ds) : 0;
    const int levels = int(node->groups.size());
    node->changeLevel = QList<int>(node->rows.size(), levels);
    QList<QVariant> previous(levels), values(levels);
    for (int k = 0; k < node->rows.size(); ++k) {
        if (ds >= 0)
            m_ctx.cursor[ds] = node->rows.at(k);
        for (int g = 0; g < levels; ++g)
            values[g] = groupValue(node->groups.at(g));
        if (k > 0) {
            for (int g = 0; g < levels; ++g) {
                if (values.at(g) != previous.at(g)) {
                    // The outermost difference is enough, because a change there ends the levels
                    // inside it as well.
                    node->changeLevel[k] = g;
                    break;
                }
            }
        }
        // The values just computed become those of the row before; the old ones are overwritten in
        // the next round.
        std::swap(previous, values);
    }
    if (ds >= 0)
        m_ctx.cursor[ds] = saved;
}

QVariant ReportLayouter::groupValue(const Group &g)
{
    return g.expr >= 0 ? m_script.evaluate(g.expr, m_ctx) : QVariant();
}

void ReportLayouter::openGroups(Node *node, int from)
{
    // every group from `from` inwards starts afresh; headers add up no rows, so one reset serves them all
    for (int a : std::as_const(node->groupAccs)) {
        if (m_acc.at(a).groupLevel >= from) {
            m_acc[a].reset();
            m_ctx.aggregateValues[a] = accumulatorValue(a);
        }
    }
    for (int g = from; g < node->groups.size(); ++g) {
        // Kept for a header repeated on a later page, when pos has already moved on inside the
        // group.
        node->groups[g].start = node->pos;
        emitBand(node->groups.at(g).header);
        // Set after the header is placed: if that itself opens a new page, startPage does not yet
        // see the group as open and the header is not printed twice.
        node->groups[g].open = true;
    }
}

// Runs from the innermost level outwards. A group stays open while its footer is placed, so a page
// break there repeats its header above the footer.
void ReportLayouter::closeGroups(Node *node, int from)
{
    for (int g = int(node->groups.size()) - 1; g >= from; --g) {
        if (!node->groups.at(g).open)
            continue;
        if (node->groups.at(g).footer >= 0)
            emitBand(node->groups.at(g).footer);
        node->groups[g].open = false;
    }
}

// Runs a data band over its rows. For each row it closes and opens the groups that changed, prints
// the band between the two calls of accumulate, and then runs the detail bands for that row.
void ReportLayouter::runNode(Node *node)
{
    rowsOf(node, &node->rows);
    // The rows were just chosen anew, perhaps for another master row, so earlier group breaks no
    // longer hold.
    node->changesKnown = false;
    resetAggregates(m_bands.at(node->band).parentAccs);
    // A detail band runs again for each master row, and its groups must open afresh even if their
    // values are the same as at the end of the last run.
    for (auto &g : node->groups)
        g.open = false;
    // startPage reads this list to repeat the headers of the groups in progress, outermost band
    // first.
    m_activeNodes.append(node);
    m_dataStarted = true;
    const int ds = node->dataSet;
    for (int k = 0; k < node->rows.size() && !m_truncated; ++k) {
        const int r = node->rows.at(k);
        if (ds >= 0)
            m_ctx.cursor[ds] = r;
        node->pos = k;
        m_ctx.row = k + 1;
        int changed = -1;
        // Looks for the outermost level that is not open or whose value changed; the levels inside
        // it start again with it.
        for (int g = 0; g < node->groups.size(); ++g) {
            if (!node->groups.at(g).open || groupValue(node->groups.at(g)) != node->groups.at(g).last) {
                changed = g;
                break;
            }
        }
        if (changed >= 0) {
            if (k > 0) {
                // footers show the last row of the group that ends
                if (ds >= 0)
                    m_ctx.cursor[ds] = node->rows.at(k - 1);
                m_ctx.row = k;
                closeGroups(node, changed);
                if (ds >= 0)
                    m_ctx.cursor[ds] = r;
                m_ctx.row = k + 1;
            }
            // The new values are noted with the cursor back on the new row, for the comparison
            // with the rows to come.
            for (int g = changed; g < node->groups.size(); ++g)
                node->groups[g].last = groupValue(node->groups.at(g));
            openGroups(node, changed);
        }
        // The order round emitBand matters. A running total must include this row before it
        // prints, but page sums must not: if the row moves to a new page, the footer of the old
        // page is printed from inside emitBand and has to leave the row out.
        accumulate(node->band, true);
        emitBand(node->band, r);
        accumulate(node->band, false);
        for (Node *child : std::as_const(node->children)) {
            runNode(child);
            // The detail bands count their own rows in m_ctx.row, so the master's number is put
            // back after each of them.
            m_ctx.row = k + 1;
        }
    }
    // The cursor still stands on the last row, which is what the closing footers show.
    if (!node->rows.isEmpty())
        closeGroups(node, 0);
    m_activeNodes.removeLast();
}

// Shrunk texts add fonts during the layout, and the metrics catch up here when first asked for.
// The reference holds until the list grows again.
const QFontMetricsF &ReportLayouter::metrics(int font)
{
    while (m_metrics.size() < m_fonts.size())
        m_metrics.append(QFontMetricsF(m_fonts.at(m_metrics.size()).font(), &m_measureDevice));
    return m_metrics.at(font);
}

ReportTextWidth &ReportLayouter::widths(int font)
{
    while (m_widths.size() < m_fonts.size())
        m_widths.append(ReportTextWidth(metrics(int(m_widths.size()))));
    return m_widths[font];
}

// Returns the index in m_images or -1. The result, failure included, is kept by the object's
// address, so a logo on every page is decoded once and a refusal is reported once.
int ReportLayouter::imageFor(const ReportObject &object, QString *error)
{
    const auto it = m_imageIds.constFind(&object);
    if (it != m_imageIds.constEnd()) {
        *error = m_imageErrors.value(&object);
        return it.value();
    }
    // A picture the image reader would refuse for its size is not dropped without a word.
    QBuffer buffer;
    buffer.setData(object.imageData);
    QImageReader reader(&buffer);
    // The size comes from the picture's header, without decoding the pixels.
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    int id = -1;
    // Four bytes per pixel are assumed. 10000 × 8000 pixels need 320 million bytes, more than a
    // limit of 256 MB allows; a limit of 0 means there is none.
    if (limit > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit) {
        *error = QStringLiteral("图片 %1×%2 像素，超过 %3 MB 的上限，未显示")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(QImageReader::allocationLimit());
        m_errors.append(QStringLiteral("对象 %1 的%2").arg(object.name, *error));
        m_imageErrors.insert(&object, *error);
    } else {
        const QImage image = QImage::fromData(object.imageData);
        if (!image.isNull()) {
            id = int(m_images.size());
            m_images.append(image);
        }
    }
    m_imageIds.insert(&object, id);
    return id;
}

void ReportLayouter::evaluateText(const BandPlan &band, const ObjectPlan &plan, ReportPrimitive &p, double *height)
{
    const ReportObject &o = *plan.object;
    QString text;
    QString error = plan.error;
    bool late = false;
    bool cut = false;
    // Adds a piece up to the length limit, which holds for all the parts together. Once cut is
    // set, the remaining parts are not even evaluated.
    auto append = [&text, &cut](const QString &piece) {
        if (text.size() + piece.size() <= ReportObject::maxTextLength) {
            text += piece;
            return;
        }
        text += QStringView(piece).left(ReportObject::maxTextLength - text.size());
        cut = true;
    };
    if (error.isEmpty()) {
        for (const Part &part : plan.parts) {
            if (cut)
                break;
            if (!part.expr) {
                append(part.literal);
                continue;
            }
            if (part.late) {
                text += ReportDocument::totalPagesMark();
                late = true;
                continue;
            }
            bool ok = false;
            const QVariant v = m_script.evaluate(part.id, m_ctx, &ok);
            if (!ok) {
                const QString full = m_script.expression(part.id).error;
                // The message of the script ends in "]：" and the reason. The box shows just the
                // reason; the full message reaches the document through the script's errors.
                const int colon = full.lastIndexOf(QStringLiteral("]："));
                error = colon >= 0 ? full.mid(colon + 2) : full;
                break;
            }
            // Mixed with fixed text, a value is part of a sentence and no longer a number or date
            // of its own.
            if (plan.single) {
                // a number or a date keeps its value for the exports that write values (a workbook)
                p.numeric = ReportFormat::isNumeric(v);
                if (p.numeric || ReportFormat::isDate(v))
                    p.value = v;
            }
            append(ReportFormat::toText(v, o.format));
        }
    }
    if (cut) {
        text += QStringLiteral("…（超过 %1 字，其余未显示）").arg(ReportObject::maxTextLength);
        // The object may be cut on thousands of rows, but it is reported once.
        if (!m_cutObjects.contains(&o)) {
            m_cutObjects.insert(&o);
            m_errors.append(
                QStringLiteral("对象 %1 的文字超过 %2 字，其余未显示").arg(o.name).arg(ReportObject::maxTextLength));
        }
    }
    p.font = plan.font;
    // An error replaces whatever text was collected and clears the value, so that no export writes
    // a number under an error marker.
    if (!error.isEmpty()) {
        text = QStringLiteral("#错误：") + error;
        p.error = true;
        p.numeric = false;
        p.value = QVariant();
        p.color = Qt::red;
        late = false;
    }
    p.text = text;
    p.lateTotalPages = late;
    p.format = o.format;
    const QFontMetricsF *fm = &metrics(p.font);
    const double lineHeight = fm->height() / pxPerMm;
    *height = lineHeight + 2 * paddingY;
    // At least one pixel, for boxes narrower than their own padding.
    const double availPx = qMax(1.0, (p.rect.width() - 2 * p.padding) * pxPerMm);
    // A text cut off at its box ends in "…" where a character ends, not in half a character.
    auto elide = [&] {
        // A text with the mark for the page total is left alone, as its final width is not known
        // yet. The full text stays in p.text; p.cut merely tells how many characters are shown
        // before the sign.
        if (o.clip && !late && !text.contains(QLatin1Char('\n')) && widths(p.font).wider(text, availPx)) {
            const QString shown = fm->elidedText(text, Qt::ElideRight, availPx * elideShare);
            p.cut = int(qMax(qsizetype(0), shown.size() - 1)); // what stands before the sign
        }
    };
    if (!plan.measure) {
        elide();
        return;
    }
    const bool multiLine = text.contains(QLatin1Char('\n'));
    // Smaller until one line fits, down to the object's smallest size; what is still too wide is
    // wrapped when the object wraps, else cut with its sign. Without a smallest size a wrapping text
    // is not made smaller.
    if (o.autoShrink && !multiLine && (!o.wordWrap || o.shrinkMin > 0)) {
        const double w = fm->horizontalAdvance(text);
        if (w <= availPx)
            return;
        ReportFontSpec spec = m_fonts.at(p.font);
        const double floor = qMin(spec.size, qMax(1.0, o.shrinkMin));
        // Width grows in step with the font size: a 60 mm text in 50 mm of room at 10 pt becomes
        // 10 × 50 / 60 × 0.98, about 8.2 pt, with two per cent to spare. The floor is at least 1
        // pt but not above the original size, so the text is not enlarged.
        spec.size = qMax(floor, spec.size * availPx / w * 0.98);
        p.font = fontIndex(spec);
        // Taken anew because the font changed, and because the list fm pointed into may have grown
        // and moved.
        fm = &metrics(p.font);
        *height = fm->height() / pxPerMm + 2 * paddingY;
        if (!o.wordWrap || !widths(p.font).wider(text, availPx)) {
            elide();
            return;
        }
    }
    if (!multiLine && (!o.wordWrap || fm->horizontalAdvance(text) <= availPx)) {
        elide();
        return;
    }
    QString layoutText = text;
    // QTextLayout breaks lines at the line separator and not at a newline. One character replaces
    // one, so positions in the layout are valid in text as well.
    layoutText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(layoutText, m_fonts.at(p.font).font(), &m_measureDevice);
    QTextOption option;
    option.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    QList<ReportPrimitive::TextLine> lines;
    QList<double> naturals;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(availPx);
        line.setPosition(QPointF(0, y));
        ReportPrimitive::TextLine tl;
        tl.start = line.textStart();
        tl.length = line.textLength();
        // The line's length includes the break that ended it, which must not be drawn or measured
        // as a character.
        while (tl.length > 0 && (text.at(tl.start + tl.length - 1) == QLatin1Char('\n')))
            --tl.length;
        // Baselines are kept in millimetres from the top of the box, padding included, so split
        // and arrangeGrowth can move the box without touching them.
        tl.baseline = float(paddingY + (y + line.ascent()) / pxPerMm);
        y += line.height();
        lines.append(tl);
        naturals.append(line.naturalTextWidth());
    }
    layout.endLayout();
    const double textHeight = y / pxPerMm;
    *height = textHeight + 2 * paddingY;
    if (!o.stretch) {
        const double room = p.rect.height() - 2 * paddingY;
        const double descent = fm->descent() / pxPerMm;
        const qsizetype all = lines.size();
        // A box that does not grow loses the lines whose descenders would pass its lower padding.
        // The first line stays even if the box is too low for it.
        while (lines.size() > 1 && lines.last().baseline + descent > p.rect.height() - paddingY + 0.01)
            lines.removeLast();
        if (lines.size() < all && !late) {
            // lines that found no room: the last one shown says that more follows
            ReportPrimitive::TextLine &last = lines.last();
            QString shown = text.mid(last.start, last.length);
            const QString sign = QStringLiteral("…");
            // Characters go one by one until the sign fits behind them. A low surrogate takes its
            // high half with it, so no half character is left.
            while (!shown.isEmpty() && fm->horizontalAdvance(shown + sign) > availPx * elideShare)
                shown.chop(shown.size() > 1 && shown.at(shown.size() - 1).isLowSurrogate() ? 2 : 1);
            p.cut = int(shown.size());
            // The alignment below must use the width of the shortened line and not that of the
            // full one.
            naturals[lines.size() - 1] = fm->horizontalAdvance(shown + sign);
        }
        double used = 0;
        if (!lines.isEmpty())
            used = lines.last().baseline + descent - paddingY;
        // Vertical alignment moves the lines by the room left over. When there is none they stay
        // at the top, since a negative shift would push the first line out of the box.
        const double free = room - used;
        double shift = 0;
        if (free > 0 && (o.alignment & Qt::AlignBottom))
            shift = free;
        else if (free > 0 && (o.alignment & Qt::AlignVCenter))
            shift = free / 2;
        for (auto &l : lines)
            l.baseline += float(shift);
    }
    for (int i = 0; i < lines.size(); ++i) {
        double x = 0;
        if (o.alignment & Qt::AlignRight)
            x = availPx - naturals.at(i);
        else if (o.alignment & Qt::AlignHCenter)
            x = (availPx - naturals.at(i)) / 2;
        // A line wider than the room starts at the padding instead of left of it.
        lines[i].x = float(p.padding + qMax(0.0, x) / pxPerMm);
    }
    p.lines = lines;
    Q_UNUSED(band);
}

// Finds the font or adds it. m_metrics and m_widths are not touched here; their accessors catch up
// later.
int ReportLayouter::fontIndex(const ReportFontSpec &spec)
{
    for (int f = 0; f < m_fonts.size(); ++f) {
        if (m_fonts.at(f) == spec)
            return f;
    }
    m_fonts.append(spec);
    return int(m_fonts.size()) - 1;
}

bool ReportTextWidth::wider(QStringView text, double width)
{
    // no glyph is wider than maxWidth: most short texts are decided without measuring them
    if (text.size() * m_maxWidth <= width)
        return false;
    double sum = 0;
    for (const QChar c : text) {
        // Half a surrogate pair has no width of its own and a combining mark sits on its
        // neighbour, so adding up single characters would mislead; such a text is measured whole.
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
            return m_metrics.horizontalAdvance(text.toString()) > width;
        sum += advance(c);
        if (sum > width)
            return true;
    }
    return false;
}

// Widths are remembered in 256 blocks of 256 characters, and a block is made when one of its
// characters first appears: U+4E2D is entry 0x2D of block 0x4E. A negative entry has not been
// measured yet.
double ReportTextWidth::advance(QChar c)
{
    if (m_advances.isEmpty())
        m_advances.resize(256);
    QList<float> &block = m_advances[c.unicode() >> 8];
    if (block.isEmpty())
        block = QList<float>(256, -1.0f);
    float &a = block[c.unicode() & 0xFF];
    if (a < 0)
        a = float(m_metrics.horizontalAdvance(c));
    return a;
}

// Evaluates the band's objects for the current cursor, page and aggregate values. The result has
// one primitive per object in the same order, which arrangeGrowth relies on; x already includes
// the left margin, while y counts from the band's top.
ReportLayouter::BandResult ReportLayouter::evaluateBand(int bandIndex, int row)
{
    const BandPlan &plan = m_bands.at(bandIndex);
    const ReportBand &band = *plan.band;
    BandResult result;
    result.height = band.height;
    const double left = m_template.page.marginLeft;
    for (const ObjectPlan &op : plan.objects) {
        const ReportObject &o = *op.object;
        ReportPrimitive p;
        p.band = short(bandIndex);
        p.row = row;
        p.objectName = o.name;
        p.rect = o.geometry.translated(left, 0);
        p.padding = float(o.padding);
        p.color = o.color;
        p.background = o.background;
        p.frame = o.frame;
        p.alignment = o.alignment;
        p.clip = o.clip;
        switch (o.kind) {
        case ReportObject::Kind::Text:
        case ReportObject::Kind::PageNumber: {
            p.kind = ReportPrimitive::Kind::Text;
            double needed = 0;
            evaluateText(plan, op, p, &needed);
            // A box grows to its text but is not made lower than designed.
            if (o.stretch && needed > p.rect.height())
                p.rect.setHeight(needed);
            break;
        }
        case ReportObject::Kind::Barcode: {
            p.kind = ReportPrimitive::Kind::Barcode;
            double needed = 0;
            evaluateText(plan, op, p, &needed);
            // Text that failed to evaluate cannot be encoded, so its error marker is printed as
            // plain text.
            if (p.error)
                p.kind = ReportPrimitive::Kind::Text;
            p.barcodeType = static_cast<unsigned char>(o.barcodeType);
            p.showBarcodeText = o.showBarcodeText;
            break;
        }
        case ReportObject::Kind::Line:
            p.kind = ReportPrimitive::Kind::Line;
            p.lineWidth = float(o.lineWidth);
            break;
        case ReportObject::Kind::Rect:
            p.kind = ReportPrimitive::Kind::Rect;
            p.lineWidth = float(o.lineWidth);
            break;
        case ReportObject::Kind::Image: {
            QString error;
            p.image = imageFor(o, &error);
            if (!error.isEmpty()) {
                // the engine's marker in its place, as for a text that cannot be shown
                ObjectPlan marker = op;
                // With no parts and an error set, evaluateText prints just the marker.
                marker.parts.clear();
                marker.error = error;
                p.kind = ReportPrimitive::Kind::Text;
                p.image = -1;
                double needed = 0;
                evaluateText(plan, marker, p, &needed);
                break;
            }
            p.kind = ReportPrimitive::Kind::Image;
            p.alignment = o.keepAspect ? Qt::AlignCenter : Qt::Alignment();
            break;
        }
        }
        result.items.append(std::move(p));
    }
    // Needs the final heights of all the texts, and must come before the band's height is taken
    // from the lowest edge.
    arrangeGrowth(plan, result);
    for (const ReportPrimitive &p : std::as_const(result.items)) {
        if (band.stretch)
            result.height = qMax(result.height, p.rect.bottom());
        // A text of several lines can be divided between pages, but just in a band that is allowed
        // to stretch.
        if (p.lines.size() > 1)
            result.splittable = band.stretch;
    }
    return result;
}

// After texts have stretched: an object below one that grew or moved (and overlapping it sideways)
// moves down as far as that one's bottom moved, and an object whose top-to-bottom extent holds
// another keeps its bottom gap to it. So what stood below a long text stays below it, the cells of a
// table row grow to the tallest one, and a frame round the band grows with what it holds.
void ReportLayouter::arrangeGrowth(const BandPlan &plan, BandResult &result)
{
    const int n = int(result.items.size());
    constexpr double eps = 0.01;
    bool grew = false;
    for (int i = 0; i < n && !grew; ++i)
        grew = result.items.at(i).rect.height() > plan.objects.at(i).object->geometry.height() + eps;
    // Without growth the designed positions hold as they are.
    if (!grew)
        return;
    // oTop and oBottom keep the design, own is the height after stretching, and top and bottom are
    // the positions worked out so far.
    QVarLengthArray<double, 32> top(n), bottom(n), oTop(n), oBottom(n), left(n), right(n), own(n);
    for (int i = 0; i < n; ++i) {
        const QRectF &g = plan.objects.at(i).object->geometry;
        const QRectF &r = result.items.at(i).rect;
        oTop[i] = g.top();
        oBottom[i] = g.bottom();
        // A line drawn from right to left has a rectangle of negative width.
        left[i] = qMin(r.left(), r.right());
        right[i] = qMax(r.left(), r.right());
        own[i] = r.height();
        top[i] = oTop[i];
        bottom[i] = oTop[i] + own[i];
    }
    // a few rounds settle chains (a row that grew moves a rule that moves the row below it)
    for (int round = 0; round <= qMin(n, 32); ++round) {
        // Each round computes positions from the design again, so shifts do not add up from round
        // to round. It ends early when nothing moves any more.
        bool changed = false;
        for (int x = 0; x < n; ++x) {
            double shift = 0;
            for (int a = 0; a < n; ++a) {
                if (a == x || oBottom[a] > oTop[x] + eps || oTop[a] >= oTop[x] + eps)
                    continue;
                // Cells that merely touch at an edge do not overlap sideways, so one column does
                // not push the next.
                if (qMin(right[a], right[x]) - qMax(left[a], left[x]) <= eps)
                    continue;
                // A text designed from 0 to 5 that now ends at 12 pushes a rule at 6 down by 7, to
                // 13. With several objects above, the largest push counts.
                shift = qMax(shift, bottom[a] - oBottom[a]);
            }
            const double newTop = oTop[x] + shift;
            double newBottom = newTop + own[x];
            for (int a = 0; a < n; ++a) {
                // A frame from 0 to 20 round a text from 2 to 7 that now ends at 12 ends at 12 +
                // (20 - 7) = 25.
                if (a != x && oTop[x] <= oTop[a] + eps && oBottom[a] <= oBottom[x] + eps && oBottom[a] > oTop[a])
                    newBottom = qMax(newBottom, bottom[a] + (oBottom[x] - oBottom[a]));
            }
            if (std::fabs(newTop - top[x]) > 1e-6 || std::fabs(newBottom - bottom[x]) > 1e-6) {
                top[x] = newTop;
                bottom[x] = newBottom;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    for (int i = 0; i < n; ++i) {
        QRectF &r = result.items[i].rect;
        r.moveTop(top[i]);
        r.setHeight(bottom[i] - top[i]);
    }
}

void ReportLayouter::placeAt(const BandResult &result, double y)
{
    auto &items = m_doc->pages.last().items;
    for (const auto &p : result.items) {
        items.append(p);
        items.last().rect.translate(0, y);
    }
}

// Tells whether a primitive reaching over the cut may go on as an open box on the next page. Texts
// of several lines are divided by their lines in split, and pictures and barcodes move whole.
bool ReportLayouter::crossesAsBox(const ReportPrimitive &p, double cut)
{
    switch (p.kind) {
    case ReportPrimitive::Kind::Rect:
        return true;
    case ReportPrimitive::Kind::Line:
        return p.rect.width() < 0.01; // upright rules; a slanting line moves whole
    case ReportPrimitive::Kind::Text: {
        if (p.lines.size() > 1)
            return false;
        // its one line must fit above the cut
        const double line = (p.font >= 0 ? metrics(p.font).height() / pxPerMm : 4.0) + 2 * paddingY;
        return cut - p.rect.top() >= line;
    }
    default:
        return false;
    }
}

// Divides a band at cut, counted from its top. Positions in first stay as they are, those in rest
// count from the cut. Returns whether anything stays above; if not, a page break here would gain
// nothing.
bool ReportLayouter::split(const BandResult &in, double cut, BandResult *first, BandResult *rest)
{
    *first = BandResult();
    *rest = BandResult();
    bool anyFirst = false;
    QList<int> boxes; // continuations of cells and frames cut across
    for (const auto &p : in.items) {
        if (p.rect.bottom() <= cut + 0.001) {
            first->items.append(p);
            anyFirst = true;
            continue;
        }
        if (p.rect.top() >= cut - 0.001) {
            ReportPrimitive q = p;
            q.rect.translate(0, -cut);
            rest->items.append(q);
            continue;
        }
        const double descent = p.font >= 0 ? metrics(p.font).descent() / pxPerMm : 0;
        int fit = 0;
        // Counts the lines whose descenders still end above the cut.
        while (fit < p.lines.size() && p.rect.top() + p.lines.at(fit).baseline + descent <= cut + 0.001)
            ++fit;
        // every line above the cut (the text's box grew with its row): the box alone goes on
        const bool allFit = p.kind == ReportPrimitive::Kind::Text && fit == p.lines.size() && fit > 0;
        if (p.kind == ReportPrimitive::Kind::Text && p.lines.size() > 1 && fit > 0 && !allFit) {
            ReportPrimitive a = p;
            a.lines = p.lines.mid(0, fit);
            a.cut = -1; // the sign belongs to the last line, which goes on
            a.rect.setBottom(cut);
            first->items.append(a);
            anyFirst = true;
            ReportPrimitive b = p;
            b.lines = p.lines.mid(fit);
            // Moves the continued lines up so that the first of them stands one ascent and the
            // padding below the new top, as in a freshly laid out box.
            const float shift = b.lines.first().baseline - float(metrics(p.font).ascent() / pxPerMm) - float(paddingY);
            for (auto &l : b.lines)
                l.baseline -= shift;
            const double remaining = p.rect.bottom() - (p.rect.top() + shift);
            // The box loses the height its lines were moved up by, but keeps at least one
            // millimetre.
            b.rect = QRectF(p.rect.left(), 0, p.rect.width(), qMax(remaining, 1.0));
            rest->items.append(b);
        } else if (allFit || crossesAsBox(p, cut)) {
            // a cell, frame or rule that reaches across the cut continues on the next page; a text
            // keeps its line above the cut and the continuation shows only the box
            ReportPrimitive a = p;
            a.rect.setBottom(cut);
            first->items.append(a);
            anyFirst = true;
            ReportPrimitive b = p;
            b.rect = QRectF(p.rect.left(), 0, p.rect.width(), p.rect.bottom() - cut);
            // The text, its value and its number stay with the upper part; repeated below they
            // would be shown or exported twice.
            if (b.kind == ReportPrimitive::Kind::Text) {
                b.text.clear();
                b.lines.clear();
                b.cut = -1;
                b.numeric = false;
                b.value = QVariant();
                b.lateTotalPages = false;
            }
            boxes.append(int(rest->items.size()));
            rest->items.append(b);
        } else {
            // What cannot be divided starts at the top of the next page: a barcode from 10 to 25
            // with the cut at 18 goes from 0 to 15 there.
            ReportPrimitive q = p;
            q.rect.moveTop(qMax(0.0, p.rect.top() - cut));
            rest->items.append(q);
        }
    }
    // the continued boxes of a row reach as far down as the continued text beside them
    double continued = 0;
    for (const auto &p : std::as_const(rest->items)) {
        if (p.rect.top() < 0.001)
            continued = qMax(continued, p.rect.bottom());
    }
    for (int i : std::as_const(boxes))
        rest->items[i].rect.setHeight(qMax(rest->items.at(i).rect.height(), continued));
    // The upper part counts as reaching down to the cut, even if its lowest object ends earlier.
    first->height = cut;
    for (const auto &p : rest->items)
        rest->height = qMax(rest->height, p.rect.bottom());
    rest->splittable = false;
    // The rest may be too long for the next page as well and can be divided again while it still
    // has a text of several lines.
    for (const auto &p : rest->items) {
        if (p.lines.size() > 1)
            rest->splittable = true;
    }
    return anyFirst;
}

// Puts an evaluated band on the current page, or breaks the page until it fits. Each round either
// places the band, leaves a part of it behind or goes on with a new page.
void ReportLayouter::place(BandResult result, int bandIndex, int row)
{
    // Headers and footers printed by startPage and finishPage go straight on the page. A break
    // here would call those two again from within themselves.
    if (m_inPageFrame) {
        placeAt(result, m_y);
        m_y += result.height;
        return;
    }
    const ReportBand &band = *m_bands.at(bandIndex).band;
    // a data band placed on this page: the row a band kept with the data would take along
    auto placeHere = [&](const BandResult &r) {
        if (band.isData())
            noteData(bandIndex, row);
        placeAt(r, m_y);
    };
    bool carried = false;
    while (!m_truncated) {
        const double limit = bodyBottom();
        if (m_y + result.height <= limit + 0.001) {
            placeHere(result);
            m_y += result.height;
            m_pageHasContent = true;
            return;
        }
        // A band kept together moves to a new page first; one that does not fit even an empty page
        // is split like any other, whatever it asks for (it would run over the footer and off the page).
        const bool tooTall = !m_pageHasContent;
        if ((result.splittable && !band.keepTogether) || tooTall) {
            BandResult first, rest;
            const double cut = limit - m_y;
            // The rest must be lower than the whole, or the loop would go from page to page
            // without getting on; an object moved whole to the top of the rest can keep it as high
            // as before.
            if (cut > 0.5 && split(result, cut, &first, &rest) && rest.height < result.height - 0.001) {
                placeHere(first);
                m_y = limit;
                m_pageHasContent = true;
                newPage();
                result = rest;
                continue; // dropped when the page limit stopped the report
            }
        }
        if (tooTall) {
            // nothing of it fits above the cut (a picture taller than the page): printed as it is
            placeHere(result);
            m_y += result.height;
            m_pageHasContent = true;
            return;
        }
        // Totals and signatures never open a page on their own: the last row goes to the new page with them.
        if (band.keepWithData && !carried) {
            // At most one row goes along; if the band still does not fit, it is handled on the new
            // page like any other.
            carried = true;
            if (carryLastData()) {
                // The text was evaluated for the old page and may show its number.
                if (m_bands.at(bandIndex).usesPage)
                    result = evaluateBand(bandIndex, row);
                continue;
            }
        }
        newPage();
        if (m_bands.at(bandIndex).usesPage)
            result = evaluateBand(bandIndex, row);
    }
}

// Must run before the row is placed: the number of items on the page now is where the row's own
// items will start.
void ReportLayouter::noteData(int bandIndex, int row)
{
    const int item = int(m_doc->pages.last().items.size());
    if (m_pageFirstData < 0)
        m_pageFirstData = item;
    m_lastData = {item, m_y, bandIndex, row};
    if (m_keepWithData && !m_pageAccs.isEmpty()) {
        // the page's sums before this row adds to them, for the page it may leave
        m_pageAccsBefore.clear();
        for (int a : std::as_const(m_pageAccs))
            m_pageAccsBefore.append(m_acc.at(a));
    }
}

// Takes the last data row and all that was placed after it off the page, breaks the page and puts
// them back at the top of the new one. Returns false, with nothing changed, when the row has to
// stay.
bool ReportLayouter::carryLastData()
{
    // Only a row below other data of the page goes (the page keeps data of its own), and only one whose
    // texts do not show the page it is on.
    if (m_lastData.item < 0 || m_lastData.item <= m_pageFirstData || m_bands.at(m_lastData.band).usesPage)
        return false;
    auto &items = m_doc->pages.last().items;
    const QList<ReportPrimitive> carried = items.mid(m_lastData.item); // the row and what followed it
    items.resize(m_lastData.item);
    const double top = m_lastData.y;
    const double height = m_y - top;
    // A copy, because startPage clears m_lastData.
    const CarriedRow row = m_lastData;
    // The footer of the old page is printed inside newPage and must not count the row that leaves,
    // so the sums go back to their state before it.
    if (m_pageAccsBefore.size() == m_pageAccs.size()) {
        for (int i = 0; i < m_pageAccs.size(); ++i) {
            m_acc[m_pageAccs.at(i)] = m_pageAccsBefore.at(i);
            m_ctx.aggregateValues[m_pageAccs.at(i)] = accumulatorValue(m_pageAccs.at(i));
        }
    }
    m_y = top;
    newPage();
    if (m_truncated)
        return true;
    // startPage has cleared the page sums, and the carried row is the first to count on the new
    // page.
    addToPageSums(row.band, row.row);
    auto &page = m_doc->pages.last().items;
    m_pageFirstData = int(page.size());
    m_lastData = {int(page.size()), m_y, row.band, row.row};
    for (ReportPrimitive p : carried) {
        // The items keep their distances: a row that stood at 250 and now starts at 30 moves with
        // what followed it by -220.
        p.rect.translate(0, m_y - top);
        page.append(std::move(p));
    }
    m_y += height;
    m_pageHasContent = true;
    return true;
}

void ReportLayouter::addToPageSums(int bandIndex, int row)
{
    const int ds = m_bands.at(bandIndex).dataSet;
    const int saved = ds >= 0 ? m_ctx.cursor.at(ds) : 0;
    if (ds >= 0 && row >= 0)
        m_ctx.cursor[ds] = row;
    for (int a : std::as_const(m_bands.at(bandIndex).running)) {
        Accumulator &acc = m_acc[a];
        // The other running aggregates counted the row when it first printed and would count it
        // twice.
        if (acc.scope != Accumulator::Page)
            continue;
        const auto &agg = m_script.aggregate(a);
        const bool counting = agg.function == ReportScript::Aggregate::Count;
        acc.add(agg.inner >= 0 && !counting ? m_script.evaluate(agg.inner, m_ctx) : QVariant(), counting);
        m_ctx.aggregateValues[a] = accumulatorValue(a);
    }
    if (ds >= 0)
        m_ctx.cursor[ds] = saved;
}

// The lowest y for the body, with room kept for both footers at their designed heights. On A4 with
// a 10 mm bottom margin, a 10 mm page footer and a 5 mm column footer it is 297 - 10 - 10 - 5 =
// 272.
double ReportLayouter::bodyBottom() const
{
    double reserve = 0;
    if (m_pageFooter >= 0)
        reserve += m_template.bands.at(m_pageFooter).height;
    if (m_columnFooter >= 0)
        reserve += m_template.bands.at(m_columnFooter).height;
    return m_bottom - reserve;
}

// An index of -1 stands for a band the template lacks and prints nothing, so callers need not ask
// first. lookahead has to come before evaluateBand, which reads the values it computes.
void ReportLayouter::emitBand(int bandIndex, int row)
{
    if (bandIndex < 0 || m_truncated)
        return;
    if (!m_bands.at(bandIndex).lookahead.isEmpty())
        lookahead(bandIndex);
    place(evaluateBand(bandIndex, row), bandIndex, row);
}

// Opens a page and prints its frame: the title on the first page, page header, column header and
// then the headers of open groups. The page sums are cleared here, after finishPage has printed
// them on the page before.
void ReportLayouter::startPage()
{
    ReportPage page;
    page.size = m_template.page.size();
    m_doc->pages.append(page);
    m_ctx.page = int(m_doc->pages.size());
    m_y = m_top;
    m_pageHasContent = false;
    m_pageFirstData = -1;
    m_lastData = CarriedRow();
    resetAggregates(m_pageAccs);
    m_inPageFrame = true;
    if (m_ctx.page == 1 && m_title >= 0)
        emitBand(m_title);
    emitBand(m_pageHeader);
    if (m_columnHeader >= 0 && (m_ctx.page == 1 || m_template.bands.at(m_columnHeader).printOnEveryPage))
        emitBand(m_columnHeader);
    if (m_ctx.page > 1) {
        // The open groups' headers again, outermost first, as long as they take at most half of what is left
        // of the page: thousands of nested groups would otherwise fill every page with nothing but their
        // headers, page after page.
        const double room = m_y + (bodyBottom() - m_y) / 2;
        bool full = false;
        for (Node *node : std::as_const(m_activeNodes)) {
            for (const Group &g : std::as_const(node->groups)) {
                if (full || !g.open || !m_template.bands.at(g.header).printOnEveryPage)
                    continue;
                if (!m_bands.at(g.header).lookahead.isEmpty())
                    lookahead(g.header);
                const BandResult header = evaluateBand(g.header, -1);
                if (m_y + header.height > room + 0.001) {
                    // After the first header that does not fit, the inner ones are left out too,
                    // even if they are lower.
                    full = true;
                    continue;
                }
                placeAt(header, m_y);
                m_y += header.height;
            }
        }
    }
    m_inPageFrame = false;
    // Repeated headers are not content. A band that does not fit below them is then split or
    // printed as it is, instead of asking for one more page just like this one. Below a title, a
    // new page still gives more room.
    m_pageHasContent = m_ctx.page == 1 && m_title >= 0;
}

void ReportLayouter::finishPage()
{
    m_inPageFrame = true;
    if (m_columnFooter >= 0)
        emitBand(m_columnFooter);
    if (m_pageFooter >= 0) {
        const BandResult r = evaluateBand(m_pageFooter, -1);
        // The page footer stands at the bottom margin however full the page is; the column footer
        // follows directly after the last band.
        placeAt(r, m_bottom - r.height);
    }
    m_inPageFrame = false;
}

// The old page is finished first, while its sums and page number still hold. Callers must look at
// m_truncated afterwards, because at the page limit no new page is opened.
void ReportLayouter::newPage()
{
    finishPage();
    // Tested after the footers, so the last page is complete before the notice is added to it.
    if (m_doc->pages.size() >= m_pageLimit) {
        // Nothing more is laid out; the last page says so, and so do errors() and the document.
        m_truncated = true;
        const QString message = QStringLiteral("报表超过 %1 页，已停止：其余内容未输出").arg(m_pageLimit);
        m_errors.append(message);
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Text;
        p.error = true;
        p.text = QStringLiteral("#错误：") + message;
        p.color = Qt::red;
        p.background = Qt::white;
        const ReportFontSpec spec{ReportObject::defaultFontFamily(), 9};
        p.font = int(m_fonts.indexOf(spec));
        if (p.font < 0) {
            p.font = int(m_fonts.size());
            m_fonts.append(spec);
        }
        p.alignment = Qt::AlignCenter;
        const QSizeF page = m_template.page.size();
        const double height = 5;
        // The strip lies in the bottom margin, or is moved up when the margin is lower than the
        // strip.
        p.rect = QRectF(0, qMin(m_bottom, page.height() - height), page.width(), height);
        p.objectName = QStringLiteral("#页数上限");
        m_doc->pages.last().items.append(p);
        return;
    }
    startPage();
}

// Lays the whole report out once into doc. Whatever an earlier pass left behind is set back first,
// so that the second pass differs from the first just by the total it knows.
void ReportLayouter::pass(ReportDocument &doc)
{
    m_doc = &doc;
    for (int &c : m_ctx.cursor)
        c = 0;
    resetAllAggregates();
    m_ctx.totalPages = m_secondPassTotal;
    m_ctx.row = 0;
    m_top = m_template.page.marginTop;
    m_bottom = m_template.page.size().height() - m_template.page.marginBottom;
    m_dataStarted = false;
    m_truncated = false;
    m_activeNodes.clear();
    startPage();
    for (Node *root : std::as_const(m_roots))
        runNode(root);
    if (m_summary >= 0)
        emitBand(m_summary);
    if (!m_truncated)
        finishPage(); // a stopped report finished its last page when it stopped
}

ReportDocument ReportLayouter::run()
{
    // Its destructor ends the script's run however this function is left.
    struct Watch
    {
        ReportScript &script;
        explicit Watch(ReportScript &s) : script(s) { script.beginRun(); }
        ~Watch() { script.endRun(); }
    } watch(m_script);
    ReportDocument doc;
    pass(doc);
    // The first document serves to count the pages and is thrown away; the second pass starts with
    // an empty one.
    if (m_needSecondPass) {
        m_secondPassTotal = doc.pageCount();
        doc = ReportDocument();
        pass(doc);
    }
    doc.truncated = m_truncated;
    doc.margins = QMarginsF(m_template.page.marginLeft, m_template.page.marginTop, m_template.page.marginRight,
                            m_template.page.marginBottom);
    // Copied after the passes, since shrunk texts and pictures add entries while the pages are
    // laid out.
    doc.fonts = m_fonts;
    doc.images = m_images;
    for (const BandPlan &plan : std::as_const(m_bands)) {
        ReportDocumentBand b{plan.band->name, int(plan.band->kind), plan.band->dataSet, {}};
        for (const ObjectPlan &op : plan.objects) {
            // A caption is kept for objects that show one data field and nothing else. An object
            // with fixed text or a computed expression has no field name to stand for it.
            if (!op.single || op.parts.first().id < 0)
                continue;
            const auto &e = m_script.expression(op.parts.first().id);
            if (!e.valid || !e.direct || e.inputs.first().type != ReportScript::Slot::Field)
                continue;
            const auto &field = m_ctx.dataSets.at(e.inputs.first().dataSet)->fields().at(e.inputs.first().field);
            b.fieldCaptions.insert(op.object->name, field.alias.isEmpty() ? field.name : field.alias);
        }
        doc.bands.append(b);
    }
    doc.errors = m_errors + m_script.errors();
    // Two passes can report the same fault twice.
    doc.errors.removeDuplicates();
    return doc;
}
