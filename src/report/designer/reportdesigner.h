#pragma once

#include "report/reportband.h"
#include "report/reportobject.h"
#include "report/reporttemplate.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QTreeWidget;
class QUndoStack;
class DesignCanvas;
class DesignPropertyPanel;
class ReportEngine;

// The template designer: bands and objects edited with mouse and keyboard, a property panel,
// the host's data sets and functions to drag from, undo and redo, and a preview. It edits a copy
// of a template file and writes it back into the same file when saved.
class ReportDesigner : public QWidget
{
    Q_OBJECT
public:
    enum Option
    {
        NoNewReport = 0x1,     // no "new report" command
        NoPageAddDelete = 0x2, // a template has one page, so there is none to add or delete
        NoPreview = 0x4,       // no preview of its own
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit ReportDesigner(ReportEngine *engine, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    void setOptions(Options options);
    Options options() const { return m_options; }

    bool openFile(const QString &fileName, QString *error = nullptr);
    bool save(QString *error = nullptr);
    QString fileName() const { return m_fileName; }
    bool isModified() const;
    // Runs the designer in a modal dialog on a template file; true when the file was saved.
    static bool editFile(ReportEngine *engine, const QString &fileName, Options options = {}, QWidget *parent = nullptr,
                         QString *error = nullptr);

    const ReportTemplate &reportTemplate() const { return m_template; }
    QUndoStack *undoStack() const { return m_undo; }
    DesignCanvas *canvas() const { return m_canvas; }
    DesignPropertyPanel *propertyPanel() const { return m_panel; }
    QTreeWidget *dataTree() const { return m_tree; }
    QAction *action(const QString &name) const;

    // selection: object names (unique in a template) and the current band
    QStringList selection() const { return m_selection; }
    int currentBand() const { return m_currentBand; }
    void setSelection(const QStringList &objects, int band);
    // band index and object index of a named object
    bool locate(const QString &objectName, int *band, int *index) const;

    // Every edit goes through here: applied to a copy and pushed as one undoable command.
    void change(const QString &text, const std::function<void(ReportTemplate &)> &edit, int mergeId = -1,
                const QString &mergeKey = QString());
    void setTemplateState(const ReportTemplate &state); // for commands

    QString addObject(ReportObject::Kind kind, int band = -1, const QPointF &pos = QPointF(),
                      const QString &text = QString());
    int addBand(ReportBand::Kind kind);
    void deleteSelection();
    void moveSelection(double dx, double dy, bool merge);
    void resizeSelection(double dw, double dh, bool merge);
    enum class Align
    {
        Left,
        Right,
        Top,
        Bottom,
        SameWidth,
        SameHeight
    };
    void alignSelection(Align how);
    void showPreview();

    QStringList dataSetNames() const;
    bool snapToGrid() const { return m_snap; }
    double gridSize() const { return m_grid; }
    void setGridSize(double mm);
    // 1.0 draws the page at its size on the screen; the tool bar's list goes from 50 % to 400 %
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void selectionChanged();
    void templateChanged();

private:
    void buildActions();
    void fillDataTree();
    void updateTitle();

    ReportEngine *m_engine;
    ReportTemplate m_template;
    QString m_fileName;
    Options m_options;
    QUndoStack *m_undo;
    DesignCanvas *m_canvas;
    DesignPropertyPanel *m_panel;
    QTreeWidget *m_tree;
    QStringList m_selection;
    int m_currentBand = -1;
    bool m_snap = true;
    double m_grid = 1.0; // mm
    double m_zoom = 1.25;
    QDoubleSpinBox *m_gridBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ReportDesigner::Options)
