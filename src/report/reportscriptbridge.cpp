/*
 * Stores host functions in an append-only list, so each returned index stays valid; an unknown
 * index or empty function yields 0.
 */
#include "reportscriptbridge.h"

int ReportScriptBridge::add(const Function &function)
{
    m_functions.append(function);
    return int(m_functions.size()) - 1;
}

QVariant ReportScriptBridge::call(int index, const QVariantList &arguments)
{
    if (index < 0 || index >= m_functions.size() || !m_functions.at(index))
        return 0;
    return m_functions.at(index)(arguments);
}
