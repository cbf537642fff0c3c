#pragma once

#include "reportevalcontext.h"
#include "reportscriptbridge.h"

#include <QJSEngine>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ReportDataSet;

// Compiles the text inside [...] once into a QJSEngine function and evaluates it per row. Field
// references ([数据集."别名"], [数据集.字段]), system values (Page, TotalPages, Row, Date, Time) and
// aggregates (SUM, COUNT, AVG, MIN, MAX) are resolved in C++ and handed to the function as
// arguments; a plain field reference does not touch the script engine at all.
class ReportScript
{
public:
    struct Slot
    {
        enum Type
        {
            Field,
            Page,
            TotalPages,
            Row,
            Date,
            Time,
            Aggregate
        } type = Field;
        int dataSet = -1;
        int field = -1;
        int aggregate = -1;
    };
    struct Expression
    {
        QString source;
        QString owner;
        bool valid = false;
        bool direct = false; // a single slot, no script call
        bool constant = false;
        QVariant constantValue;
        QJSValue function;
        QList<Slot> inputs;
        QList<int> aggregates;
        QList<int> dataSetsUsed;
        bool usesTotalPages = false;
        bool usesPage = false;
        QString error;
        bool errorReported = false;
    };
    struct Aggregate
    {
        enum Function
        {
            Sum,
            Count,
            Avg,
            Min,
            Max
        } function = Sum;
        int inner = -1;   // expression id, -1 for COUNT()
        int dataSet = -1; // the data set the inner expression reads, -1 when it reads none
        QString bandName; // second argument: the data band whose rows are counted
        int ownerExpression = -1;
    };
    struct Segment
    {
        bool isExpression = false;
        QString text;
    };

    ReportScript();
    ~ReportScript();

    void setDataSets(const QList<const ReportDataSet *> &dataSets);
    int dataSetIndex(const QString &name) const;
    // Registers a host function; templates call it by name, letter case ignored.
    void registerFunction(const QString &name, const ReportScriptBridge::Function &function);
    // Registers a function written in script ("function (amount) { return … }"), run in this engine
    // under the same time and memory limits as templates. False with a message when it is none.
    bool registerScriptFunction(const QString &name, const QString &source, QString *error);
    QStringList functionNames() const { return m_functionNames; }

    int compile(const QString &source, const QString &owner);
    const Expression &expression(int id) const { return m_expressions.at(id); }
    const Aggregate &aggregate(int id) const { return m_aggregates.at(id); }
    int aggregateCount() const { return int(m_aggregates.size()); }
    QVariant evaluate(int id, const ReportEvalContext &context, bool *ok = nullptr);
    void clearExpressions();

    // Errors met while compiling or evaluating, each once: "对象 Text1 的表达式 [x]：…".
    QStringList errors() const { return m_errors; }

    // Splits "合计：[SUM(...)] 元" into fixed text and expressions; false on an unclosed bracket.
    static bool split(const QString &text, QList<Segment> *segments, QString *error);
    static bool isFieldReference(const QString &expression, QString *dataSet, QString *field);

    QJSEngine &engine() { return m_engine; }

    // A script call that runs longer than this is stopped and its expression marked faulty (a
    // template's loop must not hang the program). Watched between beginRun() and endRun().
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int timeLimit() const { return m_timeLimitMs; }
    void beginRun();
    void endRun();

    // Template scripts may not make one string or array longer than this (elements or characters),
    // nor let the process grow by more than memoryLimitBytes during one call.
    static constexpr qint64 allocationLimit = 16 * 1024 * 1024;
    static constexpr qint64 memoryLimitBytes = qint64(512) * 1024 * 1024;
    static QString memoryMessage();

private:
    bool translate(const QString &source, int exprId, QString *js, QString *error);
    bool reference(const QString &content, int exprId, QString *js, QString *error);
    int addSlot(int exprId, const Slot &slot);
    QJSValue toJs(const QVariant &value);
    QVariant slotValue(const Slot &slot, const ReportEvalContext &context) const;
    void fail(Expression &e, const QString &message);

    class Watchdog;

    QJSEngine m_engine;
    QJSValue m_functionConstructor;
    ReportScriptBridge *m_bridge;
    std::unique_ptr<Watchdog> m_watchdog;
    int m_timeLimitMs = 2000;
    QList<const ReportDataSet *> m_dataSets;
    QStringList m_functionNames;
    QList<Expression> m_expressions;
    QList<Aggregate> m_aggregates;
    QStringList m_errors;
};
