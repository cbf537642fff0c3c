#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

// The one object scripts see of the host: every registered function is a small JS wrapper that
// calls back here with its index.
class ReportScriptBridge : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<QVariant(const QVariantList &)>;

    explicit ReportScriptBridge(QObject *parent = nullptr) : QObject(parent) {}
    int add(const Function &function);
    Q_INVOKABLE QVariant call(int index, const QVariantList &arguments);

private:
    QList<Function> m_functions;
};
