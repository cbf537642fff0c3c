/*
 * Compiles the bracketed expressions of report templates to JavaScript functions and evaluates
 * them against the current data. split() separates literal text from expressions; compile() has
 * reference() and translate() replace fields, system values and aggregates by numbered parameters
 * and returns an id; evaluate() fills those parameters from the context and calls the function.
 * Data sets and functions have to be registered before compiling, since names are resolved at that
 * point. A watchdog thread interrupts calls that take too long or use too much memory.
 */
#include "reportscript.h"

#include "reportdataset.h"

#include <QDateTime>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

// Letters in the Unicode sense, so a function with a Chinese name is read as one word too.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the string literal starting at i (which holds the quote).
int skipString(const QString &s, int i)
{
    const QChar quote = s.at(i);
    for (++i; i < s.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        // A string that is not closed runs to the end of the text.
        if (s.at(i) == QLatin1Char('\\'))
            ++i;
        else if (s.at(i) == quote)
            return i + 1;
    }
    return int(s.size());
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`');
}

// Index of the bracket closing the one at i, -1 when there is none.
int matching(const QString &s, int i, QChar open, QChar close)
{
    // Counts just the given kind of bracket and passes over string literals, so a bracket inside
    // quotes does not matter. For a[0] wrapped in square brackets, [a[0]], starting at 0, the
    // result is 5.
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            i = skipString(s, i);
            continue;
        }
        if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

// Splits at commas outside brackets and strings: f(a, b), "x" gives two arguments. Blank text
// gives an empty list, while a trailing comma adds an empty argument.
QStringList splitArguments(const QString &s)
{
    QStringList out;
    int depth = 0, start = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            // One less, because the loop adds one before the next character.
            i = skipString(s, i) - 1;
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            out.append(s.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    const QString last = s.mid(start).trimmed();
    if (!last.isEmpty() || !out.isEmpty())
        out.append(last);
    return out;
}

QString unquote(const QString &s)
{
    const QString t = s.trimmed();
    // Takes off just the outer pair of equal quotes; escapes inside stay as written, and a lone
    // quote character is returned unchanged.
    if (t.size() >= 2 && isQuote(t.front()) && t.back() == t.front())
        return t.mid(1, t.size() - 2);
    return t;
}

} // namespace

// Interrupts the engine from its own thread when one call outlives the time limit or makes the
// process grow by more than the memory limit. It polls only while a layout runs (or an expression is
// compiled); arming and disarming a call cost a lock each.
class ReportScript::Watchdog
{
public:
    explicit Watchdog(QJSEngine *engine) : m_engine(engine) {}
    ~Watchdog() { stop(); }

    // When the thread is already running, just the limit changes; watch() reads it anew on each
    // turn.
    void start(int limitMs)
    {
        std::lock_guard lock(m_mutex);
        m_limit = std::chrono::milliseconds(qMax(1, limitMs));
        startLocked();
    }
    void stop()
    {
        {
            // The lock is given up before join(): watch() needs the mutex to return from its wait
            // and see m_stop, so holding it here would deadlock.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    void arm()
    {
        std::lock_guard lock(m_mutex);
        // Starts the thread when none is running, so compiling works outside beginRun() and
        // endRun() as well.
        startLocked();
        m_since = Clock::now();
        m_residentAtArm = residentBytes();
        m_armed = true;
    }
    enum class Fired
    {
        No,
        Time,
        Memory
    };
    // Whether and why the call was interrupted; the engine runs again afterwards.
    Fired disarm()
    {
        // Holding the mutex means the thread cannot fire between the end of the call and this
        // point's reset. A call that finished just as the limit struck still counts as
        // interrupted, and the engine's flag is cleared so that the next call can run.
        std::lock_guard lock(m_mutex);
        m_armed = false;
        const Fired fired = m_fired;
        if (fired != Fired::No) {
            m_fired = Fired::No;
            m_engine->setInterrupted(false);
        }
        return fired;
    }

private:
    using Clock = std::chrono::steady_clock;

    // The second number in statm is the resident size in pages: 25600 pages of 4096 bytes are 100
    // MiB. A result of 0, on failure or on other systems, switches the memory check off for the
    // call, since watch() wants a positive starting value.
    static qint64 residentBytes()
    {
#ifdef Q_OS_LINUX
        FILE *f = std::fopen("/proc/self/statm", "r");
        if (!f)
            return 0;
        long long size = 0, resident = 0;
        const int n = std::fscanf(f, "%lld %lld", &size, &resident);
        std::fclose(f);
        static const long page = sysconf(_SC_PAGESIZE);
        return n == 2 ? resident * page : 0;
#else
        return 0;
#endif
    }

    // stop() runs on the thread that arms, so a thread that can still be joined is a running one
    void startLocked()
    {
        if (m_thread.joinable())
            return;
        // Left set by an earlier stop(); without the reset a restarted thread would end at once.
        m_stop = false;
        m_thread = std::thread([this] { watch(); });
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        // The wait releases the mutex, so arm() and disarm() get in between turns. It lasts a
        // quarter of the limit, held between 1 and 20 ms: a limit of 2000 ms polls every 20 ms,
        // one of 40 ms every 10 ms.
        while (!m_stop) {
            // memory can grow by a gigabyte in a second: look often
            m_wake.wait_for(lock, qBound(std::chrono::milliseconds(1), m_limit / 4, std::chrono::milliseconds(20)));
            // After firing once, the thread leaves the call alone until disarm() has fetched the
            // reason.
            if (!m_armed || m_fired != Fired::No)
                continue;
            if (Clock::now() - m_since >= m_limit) {
                m_fired = Fired::Time;
                m_engine->setInterrupted(true);
            } else if (m_residentAtArm > 0 && residentBytes() - m_residentAtArm > memoryLimitBytes) {
                m_fired = Fired::Memory;
                m_engine->setInterrupted(true);
            }
        }
    }

    QJSEngine *m_engine;
    std::thread m_thread;
    // Guards the limit, the start values and the flags below, which the calling thread and the
    // watching thread share.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::milliseconds m_limit{2000};
    Clock::time_point m_since;
    qint64 m_residentAtArm = 0;
    bool m_armed = false;
    Fired m_fired = Fired::No;
    bool m_stop = false;
};

namespace {

// Built-ins whose size comes from an argument allocate natively, where the watchdog cannot stop
// them ("x".repeat(1e9), new Array(5e8).fill(1)). These wrappers refuse a single allocation beyond
// ReportScript::allocationLimit elements or characters before it is made.
const char *const allocationGuards = R"js((function (global, limit, message) {
    'use strict';
    function refuse() { throw new RangeError(message); }
    function big(n) { n = Number(n); return n > limit; }
    function guard(owner, name, check) {
        var original = owner[name];
        if (typeof original !== 'function')
            return;
        Object.defineProperty(owner, name, {
            value: function () { check.apply(this, arguments); return original.apply(this, arguments); },
            writable: true, configurable: true
        });
    }
    guard(String.prototype, 'repeat', function (n) { if (String(this).length * Number(n) > limit) refuse(); });
    guard(String.prototype, 'padStart', function (n) { if (big(n)) refuse(); });
    guard(String.prototype, 'padEnd', function (n) { if (big(n)) refuse(); });
    guard(Array.prototype, 'fill', function () { if (big(this.length)) refuse(); });
    guard(Array.prototype, 'join', function () { if (big(this.length)) refuse(); });
    guard(Array, 'from', function (items) { if (items !== null && items !== undefined && big(items.length)) refuse(); });
    function sized(name, factor) {
        var original = global[name];
        if (typeof original !== 'function')
            return;
        var check = function (args) { if (typeof args[0] === 'number' && args[0] * factor > limit * 8) refuse(); };
        var wrapped = new Proxy(original, {
            apply: function (t, self, args) { if (args.length === 1 || factor !== 8) check(args); return Reflect.apply(t, self, args); },
            construct: function (t, args, nt) { if (args.length === 1 || factor !== 8) check(args); return Reflect.construct(t, args, nt === wrapped ? t : nt); }
        });
        original.prototype.constructor = wrapped;
        global[name] = wrapped;
    }
    sized('Array', 8);
    ['ArrayBuffer', 'SharedArrayBuffer', 'Int8Array', 'Uint8Array', 'Uint8ClampedArray'].forEach(function (n) { sized(n, 1); });
    ['Int16Array', 'Uint16Array'].forEach(function (n) { sized(n, 2); });
    ['Int32Array', 'Uint32Array', 'Float32Array'].forEach(function (n) { sized(n, 4); });
    sized('Float64Array', 8);
}))js";

} // namespace

ReportScript::ReportScript()
    : m_bridge(new ReportScriptBridge(&m_engine)), m_watchdog(std::make_unique<Watchdog>(&m_engine))
{
    // The wrapper functions made by registerFunction() reach the C++ side through this object.
    m_engine.globalObject().setProperty(QStringLiteral("__host"), m_engine.newQObject(m_bridge));
    // taken before any template runs: a template may assign to the global Function
    m_functionConstructor = m_engine.globalObject().property(QStringLiteral("Function"));
    // The script evaluates to a function; calling it with the global object, the limit and the
    // message puts the wrappers in place.
    const QJSValue guards = m_engine.evaluate(QString::fromLatin1(allocationGuards));
    const QJSValue installed =
        guards.call({m_engine.globalObject(), QJSValue(double(allocationLimit)), QJSValue(memoryMessage())});
    if (installed.isError())
        qWarning("report script guards: %s", qPrintable(installed.toString()));
}

QString ReportScript::memoryMessage()
{
    // Used for the RangeError of the allocation guards and for an interruption by the watchdog, so
    // both read the same to the user.
    return QStringLiteral("超出模板脚本的内存上限");
}

// Defined here because the unique_ptr needs the complete Watchdog type, which exists in this
// source file.
ReportScript::~ReportScript() = default;

void ReportScript::beginRun()
{
    // The time limit is handed over here, so a limit changed later takes effect with the next run.
    m_watchdog->start(m_timeLimitMs);
}

void ReportScript::endRun()
{
    m_watchdog->stop();
}

void ReportScript::setDataSets(const QList<const ReportDataSet *> &dataSets)
{
    // Compiled field slots hold positions in this list. The order must therefore stay the same
    // until the expressions are compiled again, and the context given to evaluate() has to use the
    // same positions.
    m_dataSets = dataSets;
}

int ReportScript::dataSetIndex(const QString &name) const
{
    for (int i = 0; i < m_dataSets.size(); ++i) {
        if (m_dataSets.at(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Two numbers are involved: the position in m_functionNames names the JavaScript wrapper (__h0,
// __h1, …), while the number from the bridge selects the C++ function it calls. They can differ
// once a function has been replaced. Compiled expressions know just the wrapper's name, so they
// call the replacement without being compiled again.
void ReportScript::registerFunction(const QString &name, const ReportScriptBridge::Function &function)
{
    for (int i = 0; i < m_functionNames.size(); ++i) {
        if (m_functionNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            // Re-registering replaces the old function under the same wrapper name.
            const int index = m_bridge->add(function);
            m_engine.evaluate(
                QStringLiteral("function __h%1(){return __host.call(%2,Array.prototype.slice.call(arguments));}")
                    .arg(i)
                    .arg(index));
            return;
        }
    }
    const int index = m_bridge->add(function);
    const int wrapper = int(m_functionNames.size());
    m_functionNames.append(name);
    m_engine.evaluate(QStringLiteral("function __h%1(){return __host.call(%2,Array.prototype.slice.call(arguments));}")
                          .arg(wrapper)
                          .arg(index));
}

bool ReportScript::registerScriptFunction(const QString &name, const QString &source, QString *error)
{
    // parsed on its own like a template's expression; making the function value runs nothing else
    m_watchdog->arm();
    // The line break before the closing bracket keeps a // comment at the end of the source from
    // swallowing it.
    const QJSValue maker = m_functionConstructor.callAsConstructor(
        {QJSValue(QStringLiteral("return (") + source + QStringLiteral("\n);"))});
    // When the source does not parse, maker is the error itself and is passed on to the check
    // below.
    const QJSValue function = maker.isCallable() ? maker.call() : maker;
    m_watchdog->disarm();
    // arm() may have started the thread for this one call; the next arm() starts it again when
    // needed.
    m_watchdog->stop();
    if (function.isError() || !function.isCallable()) {
        *error = function.isError() ? function.toString() : QStringLiteral("不是函数");
        return false;
    }
    int wrapper = -1;
    // A name already known, in whatever case, keeps its wrapper number, so the new function takes
    // the place of the old one, be it script or C++.
    for (int i = 0; i < m_functionNames.size(); ++i) {
        if (m_functionNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            wrapper = i;
    }
    if (wrapper < 0) {
        wrapper = int(m_functionNames.size());
        m_functionNames.append(name);
    }
    // Stored under the same kind of name as the C++ wrappers, so translate() need not tell the two
    // apart.
    m_engine.globalObject().setProperty(QStringLiteral("__h%1").arg(wrapper), function);
    return true;
}

void ReportScript::clearExpressions()
{
    // Ids are positions in these lists and aggregates refer to expressions by id, so the lists are
    // emptied together and ids handed out before no longer apply. Registered functions and data
    // sets stay.
    m_expressions.clear();
    m_aggregates.clear();
    m_errors.clear();
}

bool ReportScript::split(const QString &text, QList<Segment> *segments, QString *error)
{
    // No. [A.b] of [Page] becomes the literal "No. ", the expression A.b, the literal " of " and
    // the expression Page. Empty literals are left out, so two adjacent expressions follow each
    // other directly.
    segments->clear();
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('[')) {
            // Nested brackets and quoted ones belong to the expression, so [SUM([A.x])] is a
            // single segment.
            const int end = matching(text, i, QLatin1Char('['), QLatin1Char(']'));
            if (end < 0) {
                *error = QStringLiteral("缺少与第 %1 个字符的 [ 配对的 ]").arg(i + 1);
                return false;
            }
            if (!literal.isEmpty())
                segments->append({false, literal});
            literal.clear();
            segments->append({true, text.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else {
            literal += text.at(i++);
        }
    }
    if (!literal.isEmpty())
        segments->append({false, literal});
    return true;
}

bool ReportScript::isFieldReference(const QString &expression, QString *dataSet, QString *field)
{
    // Two parts joined by a dot, each quoted or bare. A quoted part may hold any character but the
    // double quote; a bare data set name has no spaces, dots or operators, while a bare field name
    // may contain spaces. Orders."Unit price" gives Orders and Unit price. Without a match the
    // output strings are left untouched.
    static const QRegularExpression re(QStringLiteral(
        R"re(^\s*(?:"([^"]+)"|([^."'\s\[\]()+\-*/,]+))\s*\.\s*(?:"([^"]+)"|([^"'\[\]()+\-*/,]+?))\s*$)re"));
    const auto m = re.match(expression);
    if (!m.hasMatch())
        return false;
    *dataSet = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    *field = m.captured(3).isEmpty() ? m.captured(4) : m.captured(3);
    return true;
}

// Returns the number of the parameter that stands for the slot. An equal slot is reused, so [A.x]
// + [A.x] has the one input __a0.
int ReportScript::addSlot(int exprId, const Slot &slot)
{
    auto &e = m_expressions[exprId];
    for (int i = 0; i < e.inputs.size(); ++i) {
        const Slot &s = e.inputs.at(i);
        if (s.type == slot.type && s.dataSet == slot.dataSet && s.field == slot.field && s.aggregate == slot.aggregate)
            return i;
    }
    e.inputs.append(slot);
    if (slot.type == Slot::TotalPages)
        e.usesTotalPages = true;
    if (slot.type == Slot::Page)
        e.usesPage = true;
    // Kept in the order of first use; translate() takes the first entry as the data set an
    // aggregate runs over.
    if (slot.type == Slot::Field && !e.dataSetsUsed.contains(slot.dataSet))
        e.dataSetsUsed.append(slot.dataSet);
    return int(e.inputs.size()) - 1;
}

// The comparison is case-sensitive: Page is a system value, page remains an ordinary script name.
static bool systemSlot(const QString &name, ReportScript::Slot::Type *type)
{
    struct Name
    {
        const char *n;
        ReportScript::Slot::Type t;
    };
    static const Name names[] = {{"Page", ReportScript::Slot::Page},
                                 {"TotalPages", ReportScript::Slot::TotalPages},
                                 {"Row", ReportScript::Slot::Row},
                                 {"Date", ReportScript::Slot::Date},
                                 {"Time", ReportScript::Slot::Time}};
    for (const auto &n : names) {
        if (name == QLatin1String(n.n)) {
            *type = n.t;
            return true;
        }
    }
    return false;
}

// There are three outcomes. False means the text is no reference and should be treated as script;
// true with an empty error means js holds the parameter name; true with an error means a reference
// that cannot be resolved. Callers have to pass an empty error string and look at it after a true
// result.
bool ReportScript::reference(const QString &content, int exprId, QString *js, QString *error)
{
    Slot::Type type;
    if (systemSlot(content.trimmed(), &type)) {
        Slot slot;
        slot.type = type;
        *js = QStringLiteral("__a%1").arg(addSlot(exprId, slot));
        return true;
    }
    QString dsName, fieldName;
    if (!isFieldReference(content, &dsName, &fieldName))
        return false;
    const int ds = dataSetIndex(dsName);
    if (ds < 0 && !content.contains(QLatin1Char('"'))) {
        // a.b with neither part quoted and no data set a is script (Math.PI, null.length)
        bool ascii = true;
        // A name with other characters, such as a Chinese one, is taken as a data set, so a
        // misspelt one is reported as missing here instead of failing later as script.
        for (QChar c : dsName)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return false;
    }
    if (ds < 0) {
        *error = QStringLiteral("数据集“%1”不存在").arg(dsName);
        return true;
    }
    const int field = m_dataSets.at(ds)->fieldIndex(fieldName);
    if (field < 0) {
        *error = QStringLiteral("数据集“%1”中没有字段“%2”").arg(dsName, fieldName);
        return true;
    }
    Slot slot;
    slot.type = Slot::Field;
    slot.dataSet = ds;
    slot.field = field;
    *js = QStringLiteral("__a%1").arg(addSlot(exprId, slot));
    return true;
}

// Copies the expression to JavaScript in one pass, replacing references, aggregates and registered
// functions on the way. SUM([A.x])/2 becomes __a0/2, with [A.x] compiled as an expression of its
// own.
bool ReportScript::translate(const QString &s, int exprId, QString *js, QString *error)
{
    static const QStringList aggregateNames = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                               QStringLiteral("MIN"), QStringLiteral("MAX")};
    QString out;
    int i = 0;
    QString previousWord;
    while (i < s.size()) {
        const QChar c = s.at(i);
        // Strings are copied whole, so names and brackets inside them are not replaced.
        if (isQuote(c)) {
            const int end = skipString(s, i);
            out += s.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int end = matching(s, i, QLatin1Char('['), QLatin1Char(']'));
            if (end < 0) {
                *error = QStringLiteral("缺少 ]");
                return false;
            }
            const QString content = s.mid(i + 1, end - i - 1);
            QString part;
            // Brackets that hold no reference are JavaScript arrays or indexes: they stay, and
            // their content is translated in turn.
            if (reference(content, exprId, &part, error)) {
                if (!error->isEmpty())
                    return false;
                out += part;
            } else {
                if (!translate(content, exprId, &part, error))
                    return false;
                out += QLatin1Char('[') + part + QLatin1Char(']');
            }
            i = end + 1;
            previousWord.clear();
            continue;
        }
        // The check of the preceding character keeps the e in 1e5 from being read as a name.
        if (isIdentStart(c) && (i == 0 || !isIdentPart(s.at(i - 1)))) {
            int end = i + 1;
            while (end < s.size() && isIdentPart(s.at(end)))
                ++end;
            const QString word = s.mid(i, end - i);
            int k = end;
            while (k < s.size() && s.at(k).isSpace())
                ++k;
            const bool call = k < s.size() && s.at(k) == QLatin1Char('(');
            int before = i - 1;
            while (before >= 0 && s.at(before).isSpace())
                --before;
            // A name after a dot is a member and is copied as it is; otherwise Math.max( would be
            // taken for the aggregate MAX.
            const bool member = before >= 0 && s.at(before) == QLatin1Char('.');
            if (member) {
                out += word;
            } else if (call && aggregateNames.contains(word.toUpper())) {
                const int close = matching(s, k, QLatin1Char('('), QLatin1Char(')'));
                if (close < 0) {
                    *error = QStringLiteral("%1( 缺少 )").arg(word);
                    return false;
                }
                const QStringList args = splitArguments(s.mid(k + 1, close - k - 1));
                Aggregate agg;
                // The cast relies on Aggregate::Function listing its values in the same order as
                // aggregateNames.
                agg.function = static_cast<Aggregate::Function>(aggregateNames.indexOf(word.toUpper()));
                agg.ownerExpression = exprId;
                // COUNT is the one aggregate that may go without an expression.
                if (agg.function != Aggregate::Count && (args.isEmpty() || args.first().isEmpty())) {
                    *error = QStringLiteral("%1 需要一个表达式作为参数").arg(word);
                    return false;
                }
                if (!args.isEmpty() && !args.first().isEmpty()) {
                    // A copy and not a reference: compile() appends to m_expressions, which may
                    // move its elements.
                    const QString owner = m_expressions.at(exprId).owner;
                    agg.inner = compile(args.first(), owner);
                    const auto &inner = m_expressions.at(agg.inner);
                    if (!inner.valid) {
                        *error = inner.error;
                        return false;
                    }
                    // The aggregate runs over the data set of the first field its argument uses;
                    // an argument without fields leaves the default in place.
                    if (!inner.dataSetsUsed.isEmpty())
                        agg.dataSet = inner.dataSetsUsed.first();
                }
                if (args.size() > 1)
                    agg.bandName = unquote(args.at(1));
                // Each aggregate in the text gets its own entry, so SUM([A.x]) written twice in
                // one expression gives two inputs.
                m_aggregates.append(agg);
                Slot slot;
                slot.type = Slot::Aggregate;
                slot.aggregate = int(m_aggregates.size()) - 1;
                m_expressions[exprId].aggregates.append(slot.aggregate);
                out += QStringLiteral("__a%1").arg(addSlot(exprId, slot));
                // Continues behind the closing bracket, as the arguments went into the inner
                // expression and must not be copied too.
                i = close + 1;
                previousWord.clear();
                continue;
            } else if (call) {
                // Registered functions are looked up first and so win over a JavaScript global of
                // the same name. Just the name is replaced; the arguments are translated by the
                // following turns. A call to an unknown name is reported now, before any data is
                // evaluated.
                int host = -1;
                for (int f = 0; f < m_functionNames.size(); ++f) {
                    if (m_functionNames.at(f).compare(word, Qt::CaseInsensitive) == 0)
                        host = f;
                }
                if (host >= 0) {
                    out += QStringLiteral("__h%1").arg(host);
                } else if (m_engine.globalObject().hasProperty(word) || previousWord == QLatin1String("new") ||
                           previousWord == QLatin1String("function")) {
                    out += word;
                } else {
                    *error = QStringLiteral("未知函数 %1").arg(word);
                    return false;
                }
            } else {
                Slot::Type type;
                // Date on its own is the report's date, while new Date stays the JavaScript
                // constructor.
                if (systemSlot(word, &type) && previousWord != QLatin1String("new")) {
                    Slot slot;
                    slot.type = type;
                    out += QStringLiteral("__a%1").arg(addSlot(exprId, slot));
                } else {
                    out += word;
                }
            }
            previousWord = word;
            i = end;
            continue;
        }
        // Spaces keep the previous word, so new is still known when the next name comes; any other
        // character ends the connection.
        if (!c.isSpace())
            previousWord.clear();
        out += c;
        ++i;
    }
    *js = out;
    return true;
}

void ReportScript::fail(Expression &e, const QString &message)
{
    // a message quotes at most the start of a long expression
    const QString source = e.source.size() > 200 ? e.source.left(200) + QStringLiteral("…") : e.source;
    e.error = QStringLiteral("对象 %1 的表达式 [%2]：%3").arg(e.owner, source, message);
    // The list gets one message for each expression, however many rows fail; e.error is updated
    // each time.
    if (!e.errorReported) {
        e.errorReported = true;
        m_errors.append(e.error);
    }
}

int ReportScript::compile(const QString &source, const QString &owner)
{
    // The entry is appended before anything is translated, because slots and aggregates refer to
    // it by id. An id is returned for faulty expressions too; their message comes from fail().
    const int id = int(m_expressions.size());
    Expression e;
    e.source = source;
    e.owner = owner;
    m_expressions.append(e);

    QString js, error;
    // A blank expression has a constant result and needs neither the engine nor a context.
    if (source.trimmed().isEmpty()) {
        m_expressions[id].valid = true;
        m_expressions[id].constant = true;
        return id;
    }
    // The whole text inside the brackets may itself be a field reference: [主表."单据编号"].
    QString part;
    if (reference(source, id, &part, &error)) {
        if (!error.isEmpty()) {
            fail(m_expressions[id], error);
            return id;
        }
        m_expressions[id].valid = true;
        // Direct expressions skip JavaScript altogether, so evaluate() returns the field's value
        // in its original type.
        m_expressions[id].direct = true;
        return id;
    }
    if (!translate(source, id, &js, &error)) {
        fail(m_expressions[id], error);
        return id;
    }
    // Fetched after translate(), since an aggregate compiles further expressions and the list may
    // have moved its elements.
    auto &ex = m_expressions[id];
    const QString body = js.trimmed();
    // Text such as [A.x], with its own brackets, comes out as the bare parameter and can be read
    // directly as well.
    if (ex.inputs.size() == 1 && body == QLatin1String("__a0")) {
        ex.valid = true;
        ex.direct = true;
        return id;
    }
    // The parameters are named in the order of the inputs, the order in which evaluate() passes
    // the values.
    QStringList params;
    for (int i = 0; i < ex.inputs.size(); ++i)
        params << QStringLiteral("__a%1").arg(i);
    // The Function constructor parses the body on its own and runs none of it, so text that closes
    // the function early (1);}),eval(…),(()=>{(1) is a syntax error instead of code run now.
    m_watchdog->arm();
    QJSValue fn =
        m_functionConstructor.callAsConstructor({QJSValue(params.join(QLatin1Char(','))),
                                                 QJSValue(QStringLiteral("return (") + body + QStringLiteral("\n);"))});
    const Watchdog::Fired fired = m_watchdog->disarm();
    auto &ex2 = m_expressions[id];
    // Looked at before the result, so the message names the limit that was exceeded.
    if (fired != Watchdog::Fired::No) {
        fail(ex2, fired == Watchdog::Fired::Time ? QStringLiteral("运行超过 %1 毫秒，已中止").arg(m_timeLimitMs)
                                                 : memoryMessage());
        return id;
    }
    if (fn.isError() || !fn.isCallable()) {
        fail(ex2, fn.toString());
        return id;
    }
    ex2.function = fn;
    ex2.valid = true;
    return id;
}

QVariant ReportScript::slotValue(const Slot &slot, const ReportEvalContext &c) const
{
    switch (slot.type) {
    case Slot::Field: {
        // A data set that the context does not hold gives an empty value.
        const ReportDataSet *ds = c.dataSets.value(slot.dataSet);
        return ds ? ds->value(c.cursor.value(slot.dataSet), slot.field) : QVariant();
    }
    case Slot::Page:
        return c.page;
    case Slot::TotalPages:
        return c.totalPages;
    case Slot::Row:
        return c.row;
    case Slot::Date:
        return c.date;
    case Slot::Time:
        return c.time;
    case Slot::Aggregate:
        return c.aggregateValues.value(slot.aggregate);
    }
    return {};
}

QJSValue ReportScript::toJs(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        // An empty value becomes null, which JavaScript counts as 0 in arithmetic.
        return QJSValue(QJSValue::NullValue);
    case QMetaType::QString:
        return QJSValue(v.toString());
    case QMetaType::Bool:
        return QJSValue(v.toBool());
    case QMetaType::Int:
        return QJSValue(v.toInt());
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        // JavaScript numbers are doubles, so 64-bit integers are exact up to 2^53.
        return QJSValue(v.toDouble());
    case QMetaType::QDate:
        // Becomes a JavaScript Date at midnight, so the date methods work on it.
        return m_engine.toScriptValue(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        // JavaScript has no type for a time of day, so it is passed as text.
        return QJSValue(v.toTime().toString(QStringLiteral("hh:mm:ss")));
    default:
        if (v.isNull())
            return QJSValue(QJSValue::NullValue);
        return m_engine.toScriptValue(v);
    }
}

QVariant ReportScript::evaluate(int id, const ReportEvalContext &context, bool *ok)
{
    auto &e = m_expressions[id];
    // Set for the early returns that follow; the failures further down set it to false themselves.
    if (ok)
        *ok = e.valid;
    if (!e.valid)
        return {};
    if (e.constant)
        return e.constantValue;
    if (e.direct)
        return slotValue(e.inputs.first(), context);
    // The order has to match the parameter list that compile() built from the same inputs.
    QJSValueList args;
    args.reserve(e.inputs.size());
    for (const auto &slot : std::as_const(e.inputs))
        args.append(toJs(slotValue(slot, context)));
    m_watchdog->arm();
    const QJSValue result = e.function.call(args);
    const Watchdog::Fired fired = m_watchdog->disarm();
    if (fired != Watchdog::Fired::No) {
        // every further row would wait as long again: the expression stays faulty for this run
        fail(e, fired == Watchdog::Fired::Time ? QStringLiteral("运行超过 %1 毫秒，已中止").arg(m_timeLimitMs)
                                               : memoryMessage());
        e.valid = false;
        // Gives back what the aborted call left behind, so the following calls do not start from
        // the swollen size.
        if (fired == Watchdog::Fired::Memory)
            m_engine.collectGarbage();
        if (ok)
            *ok = false;
        return {};
    }
    // Unlike after an interruption, the expression stays valid: an error may concern one row, and
    // the next one is evaluated again.
    if (result.isError()) {
        fail(e, result.toString());
        if (ok)
            *ok = false;
        return {};
    }
    if (result.isString())
        return result.toString();
    // Numbers come back as double, whole ones included.
    if (result.isNumber())
        return result.toNumber();
    if (result.isBool())
        return result.toBool();
    // The counterpart of toJs(): null and undefined become an empty value again.
    if (result.isNull() || result.isUndefined())
        return {};
    if (result.isDate())
        return result.toDateTime();
    return result.toVariant();
}
