/*
 * Shows a category table as a tree and turns the user's edits into SQL. Adding, renaming and
 * deleting only write to the database through Dm1 with a TCommandInfo attached; they leave the
 * nodes alone. The nodes follow when applyNotification is handed such a notification, so a
 * window's own changes and those of other windows take the same path. Each node carries its kind
 * and, except for the search node, its code, and lookups go by these rather than by the text
 * shown. Steps that rebuild the tree hold a Suspend, so listeners do not hear of selections that
 * exist only halfway through.
 */
#include "masterdata/fenleitree.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QMutex>
#include <QThread>

#include <stdexcept>

using namespace Qt::StringLiterals;

// These texts are only for display and for pathOf. Nodes are told apart by KindRole, so a category
// that happens to bear the same name is not mistaken for the root.
const QString TFenLeiTree::RootText = u"(所有)"_s;
const QString TFenLeiTree::SearchText = u"(查找结果)"_s;

namespace {

// What a node is, kept in the node beside its code.
enum NodeKind
{
    // The kinds start at 1 because kindOf gives 0 for a null item and for a node without a kind.
    KindRoot = 1,
    KindCategory = 2,
    KindSearch = 3
};
constexpr int CodeRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

int kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, KindRole).toInt() : 0;
}

// The new node belongs to the caller until it is added to a parent or to the widget. The root gets
// an empty code, and the search node gets none, which also reads back as empty.
QTreeWidgetItem *makeNode(int kind, const QString &text, const QString &code = {})
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, kind);
    if (kind != KindSearch)
        item->setData(0, CodeRole, code);
    return item;
}

void logError(const QString &detail, qint64 errorNo)
{
    try {
        WriteLog(detail, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
        // A log that cannot be written loses the entry; the tree goes on.
    }
}

void showErrorAndLog(const QString &message, const QString &detail, qint64 errorNo)
{
    try {
        ShowErrorAndLog(message, detail, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
        // The box was shown; only the log entry is lost.
    }
}

// The first row of the first packet of a notification's contents; false when there is none to read.
bool firstRow(const TCommandInfo &cmd, DataPacket &packet, QString &why)
{
    // The emptiness test must come before first() below, which needs a list with at least one
    // element.
    if (!cmd.NeiRon.canConvert<QStringList>() || cmd.neiRonPackets().isEmpty()) {
        why = u"通知中没有数据包"_s;
        return false;
    }
    QString error;
    if (!DataPacket::fromXml(cmd.neiRonPackets().first(), packet, &error)) {
        why = u"数据包无法读取："_s + error;
        return false;
    }
    if (packet.rowCount() < 1 || packet.fieldIndex(u"lbmc") < 0) {
        why = u"数据包中没有分类"_s;
        return false;
    }
    return true;
}

} // namespace

TFenLeiTree::TFenLeiTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(u"tv1"_s);
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true); // keeps large trees quick to lay out
    setExpandsOnDoubleClick(true);
    // The selection signal is passed on only while no Suspend is active. Without this test,
    // clear() and setCurrentItem() during a rebuild would each reach the listeners.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!signalsSuspended())
            emit currentCategoryChanged(current);
    });
    clearTree();
}

TFenLeiTree::~TFenLeiTree() = default;

QTreeWidgetItem *TFenLeiTree::newRoot()
{
    return makeNode(KindRoot, RootText);
}

// Leaves the root alone in the tree and selected. The pause comes first because clear() already
// moves the current item.
void TFenLeiTree::clearTree()
{
    Suspend pause(this);
    clear();
    QTreeWidgetItem *root = newRoot();
    addTopLevelItem(root);
    setCurrentItem(root);
}

int TFenLeiTree::fillFromPacket(const DataPacket &packet, const std::function<void(int)> &progress)
{
    Suspend pause(this);
    clear();
    // The whole tree is built before it enters the widget: one insertion instead of one per category.
    QTreeWidgetItem *root = newRoot();
    const int fLbbh = packet.fieldIndex(u"lbbh");
    const int fLbmc = packet.fieldIndex(u"lbmc");
    const int fFlbh = packet.fieldIndex(u"flbh");
    const int rows = packet.rowCount();
    int count = 0;
    // A packet without lbbh or lbmc leaves just the root and a count of 0. A missing flbh is
    // tolerated and puts every category directly under the root.
    if (fLbbh >= 0 && fLbmc >= 0) {
        QHash<QString, QTreeWidgetItem *> byCode;
        byCode.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            const QString code = packet.value(r, fLbbh).toString();
            const QString parentCode = fFlbh >= 0 ? packet.value(r, fFlbh).toString() : QString();
            // Only rows already read are in byCode, so a parent has to come before its children.
            // Rows A (no parent), B (parent A) and C (parent X, not read yet) give A and C under
            // the root and B under A.
            QTreeWidgetItem *parent = parentCode.isEmpty() ? root : byCode.value(parentCode, root);
            QTreeWidgetItem *item = makeNode(KindCategory, packet.value(r, fLbmc).toString(), code);
            parent->addChild(item);
            // The first node of a code wins, as a lookup by code would find it.
            if (!byCode.contains(code))
                byCode.insert(code, item);
            // Progress is told at each full hundred and once more at the end: 250 rows report 100,
            // 200 and 250.
            ++count;
            if (progress && (count % 100 == 0))
                progress(count);
        }
    }
    addTopLevelItem(root);
    // The view keeps the expanded state, so this has no effect until the root has been added to
    // the widget.
    root->setExpanded(true);
    setCurrentItem(root);
    if (progress)
        progress(count);
    return count;
}

// Searches by kind instead of taking index 0, since categories and the search node can also stand
// at the top level. Gives null when there is no root.
QTreeWidgetItem *TFenLeiTree::rootItem() const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (kindOf(topLevelItem(i)) == KindRoot)
            return topLevelItem(i);
    return nullptr;
}

bool TFenLeiTree::isRoot(const QTreeWidgetItem *item)
{
    return kindOf(item) == KindRoot;
}

bool TFenLeiTree::isCategory(const QTreeWidgetItem *item)
{
    return kindOf(item) == KindCategory;
}

bool TFenLeiTree::isSearchNode(const QTreeWidgetItem *item)
{
    return kindOf(item) == KindSearch;
}

// Only ID is filled, with the node's code; Code and BeiZu stay empty. A null item or the search
// node gives an empty ID.
TTvData_vo TFenLeiTree::nodeData(const QTreeWidgetItem *item)
{
    TTvData_vo data;
    if (item)
        data.ID = item->data(0, CodeRole).toString();
    return data;
}

QTreeWidgetItem *TFenLeiTree::findByCode(const QString &code) const
{
    // The empty code stands for the top level and is what the root carries, so it matches no
    // category. Callers that mean the root must ask rootItem() instead.
    if (code.isEmpty())
        return nullptr;
    // Depth-first, children in index order, without recursion (deep trees are allowed).
    QList<QTreeWidgetItem *> stack;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.append(topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        if (isCategory(item) && item->data(0, CodeRole).toString() == code)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    return nullptr;
}

// Joins the texts from the top level down with backslashes: B below A below the root gives
// "(所有)\A\B".
QString TFenLeiTree::pathOf(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    QString path = item->text(0);
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        path = p->text(0) + u'\\' + path;
    return path;
}

// Gives the codes of the node and everything below it, quoted and separated by commas, ready for
// an SQL "in" list. The node itself comes first: A with children B and C gives the codes A, B, C.
QString TFenLeiTree::codeList(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    QStringList codes;
    QList<const QTreeWidgetItem *> stack{item};
    while (!stack.isEmpty()) {
        const QTreeWidgetItem *node = stack.takeLast();
        codes << QuotedStr(codeOf(node));
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.append(node->child(i));
    }
    return codes.join(u',');
}

QString TFenLeiTree::childCodes(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    return codeList(item) + u',' + QuotedStr(codeOf(item));
}

// Counts the ancestors, the root included, so a category directly under the root has level 1 and
// its child level 2. The root, the search node and null give 0.
int TFenLeiTree::levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item ? item->parent() : nullptr; p; p = p->parent())
        ++level;
    return isCategory(item) ? level : 0;
}

QTreeWidgetItem *TFenLeiTree::addCategoryNode(QTreeWidgetItem *parent, const QString &code, const QString &name)
{
    if (!parent)
        parent = rootItem();
    QTreeWidgetItem *item = makeNode(KindCategory, name, code);
    if (parent) {
        parent->addChild(item);
    } else {
        // No root (never built): the category stands at the top level, before the search node.
        QTreeWidgetItem *search = searchNode();
        // Appending after the search node would hide it from searchNode(), which looks only at the
        // last top-level item.
        insertTopLevelItem(search ? indexOfTopLevelItem(search) : topLevelItemCount(), item);
    }
    return item;
}

QTreeWidgetItem *TFenLeiTree::searchNode() const
{
    const int n = topLevelItemCount();
    QTreeWidgetItem *last = n > 0 ? topLevelItem(n - 1) : nullptr;
    return isSearchNode(last) ? last : nullptr;
}

bool TFenLeiTree::hasSearchNode() const
{
    return searchNode() != nullptr;
}

// Calling this again while the node exists gives back the same node, so there is at most one.
QTreeWidgetItem *TFenLeiTree::addSearchNode()
{
    if (QTreeWidgetItem *last = searchNode())
        return last;
    QTreeWidgetItem *item = makeNode(KindSearch, SearchText);
    addTopLevelItem(item);
    return item;
}

bool TFenLeiTree::removeSearchNode()
{
    QTreeWidgetItem *last = searchNode();
    if (!last)
        return false;
    // Deleting the item also takes it out of the widget. A pointer kept from addSearchNode() is
    // dangling afterwards.
    delete last;
    return true;
}

// The code is the local time to the millisecond, so 14:07:09.123 on 2024-03-05 gives
// 20240305140709123. The static last code, guarded by the mutex, makes a second call in the same
// millisecond wait for the clock to move on. This holds within one process only.
QString TFenLeiTree::newCategoryCode()
{
    static QMutex lock;
    static QString last;
    QMutexLocker locker(&lock);
    QString code = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmsszzz"_s);
    while (code == last) {
        QThread::usleep(100);
        code = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmsszzz"_s);
    }
    last = code;
    return code;
}

bool TFenLeiTree::addSiblingCategory(int qx, QString *newCode, QString *newName)
{
    return addCategory(true, qx, newCode, newName);
}

bool TFenLeiTree::addChildCategory(int qx, QString *newCode, QString *newName)
{
    return addCategory(false, qx, newCode, newName);
}

// Asks for a name and inserts the category beside or below the selected node. The new node is not
// created here but in applyNotification. newCode and newName are filled only on success; a
// cancelled or blank input gives false without a message.
bool TFenLeiTree::addCategory(bool sibling, int qx, QString *newCode, QString *newName)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return false;
    // The root has no siblings, but it can take children, so only the sibling case refuses it. The
    // search node is refused in both cases.
    if (sibling && (isRoot(node) || isSearchNode(node))) {
        ShowTiShi(u"此为系统分类，不可添加同级分类！"_s);
        return false;
    }
    if (!sibling && isSearchNode(node)) {
        ShowTiShi(u"此为查找结果，不可添加下级分类！"_s);
        return false;
    }
    QString name;
    if (!InputText(u"请输入分类名："_s, name, QChar(), 10))
        return false;
    name = name.trimmed();
    if (name.isEmpty())
        return false;

    // A sibling shares the node's parent (null for a top-level category); a child has the node as parent
    // (null under the root).
    const QString parentCode = sibling ? codeOf(node->parent()) : codeOf(node);
    // The level stored in cc agrees with levelOf(): with a level 1 category selected, a sibling
    // gets 1 and a child 2. A child of the root gets 0 + 1 = 1.
    const int level = sibling ? levelOf(node) : levelOf(node) + 1;
    const QString code = newCategoryCode();
    // A top-level category is stored with flbh null, which fillFromPacket reads back as an empty
    // parent code and puts under the root.
    const QString sql = u"insert into "_s + FlTb + u" (lbbh, lbmc, flbh, cc) values ("_s + QuotedStr(code) + u","_s +
                        QuotedStr(name) + u","_s + (parentCode.isEmpty() ? u"null"_s : QuotedStr(parentCode)) + u","_s +
                        QString::number(level) + u")"_s;
    // The row read back here travels in the notification's NeiRon, from which applyNotification
    // takes the code and name of the new node.
    const QStringList follow{u"select lbbh, lbmc, flbh, cc from "_s + FlTb + u" where lbbh = "_s + QuotedStr(code)};
    TDbError err;
    if (!Dm1 || !Dm1->dmExcSql({sql}, follow, err, TCommandInfo::categoryAdded(parentCode, FlTb, originHandle), qx)) {
        if (err.kind == TDbError::UniqueKey)
            ShowTiShi(sibling ? u"本级分类已存在相同的类别名称！"_s : u"同级分类下已存在相同的类别名称！"_s);
        else
            ShowTiShi(u"添加分类失败！"_s + err.text);
        return false;
    }
    ShowTiShi(u"分类添加成功！"_s);
    if (newCode)
        *newCode = code;
    if (newName)
        *newName = name;
    return true;
}

bool TFenLeiTree::renameCategory(int qx)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return false;
    if (!isCategory(node)) {
        ShowTiShi(u"此为系统分类，不可修改！"_s);
        return false;
    }
    const QString old = node->text(0);
    QString name = old;
    if (!InputText(u"请输入新分类名："_s, name, QChar(), 10))
        return false;
    name = name.trimmed();
    // A blank or unchanged name ends here, with no write and no notification.
    if (name.isEmpty() || name == old)
        return false;
    const QString code = codeOf(node);
    // Only the name is written. The code stays the same, so the flbh of the sub-categories still
    // points to this category.
    const QString sql =
        u"update "_s + FlTb + u" set lbmc = "_s + QuotedStr(name) + u" where lbbh = "_s + QuotedStr(code);
    const QStringList follow{u"select lbbh, lbmc, flbh, cc from "_s + FlTb + u" where lbbh = "_s + QuotedStr(code)};
    TDbError err;
    if (!Dm1 || !Dm1->dmExcSql({sql}, follow, err, TCommandInfo::categoryRenamed(code, FlTb, originHandle), qx)) {
        if (err.kind == TDbError::UniqueKey)
            ShowTiShi(u"同级分类下已存在相同的类别名称！"_s);
        else
            ShowTiShi(u"修改分类失败！"_s + err.text);
        return false;
    }
    ShowTiShi(u"分类修改成功！"_s);
    return true;
}

bool TFenLeiTree::deleteCategory(int qx, const QString &zlTb)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return false;
    QStringList cmds;
    TCommandInfo cmd;
    if (isCategory(node)) {
        if (!AskYesNo(u"执行此操作将删除所选中的分类、其子分类及对应分类下的所有资料，请谨慎操作！！！"_s))
            return false;
        const QString code = codeOf(node);
        // The statement names just the selected row, so the removal of the sub-categories and
        // records announced in the question depends on what the database does on this delete.
        cmds << u"delete from "_s + FlTb + u" where lbbh = "_s + QuotedStr(code);
        cmd = TCommandInfo::categoryDeleted(code, readName(), originHandle);
    } else {
        if (!AskYesNo(u"此为根分类，此操作将删除所有资料，请谨慎操作！"_s))
            return false;
        // Only this branch uses zlTb: categories and records are emptied by two statements in one
        // call.
        cmds << u"delete from "_s + FlTb << u"delete from "_s + zlTb;
        cmd = TCommandInfo::rootCategoryDeleted(readName(), originHandle);
    }
    TDbError err;
    // No follow-up SELECT is passed, because the handlers of the two deletions need only the code
    // and table name in the notification.
    if (!Dm1 || !Dm1->dmExcSql(cmds, QVariant(), err, cmd, qx)) {
        if (err.isException(DbException::CtrlMemberCanNotDelete))
            ShowTiShi(u"有员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"_s);
        else
            ShowTiShi(u"删除分类失败！"_s + err.text);
        return false;
    }
    ShowTiShi(u"分类删除成功！"_s);
    return true;
}

// True means the notification was for this tree's table, even when nothing could be updated, as
// with an unreadable packet or an unknown code. False means another table or another kind of
// message. Table names are compared without regard to case.
bool TFenLeiTree::applyNotification(const TCommandInfo &cmd, quintptr ownHandle)
{
    const QString table = readName();
    auto sameTable = [&](const QVariant &v) { return v.toString().compare(table, Qt::CaseInsensitive) == 0; };
    switch (cmd.MessageID) {
    case MsgCategoryAdded: {
        if (!sameTable(cmd.Par2))
            return false;
        DataPacket packet;
        QString why;
        if (!firstRow(cmd, packet, why)) {
            logError(u"新分类的数据包无法读取："_s + why, 201010052128);
            return true;
        }
        const QString parentCode = cmd.Par1.toString();
        // The empty code has to be handled apart, since findByCode gives null for it and a new
        // top-level category would be reported as having no parent.
        QTreeWidgetItem *parent = parentCode.isEmpty() ? rootItem() : findByCode(parentCode);
        if (!parent) {
            showErrorAndLog(u"有新分类加入，但在更新分类树时出错！"_s, u"找不到上级分类："_s + parentCode,
                            201010060932);
            return true;
        }
        addCategoryNode(parent, packet.value(0, u"lbbh").toString(), packet.value(0, u"lbmc").toString());
        // Only the window that made the change opens the parent to show the new node; elsewhere
        // the user's view is left as it was. The test for 0 is needed because a notification from
        // no window also carries 0.
        if (ownHandle != 0 && cmd.CtrlFormHandle == ownHandle)
            parent->setExpanded(true);
        return true;
    }
    case MsgCategoryRenamed: {
        if (!sameTable(cmd.Par2))
            return false;
        DataPacket packet;
        QString why;
        if (!firstRow(cmd, packet, why)) {
            logError(u"修改分类的数据包无法读取："_s + why, 201010052128);
            return true;
        }
        QTreeWidgetItem *node = findByCode(cmd.Par1.toString());
        if (!node) {
            showErrorAndLog(u"有分类被修改，但在更新分类树时出错！"_s, u"找不到分类："_s + cmd.Par1.toString(),
                            201010060932);
            return true;
        }
        // Changing the text in place keeps the node's position, children and selection.
        node->setText(0, packet.value(0, u"lbmc").toString());
        return true;
    }
    case MsgCategoryDeleted: {
        if (!sameTable(cmd.Par2))
            return false;
        QTreeWidgetItem *node = findByCode(cmd.Par1.toString());
        // A node that is already absent leaves nothing to do, so this is not reported as an error.
        if (!node)
            return true;
        // A selection on the node or below it moves to the node before it, else the one after it, else its
        // parent; the signal comes once the node is gone, so a listener reading the tree (the sub-category
        // list of the new selection) does not meet the deleted codes.
        bool selectionGoes = false;
        // Walks from the current item up to the top level; meeting the node on the way means the
        // selection is on it or inside its subtree.
        for (const QTreeWidgetItem *p = currentItem(); p && !selectionGoes; p = p->parent())
            selectionGoes = p == node;
        QTreeWidgetItem *next = nullptr;
        if (selectionGoes) {
            QTreeWidgetItem *parent = node->parent();
            const int count = parent ? parent->childCount() : topLevelItemCount();
            const int index = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
            auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
            // With siblings A, B and C, deleting B selects A and deleting A selects B; an only
            // child passes the selection to its parent. This has to be worked out before the
            // delete, while the node still has an index.
            next = index > 0 ? sibling(index - 1) : index + 1 < count ? sibling(index + 1) : parent;
        }
        {
            Suspend pause(this);
            // The delete takes the whole subtree along and makes the view choose a current item of
            // its own. The pause hides that choice until the intended one is set.
            delete node;
            if (selectionGoes)
                setCurrentItem(next ? next : rootItem());
        }
        // Sent by hand because the pause swallowed the ordinary signal. It stands outside the
        // block so that the pause has ended and the tree is complete again.
        if (selectionGoes)
            emit currentCategoryChanged(currentItem());
        return true;
    }
    case MsgRootCategoryDeleted: {
        // This message concerns no single category, so the table name is in Par1; the other three
        // carry a code there and the table in Par2.
        if (!sameTable(cmd.Par1))
            return false;
        {
            Suspend pause(this);
            clear();
            QTreeWidgetItem *root = newRoot();
            addTopLevelItem(root);
            setCurrentItem(root);
        }
        // Listeners hear of the emptied tree through this signal alone, since the move to the new
        // root happened under the pause.
        emit allCategoriesDeleted();
        return true;
    }
    default:
        return false;
    }
}
