/*
 * Lets the operator pick one category from the tree of table FlTb, and add new ones when FlTjQx is
 * not 0. The first FormShow loads the tree and preselects SelectedFenLei; btnSelectClick stores
 * the code lists, sets HadSelected and closes. ChooseFenLeiTiaoJian wraps the whole sequence: it
 * sets the inputs, calls ChuShiZhi, shows the dialog modally and reads the result from the dialog
 * object, which outlives its window.
 */
#include "masterdata/tfrmfenleixuanze.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmFenLeiXuanZe::TfrmFenLeiXuanZe(QWidget *parent) : TFrmBase(parent)
{
    setWindowTitle(u"分类选择"_s);
    designedSize = QSize(420, 480);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    tv1 = new TFenLeiTree(this);

    pnlProgress = new QLabel(this);
    pnlProgress->setObjectName(u"pnlProgress"_s);
    pnlProgress->setAlignment(Qt::AlignCenter);
    pnlProgress->setWordWrap(true);
    QFont progressFont = pnlProgress->font();
    progressFont.setPointSizeF(progressFont.pointSizeF() * 1.6);
    progressFont.setBold(true);
    pnlProgress->setFont(progressFont);
    pnlProgress->setStyleSheet(u"color: red;"_s);
    pnlProgress->hide();

    btnSelect = new QPushButton(u"选择当前分类"_s, this);
    btnCancel = new QPushButton(u"取消并关闭"_s, this);
    btnAddSibling = new QPushButton(u"新增同级分类"_s, this);
    btnAddChild = new QPushButton(u"新增下级分类"_s, this);
    btnSelect->setObjectName(u"btnSelect"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnAddSibling->setObjectName(u"btnAddSibling"_s);
    btnAddChild->setObjectName(u"btnAddChild"_s);
    btnSelect->setDefault(true);
    // An auto-default button takes over the Enter key while it has focus; switching that off
    // leaves Enter to btnSelect.
    for (QPushButton *b : {btnCancel, btnAddSibling, btnAddChild})
        b->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton *b : {btnSelect, btnCancel}) {
        b->setMinimumSize(116, 30);
        buttons->addWidget(b);
    }
    buttons->addSpacing(16);
    for (QPushButton *b : {btnAddSibling, btnAddChild}) {
        b->setMinimumSize(116, 30);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(tv1, 1);
    left->addWidget(pnlProgress);

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    body->addLayout(left, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(lblTitle);
    layout->addLayout(body, 1);

    connect(btnSelect, &QPushButton::clicked, this, &TfrmFenLeiXuanZe::btnSelectClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        HadSelected = false;
        closeWindow(QDialog::Rejected);
    });
    connect(btnAddSibling, &QPushButton::clicked, this, [this] { btnAddClick(true); });
    connect(btnAddChild, &QPushButton::clicked, this, [this] { btnAddClick(false); });
}

TfrmFenLeiXuanZe::~TfrmFenLeiXuanZe() = default;

void TfrmFenLeiXuanZe::ChuShiZhi()
{
    sName = u"FenLeiXuanZe"_s;
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

void TfrmFenLeiXuanZe::FormShow()
{
    if (!m_loaded)
        loadTree();
}

// Returns false with only the root in the tree when the query fails or brings no packet. m_loaded
// is set before the query, so showing the window again does not repeat the load, whether it
// succeeded or not.
bool TfrmFenLeiXuanZe::loadTree()
{
    m_loaded = true;
    tv1->FlTb = FlTb;
    tv1->FlSt = FlTb;
    tv1->originHandle = handle();
    // Without an add permission number the two buttons are hidden, so btnAddClick cannot be
    // reached from them.
    btnAddSibling->setVisible(FlTjQx != 0);
    btnAddChild->setVisible(FlTjQx != 0);

    pnlProgress->setText(u"正在取得分类树，已到到（0）个分类。"_s);
    pnlProgress->show();
    // The panel goes and the root opens whatever happens below.
    auto done = qScopeGuard([this] {
        pnlProgress->hide();
        if (QTreeWidgetItem *root = tv1->rootItem())
            root->setExpanded(true);
        // Runs on leaving the function, after any preselection below, so the root becomes current
        // only if nothing else is.
        if (!tv1->currentItem())
            tv1->setCurrentItem(tv1->rootItem());
        lblTitle->setText(windowTitle());
    });

    QList<DataPacket> data;
    // The sort order matters: fillFromPacket works in packet order and hangs a row under the root
    // when its parent has not come yet.
    if (!Dm1 || !Dm1->dmGetSj1({u"select * from "_s + FlTb + u" order by cc asc"_s}, Qx::WuXu, data) ||
        data.isEmpty()) {
        tv1->clearTree();
        return false;
    }
    // The count is repainted now and then, not after every category: painting dominates a large tree.
    QElapsedTimer sincePaint;
    sincePaint.start();
    auto progressText = [](int n) -> QString {
        return u"正在取得分类树，已到到（"_s + QString::number(n) + u"）个分类。"_s;
    };
    const int count = tv1->fillFromPacket(data.first(), [&](int n) {
        if (sincePaint.elapsed() < 100)
            return;
        pnlProgress->setText(progressText(n));
        // Lets the label repaint while holding back clicks and keys, which would otherwise reach a
        // half-built tree.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sincePaint.restart();
    });
    // The throttle above may have swallowed the last call, so the final count is set once more.
    pnlProgress->setText(progressText(count));
    // An empty or no longer existing code finds no node, and the selection stays as fillFromPacket
    // left it.
    if (QTreeWidgetItem *chosen = tv1->findByCode(SelectedFenLei)) {
        tv1->setCurrentItem(chosen);
        if (QTreeWidgetItem *p = chosen->parent())
            p->setExpanded(true);
        tv1->scrollToItem(chosen);
    }
    return true;
}

QString TfrmFenLeiXuanZe::selectedCode() const
{
    return tv1->currentCode();
}

QString TfrmFenLeiXuanZe::selectedPath() const
{
    return tv1->currentPath();
}

void TfrmFenLeiXuanZe::btnSelectClick()
{
    QTreeWidgetItem *node = tv1->currentItem();
    if (!node) {
        ShowTiShi(u"请选择一个类别"_s);
        return;
    }
    // For a category A with children B and C, FenLeiQuan holds the quoted codes A,B,C and
    // ChildFenLeiJi holds A,B,C,A. The root is accepted here as well; ChooseFenLeiTiaoJian is what
    // turns it down.
    ChildFenLeiJi = TFenLeiTree::childCodes(node);
    FenLeiQuan = TFenLeiTree::codeList(node);
    HadSelected = true;
    closeWindow(QDialog::Accepted);
}

// The tree's command asks for the name and writes the category; this method only adds the matching
// node, and only after the command has committed.
void TfrmFenLeiXuanZe::btnAddClick(bool sibling)
{
    QTreeWidgetItem *node = tv1->currentItem();
    if (!node)
        return;
    QString code, name;
    const bool added =
        sibling ? tv1->addSiblingCategory(FlTjQx, &code, &name) : tv1->addChildCategory(FlTjQx, &code, &name);
    if (!added)
        return;
    // The dialog puts the node in itself: it does not follow the notifications of other windows.
    QTreeWidgetItem *parent = sibling ? node->parent() : node;
    QTreeWidgetItem *item = tv1->addCategoryNode(parent, code, name);
    if (!sibling)
        node->setExpanded(true);
    tv1->setCurrentItem(item);
    tv1->scrollToItem(item);
}

// Returns true only for a real category. On cancel, or when the root was chosen, category keeps
// its old value, so the caller's previous filter stays in force.
bool ChooseFenLeiTiaoJian(QWidget *parent, const QString &table, TFenLeiTiaoJian &category)
{
    TfrmFenLeiXuanZe dlg;
    dlg.FlTb = table;
    dlg.SelectedFenLei = category.code;
    dlg.ChuShiZhi();
    dlg.showModalDialog(parent);
    if (!dlg.HadSelected)
        return false;
    // The root has no code.
    if (dlg.selectedCode().isEmpty()) {
        ShowTiShi(u"所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！"_s);
        return false;
    }
    category = {dlg.selectedCode(), dlg.selectedPath(), dlg.FenLeiQuan};
    return true;
}
