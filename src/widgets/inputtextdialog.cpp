/*
 * Builds the question box by hand at a fixed width, placing each widget from the bottom of the one
 * above, so a longer prompt pushes the rest down and makes the box taller. The buttons only set
 * the dialog's result; the caller reads text() afterwards.
 */
#include "widgets/inputtextdialog.h"

#include "widgets/passwordchar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

InputTextDialog::InputTextDialog(const QString &prompt, const QString &text, QChar passwordChar, int maxLength,
                                 QWidget *parent)
    : QDialog(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("确定"), this)), m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("友情提示"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_label->setWordWrap(true);
    m_label->setText(prompt);
    // The font height is the lower bound, so an empty prompt still takes up one line.
    const int labelHeight = std::max(m_label->heightForWidth(260), m_label->fontMetrics().height());
    m_label->setGeometry(20, 20, 260, labelHeight);

    if (!passwordChar.isNull())
        SetPasswordChar(m_edit, passwordChar);
    // The limit also cuts the initial text set below.
    if (maxLength > 0)
        m_edit->setMaxLength(maxLength);
    m_edit->setText(text);
    m_edit->selectAll();
    // QRect's bottom() is top + height - 1, hence the + 1: a label 20 high ends at 39 and the edit
    // starts at 50.
    const int editTop = m_label->geometry().bottom() + 1 + 10;
    m_edit->setGeometry(20, editTop, 260, m_edit->sizeHint().height());

    const int buttonTop = m_edit->geometry().bottom() + 1 + 15;
    m_ok->setGeometry(60, buttonTop, 80, 30);
    m_cancel->setGeometry(160, buttonTop, 80, 30);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(300, buttonTop + 30 + 20);
    m_edit->setFocus();
}

QString InputTextDialog::text() const
{
    return m_edit->text();
}

void InputTextDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // Repeated on every show, so typing replaces the old text at once.
    m_edit->setFocus();
    m_edit->selectAll();
}
