#pragma once

#include <QWidget>

class QGridLayout;

// A row of two parts, such as a window's options and its buttons: side by side while the row is wide enough
// for both, the second part right-aligned under the first when it is not (a small screen, a large scaling), so
// that nothing in it is cut off.
class TWrappingRow : public QWidget
{
    Q_OBJECT
public:
    explicit TWrappingRow(QWidget *parent = nullptr);

    // The two parts, each a plain widget for the caller's own layout.
    QWidget *first() const { return m_first; }
    QWidget *second() const { return m_second; }
    // True while the second part sits under the first.
    bool isWrapped() const { return m_wrapped; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool wrapped);

    QGridLayout *m_grid;
    QWidget *m_first;
    QWidget *m_second;
    bool m_wrapped = false;
};
