#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class ReportDesigner;

// Properties of the selected objects, of the current band, or of the page when nothing is chosen.
// Every edit becomes a designer command; repeated edits of one field merge into one undo step.
class DesignPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DesignPropertyPanel(ReportDesigner *designer);
    void refresh();

private:
    QWidget *buildObjectPage();
    QWidget *buildBandPage();
    QWidget *buildPagePage();
    QDoubleSpinBox *spin(const QString &name, double min, double max, double step);
    QCheckBox *check(const QString &name, const QString &text);
    void editObjects(const QString &what, const std::function<void(class ReportObject &)> &edit);
    void editBand(const QString &what, const std::function<void(class ReportBand &)> &edit);

    ReportDesigner *m_designer;
    QStackedWidget *m_stack;
    bool m_loading = false;
    // object
    QLabel *m_objectName;
    QLineEdit *m_text;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_fontSize;
    QDoubleSpinBox *m_shrinkMin, *m_padding;
    QCheckBox *m_bold, *m_italic, *m_underline;
    QComboBox *m_hAlign, *m_vAlign;
    QCheckBox *m_frame[4];
    QLineEdit *m_format;
    QCheckBox *m_wrap, *m_stretch, *m_shrink, *m_clip;
    QComboBox *m_barcode;
    // band
    QLabel *m_bandName;
    QDoubleSpinBox *m_bandHeight;
    QComboBox *m_dataSet;
    QLineEdit *m_group;
    QLineEdit *m_link;
    QCheckBox *m_bandStretch, *m_keepTogether, *m_keepWithData, *m_everyPage;
    // page
    QComboBox *m_paper;
    QCheckBox *m_landscape;
    QDoubleSpinBox *m_pageWidth, *m_pageHeight;
    QPlainTextEdit *m_description;
    QDoubleSpinBox *m_margins[4];
};
