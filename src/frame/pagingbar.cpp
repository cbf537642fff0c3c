/*
 * Turns button clicks into page requests and keeps the numbers behind the status line. A button
 * action checks its bounds, then request or changePageSize stores the old position, moves to the
 * new one and emits a signal. The owner answers with setResult after a load, or with revertRequest
 * when the load failed. Setters that change a displayed number end in redraw, so the label follows
 * the fields.
 */
#include "frame/pagingbar.h"

#include "common/utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int DefaultRecordInAPage = 50;
}

TPagingBar::TPagingBar(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(4);
    m_rEdt1 = new QLabel(this);
    m_rEdt1->setObjectName(u"REdt1"_s);
    m_rEdt1->setTextFormat(Qt::RichText);
    m_rEdt1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The line gives way to the buttons when the list is narrow, so a wide left panel stays possible.
    m_rEdt1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_rEdt1->setMinimumWidth(120);
    lay->addWidget(m_rEdt1, 1);
    // Clicking must not take the keyboard focus from the list, hence TabFocus; without
    // autoDefault, Enter in a surrounding dialog does not press a paging button.
    auto button = [&](QPushButton *&b, const QString &name, const QString &caption, void (TPagingBar::*slot)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, slot);
        lay->addWidget(b);
    };
    button(m_btn17, u"btn17"_s, u"到首页"_s, &TPagingBar::firstPage);
    button(m_btn19, u"btn19"_s, u"上一页"_s, &TPagingBar::priorPage);
    button(m_btn20, u"btn20"_s, u"下一页"_s, &TPagingBar::nextPage);
    button(m_btn16, u"btn16"_s, u"到尾页"_s, &TPagingBar::lastPage);
    button(m_btn15, u"btn15"_s, u"到指定页"_s, &TPagingBar::goToPage);
    button(m_btn18, u"btn18"_s, u"修改每页记录数"_s, &TPagingBar::changePageSize);
    // Needs the label created above, since redraw writes to it unconditionally.
    redraw();
}

void TPagingBar::setCurrentPage(int page)
{
    m_currentPage = page;
    redraw();
}

void TPagingBar::setRecordInAPage(int perPage)
{
    // The size is a divisor below and in setResult, so it must stay at least 1.
    m_recordInAPage = perPage < 1 ? DefaultRecordInAPage : perPage;
    // Integer division rounded up: 120 records at 50 a page give 169 / 50 = 3 pages. The current
    // page is not adjusted to the new total.
    m_pagesCount = m_recordCount <= 0 ? 0 : (m_recordCount + m_recordInAPage - 1) / m_recordInAPage;
    redraw();
}

void TPagingBar::setResult(int recordCount, int rowsOnPage)
{
    m_recordCount = qMax(0, recordCount);
    m_rowsOnPage = qMax(0, rowsOnPage);
    m_pagesCount = m_recordCount == 0 ? 0 : (m_recordCount + m_recordInAPage - 1) / m_recordInAPage;
    redraw();
}

void TPagingBar::changeRecordCount(int delta, int rowsOnPage)
{
    // A delta that would take the total below zero ends at 0, because setResult clamps it.
    setResult(m_recordCount + delta, rowsOnPage);
}

void TPagingBar::setRowsOnPage(int rows)
{
    m_rowsOnPage = qMax(0, rows);
    redraw();
}

QString TPagingBar::rowsClause() const
{
    // Both bounds are inclusive and count from 1: page 3 at 50 a page gives rows 101 to 150. The
    // product is formed in 64 bits because page times size can exceed an int.
    const qint64 first = qint64(m_currentPage - 1) * m_recordInAPage + 1;
    const qint64 last = qint64(m_currentPage) * m_recordInAPage;
    return u" rows "_s + QString::number(first) + u" to "_s + QString::number(last);
}

QString TPagingBar::statusText() const
{
    return u"共%1条. %2条/页.共%3页第%4页.当前页：%5条"_s.arg(m_recordCount)
        .arg(m_recordInAPage)
        .arg(m_pagesCount)
        .arg(m_currentPage)
        .arg(m_rowsOnPage);
}

QString TPagingBar::statusHtml() const
{
    auto b = [](int n) -> QString { return u"<b>"_s + QString::number(n) + u"</b>"_s; };
    return u"共"_s + b(m_recordCount) + u"条. "_s + b(m_recordInAPage) + u"条/页.共"_s + b(m_pagesCount) + u"页第"_s +
           b(m_currentPage) + u"页.当前页："_s + b(m_rowsOnPage) + u"条"_s;
}

void TPagingBar::redraw()
{
    m_rEdt1->setText(statusHtml());
}

void TPagingBar::request(int page)
{
    // The old values must be taken before the page moves, or revertRequest would have nothing to
    // go back to. The signal comes last, so an owner calling rowsClause in its slot already gets
    // the new page.
    m_previousPage = m_currentPage;
    m_previousPerPage = m_recordInAPage;
    m_currentPage = page;
    redraw();
    emit pageRequested(page);
}

void TPagingBar::firstPage()
{
    if (m_currentPage <= 1) {
        ShowTiShi(u"当前已是第一页!"_s);
        return;
    }
    request(1);
}

void TPagingBar::priorPage()
{
    if (m_currentPage <= 1) {
        ShowTiShi(u"当前已是第一页!"_s);
        return;
    }
    request(m_currentPage - 1);
}

// With no rows there are no pages while the current page is 1: "下一页" and "到尾页" then count as being on
// the last page, so they never leave page 1.
void TPagingBar::nextPage()
{
    if (m_currentPage >= m_pagesCount) {
        ShowTiShi(u"当前已是最后一页!"_s);
        return;
    }
    request(m_currentPage + 1);
}

void TPagingBar::lastPage()
{
    // Tests for equality, not >=: if removals shrink three pages to two while page 3 is shown,
    // this still leads back to page 2.
    if (m_pagesCount == 0 || m_currentPage == m_pagesCount) {
        ShowTiShi(u"当前已是最后一页!"_s);
        return;
    }
    request(m_pagesCount);
}

void TPagingBar::goToPage()
{
    if (m_pagesCount == 1) {
        ShowTiShi(u"共计仅有一页!"_s);
        return;
    }
    QString text;
    if (!InputText(u"请输入欲跳转的页"_s, text))
        return;
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    // Text that is not a number or overflows an int clears ok and is refused like a page out of
    // range.
    if (!ok || page < 1 || page > m_pagesCount) {
        ShowTiShi(u"输入的值应该为1到总页数之间!"_s);
        return;
    }
    request(page);
}

void TPagingBar::changePageSize()
{
    QString text = QString::number(m_recordInAPage);
    if (!InputText(u"请输入每页欲显示记录数。\n视电脑配置情况，建议取值1000以下。此值不宜过大，以免造成载入缓慢。"_s,
                   text))
        return;
    bool ok = false;
    const int perPage = text.trimmed().toInt(&ok);
    if (!ok || perPage <= 0) {
        ShowTiShi(u"输入的值应该为大于0的整数!"_s);
        return;
    }
    m_previousPage = m_currentPage;
    m_previousPerPage = m_recordInAPage;
    // The page total is not recomputed here; it follows when the owner calls setResult.
    m_recordInAPage = perPage;
    m_currentPage = 1;
    redraw();
    emit pageSizeChanged(perPage);
}

void TPagingBar::revertRequest()
{
    // Set before setRecordInAPage, whose redraw then shows both restored values. No signal is
    // emitted, so no new load starts.
    m_currentPage = m_previousPage;
    setRecordInAPage(m_previousPerPage);
}
