/*
 * Undo and redo each hand a complete stored template to the designer, so neither depends on what
 * the template holds at that moment.
 */
#include "designcommand.h"

#include "reportdesigner.h"

DesignCommand::DesignCommand(ReportDesigner *designer, const ReportTemplate &before, const ReportTemplate &after,
                             const QString &text, int mergeId, const QString &mergeKey)
    : QUndoCommand(text), m_designer(designer), m_before(before), m_after(after), m_mergeId(mergeId),
      m_mergeKey(mergeKey)
{}

void DesignCommand::undo()
{
    m_designer->setTemplateState(m_before);
}

void DesignCommand::redo()
{
    m_designer->setTemplateState(m_after);
}

bool DesignCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const DesignCommand *>(other);
    // An empty key never merges, not even with another empty key.
    if (o->m_mergeKey != m_mergeKey || m_mergeKey.isEmpty())
        return false;
    // m_before stays, so one undo takes back both edits.
    m_after = o->m_after;
    return true;
}
