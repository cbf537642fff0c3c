// The category tree on a real account set: building from a packet (parents late or missing), lookup, paths
// and sub-category codes, the search node, the four category commands with their refusals, rows, messages
// and notifications, and the notifications of other windows.

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "testfixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Holds the account set of one test together with helpers that read it back. `set` and `ok` come
// from TestSession, so a test checks `ok` before it touches the tables. Both readers paste the
// table name into the SQL as it stands, so it has to be a plain table name.
struct Session : TestSession
{
    // Rows of a category table as "name|parent name|cc", sorted.
    QStringList rows(const QString &table) const
    {
        // The join is a left join because a top-level category has a null flbh. An inner join
        // would drop it, while here it appears with an empty middle part, as in "五金||1". A row
        // whose parent code matches nothing looks the same.
        const DataPacket p = set.query(u"select c.lbmc, p.lbmc as plbmc, c.cc from "_s + table + u" c left join "_s +
                                       table + u" p on p.lbbh = c.flbh order by c.lbmc"_s);
        QStringList l;
        for (int r = 0; r < p.rowCount(); ++r)
            l << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString() + u'|' + p.value(r, 2).toString();
        // Sorted again in QString order, because the database may order the names by another
        // collation. Expected lists must therefore be written in code point order, Latin before
        // Chinese: "Bolt" comes before "五金".
        l.sort();
        return l;
    }
    QString code(const QString &table, const QString &name) const
    {
        // The name goes through QuotedStr so that a quote in it cannot end the literal. The name
        // should occur once in the table, since a single value is taken and nothing says which of
        // two rows supplies it.
        return set.scalar(u"select lbbh from "_s + table + u" where lbmc = "_s + QuotedStr(name)).toString();
    }
    // Takes permission `qx` away from the logged-in operator in the database.
    void revoke(int qx) const
    {
        // SQL counts overlay positions from 1, so a permission number is the position of its
        // character in ygzl.qx: with qx = 3, '11111' becomes '11011'. Just this one character
        // changes, which lets a test write '1' back and have the old row again.
        set.execute(u"update ygzl set qx = overlay(qx placing '0' from "_s + QString::number(qx) +
                    u" for 1) where ygxm = '默认员工'"_s);
    }
};

// Builds a category packet by hand, so that the order of rows and parents that do not exist can be
// chosen freely. Every inner list must hold three entries: code, name and parent code. There is no
// level column, so the tree has to manage without one.
DataPacket categoryPacket(const QList<QStringList> &rows)
{
    DataPacket p;
    p.addField({u"LBBH"_s, FieldType::Text, 30});
    p.addField({u"LBMC"_s, FieldType::Text, 10});
    p.addField({u"FLBH"_s, FieldType::Text, 30});
    // An empty parent becomes a null value, not an empty text, which is how the tables store a
    // top-level category.
    for (const QStringList &r : rows)
        p.appendRow({r.at(0), r.at(1), r.at(2).isEmpty() ? QVariant() : QVariant(r.at(2))});
    return p;
}

// The tree as indented text: "name" per node, two blanks per level.
QString dump(const QTreeWidget &tree)
{
    QString out;
    // A std::function held in a named variable, because the lambda calls itself through the
    // captured reference. A node is written before its children, so the text shows both their
    // order and their depth.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        out += QString(depth * 2, u' ') + item->text(0) + u'\n';
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // The walk covers every top-level item, since the search node stands beside the root and not
    // below it. It then shows up as an unindented last line.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return out;
}

// A tree on `table` built from the database, as the list window builds it.
void loadTree(Session &s, TFenLeiTree &tree, const QString &table)
{
    // FlTb must be set before notifications are applied: it is the name that decides whether a
    // change concerns this tree.
    tree.FlTb = table;
    tree.FlSt = table;
    // Ordering by cc first puts parents ahead of their children, so no row has to fall back to the
    // root for want of its parent. Within one level the codes decide, so 'a' stands before 'b' in
    // the dumps.
    tree.fillFromPacket(s.set.query(u"select lbbh, lbmc, flbh from "_s + table + u" order by cc, lbbh"_s));
}

// Gives the whole log as text, or an empty text if it cannot be opened. A check for a certain
// entry then fails in the ordinary way.
QString logText(const Session &s)
{
    QFile f(s.set.logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds a slot from its
// partner with the suffix _data. The class has no members: each test makes its own tree and, where
// needed, its own account set, so none depends on what another left behind.
class TestFenLeiTree : public QObject
{
    Q_OBJECT

private slots:
    void buildsFromPacketInPacketOrder();
    void lookupIsDepthFirst();
    void pathsCodesAndLevels();
    void searchNode();
    void selectionSignalCanBeSuspended();
    void newCodesNeverRepeat();
    void addTopLevelAndSubCategories();
    void addRefusals();
    void typedNames_data();
    void typedNames();
    void duplicateNames();
    void renameCategory();
    void renameToSameNameSendsNothing();
    void deleteCategoryWithChildrenAndRecords();
    void deleteRootClearsEverything();
    void deleteEmployeeCategoryWithOperator();
    void commandsPassTheirPermission_data();
    void commandsPassTheirPermission();
    void notificationFromAnotherWindow();
    void notificationsOfOtherTablesIgnored();
    void brokenNotifications();
    void deletedNodeGoneBeforeSelectionSignal_data();
    void deletedNodeGoneBeforeSelectionSignal();
};

void TestFenLeiTree::buildsFromPacketInPacketOrder()
{
    // No account set is opened here: building and looking up work on the packet alone.
    TFenLeiTree tree;
    // b's parent d comes after it and e's parent does not exist: both hang under the root.
    const int n = tree.fillFromPacket(categoryPacket({
        {u"a"_s, u"A"_s, {}},
        {u"a1"_s, u"A1"_s, u"a"_s},
        {u"b"_s, u"B"_s, u"d"_s},
        {u"d"_s, u"D"_s, {}},
        {u"d1"_s, u"D1"_s, u"d"_s},
        {u"e"_s, u"E"_s, u"gone"_s},
        {u"a2"_s, u"A2"_s, u"a"_s},
        {u"a11"_s, u"A11"_s, u"a1"_s},
    }));
    // All eight rows count, including b and e, whose parents could not be found when their turn
    // came.
    QCOMPARE(n, 8);
    // B stays beside D although its parent code names D: it was placed before D was read and is
    // not moved later. A2 comes after A1 and its child although its row stands far behind, since
    // siblings keep the order of the packet.
    QCOMPARE(dump(tree), u"(所有)\n  A\n    A1\n      A11\n    A2\n  B\n  D\n    D1\n  E\n"_s);
    QVERIFY(tree.rootItem()->isExpanded());
    QCOMPARE(tree.currentItem(), tree.rootItem());
    QVERIFY(TFenLeiTree::isRoot(tree.rootItem()));
    // The root has no code of its own. An empty code therefore means no category, which is also
    // what the null parent of a top-level row expresses.
    QCOMPARE(TFenLeiTree::codeOf(tree.rootItem()), QString());
    QCOMPARE(TFenLeiTree::codeOf(tree.findByCode(u"d1"_s)), u"d1"_s);

    // Rebuilding replaces the tree; an empty packet leaves the root alone.
    QCOMPARE(tree.fillFromPacket(categoryPacket({})), 0);
    QCOMPARE(dump(tree), u"(所有)\n"_s);

    // Field names are matched without regard to case and the level column may come along.
    DataPacket lower;
    lower.addField({u"lbbh"_s, FieldType::Text, 30});
    lower.addField({u"lbmc"_s, FieldType::Text, 10});
    lower.addField({u"flbh"_s, FieldType::Text, 30});
    lower.addField({u"cc"_s, FieldType::Integer, 4});
    lower.appendRow({u"x"_s, u"X"_s, QVariant(), qint64(1)});
    lower.appendRow({u"y"_s, u"Y"_s, u"x"_s, qint64(2)});
    tree.fillFromPacket(lower);
    QCOMPARE(dump(tree), u"(所有)\n  X\n    Y\n"_s);
}

void TestFenLeiTree::lookupIsDepthFirst()
{
    TFenLeiTree tree;
    // Code x stands twice: deep under A (found first depth-first) and at the top level after A.
    tree.fillFromPacket(categoryPacket({
        {u"a"_s, u"A"_s, {}},
        {u"b"_s, u"B"_s, u"a"_s},
        {u"x"_s, u"深处"_s, u"b"_s},
        {u"x"_s, u"顶层"_s, {}},
    }));
    // A breadth-first search would return 顶层, which stands at level 1. 深处 stands at level 3 but is
    // reached first, because all of A is searched before the next top-level category.
    QCOMPARE(tree.findByCode(u"x"_s)->text(0), u"深处"_s);
    QCOMPARE(tree.findByCode(u"nothing"_s), nullptr);
    // The root's empty code is not a category code.
    QCOMPARE(tree.findByCode(QString()), nullptr);
}

void TestFenLeiTree::pathsCodesAndLevels()
{
    TFenLeiTree tree;
    // Gives A with B (holding B1) and C below it, and beside A a category whose code contains a
    // quote.
    tree.fillFromPacket(categoryPacket({
        {u"a"_s, u"A"_s, {}},
        {u"b"_s, u"B"_s, u"a"_s},
        {u"b1"_s, u"B1"_s, u"b"_s},
        {u"c"_s, u"C"_s, u"a"_s},
        {u"o'k"_s, u"带'号"_s, {}},
    }));
    QTreeWidgetItem *a = tree.findByCode(u"a"_s);
    QTreeWidgetItem *b1 = tree.findByCode(u"b1"_s);
    QCOMPARE(TFenLeiTree::pathOf(tree.rootItem()), u"(所有)"_s);
    QCOMPARE(TFenLeiTree::pathOf(a), u"(所有)\\A"_s);
    QCOMPARE(TFenLeiTree::pathOf(b1), u"(所有)\\A\\B\\B1"_s);
    // Pre-order, each followed by a comma, the node itself once more at the end.
    QCOMPARE(TFenLeiTree::childCodes(a), u"'a','b','b1','c','a'"_s);
    // Because the node's own code closes the list, there is no trailing comma to cut off, and a
    // node without children still gives a complete list. The repeated code does no harm in an SQL
    // "in (...)".
    QCOMPARE(TFenLeiTree::childCodes(b1), u"'b1','b1'"_s);
    // Quotes inside a code are doubled, o'k becoming 'o''k', so the list can go into a statement
    // as it is.
    QCOMPARE(TFenLeiTree::childCodes(tree.findByCode(u"o'k"_s)), u"'o''k','o''k'"_s);
    // The levels match the cc column: the root is 0, so a category directly below it is 1 and B1,
    // under A and B, is 3.
    QCOMPARE(TFenLeiTree::levelOf(tree.rootItem()), 0);
    QCOMPARE(TFenLeiTree::levelOf(a), 1);
    QCOMPARE(TFenLeiTree::levelOf(b1), 3);

    tree.setCurrentItem(b1);
    QCOMPARE(tree.currentCode(), u"b1"_s);
    QCOMPARE(tree.currentPath(), u"(所有)\\A\\B\\B1"_s);
}

void TestFenLeiTree::searchNode()
{
    TFenLeiTree tree;
    tree.fillFromPacket(categoryPacket({{u"a"_s, u"A"_s, {}}}));
    QVERIFY(!tree.hasSearchNode());
    // The result says whether a node was removed, so calling this without a search node is allowed
    // and gives false.
    QVERIFY(!tree.removeSearchNode());

    QTreeWidgetItem *found = tree.addSearchNode();
    QCOMPARE(tree.addSearchNode(), found); // already standing last: not added twice
    QCOMPARE(dump(tree), u"(所有)\n  A\n(查找结果)\n"_s);
    QVERIFY(TFenLeiTree::isSearchNode(found));
    QVERIFY(!TFenLeiTree::isCategory(found));
    // The search node shares the empty code and level 0 with the root. Code that has to tell the
    // two apart must ask isRoot or isSearchNode and not compare codes.
    QCOMPARE(TFenLeiTree::codeOf(found), QString());
    QCOMPARE(TFenLeiTree::levelOf(found), 0);
    QCOMPARE(tree.currentItem(), tree.rootItem()); // adding does not select it

    // A category added at the top level goes under the root, the search node stays last.
    tree.addCategoryNode(nullptr, u"n"_s, u"N"_s);
    QCOMPARE(dump(tree), u"(所有)\n  A\n  N\n(查找结果)\n"_s);
    QVERIFY(tree.removeSearchNode());
    QCOMPARE(dump(tree), u"(所有)\n  A\n  N\n"_s);
    QVERIFY(!tree.hasSearchNode());
}

void TestFenLeiTree::selectionSignalCanBeSuspended()
{
    TFenLeiTree tree;
    // The spy is attached before the tree is filled, so that a signal sent during the build would
    // be counted.
    QSignalSpy changed(&tree, &TFenLeiTree::currentCategoryChanged);
    tree.fillFromPacket(categoryPacket({{u"a"_s, u"A"_s, {}}, {u"b"_s, u"B"_s, {}}}));
    QCOMPARE(changed.count(), 0); // building never reports a selection

    tree.setCurrentItem(tree.findByCode(u"a"_s));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QTreeWidgetItem *>(), tree.findByCode(u"a"_s));
    {
        // Two guards overlap here, and once both are destroyed the signal works again. Code that
        // suspends the signal may therefore be called from code that already does so.
        TFenLeiTree::Suspend pause(&tree);
        TFenLeiTree::Suspend nested(&tree);
        tree.setCurrentItem(tree.findByCode(u"b"_s));
    }
    // The move to b is not reported later: ending the suspension sends nothing for changes made
    // meanwhile. Whoever suspends the signal must refresh dependent views himself.
    QCOMPARE(changed.count(), 1);
    tree.setCurrentItem(tree.rootItem());
    QCOMPARE(changed.count(), 2);
}

void TestFenLeiTree::newCodesNeverRepeat()
{
    // Asked for in a tight loop, many fall into one millisecond: each must still be new.
    QStringList codes;
    for (int i = 0; i < 30; ++i)
        codes << TFenLeiTree::newCategoryCode();
    for (int i = 0; i < codes.size(); ++i) {
        // The pattern yyyyMMddhhmmsszzz gives 4 + 2 + 2 + 2 + 2 + 2 + 3 = 17 digits. With a fixed
        // width, comparing the codes as text gives their order in time.
        QCOMPARE(codes.at(i).size(), 17);
        QVERIFY2(QRegularExpression(u"^\\d{17}$"_s).match(codes.at(i)).hasMatch(), qPrintable(codes.at(i)));
        // Strictly greater rules out repeats and also makes later codes sort behind earlier ones,
        // on which "order by cc, lbbh" relies to list siblings by age.
        if (i > 0)
            QVERIFY2(codes.at(i) > codes.at(i - 1), qPrintable(codes.at(i - 1) + u" "_s + codes.at(i)));
    }
    // The code is the local time of its creation.
    const QString before = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmsszzz"_s);
    const QString code = TFenLeiTree::newCategoryCode();
    const QString after = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmsszzz"_s);
    // The upper bound matters as much as the lower one. A generator that stayed unique by counting
    // ahead of the clock could be up to 30 milliseconds in the future after the loop above and
    // would miss it.
    QVERIFY2(before <= code && code <= after, qPrintable(before + u" "_s + code + u" "_s + after));
}

void TestFenLeiTree::addTopLevelAndSubCategories()
{
    Session s;
    QVERIFY(s.ok);
    TFenLeiTree tree;
    // An arbitrary number that stands for the window owning the tree. It comes back as
    // CtrlFormHandle in the notifications, by which a tree recognises its own changes.
    tree.originHandle = 4711;
    loadTree(s, tree, u"spfl"_s);
    // Takes the place of the message and input boxes: it supplies the queued answers and records
    // prompts and messages for the checks.
    ScriptedAnswers answers;

    // Below the root: a top-level category, no parent, level 1.
    answers.inputTexts({u"五金"_s});
    QString code, name;
    // After loading, the root is current, so the new category goes to the top level. The two
    // output pointers are optional; the later calls leave them out.
    QVERIFY(tree.addChildCategory(Qx::SangPinFenLeiTianJia, &code, &name));
    QCOMPARE(name, u"五金"_s);
    QCOMPARE(answers.prompts, QStringList{u"请输入分类名："_s});
    QCOMPARE(answers.texts(), QStringList{u"分类添加成功！"_s});
    QCOMPARE(s.rows(u"spfl"_s), QStringList{u"五金||1"_s});
    QCOMPARE(s.code(u"spfl"_s, u"五金"_s), code);
    // The parent must be null in the table and not an empty text, even though the notification
    // carries the missing parent as an empty Par1.
    QVERIFY(s.set.scalar(u"select flbh from spfl"_s).isNull());
    QCOMPARE(code.size(), 17);

    // The notification carries the new row; applying it adds the node under the root.
    QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().MessageID, int(MsgCategoryAdded));
    QCOMPARE(sent.first().Par1.toString(), QString());
    QCOMPARE(sent.first().Par2.toString(), u"spfl"_s);
    QCOMPARE(sent.first().CtrlFormHandle, quintptr(4711));
    // True means that the notification concerned this tree. The second argument is the handle of
    // the receiving window; being equal to CtrlFormHandle, it marks the change as the window's
    // own.
    QVERIFY(tree.applyNotification(sent.first(), 4711));
    QCOMPARE(dump(tree), u"(所有)\n  五金\n"_s);

    // Below it: level 2 with it as parent; beside that one: the same parent and level.
    tree.setCurrentItem(tree.findByCode(code));
    // Two names are queued and each command takes one: 螺丝类 goes to the child added next, 工具 to the
    // sibling after it.
    answers.inputTexts({u"螺丝类"_s, u"工具"_s});
    QVERIFY(tree.addChildCategory(Qx::SangPinFenLeiTianJia));
    sent = s.deliverAll();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().Par1.toString(), code);
    // Closed on purpose, since otherwise the check that the parent opens could pass without the
    // notification having done anything.
    tree.findByCode(code)->setExpanded(false);
    QVERIFY(tree.applyNotification(sent.first(), 4711));
    QVERIFY(tree.findByCode(code)->isExpanded()); // own change: the parent opens
    // The new node must already be in the tree to be selected, which is why the notification had
    // to be applied first. As a sibling, 工具 takes over its parent 五金 and its level 2.
    tree.setCurrentItem(tree.findByCode(s.code(u"spfl"_s, u"螺丝类"_s)));
    QVERIFY(tree.addSiblingCategory(Qx::SangPinFenLeiTianJia));
    // value(0) gives a default command if nothing was sent, so the check fails instead of reading
    // beyond the list.
    QVERIFY(tree.applyNotification(s.deliverAll().value(0), 4711));
    QCOMPARE(s.rows(u"spfl"_s), (QStringList{u"五金||1"_s, u"工具|五金|2"_s, u"螺丝类|五金|2"_s}));
    // A new node is appended behind its siblings, so 工具 follows 螺丝类 here, while the sorted rows
    // list it first.
    QCOMPARE(dump(tree), u"(所有)\n  五金\n    螺丝类\n    工具\n"_s);

    // Beside a top-level category: again no parent, level 1.
    tree.setCurrentItem(tree.findByCode(code));
    answers.inputTexts({u"电料"_s});
    QVERIFY(tree.addSiblingCategory(Qx::SangPinFenLeiTianJia));
    QVERIFY(s.set.scalar(u"select flbh from spfl where lbmc = '电料'"_s).isNull());
    QCOMPARE(s.set.scalar(u"select cc from spfl where lbmc = '电料'"_s).toInt(), 1);

    // The follow-up row in the notification is the stored one.
    DataPacket row;
    QVERIFY(DataPacket::fromXml(s.deliverAll().value(0).neiRonPackets().value(0), row));
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.value(0, u"lbmc").toString(), u"电料"_s);
    QCOMPARE(row.value(0, u"cc").toInt(), 1);
    QVERIFY(row.value(0, u"flbh").isNull());
}

void TestFenLeiTree::addRefusals()
{
    Session s;
    QVERIFY(s.ok);
    TFenLeiTree tree;
    loadTree(s, tree, u"spfl"_s);
    ScriptedAnswers answers;
    // If a refused command asked for a name after all, this text would be entered and would turn
    // up in the table.
    answers.setDefaultInput(u"不该有"_s);

    tree.setCurrentItem(tree.rootItem());
    QVERIFY(!tree.addSiblingCategory(Qx::SangPinFenLeiTianJia));
    tree.setCurrentItem(tree.addSearchNode());
    // The search node counts as a system category for siblings and renaming, and has a wording of
    // its own just for sub-categories. The list of messages below follows the order of these
    // calls.
    QVERIFY(!tree.addSiblingCategory(Qx::SangPinFenLeiTianJia));
    QVERIFY(!tree.addChildCategory(Qx::SangPinFenLeiTianJia));
    QVERIFY(!tree.renameCategory(Qx::SangPinFenLeiXiuGai));
    tree.setCurrentItem(tree.rootItem());
    QVERIFY(!tree.renameCategory(Qx::SangPinFenLeiXiuGai));
    QCOMPARE(answers.texts(), (QStringList{u"此为系统分类，不可添加同级分类！"_s, u"此为系统分类，不可添加同级分类！"_s,
                                           u"此为查找结果，不可添加下级分类！"_s, u"此为系统分类，不可修改！"_s,
                                           u"此为系统分类，不可修改！"_s}));
    QVERIFY(answers.prompts.isEmpty()); // refused before asking
    QCOMPARE(s.rows(u"spfl"_s), QStringList());
    // A refused command must not notify either, or other windows would show a change that never
    // took place.
    QVERIFY(s.deliverAll().isEmpty());
}

void TestFenLeiTree::typedNames_data()
{
    // `stored` also decides the outcome: an empty text means that the command returns false, shows
    // no message and sends nothing.
    QTest::addColumn<ScriptedAnswers::Input>("typed");
    QTest::addColumn<QString>("stored"); // empty: nothing stored, nothing said

    QTest::newRow("quotes as typed") << ScriptedAnswers::Input(u"O'Brien\"s"_s) << u"O'Brien\"s"_s;
    // This name is exactly ten characters long, so it fits without being cut and reaches the
    // statement whole. Stored unchanged, it shows that the name is treated as a value and not as
    // SQL.
    QTest::newRow("SQL in the name") << ScriptedAnswers::Input(u"x');drop--"_s) << u"x');drop--"_s;
    QTest::newRow("trimmed") << ScriptedAnswers::Input(u"  五金  "_s) << u"五金"_s;
    QTest::newRow("ten characters") << ScriptedAnswers::Input(u"一二三四五六七八九十"_s) << u"一二三四五六七八九十"_s;
    // The box takes no more than ten characters.
    QTest::newRow("twelve characters cut")
        << ScriptedAnswers::Input(u"一二三四五六七八九十甲乙"_s) << u"一二三四五六七八九十"_s;
    // Trimming leaves nothing, so blanks are handled like an empty entry, without a message.
    QTest::newRow("blanks only") << ScriptedAnswers::Input(u"   "_s) << QString();
    QTest::newRow("empty") << ScriptedAnswers::Input(QString()) << QString();
    // An Input made without a text means that the box was cancelled. The row before it confirms
    // the box with an empty text; both must end the same way.
    QTest::newRow("cancel") << ScriptedAnswers::Input() << QString();
}

void TestFenLeiTree::typedNames()
{
    QFETCH(ScriptedAnswers::Input, typed);
    QFETCH(QString, stored);
    Session s;
    QVERIFY(s.ok);
    TFenLeiTree tree;
    loadTree(s, tree, u"wldwfl"_s);
    ScriptedAnswers answers;
    answers.input({typed});
    const bool added = tree.addChildCategory(Qx::KeHuFenLeiTianJia);
    QCOMPARE(added, !stored.isEmpty());
    // The table starts empty and the root is current, so the expected row has no parent and level
    // 1.
    QCOMPARE(s.rows(u"wldwfl"_s), stored.isEmpty() ? QStringList() : QStringList{stored + u"||1"_s});
    QCOMPARE(answers.texts(), stored.isEmpty() ? QStringList() : QStringList{u"分类添加成功！"_s});
    const QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty()) {
        QVERIFY(tree.applyNotification(sent.first(), 0));
        // The name has to survive the way through the notification's XML as well, which the rows
        // with quotes put to the test.
        QCOMPARE(tree.rootItem()->child(0)->text(0), stored);
    }
}

void TestFenLeiTree::duplicateNames()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute({u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s,
                   u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a1', '螺丝', 'a', 2)"_s,
                   u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a2', '螺母', 'a', 2)"_s,
                   u"insert into spfl(lbbh, lbmc, flbh, cc) values ('b', '电料', null, 1)"_s});
    TFenLeiTree tree;
    loadTree(s, tree, u"spfl"_s);
    const QStringList before = s.rows(u"spfl"_s);
    ScriptedAnswers answers;

    // `node` is the code of the category to select, empty for the root. `run` gives the command
    // under test, `typed` the name entered and `message` the one text expected.
    struct Case
    {
        const char *what;
        QString node;
        std::function<bool()> run;
        QString typed;
        QString message;
    };
    // The commands run later in the loop, in the order of the list, on the same tree and tables.
    // Each is refused, so apart from the inserted Bolt every case starts from the same state. The
    // sibling command says 本级, the other two say 同级.
    const QList<Case> cases{
        {"top-level sibling", u"b"_s, [&] { return tree.addSiblingCategory(Qx::SangPinFenLeiTianJia); }, u"五金"_s,
         u"本级分类已存在相同的类别名称！"_s},
        {"top-level child of the root",
         {},
         [&] { return tree.addChildCategory(Qx::SangPinFenLeiTianJia); },
         u"电料"_s,
         u"同级分类下已存在相同的类别名称！"_s},
        {"sibling under a parent", u"a1"_s, [&] { return tree.addSiblingCategory(Qx::SangPinFenLeiTianJia); },
         u"螺母"_s, u"本级分类已存在相同的类别名称！"_s},
        {"child under a parent", u"a"_s, [&] { return tree.addChildCategory(Qx::SangPinFenLeiTianJia); }, u"螺丝"_s,
         u"同级分类下已存在相同的类别名称！"_s},
        // The names compare without regard to case.
        {"child, other case", u"a"_s,
         [&] {
             // This row goes into the table behind the tree's back, so the tree has no node named
             // Bolt. The refusal thus shows that names are compared with the table and not with
             // the nodes on display.
             s.set.execute(u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a3', 'Bolt', 'a', 2)"_s);
             return tree.addChildCategory(Qx::SangPinFenLeiTianJia);
         },
         u"BOLT"_s, u"同级分类下已存在相同的类别名称！"_s},
        {"rename to a sibling's name", u"a1"_s, [&] { return tree.renameCategory(Qx::SangPinFenLeiXiuGai); }, u"螺母"_s,
         u"同级分类下已存在相同的类别名称！"_s},
        {"rename at the top level", u"b"_s, [&] { return tree.renameCategory(Qx::SangPinFenLeiXiuGai); }, u"五金"_s,
         u"同级分类下已存在相同的类别名称！"_s},
    };
    for (const Case &c : cases) {
        // Clears the messages of the case before, so that exactly one text can be expected.
        answers.clear();
        answers.inputTexts({c.typed});
        tree.setCurrentItem(c.node.isEmpty() ? tree.rootItem() : tree.findByCode(c.node));
        QVERIFY2(!c.run(), c.what);
        QVERIFY2(answers.texts() == QStringList{c.message}, qPrintable(c.what + u": "_s + answers.allText()));
    }
    QStringList expected = before;
    // The inserted Bolt is the sole difference from the state before, and it sorts ahead of the
    // Chinese names.
    expected.insert(0, u"Bolt|五金|2"_s);
    QCOMPARE(s.rows(u"spfl"_s), expected);
    QVERIFY(s.deliverAll().isEmpty());
    // The same name under another parent is fine.
    answers.clear();
    // 螺丝 already exists below 五金 and is now added below 电料: a name has to be unique among
    // siblings, not in the whole table.
    answers.inputTexts({u"螺丝"_s});
    tree.setCurrentItem(tree.findByCode(u"b"_s));
    QVERIFY(tree.addChildCategory(Qx::SangPinFenLeiTianJia));
    QCOMPARE(answers.texts(), QStringList{u"分类添加成功！"_s});
}

void TestFenLeiTree::renameCategory()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute({u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('a', '车间', null, 1)"_s,
                   u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('a1', '一组', 'a', 2)"_s});
    TFenLeiTree tree;
    tree.originHandle = 9;
    loadTree(s, tree, u"ygfl"_s);
    // Scripts just the messages and leaves the input box to the handler installed below, which can
    // look at the text the box opens with.
    ScriptedAnswers answers(true, ScriptedAnswers::MessagesOnly);
    // The box opens with the current name.
    QString prefilled;
    SetInputHandler([&](const QString &, QString &text) {
        prefilled = text;
        // The blanks around the name check that renaming trims as adding does: 二组 is what gets
        // stored.
        text = u" 二组 "_s;
        return true;
    });
    // The handler outlives this function unless it is removed, and it refers to the local
    // `prefilled`. The guard removes it even when a failing check returns early.
    auto restore = qScopeGuard([] { SetInputHandler({}); });
    tree.setCurrentItem(tree.findByCode(u"a1"_s));
    QVERIFY(tree.renameCategory(Qx::YuanGonFenLeiXiuGai));
    QCOMPARE(prefilled, u"一组"_s);
    QCOMPARE(answers.texts(), QStringList{u"分类修改成功！"_s});
    QCOMPARE(s.rows(u"ygfl"_s), (QStringList{u"二组|车间|2"_s, u"车间||1"_s}));
    // The tree changes with the notification, not before.
    QCOMPARE(tree.findByCode(u"a1"_s)->text(0), u"一组"_s);
    const QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().MessageID, int(MsgCategoryRenamed));
    QCOMPARE(sent.first().Par1.toString(), u"a1"_s);
    QCOMPARE(sent.first().Par2.toString(), u"ygfl"_s);
    QCOMPARE(sent.first().CtrlFormHandle, quintptr(9));
    QVERIFY(tree.applyNotification(sent.first(), 9));
    QCOMPARE(tree.findByCode(u"a1"_s)->text(0), u"二组"_s);
    // The node is renamed in place, so it stays selected and the path shows its new name.
    QCOMPARE(tree.currentPath(), u"(所有)\\车间\\二组"_s);
}

void TestFenLeiTree::renameToSameNameSendsNothing()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s);
    TFenLeiTree tree;
    loadTree(s, tree, u"spfl"_s);
    tree.setCurrentItem(tree.findByCode(u"a"_s));
    ScriptedAnswers answers;
    // The typed name is trimmed before it is compared, so " 五金  " counts as unchanged. All four
    // entries return false without a message.
    for (const ScriptedAnswers::Input &typed : {ScriptedAnswers::Input(u"五金"_s), ScriptedAnswers::Input(u" 五金  "_s),
                                                ScriptedAnswers::Input(u""_s), ScriptedAnswers::Input()}) {
        answers.input({typed});
        QVERIFY(!tree.renameCategory(Qx::SangPinFenLeiXiuGai));
    }
    // The box did open each time: these are entries without effect, unlike the refusals that come
    // before any question.
    QCOMPARE(answers.prompts.size(), 4);
    QVERIFY(answers.texts().isEmpty());
    QVERIFY(s.deliverAll().isEmpty());
    QCOMPARE(s.rows(u"spfl"_s), QStringList{u"五金||1"_s});
}

void TestFenLeiTree::deleteCategoryWithChildrenAndRecords()
{
    Session s;
    QVERIFY(s.ok);
    // The goods lie at different depths: p1 in the deleted category itself, p2 two levels below it
    // in a11, and p3 in another branch that has to survive.
    s.set.execute({
        u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s,
        u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a1', '螺丝', 'a', 2)"_s,
        u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a11', '细牙', 'a1', 3)"_s,
        u"insert into spfl(lbbh, lbmc, flbh, cc) values ('b', '电料', null, 1)"_s,
        u"insert into spzl(id, spmc, lbbh) values ('p1', '扳手', 'a')"_s,
        u"insert into spzl(id, spmc, lbbh) values ('p2', '细牙螺丝', 'a11')"_s,
        u"insert into spzl(id, spmc, lbbh) values ('p3', '电线', 'b')"_s,
    });
    TFenLeiTree tree;
    tree.originHandle = 5;
    loadTree(s, tree, u"spfl"_s);
    tree.setCurrentItem(tree.findByCode(u"a"_s));
    ScriptedAnswers answers;

    // No: nothing happens.
    answers.answer({false});
    QVERIFY(!tree.deleteCategory(Qx::SangPinShanChu, u"spzl"_s));
    QCOMPARE(answers.texts(),
             QStringList{u"执行此操作将删除所选中的分类、其子分类及对应分类下的所有资料，请谨慎操作！！！"_s});
    QCOMPARE(s.set.scalar(u"select count(*) from spfl"_s).toInt(), 4);
    QVERIFY(s.deliverAll().isEmpty());

    answers.clear();
    answers.answer({true});
    QVERIFY(tree.deleteCategory(Qx::SangPinShanChu, u"spzl"_s));
    // The first text is the question, the second the result.
    QCOMPARE(answers.texts().value(1), u"分类删除成功！"_s);
    // The database took the sub-categories and every record below them.
    QCOMPARE(s.rows(u"spfl"_s), QStringList{u"电料||1"_s});
    QCOMPARE(s.set.query(u"select id from spzl order by id"_s).rowCount(), 3); // p3 and the two uncategorised goods
    // p1 and p2 are checked by id, because the count above would also fit if other goods had gone
    // in their place.
    QVERIFY(s.set.scalar(u"select count(*) from spzl where id in ('p1', 'p2')"_s).toInt() == 0);

    const QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().MessageID, int(MsgCategoryDeleted));
    QCOMPARE(sent.first().Par1.toString(), u"a"_s);
    QCOMPARE(sent.first().Par2.toString(), u"spfl"_s);
    QCOMPARE(sent.first().CtrlFormHandle, quintptr(5));
    // The node goes with its children; the selection moves, which the list follows.
    QSignalSpy changed(&tree, &TFenLeiTree::currentCategoryChanged);
    QVERIFY(tree.applyNotification(sent.first(), 5));
    QCOMPARE(dump(tree), u"(所有)\n  电料\n"_s);
    QCOMPARE(tree.findByCode(u"a11"_s), nullptr);
    // Three nodes disappear but the signal comes once, so a list following it reloads once and not
    // for every node removed.
    QCOMPARE(changed.count(), 1);
    QVERIFY(tree.currentItem() != nullptr);
}

void TestFenLeiTree::deleteRootClearsEverything()
{
    // The root and the search node both stand for everything, so deleting on either one clears the
    // whole table. Each round opens a fresh account set, because the first one empties it.
    for (const bool onSearchNode : {false, true}) {
        Session s;
        QVERIFY(s.ok);
        s.set.execute({
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('a', '客户', null, 1)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('a1', '本地', 'a', 2)"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('w1', '客户丙', 'a1')"_s,
        });
        TFenLeiTree tree;
        loadTree(s, tree, u"wldwfl"_s);
        if (onSearchNode)
            tree.setCurrentItem(tree.addSearchNode());
        ScriptedAnswers answers;
        // Answers no to the first deletion and yes to the second. The success message at the end
        // is no question and takes no answer.
        answers.answer({false, true});
        QVERIFY(!tree.deleteCategory(Qx::KeHuShanChu, u"wldwzl"_s));
        // w1 and the two records that the account set brings along.
        QCOMPARE(s.set.scalar(u"select count(*) from wldwzl"_s).toInt(), 3);
        QVERIFY(tree.deleteCategory(Qx::KeHuShanChu, u"wldwzl"_s));
        QCOMPARE(answers.texts(),
                 (QStringList{u"此为根分类，此操作将删除所有资料，请谨慎操作！"_s,
                              u"此为根分类，此操作将删除所有资料，请谨慎操作！"_s, u"分类删除成功！"_s}));
        // Categories and records, also those filed under no category.
        QCOMPARE(s.set.scalar(u"select count(*) from wldwfl"_s).toInt(), 0);
        QCOMPARE(s.set.scalar(u"select count(*) from wldwzl"_s).toInt(), 0);
        // Other kinds keep theirs.
        QCOMPARE(s.set.scalar(u"select count(*) from spzl"_s).toInt(), 2);

        const QList<TCommandInfo> sent = s.deliverAll();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().MessageID, int(MsgRootCategoryDeleted));
        // Here the table name is in Par1, whereas the other category notifications carry a code
        // there and the table in Par2.
        QCOMPARE(sent.first().Par1.toString(), u"wldwfl"_s);
        QSignalSpy cleared(&tree, &TFenLeiTree::allCategoriesDeleted);
        QVERIFY(tree.applyNotification(sent.first(), 0));
        // A signal of its own lets the owner empty its list without following a selection; the
        // tree is then back to its bare root.
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(dump(tree), u"(所有)\n"_s);
        QCOMPARE(tree.currentItem(), tree.rootItem());
    }
}

void TestFenLeiTree::deleteEmployeeCategoryWithOperator()
{
    Session s;
    QVERIFY(s.ok);
    // The operator, marked by kdl = 1, is filed in the sub-category g1, while g is the one to be
    // deleted. The check must therefore look through the sub-categories too.
    s.set.execute({
        u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('g', '办公室', null, 1)"_s,
        u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('g1', '文员', 'g', 2)"_s,
        u"update ygzl set lbbh = 'g1', kdl = 1 where ygxm = '张三'"_s,
    });
    TFenLeiTree tree;
    loadTree(s, tree, u"ygfl"_s);
    tree.setCurrentItem(tree.findByCode(u"g"_s));
    ScriptedAnswers answers;
    // No answer is queued, so the question gets the default one, which is yes. The refusal comes
    // after it as the second text.
    QVERIFY(!tree.deleteCategory(Qx::YuanGonShanChu, u"ygzl"_s));
    QCOMPARE(answers.texts().value(1),
             u"有员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"_s);
    QCOMPARE(answers.texts().size(), 2);
    // Nothing was deleted.
    QCOMPARE(s.rows(u"ygfl"_s), (QStringList{u"办公室||1"_s, u"文员|办公室|2"_s}));
    // The deletion is refused as a whole: the employee keeps his category and even the empty parts
    // of the branch stay.
    QCOMPARE(s.set.scalar(u"select lbbh from ygzl where ygxm = '张三'"_s).toString(), u"g1"_s);
    QVERIFY(s.deliverAll().isEmpty());
    QCOMPARE(dump(tree), u"(所有)\n  办公室\n    文员\n"_s);

    // Once he is no operator, the category goes.
    s.set.execute(u"update ygzl set kdl = 0 where ygxm = '张三'"_s);
    answers.clear();
    QVERIFY(tree.deleteCategory(Qx::YuanGonShanChu, u"ygzl"_s));
    // The employee's record goes together with the category it is filed under.
    QCOMPARE(s.set.scalar(u"select count(*) from ygzl where ygxm = '张三'"_s).toInt(), 0);
}

void TestFenLeiTree::commandsPassTheirPermission_data()
{
    QTest::addColumn<int>("revoked");
    QTest::addColumn<int>("command"); // 0 add child, 1 add sibling, 2 rename, 3 delete, 4 delete all
    QTest::addColumn<QString>("failure");

    // Both ways of adding need the same permission, and so do both ways of deleting, so `revoked`
    // also serves as the permission passed to the command.
    QTest::newRow("add child") << int(Qx::SangPinFenLeiTianJia) << 0 << u"添加分类失败！"_s;
    QTest::newRow("add sibling") << int(Qx::SangPinFenLeiTianJia) << 1 << u"添加分类失败！"_s;
    QTest::newRow("rename") << int(Qx::SangPinFenLeiXiuGai) << 2 << u"修改分类失败！"_s;
    QTest::newRow("delete") << int(Qx::SangPinShanChu) << 3 << u"删除分类失败！"_s;
    QTest::newRow("delete all") << int(Qx::SangPinShanChu) << 4 << u"删除分类失败！"_s;
}

void TestFenLeiTree::commandsPassTheirPermission()
{
    QFETCH(int, revoked);
    QFETCH(int, command);
    QFETCH(QString, failure);
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s);
    TFenLeiTree tree;
    loadTree(s, tree, u"spfl"_s);
    // A dump of all tables and not just of spfl, so that a side effect of a refused command in any
    // other table shows as well.
    const QString before = DumpAllTables(s.set.dataFile());
    auto run = [&](int qx) {
        tree.setCurrentItem(command == 4 ? tree.rootItem() : tree.findByCode(u"a"_s));
        switch (command) {
        case 0:
            return tree.addChildCategory(qx);
        case 1:
            return tree.addSiblingCategory(qx);
        case 2:
            return tree.renameCategory(qx);
        case 3:
            return tree.deleteCategory(qx, u"spzl"_s);
        // Command 4 makes the same call as 3; what differs is the root selected above, which turns
        // it into the deletion of everything.
        default:
            return tree.deleteCategory(qx, u"spzl"_s);
        }
    };
    ScriptedAnswers answers;
    answers.setDefaultInput(u"新名"_s);
    s.revoke(revoked);
    QVERIFY(!run(revoked));
    // The last text is the one examined, since a deletion asks its question first. Just the
    // beginning is compared, so a reason may follow.
    QVERIFY2(answers.texts().last().startsWith(failure), qPrintable(answers.allText()));
    QVERIFY(s.deliverAll().isEmpty());
    // The permission has to be given back before the comparison, as otherwise the changed qx text
    // itself would make the dumps differ.
    s.set.execute(u"update ygzl set qx = overlay(qx placing '1' from "_s + QString::number(revoked) +
                  u" for 1) where ygxm = '默认员工'"_s);
    QCOMPARE(DumpAllTables(s.set.dataFile()), before);
    // Another permission taken away does not stop the command.
    s.revoke(revoked == Qx::SangPinFenLeiXiuGai ? Qx::SangPinFenLeiTianJia : Qx::SangPinFenLeiXiuGai);
    QVERIFY2(run(revoked), qPrintable(answers.allText()));
}

void TestFenLeiTree::notificationFromAnotherWindow()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s);
    // Two windows show goods categories; the change is made in the first.
    TFenLeiTree mine, other;
    mine.originHandle = 1;
    other.originHandle = 2;
    loadTree(s, mine, u"spfl"_s);
    // Written in capitals on purpose: the notification names the table as "spfl" and must still
    // reach this tree.
    loadTree(s, other, u"SPFL"_s);
    other.addSearchNode();
    other.setCurrentItem(other.findByCode(u"a"_s));
    mine.setCurrentItem(mine.findByCode(u"a"_s));
    ScriptedAnswers answers;
    answers.inputTexts({u"螺丝"_s});
    QVERIFY(mine.addChildCategory(Qx::SangPinFenLeiTianJia));
    const QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), 1);

    // The spy starts after the selection was made, so it counts just what the notifications cause.
    QSignalSpy changed(&other, &TFenLeiTree::currentCategoryChanged);
    // The handle 2 differs from the sender's 1, so the tree takes this as somebody else's change:
    // it adds the node but neither opens the parent nor moves the selection.
    QVERIFY(other.applyNotification(sent.first(), 2));
    QCOMPARE(dump(other), u"(所有)\n  五金\n    螺丝\n(查找结果)\n"_s);
    QVERIFY(!other.findByCode(u"a"_s)->isExpanded()); // not its own change: left as it was
    QCOMPARE(other.currentCode(), u"a"_s);            // the selection stays
    QCOMPARE(changed.count(), 0);
    QCOMPARE(TFenLeiTree::codeOf(other.findByCode(u"a"_s)->child(0)), s.code(u"spfl"_s, u"螺丝"_s));

    // A rename and a deletion made elsewhere reach it the same way.
    mine.applyNotification(sent.first(), 1);
    mine.setCurrentItem(mine.findByCode(s.code(u"spfl"_s, u"螺丝"_s)));
    answers.inputTexts({u"螺钉"_s});
    QVERIFY(mine.renameCategory(Qx::SangPinFenLeiXiuGai));
    QVERIFY(other.applyNotification(s.deliverAll().value(0), 2));
    QCOMPARE(dump(other), u"(所有)\n  五金\n    螺钉\n(查找结果)\n"_s);
    mine.setCurrentItem(mine.findByCode(u"a"_s));
    // `mine` has not applied the rename and still shows the old name. The deletion goes by code,
    // so this makes no difference.
    QVERIFY(mine.deleteCategory(Qx::SangPinShanChu, u"spzl"_s));
    QVERIFY(other.applyNotification(s.deliverAll().value(0), 2));
    QCOMPARE(dump(other), u"(所有)\n(查找结果)\n"_s);
    QCOMPARE(changed.count(), 1); // its selection went with the node
}

void TestFenLeiTree::notificationsOfOtherTablesIgnored()
{
    TFenLeiTree tree;
    tree.FlTb = u"spfl"_s;
    tree.fillFromPacket(categoryPacket({{u"a"_s, u"A"_s, {}}}));
    // The contents are a valid row and the codes used below include the existing a. Without the
    // check of the table name, these notifications would really change the tree.
    DataPacket row = categoryPacket({{u"n"_s, u"N"_s, {}}});
    const QList<TCommandInfo> others{
        [&] {
            TCommandInfo c = TCommandInfo::categoryAdded({}, u"wldwfl"_s, 0);
            c.NeiRon = QStringList{row.toXml()};
            return c;
        }(),
        [&] {
            TCommandInfo c = TCommandInfo::categoryRenamed(u"a"_s, u"ygfl"_s, 0);
            c.NeiRon = QStringList{row.toXml()};
            return c;
        }(),
        TCommandInfo::categoryDeleted(u"a"_s, u"wldwfl"_s, 0),
        TCommandInfo::rootCategoryDeleted(u"ygfl"_s, 0),
        // 1147 names its table in Par1, not Par2.
        [] {
            TCommandInfo c = TCommandInfo::rootCategoryDeleted(QString(), 0);
            c.Par2 = u"spfl"_s;
            return c;
        }(),
        TCommandInfo::recordAdded(u"spfl"_s, 0),
        TCommandInfo::forNobody(),
    };
    // False tells the caller that the notification was not meant for this tree.
    for (const TCommandInfo &c : others)
        QVERIFY2(!tree.applyNotification(c, 0), qPrintable(QString::number(c.MessageID)));
    QCOMPARE(dump(tree), u"(所有)\n  A\n"_s);
}

void TestFenLeiTree::brokenNotifications()
{
    // The tree is built from a packet; the account set is needed for its log file, in which the
    // errors are looked up.
    Session s;
    QVERIFY(s.ok);
    TFenLeiTree tree;
    tree.FlTb = u"spfl"_s;
    tree.fillFromPacket(categoryPacket({{u"a"_s, u"A"_s, {}}}));
    ScriptedAnswers answers;

    // Contents that are no packet are logged.
    TCommandInfo added = TCommandInfo::categoryAdded({}, u"spfl"_s, 0);
    // Unreadable contents still count as handled, because the table name matched. The user sees no
    // message, as the change itself was stored and just the display missed it.
    added.NeiRon = QStringList{u"<not a packet"_s};
    QVERIFY(tree.applyNotification(added, 0));
    added.NeiRon = QVariant();
    QVERIFY(tree.applyNotification(added, 0));
    QVERIFY(answers.texts().isEmpty());
    QVERIFY(logText(s).contains(u"201010052128"_s));

    // A parent the tree does not have: the tree cannot be updated.
    added = TCommandInfo::categoryAdded(u"gone"_s, u"spfl"_s, 0);
    added.NeiRon = QStringList{categoryPacket({{u"n"_s, u"N"_s, u"gone"_s}}).toXml()};
    QVERIFY(tree.applyNotification(added, 0));
    TCommandInfo renamed = TCommandInfo::categoryRenamed(u"gone"_s, u"spfl"_s, 0);
    // The contents are readable here, so it is the missing node that makes the rename fail, not
    // the packet.
    renamed.NeiRon = added.NeiRon;
    QVERIFY(tree.applyNotification(renamed, 0));
    // In contrast to unreadable contents, a parent or node that cannot be found is reported to the
    // user as well as logged.
    QCOMPARE(answers.texts(), (QStringList{u"有新分类加入，但在更新分类树时出错！错误号为：201010060932"_s,
                                           u"有分类被修改，但在更新分类树时出错！错误号为：201010060932"_s}));
    QVERIFY(logText(s).contains(u"201010060932"_s));
    // A deletion of a node the tree does not have changes nothing.
    QVERIFY(tree.applyNotification(TCommandInfo::categoryDeleted(u"gone"_s, u"spfl"_s, 0), 0));
    // None of the failed updates leaves a half-added node behind.
    QCOMPARE(dump(tree), u"(所有)\n  A\n"_s);
}

void TestFenLeiTree::deletedNodeGoneBeforeSelectionSignal_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("newCodes"); // the new selection's sub-category list at the signal; empty: no signal

    // A: A1 (A11), A2; B. The selection moves to the node before the deleted one, else the one after, else
    // the parent.
    QTest::newRow("only child, its parent becomes current")
        << u"a11"_s << u"a11"_s << u"(所有)\n  A\n    A1\n    A2\n  B\n"_s << u"'a1','a1'"_s;
    // The current node is not the deleted one but goes with it. The new selection has to lie
    // outside the whole removed branch: A1 is the first below A, so A2 after it is taken.
    QTest::newRow("selection below the deleted node")
        << u"a11"_s << u"a1"_s << u"(所有)\n  A\n    A2\n  B\n"_s << u"'a2','a2'"_s;
    QTest::newRow("top-level category with sub-categories") << u"a"_s << u"a"_s << u"(所有)\n  B\n"_s << u"'b','b'"_s;
    QTest::newRow("another node: the selection stays")
        << u"b"_s << u"a1"_s << u"(所有)\n  A\n    A2\n  B\n"_s << QString();
}

void TestFenLeiTree::deletedNodeGoneBeforeSelectionSignal()
{
    QFETCH(QString, current);
    QFETCH(QString, deleted);
    // Named `tree` after its data column, so the widget is called `t` here.
    QFETCH(QString, tree);
    QFETCH(QString, newCodes);
    TFenLeiTree t;
    t.FlTb = u"spfl"_s;
    t.fillFromPacket(categoryPacket({{u"a"_s, u"A"_s, {}},
                                     {u"a1"_s, u"A1"_s, u"a"_s},
                                     {u"a11"_s, u"A11"_s, u"a1"_s},
                                     {u"a2"_s, u"A2"_s, u"a"_s},
                                     {u"b"_s, u"B"_s, {}}}));
    t.setCurrentItem(t.findByCode(current));
    // What a listener sees of the tree when the selection signal reaches it.
    QStringList seen;
    // A failing check inside the lambda leaves just the lambda. `seen` then stays empty, and the
    // size check further down does not pass either.
    connect(&t, &TFenLeiTree::currentCategoryChanged, &t, [&](QTreeWidgetItem *item) {
        QVERIFY(item);
        // A listener builds its query from the sub-category codes at this moment. If the node
        // still hung in the tree, the list for A1 would read 'a1','a11','a1' and ask for records
        // of the deleted category.
        QCOMPARE(t.findByCode(deleted), nullptr);
        QCOMPARE(t.currentItem(), item);
        seen << TFenLeiTree::childCodes(item);
    });
    QVERIFY(t.applyNotification(TCommandInfo::categoryDeleted(deleted, u"spfl"_s, 0), 0));
    QCOMPARE(dump(t), tree);
    // When the deletion does not touch the selection there must be no signal, since the list on
    // display is still right.
    if (newCodes.isEmpty()) {
        QVERIFY(seen.isEmpty());
        QCOMPARE(t.currentCode(), current);
        return;
    }
    QCOMPARE(seen.size(), 1);
    QVERIFY(!seen.first().contains(QuotedStr(deleted)));
    // The list seen during the signal equals the one read afterwards, so the tree was already in
    // its final state when the signal went out.
    QCOMPARE(seen.first(), TFenLeiTree::childCodes(t.currentItem()));
    QCOMPARE(seen.first(), newCodes);
}

QTEST_MAIN(TestFenLeiTree)
#include "tst_fenleitree.moc"
