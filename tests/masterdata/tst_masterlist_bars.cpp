// The paging bar and the find bar on their own: page numbers, the status line, the buttons' refusals and
// questions, and the search conditions by data type with their quoting.

#include "common/tcols_vo.h"
#include "frame/findbar.h"
#include "frame/pagingbar.h"
#include "testfixtures.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Tests each bar in isolation: a test builds a new bar, drives it through its real buttons and
// reads back texts, signals and SQL fragments. For the paging bar, setResult supplies the record
// count and the rows shown, a click moves the page and emits a signal, and rowsClause gives the
// matching range. For the find bar, fill loads the columns, the chosen column's data type decides
// the operators and the editor, and condition() builds the where clause or returns nothing after a
// message. ScriptedAnswers records the messages and supplies typed input, so it must exist before
// the action that opens a dialog.
TColInfo_vo column(const QString &field, const QString &caption, TSuJuLeiXin_vo type,
                   TLieXianShiFangShi mode = lxsXianShi)
{
    TColInfo_vo c;
    c.DbZdm = field;
    c.CxXsm = caption;
    c.Sjlx = type;
    c.XSFS = mode;
    return c;
}

// Holds one column for each data type the find bar is tested with, plus two text columns that
// differ in display mode. The order matters: the expected caption lists follow it, and the first
// column is the fallback choice.
TCols_vo sampleColumns()
{
    TCols_vo cols;
    cols.ColInfos = {
        column(u"SPMC"_s, u"商品名称"_s, sjlxWb),   column(u"DJ"_s, u"单价"_s, sjlxXs),
        column(u"SL"_s, u"数量"_s, sjlxZs),         column(u"YWRQ"_s, u"业务日期"_s, sjlxRq),
        column(u"LRSJ"_s, u"录入时间"_s, sjlxRqsj), column(u"YSH"_s, u"已审核"_s, sjlxLj),
        column(u"ID"_s, u"ID"_s, sjlxWb, lxsBiYin), column(u"BZ"_s, u"备注"_s, sjlxWb, lxsYinCang),
    };
    return cols;
}

// Reads the entries in list order, so a comparison checks the order of captions and operators as
// well as their presence.
QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

// Qt Test runs every private slot as a test. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot of the same name, which then runs once per row.
class TestMasterListBars : public QObject
{
    Q_OBJECT

private slots:
    // Pages are the record count divided by the page size, rounded up: 120 at 50 gives 3, exactly
    // 100 gives 2, and no records give 0 pages.
    void statusAndPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        QTest::newRow("120 at 50") << 120 << 50 << 3;
        QTest::newRow("100 at 50") << 100 << 50 << 2;
        QTest::newRow("1 at 50") << 1 << 50 << 1;
        QTest::newRow("none") << 0 << 50 << 0;
        // 51 records need 2 pages only if the fallback size is really 50, so the row pins that
        // number as well as the acceptance of 0.
        QTest::newRow("size 0 is 50") << 51 << 0 << 2;
        QTest::newRow("size -3 is 50") << 50 << -3 << 1;
        QTest::newRow("7 at 1") << 7 << 1 << 7;
    }
    void statusAndPages()
    {
        QFETCH(int, count);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        TPagingBar bar;
        bar.setRecordInAPage(perPage);
        // Mirrors the bar's rule that a size below 1 becomes 50, so that the expected texts below
        // use the size in force and not the one passed in.
        const int size = perPage < 1 ? 50 : perPage;
        QCOMPARE(bar.recordInAPage(), size);
        // The first page holds the smaller of the two numbers: 7 records at 1 a page show 1 row,
        // 51 at 50 show 50.
        const int rows = qMin(count, size);
        bar.setResult(count, rows);
        QCOMPARE(bar.pagesCount(), pages);
        QCOMPARE(bar.statusText(),
                 u"共%1条. %2条/页.共%3页第1页.当前页：%4条"_s.arg(count).arg(size).arg(pages).arg(rows));
        // The range ends at the page size and not at the record count: a single record at 50 a
        // page still asks for rows 1 to 50.
        QCOMPARE(bar.rowsClause(), u" rows 1 to %1"_s.arg(size));
    }

    void boldNumbers()
    {
        TPagingBar bar;
        bar.setResult(120, 50);
        QCOMPARE(bar.statusHtml(), u"共<b>120</b>条. <b>50</b>条/页.共<b>3</b>页第<b>1</b>页.当前页：<b>50</b>条"_s);
        QCOMPARE(bar.statusLabel()->text(), bar.statusHtml());
        // The number of rows shown can change without a new setResult, and the label has to follow
        // at once.
        bar.setRowsOnPage(49);
        QVERIFY(bar.statusLabel()->text().endsWith(u"<b>49</b>条"_s));
    }

    void buttons()
    {
        TPagingBar bar;
        bar.setResult(120, 50);
        // The spy is attached after setResult, so it counts just the requests that the clicks
        // cause.
        QSignalSpy pages(&bar, &TPagingBar::pageRequested);
        ScriptedAnswers answers;

        // On page 1 both backward buttons refuse: each click gives a message and no page request,
        // so the owner has nothing to load.
        QTest::mouseClick(bar.btnPrior(), Qt::LeftButton);
        QTest::mouseClick(bar.btnFirst(), Qt::LeftButton);
        QCOMPARE(answers.texts(), (QStringList{u"当前已是第一页!"_s, u"当前已是第一页!"_s}));
        QCOMPARE(pages.count(), 0);

        QTest::mouseClick(bar.btnNext(), Qt::LeftButton);
        // takeFirst removes the recorded signal, which lets a later count of 0 mean that no
        // further request was made.
        QCOMPARE(pages.takeFirst().at(0).toInt(), 2);
        // Page 2 at 50 a page starts at (2 - 1) * 50 + 1 = 51. The page number has already moved,
        // so the clause fits the requested page.
        QCOMPARE(bar.rowsClause(), u" rows 51 to 100"_s);
        QTest::mouseClick(bar.btnLast(), Qt::LeftButton);
        QCOMPARE(pages.takeFirst().at(0).toInt(), 3);
        // The last range is not cut to the total: it runs to 150 although there are 120 records.
        QCOMPARE(bar.rowsClause(), u" rows 101 to 150"_s);
        // Drops the two first-page messages, so that the next comparison sees just the refusals at
        // the other end.
        answers.clear();
        QTest::mouseClick(bar.btnNext(), Qt::LeftButton);
        QTest::mouseClick(bar.btnLast(), Qt::LeftButton);
        QCOMPARE(answers.texts(), (QStringList{u"当前已是最后一页!"_s, u"当前已是最后一页!"_s}));
        QCOMPARE(pages.count(), 0);
        QTest::mouseClick(bar.btnPrior(), Qt::LeftButton);
        QCOMPARE(pages.takeFirst().at(0).toInt(), 2);
        QTest::mouseClick(bar.btnFirst(), Qt::LeftButton);
        QCOMPARE(pages.takeFirst().at(0).toInt(), 1);
    }

    // The owner could not load: the numbers go back.
    void revert()
    {
        TPagingBar bar;
        bar.setResult(120, 50);
        ScriptedAnswers answers;
        QTest::mouseClick(bar.btnLast(), Qt::LeftButton);
        QCOMPARE(bar.currentPage(), 3);
        // No setResult came after the click, so the request is still open and the page returns
        // from 3 to 1, where it stood before.
        bar.revertRequest();
        QCOMPARE(bar.currentPage(), 1);
        QCOMPARE(bar.statusText(), u"共120条. 50条/页.共3页第1页.当前页：50条"_s);
        // This move to page 2 is not reverted. It becomes the position that the revert after the
        // size change must return to.
        QTest::mouseClick(bar.btnNext(), Qt::LeftButton);
        answers.inputTexts({u"20"_s});
        QTest::mouseClick(bar.btnPageSize(), Qt::LeftButton);
        QCOMPARE(bar.recordInAPage(), 20);
        // A new page size starts again at page 1, because the old page number would point at
        // different rows.
        QCOMPARE(bar.currentPage(), 1);
        bar.revertRequest();
        // One revert restores size, page and page count together, and undoes just the latest
        // request: the page is 2 again, not the 1 from before the click on next.
        QCOMPARE(bar.recordInAPage(), 50);
        QCOMPARE(bar.currentPage(), 2);
        QCOMPARE(bar.pagesCount(), 3);
    }

    // With 120 records at 50 a page the valid pages are 1 to 3. Since 0 is never valid, it can
    // mark the rows that must be refused.
    void goToPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page"); // 0: refused
        QTest::newRow("2") << u"2"_s << 2;
        QTest::newRow("3 with blanks") << u" 3 "_s << 3;
        QTest::newRow("0") << u"0"_s << 0;
        // One past the last page, the nearest value that the upper limit must reject.
        QTest::newRow("4") << u"4"_s << 0;
        QTest::newRow("letters") << u"abc"_s << 0;
        QTest::newRow("decimal") << u"1.5"_s << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void goToPage()
    {
        QFETCH(QString, typed);
        QFETCH(int, page);
        TPagingBar bar;
        bar.setResult(120, 50);
        QSignalSpy pages(&bar, &TPagingBar::pageRequested);
        ScriptedAnswers answers;
        // The answer is queued before the click because the question is asked and answered while
        // the click is being handled.
        answers.inputTexts({typed});
        QTest::mouseClick(bar.btnGoTo(), Qt::LeftButton);
        QCOMPARE(answers.prompts, QStringList{u"请输入欲跳转的页"_s});
        if (page == 0) {
            QCOMPARE(answers.texts(), QStringList{u"输入的值应该为1到总页数之间!"_s});
            QCOMPARE(pages.count(), 0);
            QCOMPARE(bar.currentPage(), 1);
        } else {
            QVERIFY(answers.texts().isEmpty());
            QCOMPARE(pages.count(), 1);
            QCOMPARE(bar.currentPage(), page);
        }
    }

    // With a single page there is nowhere to go, so the message comes instead of the question, and
    // the list of prompts stays empty.
    void goToPageWithOnePage()
    {
        TPagingBar bar;
        bar.setResult(10, 10);
        ScriptedAnswers answers;
        QTest::mouseClick(bar.btnGoTo(), Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"共计仅有一页!"_s});
        QVERIFY(answers.prompts.isEmpty());
    }

    void pageSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size"); // 0: refused
        QTest::newRow("20") << u"20"_s << 20;
        // The smallest size accepted; 0 and -5 below it are refused.
        QTest::newRow("1") << u"1"_s << 1;
        QTest::newRow("0") << u"0"_s << 0;
        QTest::newRow("-5") << u"-5"_s << 0;
        QTest::newRow("letters") << u"x"_s << 0;
    }
    void pageSize()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        TPagingBar bar;
        bar.setResult(120, 50);
        // Starts on page 3 so that both outcomes show: an accepted size moves the page to 1, a
        // refused one leaves it at 3.
        bar.setCurrentPage(3);
        QSignalSpy changed(&bar, &TPagingBar::pageSizeChanged);
        ScriptedAnswers answers;
        QString offered;
        answers.answerInputsWith([&](const QString &) -> ScriptedAnswers::Input { return typed; });
        QTest::mouseClick(bar.btnPageSize(), Qt::LeftButton);
        QCOMPARE(answers.prompts.size(), 1);
        QVERIFY(answers.prompts.first().startsWith(u"请输入每页欲显示记录数。"_s));
        QVERIFY(
            answers.prompts.first().contains(u"视电脑配置情况，建议取值1000以下。此值不宜过大，以免造成载入缓慢。"_s));
        if (size == 0) {
            QCOMPARE(answers.texts(), QStringList{u"输入的值应该为大于0的整数!"_s});
            QCOMPARE(changed.count(), 0);
            QCOMPARE(bar.recordInAPage(), 50);
            QCOMPARE(bar.currentPage(), 3);
        } else {
            QCOMPARE(changed.count(), 1);
            QCOMPARE(bar.recordInAPage(), size);
            QCOMPARE(bar.currentPage(), 1);
        }
    }

    void pageSizeOffersCurrent()
    {
        TPagingBar bar;
        bar.setRecordInAPage(35);
        ScriptedAnswers answers;
        QString offered;
        // The second argument arrives holding the text the input box would start with. The handler
        // copies it out, which is how the test sees the offered value.
        SetInputHandler([&](const QString &, QString &text) {
            offered = text;
            return false;
        });
        QTest::mouseClick(bar.btnPageSize(), Qt::LeftButton);
        // The handler refers to a local variable of this test, so it has to be removed before the
        // test ends.
        SetInputHandler({});
        QCOMPARE(offered, u"35"_s);
    }

    // No rows: no pages while the page is 1; the buttons stay on page 1.
    void emptyResult()
    {
        TPagingBar bar;
        bar.setResult(0, 0);
        QSignalSpy pages(&bar, &TPagingBar::pageRequested);
        ScriptedAnswers answers;
        QTest::mouseClick(bar.btnNext(), Qt::LeftButton);
        QTest::mouseClick(bar.btnLast(), Qt::LeftButton);
        // Page 1 already lies beyond a page count of 0, so the test for the last page must also
        // hold when the page is greater than the count, not just equal to it.
        QCOMPARE(pages.count(), 0);
        QCOMPARE(bar.currentPage(), 1);
        QCOMPARE(answers.texts(), (QStringList{u"当前已是最后一页!"_s, u"当前已是最后一页!"_s}));
    }

    void columnsAndOperators()
    {
        TFindBar bar;
        bar.fill(sampleColumns(), u"单价"_s);
        // Always hidden columns are not offered; hidden by choice ones are.
        QCOMPARE(items(bar.cbb1()), (QStringList{u"商品名称"_s, u"单价"_s, u"数量"_s, u"业务日期"_s, u"录入时间"_s,
                                                 u"已审核"_s, u"备注"_s}));
        QCOMPARE(bar.currentCaption(), u"单价"_s);
        // The operators depend on the data type. A number gets three with \"=\" chosen although it
        // stands last; text gets four with the first one chosen.
        QCOMPARE(items(bar.cbb2()), (QStringList{u">"_s, u"<"_s, u"="_s}));
        QCOMPARE(bar.cbb2()->currentText(), u"="_s);
        // isHidden is asked because the bar was never shown: isVisible would be false for both
        // editors and could not tell them apart.
        QVERIFY(!bar.edt1()->isHidden());
        QVERIFY(bar.dtp1()->isHidden());

        QVERIFY(bar.selectCaption(u"商品名称"_s));
        QCOMPARE(items(bar.cbb2()), (QStringList{u"包含"_s, u"不包含"_s, u"等于"_s, u"不等于"_s}));
        QCOMPARE(bar.cbb2()->currentText(), u"包含"_s);
        QVERIFY(bar.selectCaption(u"业务日期"_s));
        QVERIFY(bar.edt1()->isHidden());
        QVERIFY(!bar.dtp1()->isHidden());
        QCOMPARE(bar.dtp1()->displayFormat(), u"yyyy-MM-dd"_s);
        QVERIFY(bar.selectCaption(u"录入时间"_s));
        QCOMPARE(bar.dtp1()->displayFormat(), u"yyyy-MM-dd HH:mm:ss"_s);
        // Selecting a caption that is not in the list reports failure, here for the column that is
        // always hidden.
        QVERIFY(!bar.selectCaption(u"ID"_s));

        // A caption that is not offered selects the first column.
        TFindBar other;
        other.fill(sampleColumns(), u"不存在"_s);
        QCOMPARE(other.currentCaption(), u"商品名称"_s);
    }

    void logicalColumns()
    {
        {
            // Master-data lists: a logical column is a type they do not know.
            TFindBar bar;
            // Created before fill, because fill itself raises the message when it lands on the
            // logical column.
            ScriptedAnswers answers;
            bar.fill(sampleColumns(), u"已审核"_s);
            QCOMPARE(answers.texts(),
                     QStringList{u"出现未经认证的数据类型，请将此错误报告给我们。编号：200911121618"_s});
            QCOMPARE(bar.cbb2()->count(), 0);
            QVERIFY(!bar.condition());
        }
        {
            TFindBar bar;
            // Set before fill, since filling chooses the operators for the selected column.
            bar.setLogicalAllowed(true);
            ScriptedAnswers answers;
            bar.fill(sampleColumns(), u"已审核"_s);
            QVERIFY(answers.texts().isEmpty());
            QCOMPARE(items(bar.cbb2()), (QStringList{u"=真"_s, u"=假"_s}));
            // The operator already carries the value, true or false, so there is nothing to type.
            QVERIFY(!bar.edt1()->isEnabled());
            // The \"-\" stands in for a refused condition, so a failure shows up as a plain text
            // difference.
            QCOMPARE(bar.condition().value_or(u"-"_s), u" where YSH = 1"_s);
            bar.cbb2()->setCurrentIndex(1);
            QCOMPARE(bar.condition().value_or(u"-"_s), u" where YSH = 0"_s);
        }
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // empty: refused with the number message
        QTest::newRow("contains") << u"商品名称"_s << u"包含"_s << u"螺丝"_s << u" where  SPMC like '%螺丝%'"_s;
        QTest::newRow("not contains") << u"商品名称"_s << u"不包含"_s << u"螺"_s << u" where  SPMC not like '%螺%'"_s;
        QTest::newRow("equal") << u"商品名称"_s << u"等于"_s << u"螺丝"_s << u" where  SPMC = '螺丝'"_s;
        QTest::newRow("not equal") << u"商品名称"_s << u"不等于"_s << u"螺丝"_s << u" where  SPMC <> '螺丝'"_s;
        // A single quote is doubled, so the SQL literal does not end inside the name: O'Neil
        // becomes O''Neil.
        QTest::newRow("quote") << u"商品名称"_s << u"包含"_s << u"O'Neil"_s << u" where  SPMC like '%O''Neil%'"_s;
        QTest::newRow("quote equal") << u"商品名称"_s << u"等于"_s << u"a'b"_s << u" where  SPMC = 'a''b'"_s;
        // In SQL this reads '%50\\%%' with the backslash as escape: the escaped percent is the
        // typed one, the last is the wildcard. Unescaped, the search would match anything
        // containing 50.
        QTest::newRow("percent") << u"商品名称"_s << u"包含"_s << u"50%"_s
                                 << u" where  SPMC like '%50\\%%' escape '\\'"_s;
        // Once the escape clause is present, a typed backslash must be doubled too: a_b\\c turns
        // into a\\_b\\\\c.
        QTest::newRow("underscore") << u"商品名称"_s << u"不包含"_s << u"a_b\\c"_s
                                    << u" where  SPMC not like '%a\\_b\\\\c%' escape '\\'"_s;
        // Without a percent or underscore there is no escape clause, so the backslash is an
        // ordinary character and stays single.
        QTest::newRow("backslash alone") << u"商品名称"_s << u"包含"_s << u"a\\b"_s << u" where  SPMC like '%a\\b%'"_s;
        QTest::newRow("number") << u"单价"_s << u">"_s << u" 12.5 "_s << u" where  DJ > 12.5"_s;
        QTest::newRow("negative") << u"数量"_s << u"<"_s << u"-3"_s << u" where  SL < -3"_s;
        QTest::newRow("letters") << u"单价"_s << u"="_s << u"abc"_s << QString();
        QTest::newRow("empty number") << u"单价"_s << u"="_s << u"  "_s << QString();
        // A number goes into the clause without quotes, so the whole text must be a number, not
        // just its beginning.
        QTest::newRow("number with sql") << u"单价"_s << u"="_s << u"1 or 1=1"_s << QString();
        // Exponent notation is refused, although Qt's own number conversion would accept it.
        QTest::newRow("exponent") << u"单价"_s << u"="_s << u"1e5"_s << QString();
    }
    void conditions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        TFindBar bar;
        bar.fill(sampleColumns(), caption);
        bar.cbb2()->setCurrentText(op);
        // A list that cannot be edited ignores setCurrentText for an entry it lacks. This check
        // stops a row from running with another operator than the one it names.
        QCOMPARE(bar.cbb2()->currentText(), op);
        bar.edt1()->setText(value);
        ScriptedAnswers answers;
        const std::optional<QString> cond = bar.condition();
        if (expected.isEmpty()) {
            QVERIFY(!cond);
            QCOMPARE(answers.texts(), QStringList{u"请输入正确的“数字”"_s});
        } else {
            QVERIFY(cond);
            QCOMPARE(*cond, expected);
            QVERIFY(answers.texts().isEmpty());
        }
        // A number is shown trimmed.
        if (caption != u"商品名称"_s)
            QCOMPARE(bar.edt1()->text(), value.trimmed());
    }

    void dateConditions()
    {
        TFindBar bar;
        bar.fill(sampleColumns(), u"业务日期"_s);
        bar.dtp1()->setDateTime(QDateTime(QDate(2017, 5, 9), QTime(13, 4, 5)));
        bar.cbb2()->setCurrentText(u">"_s);
        // The time 13:04:05 is dropped for a column that holds just a date.
        QCOMPARE(bar.condition().value_or(u"-"_s), u" where  YWRQ > '2017-05-09'"_s);
        QVERIFY(bar.selectCaption(u"录入时间"_s));
        bar.dtp1()->setDateTime(QDateTime(QDate(2017, 5, 9), QTime(13, 4, 5)));
        // The operator is \"=\" again although \">\" was chosen before: changing the column
        // refills the operators and their default.
        QCOMPARE(bar.condition().value_or(u"-"_s), u" where  LRSJ = '2017-05-09 13:04:05'"_s);
    }

    // The note list also refuses its conversion's failure mark.
    void numberMark()
    {
        TFindBar bar;
        bar.fill(sampleColumns(), u"单价"_s);
        bar.edt1()->setText(u"-9987567899"_s);
        ScriptedAnswers answers;
        // By default this value is an ordinary number. The same text is refused only after the
        // switch below is set.
        QCOMPARE(bar.condition().value_or(u"-"_s), u" where  DJ = -9987567899"_s);
        bar.setRefuseNumberMark(true);
        QVERIFY(!bar.condition());
        QCOMPARE(answers.texts(), QStringList{u"请输入正确的“数字”"_s});
    }

    void findSignals()
    {
        TFindBar bar;
        bar.fill(sampleColumns(), u"商品名称"_s);
        bar.show();
        QSignalSpy find(&bar, &TFindBar::findRequested);
        QSignalSpy close(&bar, &TFindBar::closeFindRequested);
        QTest::mouseClick(bar.btnFind(), Qt::LeftButton);
        // Return in the editor makes the same request as the find button, hence the count of 2.
        QTest::keyClick(bar.edt1(), Qt::Key_Return);
        QCOMPARE(find.count(), 2);
        // The button for closing the search starts hidden; the owner decides when to show it.
        QVERIFY(!bar.isCloseFindVisible());
        bar.setCloseFindVisible(true);
        QVERIFY(bar.isCloseFindVisible());
        QTest::mouseClick(bar.btnCloseFind(), Qt::LeftButton);
        QCOMPARE(close.count(), 1);
    }
};

// Supplies main with an application object for the widgets. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMasterListBars)
#include "tst_masterlist_bars.moc"
