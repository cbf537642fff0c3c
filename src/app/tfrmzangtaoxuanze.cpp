/*
 * Shows the catalogue of account sets in a grid and carries out the operator's choice on its
 * current row. ChuShiZhi() names the places for the settings and the column layout, which
 * FormShow() needs before it loads the layout and fills the list. Entering a set stores it in
 * CurZtInfo, sets HadSelect and closes the window as accepted; a refused entry leaves the window
 * open. When the list cannot be had at showing, the window closes itself as rejected.
 */
#include "app/tfrmzangtaoxuanze.h"

#include "app/tfrmzangtaoxinxi.h"
#include "widgets/datagrid.h"
#include "common/inifile.h"
#include "common/lbzdsets.h"
#include "frame/gridlayoutbinding.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Read from the file at every call, so each catalogue operation works with the settings as they
// are at that moment.
InstallSettings installSettings()
{
    return InstallSettings::load(IniFile(AppInfo.IniFile));
}

} // namespace

TFrmZangTaoXuanZe::TFrmZangTaoXuanZe(QWidget *parent) : TFrmBase(parent)
{
    setWindowTitle(u"账套选择"_s);
    designedSize = QSize(680, 380);

    DbGrd1 = new DataGrid(this);
    DbGrd1->setObjectName(u"DbGrd1"_s);
    Lbzd = new TGridLayoutBinding(DbGrd1, ZtlbLbzdSetPro, this);
    // Until the user has sized the columns, the creation time gets room for its date and time.
    Lbzd->adjustDefaults = [this](TCols_vo &cols) {
        // A negative index means the layout has no such column. Otherwise the column is only ever
        // widened: with a sample text 130 pixels wide the minimum is 146, so a width of 100
        // becomes 146 and one of 200 stays.
        const int jlrq = cols.IndexOfDbZdm(u"JLRQ"_s);
        if (jlrq >= 0 && !QFileInfo::exists(Lbzd->layoutFile()))
            cols.ColInfos[jlrq].Lk =
                qMax(cols.ColInfos[jlrq].Lk, fontMetrics().horizontalAdvance(u"2000-00-00 00:00:00"_s) + 16);
    };

    btn1 = new QPushButton(u"进入当前账套"_s, this);
    btn2 = new QPushButton(u"建立新的账套"_s, this);
    btn3 = new QPushButton(u"删除所选账套"_s, this);
    btn4 = new QPushButton(u"修改管理密码"_s, this);
    btn5 = new QPushButton(u"关闭"_s, this);
    btn1->setDefault(true);
    // Enter always enters the selected account set, whichever button was pressed last.
    for (QPushButton *b : {btn2, btn3, btn4, btn5})
        b->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton *b : {btn1, btn2, btn3, btn4}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    btn5->setMinimumHeight(30);
    buttons->addWidget(btn5);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // The stretch gives the grid all the extra width when the window grows; the button column
    // keeps its own.
    layout->addWidget(DbGrd1, 1);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn4Click);
    connect(btn5, &QPushButton::clicked, this, [this] { closeWindow(QDialog::Rejected); });
    // Activating a row in the grid takes the same path as the default button.
    connect(DbGrd1, &DataGrid::activated, this, &TFrmZangTaoXuanZe::btn1Click);
}

TFrmZangTaoXuanZe::~TFrmZangTaoXuanZe() = default;

// Needs AppInfo to be filled already. sName and fConfigPath make up the layout file's place in
// FormShow().
void TFrmZangTaoXuanZe::ChuShiZhi()
{
    sName = u"ztxzSname"_s;
    fIniFile = AppInfo.IniFile;
    fConfigPath = AppInfo.SetPath;
}

void TFrmZangTaoXuanZe::FormShow()
{
    // Has to precede load(); the width rule in adjustDefaults also asks for this file.
    Lbzd->setLayoutFile(fConfigPath, sName, u"dg1.db"_s);
    Lbzd->load();
    // The zero timer puts the closing off to the event loop, so FormShow() has returned before the
    // window goes.
    if (!FillDbGrd1()) {
        // Without a list there is nothing to choose: the start-up then ends the program.
        QTimer::singleShot(0, this, [this] { closeWindow(QDialog::Rejected); });
    }
}

// Dereferences Dm1 without a test; the callers check it first.
TCatalogue TFrmZangTaoXuanZe::catalogue() const
{
    // The catalogue connection opens with the first use and stays open for the session.
    return Dm1->ZangTaoLieBiao(installSettings());
}

// Only a failed listing shows a message here; a missing data module or a catalogue that does not
// open just returns false. Also used after creating a set, so it must work on a grid already
// filled.
bool TFrmZangTaoXuanZe::FillDbGrd1()
{
    DataPacket list;
    if (!Dm1)
        return false;
    TCatalogue con = catalogue();
    if (!con.open())
        return false;
    if (!con.GetZtList(list)) {
        ShowTiShi(u"取得账套列表失败!"_s);
        return false;
    }
    DbGrd1->setPacket(list);
    Lbzd->afterFill();
    // Deletes folders that the list does not name, so it may run only with a list that was really
    // read. After a failed listing an empty packet would make every folder look abandoned; the
    // early returns above prevent that.
    QingLiFeiQiWenJianJia(AppInfo, list);

    const int first = list.rowCount() > 0 ? 0 : -1;
    // Without a remembered choice the first account set is selected.
    const QString firstName = first >= 0 ? list.value(0, list.fieldIndex(u"ztm")).toString() : QString();
    // A copy of the key gets the first set's name as its default, leaving the shared key
    // untouched.
    IniKeyStr lastKey = SetIni::LastZangTao;
    lastKey.def = firstName;
    const QString last = lastKey.read(AppInfo.IniFile);
    // The remembered set may be gone. With sets A and B and B remembered, row 1 is chosen; if B
    // was deleted, row 0; with an empty list, -1, which selects nothing.
    const int row = DbGrd1->locate(u"ztm", last);
    DbGrd1->setCurrentRow(row >= 0 ? row : first);
    btn3->setEnabled(list.rowCount() > 0);
    return true;
}

// Gives an empty string when no row is selected.
QString TFrmZangTaoXuanZe::currentValue(QStringView field) const
{
    const int row = DbGrd1->currentRow();
    return row >= 0 ? DbGrd1->value(row, field).toString() : QString();
}

// Tries to enter the selected set. zt is a local, so a refused entry leaves CurZtInfo as it was.
void TFrmZangTaoXuanZe::btn1Click()
{
    if (DbGrd1->rowCount() == 0 || DbGrd1->currentRow() < 0) {
        ShowTiShi(u"没有登录的账套"_s);
        return;
    }
    TZtInfo zt;
    const TServerSet server = ZangTaoFuWuQi(currentValue(u"fwq"), currentValue(u"sjk"), currentValue(u"mbk"));
    if (!JinRuZangTao(AppInfo, currentValue(u"ztm"), currentValue(u"ztdir"), zt, server))
        return;
    CurZtInfo = zt;
    // Set before closing because the start-up reads it once the modal run has ended.
    HadSelect = true;
    closeWindow(QDialog::Accepted);
}

void TFrmZangTaoXuanZe::btn2Click()
{
    if (!Dm1)
        return;
    // The callback asks for the details when XinJianZangTao() wants them; returning false tells it
    // that the operator gave up. info is copied out while the dialog, a local, still exists.
    const bool created = catalogue().XinJianZangTao([this](TZtXinXi &info) {
        TFrmZangTaoXinXi dialog(window());
        dialog.exec();
        if (!dialog.HadSave)
            return false;
        info = dialog.info();
        return true;
    });
    if (created)
        FillDbGrd1();
}

// The set is deleted by its name, and its row leaves the grid only when that succeeded. Removing
// the one row spares reading the list again.
void TFrmZangTaoXuanZe::btn3Click()
{
    const int row = DbGrd1->currentRow();
    if (row < 0 || !Dm1)
        return;
    if (catalogue().SanCuZangTao(currentValue(u"ztm"))) {
        DbGrd1->removeRow(row);
        btn3->setEnabled(DbGrd1->rowCount() > 0);
    }
}

void TFrmZangTaoXuanZe::btn4Click()
{
    if (Dm1)
        catalogue().XiuGaiGuanLiMiMa();
}
