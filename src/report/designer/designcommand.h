#pragma once

#include "report/reporttemplate.h"

#include <QUndoCommand>

class ReportDesigner;

// One designer edit as the template before and after it. Templates are small, so whole copies
// keep undo exact; repeated edits of the same property (typing, arrow keys) merge into one step.
class DesignCommand : public QUndoCommand
{
public:
    DesignCommand(ReportDesigner *designer, const ReportTemplate &before, const ReportTemplate &after,
                  const QString &text, int mergeId, const QString &mergeKey);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportDesigner *m_designer;
    ReportTemplate m_before;
    ReportTemplate m_after;
    int m_mergeId;
    QString m_mergeKey;
};
