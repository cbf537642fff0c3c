#pragma once

#include "frame/tfrmbase.h"

class QLabel;
class QPushButton;
class TFenLeiTree;

// 分类选择: the modal category picker of one kind of master data. The caller sets FlTb, SelectedFenLei and,
// to offer adding categories, FlTjQx, runs it modally and reads HadSelected, selectedCode(), selectedPath()
// and ChildFenLeiJi (or FenLeiQuan):
//
//     TfrmFenLeiXuanZe dlg;
//     dlg.FlTb = u"spfl"_s;
//     dlg.SelectedFenLei = code;
//     dlg.ChuShiZhi();
//     dlg.showModalDialog(this);
//     if (dlg.HadSelected) { ... dlg.selectedCode(), dlg.selectedPath(), dlg.ChildFenLeiJi ... }
//
// The root "(所有)" can be picked: its code is empty and its path "(所有)". Callers that need a real
// category refuse it themselves.
class TfrmFenLeiXuanZe : public TFrmBase
{
    Q_OBJECT
public:
    explicit TfrmFenLeiXuanZe(QWidget *parent = nullptr);
    ~TfrmFenLeiXuanZe() override;

    void ChuShiZhi() override;
    void FormShow() override;

    // Set by the caller.
    QString FlTb;           // wldwfl, spfl or ygfl
    QString SelectedFenLei; // code to preselect (may be empty or stale)
    int FlTjQx = 0;         // permission number for adding categories; 0 hides the two add buttons
    // After the run.
    bool HadSelected = false;
    QString ChildFenLeiJi; // quoted codes of the picked category and its descendants (see TFenLeiTree::childCodes)
    QString FenLeiQuan;    // the same, each code once (TFenLeiTree::codeList)

    QString selectedCode() const;
    QString selectedPath() const;

    // Builds the tree from the database (done on first show; callable again). False when the query failed.
    bool loadTree();

    TFenLeiTree *tv1 = nullptr;
    QLabel *lblTitle = nullptr;           // takes the dialog caption
    QLabel *pnlProgress = nullptr;        // "正在取得分类树，已到到（n）个分类。" while loading
    QPushButton *btnSelect = nullptr;     // 选择当前分类
    QPushButton *btnCancel = nullptr;     // 取消并关闭
    QPushButton *btnAddSibling = nullptr; // 新增同级分类
    QPushButton *btnAddChild = nullptr;   // 新增下级分类

private:
    void btnSelectClick();
    void btnAddClick(bool sibling);
    bool m_loaded = false;
};

// The category of a condition ("按分类查看/统计"): the picker on `table` with `code` preselected; after a choice
// `code`, `path` and `list` (the quoted codes of the category and every one below it, each once) hold it and the
// result is true. The root "(所有)" is refused with its message and nothing changes.
struct TFenLeiTiaoJian
{
    QString code, path, list;
};
bool ChooseFenLeiTiaoJian(QWidget *parent, const QString &table, TFenLeiTiaoJian &category);
