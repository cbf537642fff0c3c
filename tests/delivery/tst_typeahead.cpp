// The type-ahead lists of the entry windows on a real account set: what the partner and goods lists find for
// a typed text (name, model, mnemonic code; quotes found as typed, "%" and "_" wildcards), the setting that
// switches them off and the one that limits their rows, the keys and the mouse that move and take a row, the
// record handed over, the placement under the box, and the remembered column layout with its dialog.

#include "common/utils.h"
#include "delivery/shishitishi.h"
#include "frame/tfrmbase.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tmystringgrid2.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window with a partner box, a goods box and a box without a list, and the two lists on it, as the entry
// window has them.
struct Host
{
    QWidget window;
    QLineEdit *partner = nullptr;
    QLineEdit *goods = nullptr;
    QLineEdit *other = nullptr;
    TFrmWangLaiDanWeiShiShiTiShi *wldw = nullptr;
    TFrmSangPinShiShiTiShi *sp = nullptr;

    Host()
    {
        window.resize(700, 460);
        auto *l = new QVBoxLayout(&window);
        partner = new QLineEdit(&window);
        partner->setObjectName(u"EdtKeHu"_s);
        goods = new QLineEdit(&window);
        goods->setObjectName(u"EdtSangPin"_s);
        other = new QLineEdit(&window);
        l->addWidget(partner);
        l->addWidget(goods);
        l->addWidget(other);
        l->addStretch();
        wldw = new TFrmWangLaiDanWeiShiShiTiShi(&window);
        wldw->sName = u"ShdWldwSsts"_s;
        sp = new TFrmSangPinShiShiTiShi(&window);
        sp->sName = u"ShdSpSsts"_s;
        for (TFraShiShiTiShiBase *f :
             {static_cast<TFraShiShiTiShiBase *>(wldw), static_cast<TFraShiShiTiShiBase *>(sp)}) {
            f->ChuShiHua();
            f->SetUi();
        }
        wldw->attach(partner);
        sp->attach(goods);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
};

QStringList column(const TFraShiShiTiShiBase *f, QStringView field)
{
    QStringList l;
    for (int r = 0; r < f->DbGrd1->rowCount(); ++r)
        l << f->DbGrd1->value(r, field).toString();
    l.sort();
    return l;
}

// The keys of the rows, in the list's order.
QStringList ids(const TFraShiShiTiShiBase *f)
{
    QStringList l;
    for (int r = 0; r < f->DbGrd1->rowCount(); ++r)
        l << f->DbGrd1->value(r, u"id").toString();
    return l;
}

// One key press per character, with its text, as a keyboard or an input method delivers it (QTest's own
// keyClicks takes Latin-1 only).
void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a box as the operator does: focus, then the keys (replacing what was there).
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        typeKeys(edit, text);
}

} // namespace

class TstTypeAhead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partnerSearch_data();
    void partnerSearch();
    void goodsSearch_data();
    void goodsSearch();
    void searchText();
    void offMeansNoList();
    void emptyTextHidesList();
    void followsWrites();
    void writesUpdateTheIndex();
    void sameOrderBothWays();
    void rowsOfTheSetting_data();
    void rowsOfTheSetting();
    void upDownEnter();
    void escapeHides();
    void enterOnEmptyList();
    void doubleClickTakes();
    void enterInADialog();
    void closeButtonHides();
    void placedUnderTheBox();
    void showForOwnerDriven();
    void leavingHides();
    void columnDialogAndRememberedLayout();
    void savedWithItsWindow();
    void failureMessage();
    void screenshot();

private:
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    std::unique_ptr<ScriptedAnswers> m_answers;
    TXtszInfo m_savedSettings;
};

void TstTypeAhead::init()
{
    m_savedSettings = CurXtszInfo;
    m_answers = std::make_unique<ScriptedAnswers>();
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    CurXtszInfo.QiYonShiShiTiShi = true;
    CurXtszInfo.ShiShiTiShiHs = 10;
    m_set->execute({
        u"insert into wldwzl(id, dwmc, jm, lxr, lxdh, lxdz) values ('1', '张记五金', 'zjwj', '张先生', '1391', '北街1号')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('2', '李氏商行', 'lssh')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('3', '100%纯铜', 'bfbct')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('4', '1000件批发', 'qjpf')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('5', 'A_B公司', 'ab')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('6', 'AXB公司', 'axb')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('7', 'O''Brien贸易', 'obm')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('8', 'C:\\temp商店', 'cts')"_s,
        u"insert into wldwzl(id, dwmc, jm) values ('9', '王五', 'zw')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj, jm, bz) values ('11', '螺丝', 'M6', '个', 1.5, 'ls', '镀锌')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj, jm) values ('12', '螺母', 'M8', '个', 0.8, 'lm')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj, jm) values ('13', '垫片', '8_10', '片', 0.1, 'dp')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj, jm) values ('14', '垫圈', '8x10', '片', 0.2, 'dq')"_s,
    });
}

void TstTypeAhead::cleanup()
{
    m_dm.reset();
    m_set.reset();
    m_answers.reset();
    CurXtszInfo = m_savedSettings;
}

void TstTypeAhead::partnerSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("part of the name") << u"五金"_s << QStringList{u"张记五金"_s};
    QTest::newRow("first character") << u"张"_s << QStringList{u"张记五金"_s};
    QTest::newRow("mnemonic code") << u"lss"_s << QStringList{u"李氏商行"_s};
    QTest::newRow("mnemonic in upper case") << u"LSS"_s << QStringList{u"李氏商行"_s};
    QTest::newRow("name or code") << u"zw"_s << QStringList{u"王五"_s};
    QTest::newRow("shared by codes") << u"zjw"_s << QStringList{u"张记五金"_s};
    // "%" and "_" are the database's wildcards: any text, any one character.
    QTest::newRow("percent is any text") << u"100%铜"_s << QStringList{u"100%纯铜"_s};
    QTest::newRow("percent alone") << u"%"_s << QStringList{u"张记五金"_s,    u"李氏商行"_s,     u"100%纯铜"_s,
                                                            u"1000件批发"_s,  u"A_B公司"_s,      u"AXB公司"_s,
                                                            u"O'Brien贸易"_s, u"C:\\temp商店"_s, u"王五"_s};
    QTest::newRow("underscore is any character") << u"A_B"_s << QStringList{u"A_B公司"_s, u"AXB公司"_s};
    QTest::newRow("quote as typed") << u"O'B"_s << QStringList{u"O'Brien贸易"_s};
    QTest::newRow("backslash as typed") << u"C:\\t"_s << QStringList{u"C:\\temp商店"_s};
    QTest::newRow("nothing matches") << u"不存在"_s << QStringList{};
    QTest::newRow("digits") << u"100"_s << QStringList{u"1000件批发"_s, u"100%纯铜"_s};
}

void TstTypeAhead::partnerSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.partner, typed);
    QVERIFY(h.wldw->isVisible());
    QVERIFY(!h.sp->isVisible());
    found.sort();
    QCOMPARE(column(h.wldw, u"dwmc"), found);
    QCOMPARE(h.partner->text(), typed);
    QVERIFY(m_answers->messages.isEmpty());
    // The database's own search finds the same records in the same order.
    const QStringList viaIndex = ids(h.wldw);
    h.wldw->setIndexedSearch(false);
    QVERIFY(h.wldw->ShiShiTiShi(typed));
    QCOMPARE(ids(h.wldw), viaIndex);
}

void TstTypeAhead::goodsSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("name") << u"螺"_s << QStringList{u"螺丝"_s, u"螺母"_s};
    QTest::newRow("model") << u"M8"_s << QStringList{u"螺母"_s};
    QTest::newRow("model in lower case") << u"m6"_s << QStringList{u"螺丝"_s};
    QTest::newRow("mnemonic") << u"dq"_s << QStringList{u"垫圈"_s};
    QTest::newRow("underscore in the model") << u"8_1"_s << QStringList{u"垫片"_s, u"垫圈"_s};
    QTest::newRow("model part") << u"10"_s << QStringList{u"垫圈"_s, u"垫片"_s};
}

void TstTypeAhead::goodsSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.goods, typed);
    QVERIFY(h.sp->isVisible());
    found.sort();
    QCOMPARE(column(h.sp, u"spmc"), found);
    const QStringList viaIndex = ids(h.sp);
    h.sp->setIndexedSearch(false);
    QVERIFY(h.sp->ShiShiTiShi(typed));
    QCOMPARE(ids(h.sp), viaIndex);
}

void TstTypeAhead::searchText()
{
    Host h;
    const QString sql = h.wldw->searchSql(u"张'%_\\"_s);
    QVERIFY2(sql.startsWith(u"select "_s), qPrintable(sql));
    // Quotes doubled; "%", "_" and "\\" go in as typed.
    QVERIFY2(sql.endsWith(u" from wldwzl where dwmc like '%张''%_\\%' or jm like '%张''%_\\%'  rows 1 to 10"_s),
             qPrintable(sql));
    CurXtszInfo.ShiShiTiShiHs = 25;
    const QString goods = h.sp->searchSql(u"a"_s);
    QVERIFY2(goods.endsWith(u" from spzl where spmc like '%a%' or xhgg like '%a%' or jm like '%a%'  rows 1 to 25"_s),
             qPrintable(goods));
    // The select list is the layout's: every column of the default set.
    for (const QString &f : {u"SPMC"_s, u"XHGG"_s, u"DW"_s, u"DJ"_s, u"BZ"_s, u"JM"_s, u"ID"_s})
        QVERIFY2(goods.contains(f, Qt::CaseInsensitive), qPrintable(f));
}

void TstTypeAhead::offMeansNoList()
{
    CurXtszInfo.QiYonShiShiTiShi = false;
    Host h;
    QVERIFY(h.exposed());
    QVERIFY(!TFraShiShiTiShiBase::enabled());
    typeInto(h.partner, u"张"_s);
    typeInto(h.goods, u"螺"_s);
    QVERIFY(!h.wldw->isVisible());
    QVERIFY(!h.sp->isVisible());
    QCOMPARE(h.wldw->rowCount(), 0);
    QCOMPARE(h.sp->rowCount(), 0);
    QVERIFY(!h.sp->showFor(u"螺"_s, QRect(0, 0, 100, 20)));
    QVERIFY(!h.sp->isVisible());
    // Up, Down and Enter stay with the box.
    QSignalSpy returns(h.partner, &QLineEdit::returnPressed);
    QTest::keyClick(h.partner, Qt::Key_Return);
    QCOMPARE(returns.count(), 1);

    // Switched on again (the settings dialog changes the record), the next key shows the list.
    CurXtszInfo.QiYonShiShiTiShi = true;
    typeKeys(h.partner, u"记"_s);
    QVERIFY(h.wldw->isVisible());
    QCOMPARE(column(h.wldw, u"dwmc"), QStringList{u"张记五金"_s});
}

void TstTypeAhead::emptyTextHidesList()
{
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.partner, u"张"_s);
    QVERIFY(h.wldw->isVisible());
    QTest::keyClick(h.partner, Qt::Key_Backspace);
    QCOMPARE(h.partner->text(), QString());
    QVERIFY(!h.wldw->isVisible());
    typeKeys(h.partner, u"  "_s);
    QVERIFY(!h.wldw->isVisible());
}

void TstTypeAhead::followsWrites()
{
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.partner, u"新开"_s);
    QCOMPARE(h.wldw->rowCount(), 0);
    // Added through the gateway, as the partner form does (the record as the notification's content): found
    // once the notification is delivered.
    const QVariant record = QStringList{u"select id, dwmc from wldwzl where id = '20'"_s};
    QString err;
    QVERIFY2(m_dm->dmExcSql({u"insert into wldwzl(id, dwmc, jm) values ('20', '新开超市', 'xkcs')"_s}, record, err,
                            TCommandInfo::recordAdded(u"wldwzl"_s, 0), Qx::KeHuTianJia),
             qPrintable(err));
    while (m_dm->deliverOne()) {
    }
    typeInto(h.partner, u"新开"_s);
    QCOMPARE(column(h.wldw, u"dwmc"), QStringList{u"新开超市"_s});
    // Renamed: found by the new name only.
    QVERIFY2(m_dm->dmExcSql({u"update wldwzl set dwmc = '老店超市', jm = 'ldcs' where id = '20'"_s}, record, err,
                            TCommandInfo::recordChanged(u"wldwzl"_s, 0), Qx::KeHuXiuGai),
             qPrintable(err));
    while (m_dm->deliverOne()) {
    }
    typeInto(h.partner, u"新开"_s);
    QCOMPARE(h.wldw->rowCount(), 0);
    typeInto(h.partner, u"ldcs"_s);
    QCOMPARE(column(h.wldw, u"dwmc"), QStringList{u"老店超市"_s});
    // A record gone without any notification (another program) is never shown: rows are read by key.
    m_set->execute(u"delete from wldwzl where id = '20'"_s);
    typeInto(h.partner, u"ldcs"_s);
    QCOMPARE(h.wldw->rowCount(), 0);
}

// The index follows the records a write names without being read again (a record another program added
// meanwhile shows that: it stays unseen until the index is read again); a write that names no records has it
// read again a pause later, the old one answering at once meanwhile.
void TstTypeAhead::writesUpdateTheIndex()
{
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.goods, u"扳手"_s);
    QCOMPARE(h.sp->rowCount(), 0);
    m_set->execute(u"insert into spzl(id, spmc, jm) values ('X1', '扳手', 'bs')"_s);
    auto write = [&](const QString &sql, const QVariant &follow, const TCommandInfo &cmd) {
        QString err;
        QVERIFY2(m_dm->dmExcSql({sql}, follow, err, cmd, 2), qPrintable(err));
        while (m_dm->deliverOne()) {
        }
    };
    // Added, the rows as the content, as the goods form and the note window's registration send them.
    write(u"insert into spzl(id, spmc, xhgg, jm) values ('B1', '扳手', '大', 'bs')"_s,
          QStringList{u"select * from spzl where id = 'B1'"_s}, TCommandInfo::recordAdded(u"spzl"_s, 0));
    write(u"insert into spzl(id, spmc, xhgg, jm) values ('B2', '扳手', '小', 'bs')"_s,
          QStringList{u"select * from spzl where id = 'B2'"_s}, TCommandInfo::recordAdded(u"spzl"_s, 0));
    typeInto(h.goods, u"扳手"_s);
    QCOMPARE(ids(h.sp), (QStringList{u"B1"_s, u"B2"_s}));
    // Changed: found by the new model; the content need not hold the searched fields.
    write(u"update spzl set xhgg = '特大' where id = 'B1'"_s,
          QStringList{u"select id, spmc from spzl where id = 'B1'"_s}, TCommandInfo::recordChanged(u"spzl"_s, 0));
    typeInto(h.goods, u"特大"_s);
    QCOMPARE(ids(h.sp), QStringList{u"B1"_s});
    // Deleted through the list (the key in the notification).
    write(u"delete from spzl where id = 'B2'"_s, QVariant(), TCommandInfo::recordDeleted(u"spzl"_s, u"B2"_s, 0));
    typeInto(h.goods, u"扳手"_s);
    QCOMPARE(ids(h.sp), QStringList{u"B1"_s});
    // An import names no records: answered at once from the index as it was, the whole table found after the
    // pause.
    write(u"insert into spzl(id, spmc, jm) values ('B3', '扳手套装', 'bstz')"_s, QVariant(), TCommandInfo());
    m_dm->commandList().AddCommand(MsgExcelImported, u"spzl"_s, QVariant(), QVariant());
    while (m_dm->deliverOne()) {
    }
    typeInto(h.goods, u"扳手"_s);
    QCOMPARE(ids(h.sp), QStringList{u"B1"_s});
    QTRY_VERIFY_WITH_TIMEOUT((typeInto(h.goods, u"扳手"_s), ids(h.sp) == QStringList{u"X1"_s, u"B1"_s, u"B3"_s}),
                             10000);
}

void TstTypeAhead::sameOrderBothWays()
{
    // More matches than rows: the index takes the same first records as the database would.
    QStringList sqls;
    for (int i = 0; i < 40; ++i)
        sqls << u"insert into spzl(id, spmc, xhgg, jm) values ('S%1', '样品%2', '%3', 'yp%1')"_s.arg(i)
                    .arg((i * 7) % 40)
                    .arg(i % 3 == 0 ? u"YP"_s : u"Z"_s);
    m_set->execute(sqls);
    m_set->execute(u"delete from spzl where id in ('S3', 'S17')"_s);
    m_set->execute(u"insert into spzl(id, spmc, xhgg, jm) values ('S3', '样品后加', 'YP', 'yp3')"_s);
    Host h;
    QVERIFY(h.exposed());
    for (const QString &text : {u"样品"_s, u"yp"_s, u"YP"_s, u"1"_s, u"后加"_s}) {
        h.sp->setIndexedSearch(true);
        QVERIFY(h.sp->ShiShiTiShi(text));
        const QStringList viaIndex = ids(h.sp);
        h.sp->setIndexedSearch(false);
        QVERIFY(h.sp->ShiShiTiShi(text));
        QCOMPARE(viaIndex, ids(h.sp));
        QVERIFY(!viaIndex.isEmpty());
    }
}

void TstTypeAhead::rowsOfTheSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("rows");
    QTest::newRow("10 of 30") << 10 << 10;
    QTest::newRow("3 of 30") << 3 << 3;
    QTest::newRow("more than match") << 100 << 30;
    QTest::newRow("1") << 1 << 1;
}

void TstTypeAhead::rowsOfTheSetting()
{
    QFETCH(int, setting);
    QFETCH(int, rows);
    QStringList sqls;
    for (int i = 0; i < 30; ++i)
        sqls << u"insert into spzl(id, spmc, xhgg) values ('B%1', '批量商品%1', 'P')"_s.arg(i);
    m_set->execute(sqls);
    CurXtszInfo.ShiShiTiShiHs = setting;
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.goods, u"批量"_s);
    QCOMPARE(h.sp->rowCount(), rows);
    QCOMPARE(h.sp->currentRow(), 0);
}

void TstTypeAhead::upDownEnter()
{
    Host h;
    QVERIFY(h.exposed());
    QSignalSpy chosen(h.wldw, &TFraShiShiTiShiBase::chosen);
    QSignalSpy returns(h.partner, &QLineEdit::returnPressed);
    typeInto(h.partner, u"公司"_s);
    QCOMPARE(h.wldw->rowCount(), 2);
    QCOMPARE(h.wldw->currentRow(), 0);
    QTest::keyClick(h.partner, Qt::Key_Down);
    QCOMPARE(h.wldw->currentRow(), 1);
    QTest::keyClick(h.partner, Qt::Key_Down); // stays on the last row
    QCOMPARE(h.wldw->currentRow(), 1);
    QTest::keyClick(h.partner, Qt::Key_Up);
    QCOMPARE(h.wldw->currentRow(), 0);
    QTest::keyClick(h.partner, Qt::Key_Up); // stays on the first row
    QCOMPARE(h.wldw->currentRow(), 0);
    QTest::keyClick(h.partner, Qt::Key_Down);
    const QString expected = h.wldw->currentValue(u"dwmc").toString();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(h.partner->text(), u"公司"_s); // moving never writes into the box

    QTest::keyClick(h.partner, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(returns.count(), 0); // Enter went to the list
    QVERIFY(!h.wldw->isVisible());
    const QVariantMap rec = chosen.at(0).at(0).toMap();
    QCOMPARE(rec.value(u"dwmc"_s).toString(), expected);
    QCOMPARE(rec.value(u"id"_s).toString(), expected == u"A_B公司"_s ? u"5"_s : u"6"_s);

    // The record carries every field of the layout, under lower-case names.
    typeInto(h.partner, u"五金"_s);
    QTest::keyClick(h.partner, Qt::Key_Enter); // the keypad's Enter
    QCOMPARE(chosen.count(), 2);
    const QVariantMap full = chosen.at(1).at(0).toMap();
    QCOMPARE(full.value(u"dwmc"_s).toString(), u"张记五金"_s);
    QCOMPARE(full.value(u"jm"_s).toString(), u"zjwj"_s);
    QCOMPARE(full.value(u"lxr"_s).toString(), u"张先生"_s);
    QCOMPARE(full.value(u"lxdh"_s).toString(), u"1391"_s);
    QCOMPARE(full.value(u"lxdz"_s).toString(), u"北街1号"_s);
    QCOMPARE(full.value(u"id"_s).toString(), u"1"_s);

    // Goods: the price and the remark come with it.
    QSignalSpy goods(h.sp, &TFraShiShiTiShiBase::chosen);
    typeInto(h.goods, u"ls"_s);
    QTest::keyClick(h.goods, Qt::Key_Return);
    QCOMPARE(goods.count(), 1);
    const QVariantMap g = goods.at(0).at(0).toMap();
    QCOMPARE(g.value(u"spmc"_s).toString(), u"螺丝"_s);
    QCOMPARE(g.value(u"xhgg"_s).toString(), u"M6"_s);
    QCOMPARE(g.value(u"dw"_s).toString(), u"个"_s);
    QCOMPARE(g.value(u"bz"_s).toString(), u"镀锌"_s);
    QCOMPARE(g.value(u"dj"_s).toDouble(), 1.5);
    QVERIFY(h.goods->hasFocus());
}

void TstTypeAhead::escapeHides()
{
    Host h;
    QVERIFY(h.exposed());
    QSignalSpy chosen(h.wldw, &TFraShiShiTiShiBase::chosen);
    typeInto(h.partner, u"张"_s);
    QVERIFY(h.wldw->isVisible());
    QTest::keyClick(h.partner, Qt::Key_Escape);
    QVERIFY(!h.wldw->isVisible());
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(h.partner->text(), u"张"_s);
    // Hidden, the keys are the box's again.
    QSignalSpy returns(h.partner, &QLineEdit::returnPressed);
    QTest::keyClick(h.partner, Qt::Key_Return);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(chosen.count(), 0);
}

void TstTypeAhead::enterOnEmptyList()
{
    Host h;
    QVERIFY(h.exposed());
    QSignalSpy chosen(h.wldw, &TFraShiShiTiShiBase::chosen);
    QSignalSpy returns(h.partner, &QLineEdit::returnPressed);
    typeInto(h.partner, u"新客户"_s);
    QVERIFY(h.wldw->isVisible());
    QCOMPARE(h.wldw->rowCount(), 0);
    QCOMPARE(h.wldw->currentRow(), -1);
    QVERIFY(h.wldw->currentRecord().isEmpty());
    QTest::keyClick(h.partner, Qt::Key_Down); // nothing to move
    QCOMPARE(h.wldw->currentRow(), -1);
    QTest::keyClick(h.partner, Qt::Key_Return);
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(returns.count(), 1); // the box's own Enter
    QCOMPARE(h.partner->text(), u"新客户"_s);
}

void TstTypeAhead::doubleClickTakes()
{
    Host h;
    QVERIFY(h.exposed());
    QSignalSpy chosen(h.sp, &TFraShiShiTiShiBase::chosen);
    typeInto(h.goods, u"垫"_s);
    QCOMPARE(h.sp->rowCount(), 2);
    QTableView *view = h.sp->DbGrd1->view();
    const int spmcCol = h.sp->DbGrd1->columnIndex(u"SPMC");
    QVERIFY(spmcCol >= 0);
    const QModelIndex second = view->model()->index(1, spmcCol);
    const QString name = h.sp->DbGrd1->value(1, u"spmc").toString();
    const QPoint at = view->visualRect(second).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toMap().value(u"spmc"_s).toString(), name);
    QVERIFY(!h.sp->isVisible());
}

void TstTypeAhead::enterInADialog()
{
    // A window shown as a dialog: Enter and Esc for a visible list never reach its default button or close it.
    QDialog dlg;
    auto *l = new QVBoxLayout(&dlg);
    auto *box = new QLineEdit(&dlg);
    auto *ok = new QPushButton(u"确定"_s, &dlg);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    l->addWidget(box);
    l->addWidget(ok);
    l->addStretch();
    dlg.resize(500, 300);
    auto *list = new TFrmWangLaiDanWeiShiShiTiShi(&dlg);
    list->sName = u"ShdWldwSsts"_s;
    list->ChuShiHua();
    list->SetUi();
    list->attach(box);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    QSignalSpy chosen(list, &TFraShiShiTiShiBase::chosen);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    typeInto(box, u"五金"_s);
    QVERIFY(list->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dlg.isVisible());
    typeInto(box, u"五金"_s);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QCOMPARE(rejected.count(), 0);
    QVERIFY(dlg.isVisible());
    // Without a list the dialog has its keys again.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
}

void TstTypeAhead::closeButtonHides()
{
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.partner, u"张"_s);
    QVERIFY(h.wldw->isVisible());
    QCOMPARE(h.wldw->Btn1->text(), u"×"_s);
    QCOMPARE(h.wldw->btn13->text(), u">>"_s);
    QTest::mouseClick(h.wldw->Btn1, Qt::LeftButton);
    QVERIFY(!h.wldw->isVisible());
}

void TstTypeAhead::placedUnderTheBox()
{
    Host h;
    QVERIFY(h.exposed());
    typeInto(h.partner, u"张"_s);
    const QRect box(h.partner->mapTo(&h.window, QPoint(0, 0)), h.partner->size());
    QCOMPARE(h.wldw->geometry().left(), box.left());
    QCOMPARE(h.wldw->geometry().top(), box.bottom() + 1);
    QCOMPARE(h.wldw->width(), box.width());
    QCOMPARE(h.wldw->ownered(), h.partner);
}

void TstTypeAhead::showForOwnerDriven()
{
    // The entry grid drives the list itself: place and search, then its own keys.
    Host h;
    QVERIFY(h.exposed());
    QSignalSpy chosen(h.sp, &TFraShiShiTiShiBase::chosen);
    h.sp->setOwnered(h.other);
    QVERIFY(h.sp->showFor(u"螺"_s, QRect(40, 100, 300, 22), 500));
    QVERIFY(h.sp->isVisible());
    QCOMPARE(h.sp->geometry().topLeft(), QPoint(40, 122));
    QCOMPARE(h.sp->width(), 500);
    QCOMPARE(h.sp->rowCount(), 2);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(h.sp->handleKey(&down));
    QCOMPARE(h.sp->currentRow(), 1);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QVERIFY(!h.sp->handleKey(&other));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(h.sp->handleKey(&enter));
    QCOMPARE(chosen.count(), 1);
    QVERIFY(!h.sp->isVisible());
    QVERIFY(!h.sp->handleKey(&down)); // hidden: the key is not the list's

    // Near the bottom of the window the list goes above the row.
    const int rowTop = h.window.height() - 30;
    QVERIFY(h.sp->showFor(u"螺"_s, QRect(10, rowTop, 300, 22)));
    QCOMPARE(h.sp->geometry().bottom(), rowTop - 1);

    // Next and prior as the window calls them for Up and Down.
    h.sp->Next();
    QCOMPARE(h.sp->currentRow(), 1);
    h.sp->prior();
    QCOMPARE(h.sp->currentRow(), 0);
}

void TstTypeAhead::leavingHides()
{
    Host h;
    QVERIFY(h.exposed());
    QApplication::setActiveWindow(&h.window);
    typeInto(h.partner, u"张"_s);
    QVERIFY(h.wldw->isVisible());
    // Into the list's grid: it stays.
    h.wldw->DbGrd1->view()->setFocus();
    QTest::qWait(20);
    QVERIFY(h.wldw->isVisible());
    QVERIFY(h.wldw->IsFocused());
    // Back to the box: it stays.
    h.partner->setFocus();
    QTest::qWait(20);
    QVERIFY(h.wldw->isVisible());
    QVERIFY(!h.wldw->IsFocused());
    // Elsewhere: hidden.
    h.other->setFocus();
    QTRY_VERIFY(!h.wldw->isVisible());
}

void TstTypeAhead::columnDialogAndRememberedLayout()
{
    const QString file = CurZtInfo.Path + u"ShdSpSsts_db1.db"_s;
    QVERIFY(!QFile::exists(file));
    {
        Host h;
        QVERIFY(h.exposed());
        typeInto(h.goods, u"螺"_s);
        QCOMPARE(h.sp->DbGrd1->column(0).fieldName.toUpper(), u"SPMC"_s);
        // ">>": 型号规格 moved up to the first place and saved.
        ModalDriver modals;
        bool seen = false;
        modals.whenModal<TFrmColInfoSet>(
            [](TFrmColInfoSet *dlg) {
                auto *grid = dlg->findChild<TMyStringGrid2 *>(u"StrGrd1"_s);
                grid->setFocus();
                while (grid->Row() < 2)
                    QTest::keyClick(grid, Qt::Key_Down);
                QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnUp"_s), Qt::LeftButton);
                QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
            },
            {.seen = &seen});
        QTest::mouseClick(h.sp->btn13, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(h.sp->DbGrd1->column(0).fieldName.toUpper(), u"XHGG"_s);
        QCOMPARE(h.sp->DbGrd1->column(1).fieldName.toUpper(), u"SPMC"_s);
        QCOMPARE(h.sp->Lbzd().ColInfos.at(0).DbZdm.toUpper(), u"XHGG"_s);
        QCOMPARE(h.sp->rowCount(), 2); // the result stays
        h.sp->DbGrd1->setColumnWidth(1, 211);
    }
    // Freed with its window: the file keeps the order and the width.
    QVERIFY(QFile::exists(file));
    Host again;
    QVERIFY(again.exposed());
    QCOMPARE(again.sp->DbGrd1->column(0).fieldName.toUpper(), u"XHGG"_s);
    QCOMPARE(again.sp->DbGrd1->column(1).width, 211);
    // The partner list has a file of its own, not touched by the goods list.
    QCOMPARE(again.wldw->DbGrd1->column(0).fieldName.toUpper(), u"DWMC"_s);

    // Cancelling the dialog changes nothing.
    ModalDriver modals;
    modals.whenModal<TFrmColInfoSet>(
        [](TFrmColInfoSet *dlg) { QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnCancel"_s), Qt::LeftButton); });
    QTest::mouseClick(again.sp->btn13, Qt::LeftButton);
    QCOMPARE(again.sp->DbGrd1->column(0).fieldName.toUpper(), u"XHGG"_s);
}

void TstTypeAhead::savedWithItsWindow()
{
    // The entry window writes its grids' layouts when it closes; the lists' are among them.
    const QString file = CurZtInfo.Path + u"ShdWldwSsts_db1.db"_s;
    TFrmBase window;
    auto *list = new TFrmWangLaiDanWeiShiShiTiShi(&window);
    list->sName = u"ShdWldwSsts"_s;
    list->ChuShiHua();
    list->SetUi();
    list->DbGrd1->setColumnWidth(0, 177);
    window.saveLayouts();
    QVERIFY(QFile::exists(file));
    TFrmWangLaiDanWeiShiShiTiShi again;
    again.sName = u"ShdWldwSsts"_s;
    again.ChuShiHua();
    again.SetUi();
    QCOMPARE(again.DbGrd1->column(0).width, 177);
}

void TstTypeAhead::failureMessage()
{
    Host h;
    QVERIFY(h.exposed());
    // A table that is not there makes the query fail: one message of the gateway, then the list's own.
    h.sp->Stm = u"no_such_table"_s;
    QVERIFY(!h.sp->ShiShiTiShi(u"螺"_s));
    QVERIFY2(m_answers->texts().contains(u"实时提示失败！"_s), qPrintable(m_answers->allText()));
}

void TstTypeAhead::screenshot()
{
    Host h;
    QVERIFY(h.exposed());
    h.window.setWindowTitle(u"实时提示"_s);
    typeInto(h.partner, u"公司"_s);
    QVERIFY(h.wldw->isVisible());
    QVERIFY(h.window.grab().save(ScreenshotPath(u"sendora_typeahead_partner.png"_s)));
    typeInto(h.goods, u"垫"_s);
    QVERIFY(h.sp->isVisible());
    QVERIFY(!h.wldw->isVisible()); // one list at a time
    QVERIFY(h.window.grab().save(ScreenshotPath(u"sendora_typeahead_goods.png"_s)));
}

QTEST_MAIN(TstTypeAhead)
#include "tst_typeahead.moc"
