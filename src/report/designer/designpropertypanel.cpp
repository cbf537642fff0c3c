/*
 * Builds a form with one page for objects, one for a band and one for the page setup, and keeps it
 * in step with the designer's template in both directions. A user's edit goes from a widget signal
 * through editObjects, editBand or a direct call to the designer's change, which pushes an undo
 * command. The templateChanged signal that follows brings control back to refresh, which reloads
 * the visible page. The shared m_loading flag breaks that loop: refresh holds it while it fills
 * widgets, and the edit paths return early when they see it.
 */
#include "designpropertypanel.h"

#include "reportdesigner.h"

#include "report/reportengine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

DesignPropertyPanel::DesignPropertyPanel(ReportDesigner *designer)
    : QWidget(designer), m_designer(designer), m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_stack);
    // The order of these three calls fixes the stack indices that refresh switches to: 0 for
    // objects, 1 for the band, 2 for the page.
    m_stack->addWidget(buildObjectPage());
    m_stack->addWidget(buildBandPage());
    m_stack->addWidget(buildPagePage());
    setMinimumWidth(260);
    // Undo and redo also arrive through templateChanged, so the fields follow them without extra
    // code. The first refresh has to come after the pages are built, because it writes to their
    // widgets.
    connect(designer, &ReportDesigner::selectionChanged, this, &DesignPropertyPanel::refresh);
    connect(designer, &ReportDesigner::templateChanged, this, &DesignPropertyPanel::refresh);
    refresh();
}

// The two decimals limit what is shown, not what is stored: refresh may put 12.345 into a box, but
// the rounded value is not written back because m_loading is set at that time. The box starts as a
// child of the panel and moves to its page when a layout takes it in.
QDoubleSpinBox *DesignPropertyPanel::spin(const QString &name, double min, double max, double step)
{
    auto *s = new QDoubleSpinBox(this);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setDecimals(2);
    // Without keyboard tracking, valueChanged waits until the entry is finished. Typing 125 gives
    // one edit instead of three with 1, 12 and 125.
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox *DesignPropertyPanel::check(const QString &name, const QString &text)
{
    auto *c = new QCheckBox(text, this);
    c->setObjectName(name);
    return c;
}

// Applies one edit to each selected object, in whatever band it sits, as a single command. The
// merge key is the label plus the selected names, so typing in the text field with Text1 and Text2
// selected keeps using the key "文本Text1,Text2" and stays one undo step. A different label or
// selection gives a new key and starts a new step.
void DesignPropertyPanel::editObjects(const QString &what, const std::function<void(ReportObject &)> &edit)
{
    if (m_loading)
        return;
    const QStringList selection = m_designer->selection();
    // The lambda may capture locals by reference because change runs it before returning.
    m_designer->change(
        what,
        [&](ReportTemplate &t) {
            for (auto &band : t.bands)
                for (auto &o : band.objects)
                    if (selection.contains(o.name))
                        edit(o);
        },
        10, what + selection.join(QLatin1Char(',')));
}

// Band counterpart of editObjects. The key ends in the band index, so height edits on band 2 and
// then on band 3 stay separate undo steps.
void DesignPropertyPanel::editBand(const QString &what, const std::function<void(ReportBand &)> &edit)
{
    if (m_loading)
        return;
    const int band = m_designer->currentBand();
    // A negative index means that no band is current, and there is nothing to edit then.
    if (band < 0)
        return;
    // The merge ids 10 to 14 in this panel keep its kinds of edit apart from each other and from
    // the id 1 that the designer uses for moving and resizing.
    m_designer->change(
        what, [&](ReportTemplate &t) { edit(t.bands[band]); }, 11, what + QString::number(band));
}

QWidget *DesignPropertyPanel::buildObjectPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_objectName = new QLabel(page);
    form->addRow(QStringLiteral("对象"), m_objectName);
    m_text = new QLineEdit(page);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setToolTip(QStringLiteral("固定文字与 [表达式]，例如 合计：[SUM([从表.\"金额\"])]"));
    form->addRow(QStringLiteral("文本"), m_text);
    // textEdited reports typing but not setText, so the reload in refresh does not raise it.
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString &v) { editObjects(QStringLiteral("文本"), [&](ReportObject &o) { o.text = v; }); });
    m_x = spin(QStringLiteral("x"), -1000, 1000, 1);
    m_y = spin(QStringLiteral("y"), -1000, 1000, 1);
    m_w = spin(QStringLiteral("w"), 0, 2000, 1);
    m_h = spin(QStringLiteral("h"), 0, 2000, 1);
    // The grid has no parent yet; its boxes become children of the page once the form takes the
    // layout in.
    auto *geo = new QGridLayout;
    geo->addWidget(m_x, 0, 0);
    geo->addWidget(m_y, 0, 1);
    geo->addWidget(m_w, 1, 0);
    geo->addWidget(m_h, 1, 1);
    form->addRow(QStringLiteral("位置/大小"), geo);
    // Connects one box to one part of the rectangle: 0 is left, 1 top, 2 width, 3 height. The
    // value is absolute, so with several objects selected they all get the same number. The four
    // boxes share one label and therefore one merge key, so changing x and then y of the same
    // selection is a single undo step.
    auto geometryEdit = [this](QDoubleSpinBox *box, int which) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, which](double v) {
            editObjects(QStringLiteral("位置"), [&](ReportObject &o) {
                QRectF &g = o.geometry;
                // moveLeft and moveTop shift the rectangle and keep its size. setLeft or setTop
                // would hold the opposite edge still and change the width or height instead.
                if (which == 0)
                    g.moveLeft(v);
                if (which == 1)
                    g.moveTop(v);
                if (which == 2)
                    g.setWidth(v);
                if (which == 3)
                    g.setHeight(v);
            });
        });
    };
    geometryEdit(m_x, 0);
    geometryEdit(m_y, 1);
    geometryEdit(m_w, 2);
    geometryEdit(m_h, 3);

    m_font = new QFontComboBox(page);
    m_font->setObjectName(QStringLiteral("fontFamily"));
    form->addRow(QStringLiteral("字体"), m_font);
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        // The family name is the one thing taken from the chosen font; size and styles have their
        // own fields.
        editObjects(QStringLiteral("字体"), [&](ReportObject &o) { o.fontFamily = f.family(); });
    });
    m_fontSize = spin(QStringLiteral("fontSize"), 1, 200, 0.5);
    form->addRow(QStringLiteral("字号"), m_fontSize);
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObjects(QStringLiteral("字号"), [&](ReportObject &o) { o.fontSize = v; }); });
    auto *styles = new QHBoxLayout;
    m_bold = check(QStringLiteral("bold"), QStringLiteral("粗体"));
    m_italic = check(QStringLiteral("italic"), QStringLiteral("斜体"));
    m_underline = check(QStringLiteral("underline"), QStringLiteral("下划线"));
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    form->addRow(QString(), styles);
    // toggled also fires when refresh calls setChecked, so for the check boxes the m_loading test
    // in editObjects is essential.
    connect(m_bold, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("粗体"), [&](ReportObject &o) { o.bold = v; }); });
    connect(m_italic, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("斜体"), [&](ReportObject &o) { o.italic = v; }); });
    connect(m_underline, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("下划线"), [&](ReportObject &o) { o.underline = v; }); });

    m_hAlign = new QComboBox(page);
    m_hAlign->setObjectName(QStringLiteral("hAlign"));
    // The item order here and for vAlign must match the arrays in applyAlign and the index mapping
    // in refresh.
    m_hAlign->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    m_vAlign = new QComboBox(page);
    m_vAlign->setObjectName(QStringLiteral("vAlign"));
    m_vAlign->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    auto *align = new QHBoxLayout;
    align->addWidget(m_hAlign);
    align->addWidget(m_vAlign);
    form->addRow(QStringLiteral("对齐"), align);
    // Horizontal and vertical alignment share one value, so a change in either box writes both.
    // With several objects selected, choosing a new horizontal alignment also gives them the
    // vertical one shown.
    auto applyAlign = [this] {
        const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        const Qt::Alignment a = h[m_hAlign->currentIndex()] | v[m_vAlign->currentIndex()];
        editObjects(QStringLiteral("对齐"), [&](ReportObject &o) { o.alignment = a; });
    };
    // Connected after the items are in: the first item added moves the index from -1 to 0, which
    // would otherwise count as a change.
    connect(m_hAlign, &QComboBox::currentIndexChanged, this, applyAlign);
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, applyAlign);

    auto *frames = new QHBoxLayout;
    const QString frameNames[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                  QStringLiteral("下")};
    const char *frameIds[] = {"frameLeft", "frameTop", "frameRight", "frameBottom"};
    // Box i stands for bit i of the frame sides: left is 1, top 2, right 4, bottom 8. The same
    // order is used when refresh reads the bits back.
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = check(QString::fromLatin1(frameIds[i]), frameNames[i]);
        frames->addWidget(m_frame[i]);
        connect(m_frame[i], &QCheckBox::toggled, this, [this, i](bool v) {
            // Only the box's own bit changes, so objects with different frames keep their other
            // sides. With sides at 5 (left and right), ticking top gives 7, and then clearing left
            // gives 6.
            editObjects(QStringLiteral("边框"), [&](ReportObject &o) {
                if (v)
                    o.frame.sides |= (1 << i);
                else
                    o.frame.sides &= ~(1 << i);
            });
        });
    }
    form->addRow(QStringLiteral("边框"), frames);

    m_format = new QLineEdit(page);
    m_format->setObjectName(QStringLiteral("format"));
    m_format->setPlaceholderText(QStringLiteral("#,##0.00 或 yyyy-MM-dd"));
    form->addRow(QStringLiteral("显示格式"), m_format);
    connect(m_format, &QLineEdit::textEdited, this, [this](const QString &v) {
        editObjects(QStringLiteral("显示格式"), [&](ReportObject &o) { o.format = v; });
    });
    m_wrap = check(QStringLiteral("wordWrap"), QStringLiteral("自动换行"));
    m_stretch = check(QStringLiteral("stretch"), QStringLiteral("随内容伸展"));
    m_shrink = check(QStringLiteral("autoShrink"), QStringLiteral("自动缩小字体"));
    m_clip = check(QStringLiteral("clip"), QStringLiteral("裁去超出边框的文字"));
    m_shrinkMin = spin(QStringLiteral("shrinkMin"), 0, 200, 0.5);
    // The special text replaces the number at the box's minimum, so a stored 0 reads as 不限.
    m_shrinkMin->setSpecialValueText(QStringLiteral("不限"));
    m_padding = spin(QStringLiteral("padding"), 0, 20, 0.1);
    form->addRow(QString(), m_wrap);
    form->addRow(QString(), m_stretch);
    form->addRow(QString(), m_shrink);
    form->addRow(QStringLiteral("最小字号"), m_shrinkMin);
    form->addRow(QString(), m_clip);
    form->addRow(QStringLiteral("左右边距(mm)"), m_padding);
    connect(m_shrinkMin, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObjects(QStringLiteral("最小字号"), [&](ReportObject &o) { o.shrinkMin = v; }); });
    connect(m_padding, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObjects(QStringLiteral("左右边距"), [&](ReportObject &o) { o.padding = v; }); });
    connect(m_clip, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("裁剪文字"), [&](ReportObject &o) { o.clip = v; }); });
    connect(m_wrap, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("自动换行"), [&](ReportObject &o) { o.wordWrap = v; }); });
    connect(m_stretch, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("伸展"), [&](ReportObject &o) { o.stretch = v; }); });
    connect(m_shrink, &QCheckBox::toggled, this,
            [this](bool v) { editObjects(QStringLiteral("缩小字体"), [&](ReportObject &o) { o.autoShrink = v; }); });
    m_barcode = new QComboBox(page);
    m_barcode->setObjectName(QStringLiteral("barcodeType"));
    m_barcode->addItems({QStringLiteral("Code 128"), QStringLiteral("EAN-13")});
    form->addRow(QStringLiteral("条码类型"), m_barcode);
    // Index 1 is EAN-13 and any other index gives Code 128; refresh maps the type back the same
    // way.
    connect(m_barcode, &QComboBox::currentIndexChanged, this, [this](int i) {
        editObjects(QStringLiteral("条码类型"), [&](ReportObject &o) {
            o.barcodeType = i == 1 ? ReportObject::BarcodeType::Ean13 : ReportObject::BarcodeType::Code128;
        });
    });
    return page;
}

QWidget *DesignPropertyPanel::buildBandPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_bandName = new QLabel(page);
    form->addRow(QStringLiteral("数据带"), m_bandName);
    m_bandHeight = spin(QStringLiteral("bandHeight"), 1, 1000, 1);
    form->addRow(QStringLiteral("高度(mm)"), m_bandHeight);
    // Connected after spin has set the range. Raising the minimum to 1 moves the box from 0 to 1,
    // and that change must not reach the template.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editBand(QStringLiteral("数据带高度"), [&](ReportBand &b) { b.height = v; }); });
    m_dataSet = new QComboBox(page);
    m_dataSet->setObjectName(QStringLiteral("bandDataSet"));
    // Editable, so a band can name a data set that the engine does not currently offer. The list
    // itself is filled by refresh.
    m_dataSet->setEditable(true);
    form->addRow(QStringLiteral("数据集"), m_dataSet);
    // currentTextChanged covers both picking and typing, but it also fires while refresh adds
    // items or sets the text. The m_loading test in editBand holds those back. Each typed letter
    // is an edit of its own, and they merge through the shared key.
    connect(m_dataSet, &QComboBox::currentTextChanged, this,
            [this](const QString &v) { editBand(QStringLiteral("数据集"), [&](ReportBand &b) { b.dataSet = v; }); });
    m_group = new QLineEdit(page);
    m_group->setObjectName(QStringLiteral("groupExpression"));
    form->addRow(QStringLiteral("分组条件"), m_group);
    // Like the text field of an object, this merges keystroke by keystroke and stays silent when
    // refresh sets the text.
    connect(m_group, &QLineEdit::textEdited, this, [this](const QString &v) {
        editBand(QStringLiteral("分组条件"), [&](ReportBand &b) { b.groupExpression = v; });
    });
    m_link = new QLineEdit(page);
    m_link->setObjectName(QStringLiteral("linkFields"));
    m_link->setPlaceholderText(QStringLiteral("明细字段=主字段"));
    form->addRow(QStringLiteral("关联"), m_link);
    connect(m_link, &QLineEdit::textEdited, this,
            [this](const QString &v) { editBand(QStringLiteral("关联"), [&](ReportBand &b) { b.linkFields = v; }); });
    m_bandStretch = check(QStringLiteral("bandStretch"), QStringLiteral("随内容伸展"));
    m_keepTogether = check(QStringLiteral("keepTogether"), QStringLiteral("不跨页拆分"));
    m_keepWithData = check(QStringLiteral("keepWithData"), QStringLiteral("不单独换页（带上一行数据）"));
    m_everyPage = check(QStringLiteral("everyPage"), QStringLiteral("每页重复打印"));
    form->addRow(QString(), m_bandStretch);
    form->addRow(QString(), m_keepTogether);
    form->addRow(QString(), m_keepWithData);
    form->addRow(QString(), m_everyPage);
    connect(m_bandStretch, &QCheckBox::toggled, this,
            [this](bool v) { editBand(QStringLiteral("伸展"), [&](ReportBand &b) { b.stretch = v; }); });
    connect(m_keepTogether, &QCheckBox::toggled, this,
            [this](bool v) { editBand(QStringLiteral("不拆分"), [&](ReportBand &b) { b.keepTogether = v; }); });
    connect(m_keepWithData, &QCheckBox::toggled, this,
            [this](bool v) { editBand(QStringLiteral("不单独换页"), [&](ReportBand &b) { b.keepWithData = v; }); });
    connect(m_everyPage, &QCheckBox::toggled, this,
            [this](bool v) { editBand(QStringLiteral("每页打印"), [&](ReportBand &b) { b.printOnEveryPage = v; }); });
    return page;
}

QWidget *DesignPropertyPanel::buildPagePage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_paper = new QComboBox(page);
    m_paper->setObjectName(QStringLiteral("paper"));
    // shown in Chinese where it has a name; the template stores the paper's key
    for (const char *paper : {"A4", "A3", "A5", "B5", "Letter"})
        m_paper->addItem(QString::fromLatin1(paper), QString::fromLatin1(paper));
    // The key is stored as item data beside the caption. refresh looks entries up by this key, so
    // it must stay "Custom" even if the caption changes.
    m_paper->addItem(QStringLiteral("自定义"), QStringLiteral("Custom"));
    form->addRow(QStringLiteral("纸张"), m_paper);
    m_landscape = check(QStringLiteral("landscape"), QStringLiteral("横向"));
    form->addRow(QString(), m_landscape);
    m_pageWidth = spin(QStringLiteral("pageWidth"), 20, 2000, 1);
    m_pageHeight = spin(QStringLiteral("pageHeight"), 20, 5000, 1);
    form->addRow(QStringLiteral("宽(mm)"), m_pageWidth);
    form->addRow(QStringLiteral("高(mm)"), m_pageHeight);
    const QString names[] = {QStringLiteral("左边距"), QStringLiteral("上边距"), QStringLiteral("右边距"),
                             QStringLiteral("下边距")};
    // Index order is left, top, right, bottom. The captions, the pointer array in the edit and the
    // array in refresh must all keep to it.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = spin(QStringLiteral("margin%1").arg(i), 0, 200, 1);
        form->addRow(names[i], m_margins[i]);
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            if (m_loading)
                return;
            m_designer->change(
                QStringLiteral("页边距"),
                [&](ReportTemplate &t) {
                    // The pointers are taken inside the edit because they must lead into the copy
                    // being changed, not into the designer's current template. For i = 2 the value
                    // goes to marginRight, under the merge key "margin2".
                    double *m[] = {&t.page.marginLeft, &t.page.marginTop, &t.page.marginRight, &t.page.marginBottom};
                    *m[i] = v;
                },
                12, QStringLiteral("margin%1").arg(i));
        });
    }
    // Connected after the entries are added; otherwise the first one would become current and
    // write its paper into the template while the panel is still being built.
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0)
            return;
        const QString paper = m_paper->itemData(index).toString();
        // The key and the size change in one command, so a single undo brings back both.
        m_designer->change(QStringLiteral("纸张"), [&](ReportTemplate &t) {
            t.page.paper = paper;
            ReportPageSettings::paperSize(paper, &t.page.width, &t.page.height);
        });
    });
    // Only the flag is stored; the width and height fields are not swapped here.
    connect(m_landscape, &QCheckBox::toggled, this, [this](bool v) {
        if (!m_loading)
            m_designer->change(QStringLiteral("方向"), [&](ReportTemplate &t) { t.page.landscape = v; });
    });
    // Editing either side turns the paper into "Custom", since the size no longer comes from the
    // list. Changing the width from 210 to 200 on A4 stores the new width and "Custom" in one
    // command, and the refresh that follows moves the paper box to 自定义. Width and height have
    // separate merge keys.
    auto size = [this](QDoubleSpinBox *box, bool width) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, width](double v) {
            if (m_loading)
                return;
            m_designer->change(
                QStringLiteral("纸张大小"),
                [&](ReportTemplate &t) {
                    t.page.paper = QStringLiteral("Custom");
                    (width ? t.page.width : t.page.height) = v;
                },
                13, width ? QStringLiteral("w") : QStringLiteral("h"));
        });
    };
    size(m_pageWidth, true);
    size(m_pageHeight, false);
    m_description = new QPlainTextEdit(page);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setPlaceholderText(QStringLiteral("这个模板的用途和注意事项"));
    m_description->setMaximumHeight(90);
    form->addRow(QStringLiteral("说明"), m_description);
    // Unlike textEdited on a line edit, textChanged also fires for setPlainText, so the m_loading
    // test is needed here.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        const QString text = m_description->toPlainText();
        m_designer->change(
            QStringLiteral("说明"), [&](ReportTemplate &t) { t.description = text; }, 14,
            QStringLiteral("description"));
    });
    return page;
}

// refresh runs after each keystroke, since each one changes the template. setText puts the cursor
// at the end, so writing back an unchanged text would make typing in the middle of a field
// impossible.
static void setIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Chooses the page by priority: the first selected object if it can be found, then the current
// band, then the page settings. The object comes first because the designer can have a selection
// and a current band at the same time, as it does after addObject.
void DesignPropertyPanel::refresh()
{
    // Stays set until the last line. A return added in between would leave it set and silently
    // disable editing in the panel.
    m_loading = true;
    const ReportTemplate &t = m_designer->reportTemplate();
    const QStringList selection = m_designer->selection();
    int band = -1, index = -1;
    // With several objects selected, the fields show the values of the first one, yet an edit goes
    // to all of them.
    if (!selection.isEmpty() && m_designer->locate(selection.first(), &band, &index)) {
        m_stack->setCurrentIndex(0);
        const ReportObject &o = t.bands.at(band).objects.at(index);
        // Three selected objects with Text1 first read "Text1 等 3 个"; a single one shows its name
        // and kind.
        m_objectName->setText(selection.size() > 1
                                  ? QStringLiteral("%1 等 %2 个").arg(o.name).arg(selection.size())
                                  : QStringLiteral("%1（%2）").arg(o.name, ReportObject::kindName(o.kind)));
        setIfDifferent(m_text, o.text);
        // Fields that do not apply to the object are disabled but still loaded, so they never show
        // values left over from an earlier selection.
        m_text->setEnabled(o.hasText());
        m_x->setValue(o.geometry.x());
        m_y->setValue(o.geometry.y());
        m_w->setValue(o.geometry.width());
        m_h->setValue(o.geometry.height());
        m_font->setCurrentFont(QFont(o.fontFamily));
        m_fontSize->setValue(o.fontSize);
        m_bold->setChecked(o.bold);
        m_italic->setChecked(o.italic);
        m_underline->setChecked(o.underline);
        // The flags are tested in turn: right gives 2, centre gives 1, and anything else falls
        // back to left.
        m_hAlign->setCurrentIndex(o.alignment & Qt::AlignRight ? 2 : o.alignment & Qt::AlignHCenter ? 1 : 0);
        // Here the fallback is the centre entry, so an alignment without a top or bottom flag
        // shows as 中.
        m_vAlign->setCurrentIndex(o.alignment & Qt::AlignTop ? 0 : o.alignment & Qt::AlignBottom ? 2 : 1);
        for (int i = 0; i < 4; ++i)
            m_frame[i]->setChecked(o.frame.sides & (1 << i));
        setIfDifferent(m_format, o.format);
        m_wrap->setChecked(o.wordWrap);
        m_stretch->setChecked(o.stretch);
        m_shrink->setChecked(o.autoShrink);
        m_shrinkMin->setValue(o.shrinkMin);
        m_shrinkMin->setEnabled(o.hasText());
        m_padding->setValue(o.padding);
        m_clip->setChecked(o.clip);
        m_barcode->setCurrentIndex(o.barcodeType == ReportObject::BarcodeType::Ean13 ? 1 : 0);
        m_barcode->setEnabled(o.kind == ReportObject::Kind::Barcode);
    } else if (m_designer->currentBand() >= 0 && m_designer->currentBand() < t.bands.size()) {
        m_stack->setCurrentIndex(1);
        const ReportBand &b = t.bands.at(m_designer->currentBand());
        m_bandName->setText(QStringLiteral("%1（%2）").arg(b.name, ReportBand::kindCaption(b.kind)));
        m_bandHeight->setValue(b.height);
        // Filled when a band is first shown and then kept, as the count is no longer 0. The empty
        // first entry lets a band have no data set.
        if (m_dataSet->count() == 0) {
            m_dataSet->addItem(QString());
            for (const QString &name : m_designer->dataSetNames())
                m_dataSet->addItem(name);
        }
        // On an editable box this sets the text even if no entry matches, so a data set name
        // unknown to the engine is still shown as stored.
        m_dataSet->setCurrentText(b.dataSet);
        // The enable rules follow the band kind: a data set for data bands, a group condition for
        // group headers, link fields for detail bands.
        m_dataSet->setEnabled(b.isData());
        setIfDifferent(m_group, b.groupExpression);
        m_group->setEnabled(b.kind == ReportBand::Kind::GroupHeader);
        setIfDifferent(m_link, b.linkFields);
        m_link->setEnabled(b.kind == ReportBand::Kind::DetailData);
        m_bandStretch->setChecked(b.stretch);
        m_keepTogether->setChecked(b.keepTogether);
        m_keepWithData->setChecked(b.keepWithData);
        m_keepWithData->setEnabled(!b.isData());
        m_everyPage->setChecked(b.printOnEveryPage);
    } else {
        m_stack->setCurrentIndex(2);
        // a size that is none of the listed papers is 自定义, whatever the file calls it
        int paper = m_paper->findData(t.page.paper);
        double w = 0, h = 0;
        // A template that says A4 but is 200 mm wide fails the width comparison against 210 and
        // gets the 自定义 entry. This affects the display alone; the stored key is not touched.
        // "Custom" itself has no listed size to compare with and skips the test.
        if (paper >= 0 && t.page.paper != QLatin1String("Custom") &&
            (!ReportPageSettings::paperSize(t.page.paper, &w, &h) || !qFuzzyCompare(w, t.page.width) ||
             !qFuzzyCompare(h, t.page.height)))
            paper = -1;
        // An unknown key gives -1 from findData and ends up at the same entry.
        m_paper->setCurrentIndex(paper >= 0 ? paper : m_paper->findData(QStringLiteral("Custom")));
        m_landscape->setChecked(t.page.landscape);
        m_pageWidth->setValue(t.page.width);
        m_pageHeight->setValue(t.page.height);
        const double margins[] = {t.page.marginLeft, t.page.marginTop, t.page.marginRight, t.page.marginBottom};
        for (int i = 0; i < 4; ++i)
            m_margins[i]->setValue(margins[i]);
        // setPlainText moves the cursor to the start and drops the editor's own undo history, so
        // it is skipped when the text already matches, as it does after each keystroke here.
        if (m_description->toPlainText() != t.description)
            m_description->setPlainText(t.description);
    }
    m_loading = false;
}
