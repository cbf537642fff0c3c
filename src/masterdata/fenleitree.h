#pragma once

#include "gateway/voclasses.h"

#include <QString>
#include <QTreeWidget>
#include <functional>

class DataPacket;

// 分类树: the category tree of one kind of master data (partners, goods, employees). The top-level node is
// the root "(所有)" (level 0, node data with an empty code); every category is a node whose data carries its
// code (lbbh). While a search result is shown, a top-level node "(查找结果)" without node data stands last.
//
// The tree also runs the four category commands of its table ("新建同级分类", "新建下级分类", "修改分类名称",
// "删除选中分类") with their input boxes, refusals, command batches and messages, and applies the category
// notifications (1131, 1132, 1133, 1147) of its table. Permissions are the caller's: each command takes the
// permission number it is sent with. The list window adds the popup, its enabling and the reloading.
class TFenLeiTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TFenLeiTree(QWidget *parent = nullptr);
    ~TFenLeiTree() override;

    static const QString RootText;   // "(所有)"
    static const QString SearchText; // "(查找结果)"

    // The category table: written to as FlTb, read from as FlSt (FlSt empty: the same as FlTb).
    QString FlTb;
    QString FlSt;
    // The window the commands' notifications come from (TCommandInfo::CtrlFormHandle).
    quintptr originHandle = 0;

    QString readName() const { return FlSt.isEmpty() ? FlTb : FlSt; }

    // --- building
    // Only the root, selected (the selection signal is suspended meanwhile).
    void clearTree();
    // The root, then every row of a "lbbh, lbmc, flbh[, cc]" packet in packet order under the node made for
    // its flbh, or under the root when there is none yet (a parent that comes later or not at all). The root
    // is expanded and, when nothing else is, selected. `progress`, when given, is called with the number of
    // categories read so far (every few rows and at the end). The selection signal is suspended meanwhile.
    // Returns the number of categories.
    int fillFromPacket(const DataPacket &packet, const std::function<void(int)> &progress = {});

    // --- nodes
    QTreeWidgetItem *rootItem() const; // null only while the tree is empty
    static bool isRoot(const QTreeWidgetItem *item);
    static bool isCategory(const QTreeWidgetItem *item);
    static bool isSearchNode(const QTreeWidgetItem *item);
    // The node data: the code in ID; empty for the root; an empty record for the search node or null.
    static TTvData_vo nodeData(const QTreeWidgetItem *item);
    static QString codeOf(const QTreeWidgetItem *item) { return nodeData(item).ID; }
    // The first node, depth-first in index order, whose code is `code`; null when none (or `code` empty).
    QTreeWidgetItem *findByCode(const QString &code) const;
    // The node's text preceded by each ancestor's text and a backslash: "(所有)\A\B".
    static QString pathOf(const QTreeWidgetItem *item);
    // The quoted code of `item` and of every descendant in pre-order, joined by ",".
    static QString codeList(const QTreeWidgetItem *item);
    // codeList, then "," and the quoted code of `item` once more: the list of an SQL "in (...)".
    static QString childCodes(const QTreeWidgetItem *item);
    // 0 for the root and the search node, 1 for a top-level category, parent's level + 1 below.
    static int levelOf(const QTreeWidgetItem *item);
    QString currentCode() const { return codeOf(currentItem()); }
    QString currentPath() const { return pathOf(currentItem()); }

    // A category node with code and name under `parent` (the root when null), kept before the search node.
    QTreeWidgetItem *addCategoryNode(QTreeWidgetItem *parent, const QString &code, const QString &name);

    // --- the search node
    // Appends "(查找结果)" at the top level unless it already stands last; returns it. Does not select it.
    QTreeWidgetItem *addSearchNode();
    // Deletes a "(查找结果)" node standing last; true when there was one.
    bool removeSearchNode();
    bool hasSearchNode() const;
    QTreeWidgetItem *searchNode() const;

    // --- the category commands on the current node. Each returns true when the command batch committed.
    // `newCode`/`newName`, when given, receive what was added.
    bool addSiblingCategory(int qx, QString *newCode = nullptr, QString *newName = nullptr); // 新建同级分类
    bool addChildCategory(int qx, QString *newCode = nullptr, QString *newName = nullptr);   // 新建下级分类
    bool renameCategory(int qx);                                                             // 修改分类名称
    // 删除选中分类: a category with its sub-categories and records, or (root, search node) every category
    // and every record of `zlTb`.
    bool deleteCategory(int qx, const QString &zlTb);

    // Applies 1131, 1132, 1133 and 1147 of this tree's table; `ownHandle` is the receiving window's handle
    // (a change it made itself expands the new node's parent). A 1133 that takes the current node (or one above
    // it) selects the node before the deleted one, else the one after, else its parent, and signals that once
    // the deleted node is gone. True when the notification was about this tree.
    bool applyNotification(const TCommandInfo &cmd, quintptr ownHandle);

    // A new category code: the local time "yyyyMMddhhmmsszzz" (17 digits). The process never hands out the
    // same code twice in a row: within one millisecond it waits for the next.
    static QString newCategoryCode();

    // --- the selection signal
    // While suspended, currentCategoryChanged is not emitted (nesting counts).
    void suspendSignals() { ++m_suspended; }
    void resumeSignals() { m_suspended = qMax(0, m_suspended - 1); }
    bool signalsSuspended() const { return m_suspended > 0; }
    class Suspend
    {
    public:
        explicit Suspend(TFenLeiTree *tree) : m_tree(tree) { m_tree->suspendSignals(); }
        ~Suspend() { m_tree->resumeSignals(); }
        Suspend(const Suspend &) = delete;
        Suspend &operator=(const Suspend &) = delete;

    private:
        TFenLeiTree *m_tree;
    };

signals:
    // The current node changed (not while suspended); `current` may be null while the tree is cleared.
    void currentCategoryChanged(QTreeWidgetItem *current);
    // After 1147 rebuilt the tree (the root is then current): the list reloads its page.
    void allCategoriesDeleted();

private:
    bool addCategory(bool sibling, int qx, QString *newCode, QString *newName);
    QTreeWidgetItem *newRoot();
    int m_suspended = 0;
};
