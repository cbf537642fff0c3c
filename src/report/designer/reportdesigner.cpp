/*
 * Holds the template being edited, joins canvas, property panel, data tree and toolbar around it,
 * and makes edits undoable. An edit goes through change, which alters a copy and pushes a
 * DesignCommand; the push runs redo at once, and setTemplateState then installs the new template,
 * trims the selection and signals the views. Selection and current band are set separately through
 * setSelection and are not part of the undo history. The clean mark of the undo stack decides
 * whether the template counts as modified. Loading a file bypasses the stack, and a preview lends
 * the template to the engine while its dialog is open.
 */
#include "reportdesigner.h"

#include "designcanvas.h"
#include "designcommand.h"
#include "designpropertypanel.h"

#include "report/reportengine.h"
#include "report/reporttemplateio.h"
#include "report/reportviewer.h"

#include <QAction>
#include <QBuffer>
#include <QDrag>
#include <QMimeData>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

ReportDesigner::ReportDesigner(ReportEngine *engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_undo(new QUndoStack(this)), m_tree(new QTreeWidget(this))
{
    m_canvas = new DesignCanvas(this);
    // The panel calls back into this half-built designer from its constructor to read the template
    // and selection, so it may rely only on members that are initialised by now.
    m_panel = new DesignPropertyPanel(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("designerToolBar"));
    layout->addWidget(toolBar);
    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);

    m_tree->setHeaderLabel(QStringLiteral("数据集与函数"));
    m_tree->setDragEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    splitter->addWidget(m_tree);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    // The canvas keeps the size it gives itself, and the scroll area adds scroll bars when that
    // exceeds the view.
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Dark);
    splitter->addWidget(scroll);
    splitter->addWidget(m_panel);
    // Extra width goes to the canvas; the tree and the panel keep theirs when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800, 280});

    buildActions();
    // The toolbar shows the actions in the order buildActions adds them. An object name starting
    // with "hidden" keeps an action off the toolbar while its shortcut still works.
    for (QAction *a : actions())
        if (!a->objectName().startsWith(QLatin1String("hidden")))
            toolBar->addAction(a);
    auto *bandButton = new QToolButton(this);
    bandButton->setText(QStringLiteral("添加数据带"));
    bandButton->setObjectName(QStringLiteral("addBand"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bandButton);
    // Relies on the band kinds being numbered without gaps from 0, with PageFooter last.
    for (int k = 0; k <= int(ReportBand::Kind::PageFooter); ++k) {
        const auto kind = static_cast<ReportBand::Kind>(k);
        bandMenu->addAction(ReportBand::kindCaption(kind), this, [this, kind] { addBand(kind); });
    }
    bandButton->setMenu(bandMenu);
    toolBar->addWidget(bandButton);

    // grid size next to 对齐网格, and the zoom list as in the preview (Ctrl+wheel on the canvas too)
    toolBar->addSeparator();
    m_gridBox = new QDoubleSpinBox(this);
    m_gridBox->setObjectName(QStringLiteral("gridSize"));
    m_gridBox->setRange(0.5, 20);
    m_gridBox->setSingleStep(0.5);
    m_gridBox->setDecimals(1);
    m_gridBox->setSuffix(QStringLiteral(" mm"));
    m_gridBox->setPrefix(QStringLiteral("网格 "));
    // Set before the signal is connected, so the starting value does not run setGridSize.
    m_gridBox->setValue(m_grid);
    connect(m_gridBox, &QDoubleSpinBox::valueChanged, this, [this](double mm) { setGridSize(mm); });
    toolBar->addWidget(m_gridBox);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    for (int percent : {50, 75, 100, 125, 150, 200, 300, 400})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Found by exact value: 125 / 100.0 gives 1.25 without rounding error.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(1.25));
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    toolBar->addWidget(m_zoomBox);

    connect(m_undo, &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    fillDataTree();
}

ReportDesigner::~ReportDesigner() = default;

// The canvas works in pixels per millimetre, so the zoom is multiplied by the screen's dots per
// inch over 25.4. At 96 dpi and zoom 1.25 that gives about 4.72 pixels per millimetre. Values
// outside 0.25 to 8 are clamped first.
void ReportDesigner::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 8.0);
    m_canvas->setScale(logicalDpiX() / 25.4 * m_zoom);
    // a zoom reached with the wheel that is not in the list shows as an extra entry at the end
    const int listed = 8;
    // Removes the extra entry of an earlier call, so there is at most one. The constant must equal
    // the number of percentages added in the constructor.
    while (m_zoomBox->count() > listed)
        m_zoomBox->removeItem(listed);
    int known = -1;
    for (int i = 0; i < listed; ++i) {
        if (qFuzzyCompare(m_zoomBox->itemData(i).toDouble(), m_zoom))
            known = i;
    }
    // For a zoom of 1.1 the loop finds no match, so "110%" is added at index 8 and selected.
    if (known < 0) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(m_zoom * 100)), m_zoom);
        known = listed;
    }
    // The box is connected through activated, which reacts to the user alone, so selecting an
    // entry here does not call setZoom again.
    m_zoomBox->setCurrentIndex(known);
    m_canvas->update();
}

void ReportDesigner::setGridSize(double mm)
{
    m_grid = qBound(0.5, mm, 20.0);
    // Setting the box calls this method again through valueChanged. The second call finds box and
    // grid equal and goes no deeper. The box rounds to one decimal: a call with 1.26 while it
    // shows 1.0 ends with both at 1.3.
    if (!qFuzzyCompare(m_gridBox->value(), m_grid))
        m_gridBox->setValue(m_grid);
    m_canvas->update();
}

void ReportDesigner::buildActions()
{
    // The object name is what action() searches for, so it must be unique among the actions. The
    // slot is generic because some handlers take the checked state and others take nothing.
    auto add = [this](const QString &name, const QString &text, const QKeySequence &key, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The shortcut works while the designer or one of its children has the focus, so two
            // designers in one window do not compete for the same key. It needs the addAction
            // below to tie the action to this widget.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    add(QStringLiteral("newReport"), QStringLiteral("新建"), QKeySequence(), [this] {
        // Goes through change, so starting a new report can be undone like any other edit.
        change(QStringLiteral("新建报表"), [](ReportTemplate &t) { t = ReportTemplate(); });
        setSelection({}, -1);
    });
    add(QStringLiteral("save"), QStringLiteral("保存"), QKeySequence::Save, [this] {
        QString error;
        if (!save(&error))
            QMessageBox::warning(this, QStringLiteral("保存模板"), error);
    });
    // Actions made by the stack enable and disable themselves as undo and redo become possible, so
    // they are set up by hand instead of through the helper.
    QAction *undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undo);
    QAction *redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(redo);
    add(QStringLiteral("addText"), QStringLiteral("文本"), QKeySequence(),
        [this] { addObject(ReportObject::Kind::Text); });
    add(QStringLiteral("addLine"), QStringLiteral("线"), QKeySequence(),
        [this] { addObject(ReportObject::Kind::Line); });
    add(QStringLiteral("addRect"), QStringLiteral("矩形"), QKeySequence(),
        [this] { addObject(ReportObject::Kind::Rect); });
    add(QStringLiteral("addImage"), QStringLiteral("图片"), QKeySequence(), [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择图片"), QString(),
                                                          QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
        if (file.isEmpty())
            return;
        QImage image(file);
        // A file that cannot be read as an image ends here, before an object is added.
        if (image.isNull())
            return;
        // Adding the object and filling in its picture are two commands, so undoing once leaves an
        // image object without data.
        const QString name = addObject(ReportObject::Kind::Image);
        QByteArray png;
        {
            // The picture is stored as PNG whatever the source format was. The inner block ends
            // the buffer's access to the array before the array is used.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        change(QStringLiteral("图片"), [&](ReportTemplate &t) {
            int b = -1, i = -1;
            // locate searches the current template, while the edit changes a copy of it. Both have
            // the same layout at this point, so the indices fit.
            if (locate(name, &b, &i))
                t.bands[b].objects[i].imageData = png;
        });
    });
    add(QStringLiteral("addBarcode"), QStringLiteral("条码"), QKeySequence(),
        [this] { addObject(ReportObject::Kind::Barcode); });
    add(QStringLiteral("addPageNumber"), QStringLiteral("页码"), QKeySequence(),
        [this] { addObject(ReportObject::Kind::PageNumber); });
    add(QStringLiteral("delete"), QStringLiteral("删除"), QKeySequence(), [this] {
        if (!m_selection.isEmpty()) {
            deleteSelection();
        } else if (m_currentBand >= 0) {
            // Copied because change can reset m_currentBand: deleting the last of three bands
            // leaves index 2 out of range, and setTemplateState turns it into -1.
            const int band = m_currentBand;
            change(QStringLiteral("删除数据带"), [band](ReportTemplate &t) { t.bands.removeAt(band); });
            setSelection({}, -1);
        }
    });
    add(QStringLiteral("alignLeft"), QStringLiteral("左对齐"), QKeySequence(), [this] { alignSelection(Align::Left); });
    add(QStringLiteral("alignRight"), QStringLiteral("右对齐"), QKeySequence(),
        [this] { alignSelection(Align::Right); });
    add(QStringLiteral("alignTop"), QStringLiteral("顶对齐"), QKeySequence(), [this] { alignSelection(Align::Top); });
    add(QStringLiteral("alignBottom"), QStringLiteral("底对齐"), QKeySequence(),
        [this] { alignSelection(Align::Bottom); });
    add(QStringLiteral("sameWidth"), QStringLiteral("同宽"), QKeySequence(),
        [this] { alignSelection(Align::SameWidth); });
    QAction *grid = add(QStringLiteral("snap"), QStringLiteral("对齐网格"), QKeySequence(), [this](bool on) {
        m_snap = on;
        m_canvas->update();
    });
    grid->setCheckable(true);
    // setChecked does not emit triggered, so the handler above does not run here. The initial
    // value of m_snap has to agree with this check mark.
    grid->setChecked(true);
    add(QStringLiteral("preview"), QStringLiteral("预览"), QKeySequence(), [this] { showPreview(); });
}

QAction *ReportDesigner::action(const QString &name) const
{
    for (QAction *a : actions()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// Looks the actions up by name without testing for null, so both names must stay as buildActions
// sets them.
void ReportDesigner::setOptions(Options options)
{
    m_options = options;
    action(QStringLiteral("newReport"))->setVisible(!(options & NoNewReport));
    action(QStringLiteral("preview"))->setVisible(!(options & NoPreview));
}

QStringList ReportDesigner::dataSetNames() const
{
    QStringList names;
    for (const auto &ds : m_engine->dataSets())
        names.append(ds.name());
    return names;
}

// Builds the tree from the engine's data sets, a fixed list of variables and the engine's
// functions. Each entry that can be dropped carries its expression in the user role; headings
// carry none.
void ReportDesigner::fillDataTree()
{
    m_tree->clear();
    for (const auto &ds : m_engine->dataSets()) {
        auto *top = new QTreeWidgetItem(m_tree, {ds.name()});
        // Enabled but neither selectable nor draggable, as a data set heading has no expression of
        // its own.
        top->setFlags(Qt::ItemIsEnabled);
        for (const auto &f : ds.fields()) {
            const QString shown = f.alias.isEmpty() ? f.name : f.alias;
            auto *item = new QTreeWidgetItem(top, {shown});
            item->setToolTip(0, QStringLiteral("%1（%2）").arg(f.name, ReportDataSet::typeName(f.type)));
            // The alias stands in for the field name when there is one. A field shown as 金额 in the
            // data set 从表 becomes [从表."金额"], while the tooltip keeps the real name and type.
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(ds.name(), shown));
        }
    }
    auto *system = new QTreeWidgetItem(m_tree, {QStringLiteral("系统变量")});
    for (const char *name : {"Page", "TotalPages", "Row", "Date", "Time"}) {
        auto *item = new QTreeWidgetItem(system, {QString::fromLatin1(name)});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QString::fromLatin1(name)));
    }
    QHash<QString, QTreeWidgetItem *> categories;
    for (const auto &f : m_engine->functions()) {
        // Functions without a category are gathered under 函数. The hash makes sure that a heading
        // is created once, when its first function turns up.
        const QString category = f.category.isEmpty() ? QStringLiteral("函数") : f.category;
        if (!categories.contains(category))
            categories.insert(category, new QTreeWidgetItem(m_tree, {category}));
        auto *item = new QTreeWidgetItem(categories.value(category), {f.name});
        item->setToolTip(0, f.description);
        item->setData(0, Qt::UserRole, QStringLiteral("[%1()]").arg(f.name));
    }
    m_tree->expandAll();
    // the field reference travels as plain text, so it can be dropped into any text editor too
    m_tree->setDragEnabled(true);
    connect(m_tree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item) {
        const QString text = item->data(0, Qt::UserRole).toString();
        // Headings have no expression and end here without starting a drag.
        if (text.isEmpty())
            return;
        // The drag takes over the mime data, and exec does not return until the drop or its
        // cancellation.
        auto *mime = new QMimeData;
        mime->setText(text);
        auto *drag = new QDrag(m_tree);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    });
}

// Loads into a local template first, so a failed load leaves the open template, its file name and
// its history as they were. The caller may pass null for error.
bool ReportDesigner::openFile(const QString &fileName, QString *error)
{
    ReportTemplate loaded;
    QString message;
    if (!ReportTemplateIo::load(fileName, &loaded, &message)) {
        if (error)
            *error = message;
        return false;
    }
    m_fileName = fileName;
    // The loaded state is installed directly instead of through change. The cleared stack counts
    // as clean, so a freshly opened template is unmodified and cannot be undone back into the
    // previous one.
    m_undo->clear();
    setTemplateState(loaded);
    setSelection({}, -1);
    updateTitle();
    return true;
}

bool ReportDesigner::save(QString *error)
{
    if (m_fileName.isEmpty()) {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存模板"), QString(),
                                                          QStringLiteral("报表模板 (*.srt)"));
        if (file.isEmpty())
            return false;
        m_fileName = file;
    }
    QString message;
    if (!ReportTemplateIo::save(m_fileName, m_template, &message)) {
        if (error)
            *error = message;
        return false;
    }
    // Marks the current position as the saved one, and only after the write has succeeded. The
    // cleanChanged signal then removes the star from the title.
    m_undo->setClean();
    return true;
}

bool ReportDesigner::isModified() const
{
    // Compares positions in the history, so undoing back to the saved step makes the template
    // unmodified again.
    return !m_undo->isClean();
}

void ReportDesigner::updateTitle()
{
    // Both values go into a single arg call, so a file name that itself contains "%2" is not
    // filled in a second time.
    setWindowTitle(QStringLiteral("模板设计 - %1%2").arg(m_fileName, isModified() ? QStringLiteral(" *") : QString()));
}

// Writes band and index only when the object is found; callers that preset them to -1 can rely on
// that. The first match wins, so lookups depend on object names being unique in the template.
bool ReportDesigner::locate(const QString &objectName, int *band, int *index) const
{
    for (int b = 0; b < m_template.bands.size(); ++b) {
        const int i = m_template.bands.at(b).indexOfObject(objectName);
        if (i >= 0) {
            *band = b;
            *index = i;
            return true;
        }
    }
    return false;
}

// Stores what it is given without checking it, so callers pass existing names and a valid band, or
// -1 for none. Unlike an edit, this creates no undo step.
void ReportDesigner::setSelection(const QStringList &objects, int band)
{
    m_selection = objects;
    m_currentBand = band;
    m_canvas->update();
    emit selectionChanged();
}

void ReportDesigner::setTemplateState(const ReportTemplate &state)
{
    // Must come first, because locate below searches m_template and has to see the new state.
    m_template = state;
    QStringList kept;
    int b = -1, i = -1;
    // Drops selected names that are gone, for example after undoing the step that added the
    // object.
    for (const QString &name : std::as_const(m_selection)) {
        if (locate(name, &b, &i))
            kept.append(name);
    }
    m_selection = kept;
    // Undoing the addition of a fourth band leaves three, so a current index of 3 is out of range
    // and is cleared. Lower indices are kept.
    if (m_currentBand >= m_template.bands.size())
        m_currentBand = -1;
    m_canvas->updateSize();
    emit templateChanged();
}

// The route for edits that should be undoable. The function gets a copy and is called exactly once
// before change returns; redo later installs the stored result and does not call it again.
void ReportDesigner::change(const QString &text, const std::function<void(ReportTemplate &)> &edit, int mergeId,
                            const QString &mergeKey)
{
    ReportTemplate after = m_template;
    edit(after);
    // An edit without effect adds no undo step and does not mark the template as modified.
    if (after == m_template)
        return;
    // The stack owns the command and runs its redo during the push, so m_template is already
    // updated when change returns. If the previous command has the same id and accepts the key,
    // the new one is merged into it and deleted.
    m_undo->push(new DesignCommand(this, m_template, after, text, mergeId, mergeKey));
}

// Adds an object with a default size in millimetres, selects it and returns its name. The band is
// the first that applies of: the argument, the current band, the band of the first selected
// object, the first data band, band 0, and finally a new master data band.
QString ReportDesigner::addObject(ReportObject::Kind kind, int band, const QPointF &pos, const QString &text)
{
    if (band < 0)
        band = m_currentBand;
    if (band < 0 && !m_selection.isEmpty()) {
        int i = -1;
        // If the name is not found, band stays negative and the search below takes over.
        locate(m_selection.first(), &band, &i);
    }
    if (band < 0 || band >= m_template.bands.size()) {
        band = -1;
        for (int b = 0; b < m_template.bands.size() && band < 0; ++b)
            if (m_template.bands.at(b).isData())
                band = b;
        if (band < 0 && !m_template.bands.isEmpty())
            band = 0;
    }
    if (band < 0)
        band = addBand(ReportBand::Kind::MasterData);
    // Indexed by the object kind, so the order must follow the enum. A new kind needs an entry
    // here.
    static const char *const prefixes[] = {"Text", "Line", "Rect", "Image", "Barcode", "PageNo"};
    const QString name = m_template.uniqueName(QString::fromLatin1(prefixes[int(kind)]));
    ReportObject o;
    o.kind = kind;
    o.name = name;
    switch (kind) {
    case ReportObject::Kind::Text:
        o.geometry = QRectF(pos, QSizeF(30, 6));
        o.text = text.isEmpty() ? QStringLiteral("文本") : text;
        break;
    case ReportObject::Kind::Line:
        o.geometry = QRectF(pos, QSizeF(50, 0));
        break;
    case ReportObject::Kind::Rect:
        o.geometry = QRectF(pos, QSizeF(30, 10));
        break;
    case ReportObject::Kind::Image:
        o.geometry = QRectF(pos, QSizeF(20, 20));
        break;
    case ReportObject::Kind::Barcode:
        o.geometry = QRectF(pos, QSizeF(50, 15));
        o.text = text.isEmpty() ? QStringLiteral("12345678") : text;
        break;
    case ReportObject::Kind::PageNumber:
        o.geometry = QRectF(pos, QSizeF(40, 6));
        o.text = QStringLiteral("第[Page]页 共[TotalPages]页");
        break;
    }
    change(QStringLiteral("添加%1").arg(ReportObject::kindCaption(kind)),
           [&](ReportTemplate &t) { t.bands[band].objects.append(o); });
    // Comes after change, because the name does not exist in the template before that.
    setSelection({name}, band);
    return name;
}

// Returns the index at which the band was inserted and makes it the current band, with no object
// selected.
int ReportDesigner::addBand(ReportBand::Kind kind)
{
    // bands keep the order in which they print: title and headers first, footers last
    int at = int(m_template.bands.size());
    if (kind == ReportBand::Kind::DetailData || kind == ReportBand::Kind::MasterData ||
        kind == ReportBand::Kind::GroupHeader || kind == ReportBand::Kind::GroupFooter) {
        // With band 2 current, a new data or group band goes to index 3. With no current band, it
        // goes in front of the first band whose kind comes after GroupFooter, or to the end if
        // there is none.
        if (m_currentBand >= 0)
            at = m_currentBand + 1;
        else
            for (int b = 0; b < m_template.bands.size(); ++b)
                if (int(m_template.bands.at(b).kind) > int(ReportBand::Kind::GroupFooter) &&
                    at == m_template.bands.size())
                    at = b;
    } else {
        // Walking backwards leaves the lowest index whose kind is greater. With kind values 1, 5
        // and 9, a new 1 goes to index 1, behind the band of its own kind and before the 5.
        for (int b = int(m_template.bands.size()) - 1; b >= 0; --b)
            if (int(m_template.bands.at(b).kind) > int(kind))
                at = b;
    }
    ReportBand band;
    band.kind = kind;
    // Capitalises the first letter of the kind's name and lets uniqueName resolve clashes with
    // names already in use.
    band.name = m_template.uniqueName(ReportBand::kindName(kind).left(1).toUpper() + ReportBand::kindName(kind).mid(1));
    band.height = kind == ReportBand::Kind::MasterData || kind == ReportBand::Kind::DetailData ? 6 : 10;
    change(QStringLiteral("添加数据带"), [&](ReportTemplate &t) { t.bands.insert(at, band); });
    setSelection({}, at);
    return at;
}

void ReportDesigner::deleteSelection()
{
    const QStringList names = m_selection;
    if (names.isEmpty())
        return;
    change(QStringLiteral("删除"), [&](ReportTemplate &t) {
        for (auto &band : t.bands)
            band.objects.removeIf([&](const ReportObject &o) { return names.contains(o.name); });
    });
    // The band stays current, so the property panel moves on to that band instead of the page
    // settings.
    setSelection({}, m_currentBand);
}

// Shifts each selected object by the same distance. With merge set, moves of the same selection in
// a row share an id and key and form one undo step; otherwise the id -1 keeps the stack from
// merging.
void ReportDesigner::moveSelection(double dx, double dy, bool merge)
{
    const QStringList names = m_selection;
    change(
        QStringLiteral("移动"),
        [&](ReportTemplate &t) {
            for (auto &band : t.bands)
                for (auto &o : band.objects)
                    if (names.contains(o.name))
                        o.geometry.translate(dx, dy);
        },
        merge ? 1 : -1, merge ? QStringLiteral("move:") + names.join(QLatin1Char(',')) : QString());
}

// Shares merge id 1 with moveSelection, but the "size:" prefix keeps a resize from merging into a
// move.
void ReportDesigner::resizeSelection(double dw, double dh, bool merge)
{
    const QStringList names = m_selection;
    change(
        QStringLiteral("改变大小"),
        [&](ReportTemplate &t) {
            for (auto &band : t.bands)
                for (auto &o : band.objects)
                    if (names.contains(o.name)) {
                        // Stops at zero, so the rectangle never turns inside out: a width of 5
                        // changed by -8 becomes 0. The clamp works per object, so smaller ones may
                        // stop while others go on shrinking.
                        o.geometry.setWidth(qMax(0.0, o.geometry.width() + dw));
                        o.geometry.setHeight(qMax(0.0, o.geometry.height() + dh));
                    }
        },
        merge ? 1 : -1, merge ? QStringLiteral("size:") + names.join(QLatin1Char(',')) : QString());
}

// Needs at least two objects, as the first one chosen serves as the reference for the others. It
// is among the edited names too, but only receives its own value again.
void ReportDesigner::alignSelection(Align how)
{
    if (m_selection.size() < 2)
        return;
    int b = -1, i = -1;
    if (!locate(m_selection.first(), &b, &i))
        return;
    const QRectF ref = m_template.bands.at(b).objects.at(i).geometry; // the first chosen object leads
    const QStringList names = m_selection;
    change(QStringLiteral("对齐"), [&](ReportTemplate &t) {
        for (auto &band : t.bands)
            for (auto &o : band.objects) {
                if (!names.contains(o.name))
                    continue;
                QRectF &g = o.geometry;
                switch (how) {
                case Align::Left:
                    g.moveLeft(ref.left());
                    break;
                case Align::Right:
                    // Moves without changing the width: against a reference reaching from 10 to
                    // 40, an object 20 wide ends up with its left edge at 20.
                    g.moveRight(ref.right());
                    break;
                case Align::Top:
                    g.moveTop(ref.top());
                    break;
                case Align::Bottom:
                    g.moveBottom(ref.bottom());
                    break;
                case Align::SameWidth:
                    g.setWidth(ref.width());
                    break;
                case Align::SameHeight:
                    g.setHeight(ref.height());
                    break;
                }
            }
    });
}

void ReportDesigner::showPreview()
{
    // Checked here as well as in setOptions, because hiding the action does not stop a direct
    // call.
    if (m_options & NoPreview)
        return;
    // The engine belongs to the caller and may hold another template, so that one is kept and put
    // back once the dialog closes. A return added in between would skip the restore.
    const ReportTemplate saved = m_engine->reportTemplate();
    m_engine->setTemplate(m_template);
    m_engine->prepare();
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("预览"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *viewer = new ReportViewer(m_engine, &dialog);
    layout->addWidget(viewer);
    // Problems found by prepare are reported first; the preview still opens afterwards.
    if (!m_engine->errors().isEmpty())
        QMessageBox::warning(this, QStringLiteral("预览"), m_engine->errors().join(QLatin1Char('\n')));
    dialog.resize(1000, 800);
    dialog.exec();
    m_engine->setTemplate(saved);
}

bool ReportDesigner::editFile(ReportEngine *engine, const QString &fileName, Options options, QWidget *parent,
                              QString *error)
{
    QDialog dialog(parent);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The designer is a child of the local dialog and is destroyed with it on each way out,
    // including a failed load.
    auto *designer = new ReportDesigner(engine, &dialog);
    designer->setOptions(options);
    if (!designer->openFile(fileName, error))
        return false;
    layout->addWidget(designer);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    layout->addWidget(buttons);
    bool saved = false;
    connect(designer->undoStack(), &QUndoStack::cleanChanged, &dialog, [&](bool clean) {
        if (clean)
            saved = true;
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        if (designer->isModified()) {
            const auto answer =
                QMessageBox::question(&dialog, QStringLiteral("模板设计"), QStringLiteral("模板已修改，是否保存？"),
                                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            // Returning without reject keeps the dialog open, both for Cancel and for a save that
            // fails, so the edits are not lost.
            if (answer == QMessageBox::Cancel)
                return;
            if (answer == QMessageBox::Save && !designer->save(error))
                return;
        }
        dialog.reject();
    });
    dialog.setWindowTitle(designer->windowTitle());
    dialog.resize(1280, 860);
    dialog.exec();
    // Both conditions count: a session that ends with later edits discarded returns false even if
    // it was saved earlier.
    return saved && !designer->isModified();
}
