#pragma once

// 请选择打印模板: the template chooser. Before anything is printed the operator picks the template of the
// kind, the printer and the number of copies, and prints directly or previews. Templates can be added from a
// file, renamed and deleted here (permission 39). The chosen template is written to the working file.

#include "frame/tfrmbase.h"
#include "gateway/voclasses.h"

#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

class TfrmDanJuMuBanXuanZe : public TFrmBase
{
    Q_OBJECT
public:
    explicit TfrmDanJuMuBanXuanZe(QWidget *parent = nullptr);

    void ChuShiZhi() override;
    void FormShow() override;

    // Set by the caller before showing.
    QString MuBanLeiXin;
    // After the run.
    TMuBanXuanZeJieGuo XuanZeJieGuo = MbXzQx;
    QString MuBanMin;
    QString MubanFileName;
    int copies() const;
    // The list, printers and copies have been filled (the first tick of tmr1 has run).
    bool ListLoaded = false;

    bool GetMuBanList();
    bool GetDyMb();

    void tmr1Timer();
    void btn1Click(); // 打印
    void btn2Click(); // 取消
    void btn3Click(); // 预览
    void btn4Click(); // 删除模板
    void btn5Click(); // 加入模板
    void btn6Click(); // 修改名称

    QComboBox *Cbb1 = nullptr;
    QSpinBox *SEdt1 = nullptr;
    QListWidget *lst1 = nullptr;
    QPushButton *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr, *btn4 = nullptr, *btn5 = nullptr, *btn6 = nullptr;
    QLabel *pnl1 = nullptr;
    QLabel *lblTiShi = nullptr; // printing needs a printer, or the print system did not answer (shown only then)
    QTimer *tmr1 = nullptr;

private:
    // The checks and remembering that "打印" and "预览" share; false stops.
    bool choose(bool print);
    bool mayManage() const; // permission 39, with the refusal shown
    QString selectedName() const;
    QString section() const;
    bool m_printersInstalled = false;
    bool m_printersAnswered = true; // false: the print system did not answer in time
};

// What the operator chose for a kind: print or preview (MbXzQx when the chooser was cancelled), the template's
// name, its working file and the number of copies.
struct TMuBanXuanZe
{
    TMuBanXuanZeJieGuo way = MbXzQx;
    QString name;
    QString file;
    int copies = 1;
};

// Runs the chooser for `kind` modally over `parent` and returns the choice.
TMuBanXuanZe XuanZeMuBan(QWidget *parent, const QString &kind);
