#pragma once

// The paging bar of every paged list (master-data lists, the note list, record pickers): the status line
// with its five numbers in bold and the buttons "到首页" "上一页" "下一页" "到尾页" "到指定页" "修改每页记录数".
// The bar keeps the page numbers and asks the operator; the owner loads the page it requests and reports
// the result back with setResult.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class TPagingBar : public QWidget
{
    Q_OBJECT
public:
    explicit TPagingBar(QWidget *parent = nullptr);

    // The page shown, counted from 1.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    // Rows per page; a value below 1 becomes 50.
    int recordInAPage() const { return m_recordInAPage; }
    void setRecordInAPage(int perPage);
    int recordCount() const { return m_recordCount; }
    // ceil(recordCount / recordInAPage), 0 when there are no rows.
    int pagesCount() const { return m_pagesCount; }
    int rowsOnPage() const { return m_rowsOnPage; }

    // After a load: the total of the query and the rows of the page; recomputes the pages, redraws the status.
    void setResult(int recordCount, int rowsOnPage);
    // After a row of the page was changed by a notification (the total stays as it was loaded).
    void setRowsOnPage(int rows);
    // After a notification added (`delta` > 0) or removed records of the list: the total and the pages follow.
    void changeRecordCount(int delta, int rowsOnPage);
    // " rows " + first + " to " + last of the current page.
    QString rowsClause() const;
    // The status line as plain text: "共120条. 50条/页.共3页第1页.当前页：50条".
    QString statusText() const;
    // The same with the five numbers in bold, as the status line shows it.
    QString statusHtml() const;

    // The buttons, for owners that place them elsewhere and for tests.
    QPushButton *btnFirst() const { return m_btn17; }    // "到首页"
    QPushButton *btnPrior() const { return m_btn19; }    // "上一页"
    QPushButton *btnNext() const { return m_btn20; }     // "下一页"
    QPushButton *btnLast() const { return m_btn16; }     // "到尾页"
    QPushButton *btnGoTo() const { return m_btn15; }     // "到指定页"
    QPushButton *btnPageSize() const { return m_btn18; } // "修改每页记录数"
    QLabel *statusLabel() const { return m_rEdt1; }

    // The button actions (also run by the buttons). Each shows its refusal or emits pageRequested /
    // pageSizeChanged; the page number changes with the request.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void goToPage();
    void changePageSize();

    // The owner could not load what the last button asked for: page number and page size go back to what they
    // were before it, so the status line matches the rows still shown.
    void revertRequest();

signals:
    // The owner loads `page` (already the current page) and calls setResult.
    void pageRequested(int page);
    // The page size changed and the current page is 1 again; the owner loads page 1.
    void pageSizeChanged(int perPage);

private:
    void request(int page);
    void redraw();

    int m_currentPage = 1;
    int m_recordInAPage = 50;
    int m_recordCount = 0;
    int m_pagesCount = 0;
    int m_rowsOnPage = 0;
    int m_previousPage = 1;
    int m_previousPerPage = 50;
    QLabel *m_rEdt1 = nullptr;
    QPushButton *m_btn15 = nullptr, *m_btn16 = nullptr, *m_btn17 = nullptr, *m_btn18 = nullptr, *m_btn19 = nullptr,
                *m_btn20 = nullptr;
};
