/*
 * Takes a document window from construction to closing. The constructor builds the shared
 * controls, the concrete window hands over its number box and line grid, and FormShow loads the
 * layouts and dresses the window for its mode. A one-shot timer then fills the controls or fetches
 * a number, and records the result as unchanged. The save buttons meet in saveAndContinue, which
 * checks, writes the command batch, then audits and prints on request and either starts the next
 * document or closes. The key in fLSH ties these steps together: audit and print select the
 * document by it. Keys arrive through an application-wide event filter, requests for suggestions
 * as posted events.
 */
#include "tfrmdanjuxinxibase.h"

#include "shishitishi.h"
#include "sonhuodan.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "frame/textlimits.h"
#include "frame/windowhost.h"
#include "frame/windowkind.h"
#include "frame/wrappingrow.h"
#include "gateway/settingkeys.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "print/danjudayin.h"
#include "widgets/tmystringgrid2.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// registerEventType treats the number as a wish and returns another one when it is taken, so
// events must be posted and compared through these constants, not through the plain numbers. The
// values exist only at run time, which is why event() tests them with if and not with a switch.
const int TFrmDanJuXinXiBase::SpTiShiEvent = QEvent::registerEventType(QEvent::User + 1144);
const int TFrmDanJuXinXiBase::WldwTiShiEvent = QEvent::registerEventType(QEvent::User + 1145);

namespace {

// The key of a record registered during a save: the gateway's key of new records, which never repeats (the
// master-data forms take theirs the same way), so registrations in the same millisecond do not collide.
// Empty when none could be made (the gateway has logged why): the save is then refused, told by `keyMissing`,
// and nothing is registered under an empty key.
QString newRecordKey()
{
    return Dm1 ? Dm1->dmNewKey() : QString();
}

// True means the caller has to stop: the message has been shown, and each check below returns
// false straight after it.
bool keyMissing(const QString &key, const QString &what)
{
    if (!key.isEmpty())
        return false;
    ShowTiShi(u"无法为新的"_s + what + u"取得编号，单据未保存，请稍后再试！"_s);
    return true;
}

// Runs while the kind's base part is being initialised, so an incomplete kind ends construction
// before any control is made. Returns its argument, which lets it stand inside the initialiser
// list.
const TDanJuXinXiKind &checked(const TDanJuXinXiKind &k)
{
    const QStringView name = k.Name;
    RequireKindPiece(!k.Name.isEmpty(), name, u"Name");
    RequireKindPiece(!k.Caption.isEmpty(), name, u"Caption");
    RequireKindPiece(k.ZbzdSetPro && k.CbzdSetPro, name, u"ZbzdSetPro/CbzdSetPro");
    RequireKindPiece(!k.zTbName.isEmpty() && !k.zStName.isEmpty(), name, u"zTbName/zStName");
    RequireKindPiece(!k.cTbName.isEmpty() && !k.cStName.isEmpty(), name, u"cTbName/cStName");
    RequireKindPiece(!k.DanJuMuBanName.isEmpty(), name, u"DanJuMuBanName");
    RequireKindPiece(!k.WldwSsTsSName.isEmpty() && !k.SpSsTsSname.isEmpty(), name, u"WldwSsTsSName/SpSsTsSname");
    // A permission left at zero counts as a missing piece.
    RequireKindPiece(k.DjShQx && k.DjDyQx && k.DjTjQx && k.DjXgQx, name, u"DjShQx/DjDyQx/DjTjQx/DjXgQx");
    return k;
}

constexpr QKeyCombination PrintKey = Qt::CTRL | Qt::Key_P;

// A button's shortcut, shown in its tooltip. Set after its text: setting the text replaces the shortcut.
void setButtonKey(QPushButton *button, QKeyCombination key)
{
    const QKeySequence seq(key);
    button->setShortcut(seq);
    button->setToolTip(button->text() + u" ("_s + seq.toString(QKeySequence::NativeText) + u")"_s);
}

} // namespace

TFrmDanJuXinXiBase::TFrmDanJuXinXiBase(const TDanJuXinXiKind &kind, QWidget *parent)
    : TFrmBase(parent), TDanJuXinXiKind(checked(kind))
{
    nameAccountSetWindow(Caption, Name);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    pnl1 = new QWidget(this);
    auto *titleRow = new QHBoxLayout(pnl1);
    titleRow->setContentsMargins(4, 2, 4, 2);
    lbl1 = new QLabel(pnl1);
    QFont f = lbl1->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lbl1->setFont(f);
    lblcap = new QLabel(pnl1);
    lblcap->hide();
    titleRow->addWidget(lbl1);
    titleRow->addStretch();
    titleRow->addWidget(lblcap);
    main->addWidget(pnl1);

    // The middle scrolls when the window is lower than its fields and lines need (a small screen, a large
    // scaling); the title and the buttons stay in reach.
    auto *middle = new QScrollArea(this);
    middle->setObjectName(u"middle"_s);
    middle->setFrameShape(QFrame::NoFrame);
    middle->setWidgetResizable(true);
    // Made without a parent because setWidget passes it to the scroll area, which owns it from
    // then on.
    pnl3 = new QWidget;
    middle->setWidget(pnl3);
    main->addWidget(middle, 1);

    // The options and the buttons: the buttons go under the options when the window is too narrow for both.
    pnl2 = new TWrappingRow(this);
    QWidget *options = pnl2->first();
    auto *bottom = new QHBoxLayout(options);
    bottom->setContentsMargins(0, 0, 0, 0);
    chkAfterSaveAdd = new QCheckBox(u"保存后不关闭继续添加新记录"_s, options);
    grpQiDon = new QGroupBox(u"下次启动方式"_s, options);
    auto *qd = new QHBoxLayout(grpQiDon);
    qd->setContentsMargins(6, 0, 6, 0);
    RBtnBqck = new QRadioButton(u"标签窗口"_s, grpQiDon);
    RBtnDhkck = new QRadioButton(u"对话窗口"_s, grpQiDon);
    qd->addWidget(RBtnBqck);
    qd->addWidget(RBtnDhkck);
    QWidget *buttons = pnl2->second();
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    btn1 = new QPushButton(u"保存"_s, buttons);
    btn3 = new QPushButton(u"保存/审核"_s, buttons);
    btn4 = new QPushButton(u"保存/审核/打印"_s, buttons);
    btn2 = new QPushButton(u"取消"_s, buttons);
    for (QPushButton *b : {btn1, btn3, btn4, btn2}) {
        // In a dialog an auto-default button can be pressed by Enter from another control. Here
        // Enter is to move the focus, see KeyPreview.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    // The keyboard finishes a note from wherever the focus is, the line grid included.
    setButtonKey(btn1, Qt::CTRL | Qt::Key_S);
    setButtonKey(btn3, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    setButtonKey(btn4, PrintKey);
    bottom->addWidget(grpQiDon);
    bottom->addWidget(chkAfterSaveAdd);
    buttonRow->addWidget(btn1);
    buttonRow->addWidget(btn3);
    buttonRow->addWidget(btn4);
    buttonRow->addWidget(btn2);
    main->addWidget(pnl2);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFrmDanJuXinXiBase::firstTick);

    connect(btn1, &QPushButton::clicked, this, &TFrmDanJuXinXiBase::btn1Click);
    connect(btn3, &QPushButton::clicked, this, &TFrmDanJuXinXiBase::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TFrmDanJuXinXiBase::btn4Click);
    connect(btn2, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Stores the choice at the click and not only at closing. The clicked signal comes from the
    // operator alone, so the setChecked in FormShow writes nothing. Without a section name there
    // is nowhere to write.
    auto writeModal = [this] {
        if (!sName.isEmpty())
            SetIni::IsShowModal.write(fIniFile, sName, RBtnDhkck->isChecked());
    };
    connect(RBtnBqck, &QRadioButton::clicked, this, writeModal);
    connect(RBtnDhkck, &QRadioButton::clicked, this, writeModal);

    // Both lists are children of the window, so a search through its children or a key in one of
    // them also meets the window's own code. SetSelfReadOnly, DelSelfText and eventFilter
    // therefore leave them out by isAncestorOf.
    WldwSsTs = new TFrmWangLaiDanWeiShiShiTiShi(this);
    WldwSsTs->hide();
    SpSsTs = new TFrmSangPinShiShiTiShi(this);
    SpSsTs->hide();

    // Keys reach the window before its controls.
    qApp->installEventFilter(this);
}

TFrmDanJuXinXiBase::~TFrmDanJuXinXiBase()
{
    // The filter reads the two suggestion lists, and child widgets are destroyed only after this
    // destructor, so it has to be gone by then.
    qApp->removeEventFilter(this);
}

// Before setNumberAndLines has run there is no binding, and the caller gets the fallback set
// m_noLines. The reference is valid, but what is written into it is not carried over to the
// binding later.
TCols_vo &TFrmDanJuXinXiBase::Cbzd()
{
    return m_lineLayout ? m_lineLayout->cols() : m_noLines;
}

const TCols_vo &TFrmDanJuXinXiBase::Cbzd() const
{
    return m_lineLayout ? m_lineLayout->cols() : m_noLines;
}

void TFrmDanJuXinXiBase::setNumberAndLines(QLineEdit *number, TMyStringGrid2 *grid)
{
    fDjBhEdt = number;
    m_lines = grid;
    // The binding is made on the first call only and stays with that grid, so the concrete window
    // has to pass its final grid the first time.
    if (!m_lineLayout)
        m_lineLayout = new TGridLayoutBinding(grid, CbzdSetPro, this);
}

QString TFrmDanJuXinXiBase::operatorName()
{
    return CurUser.Name;
}

// Queued, so the close runs from the event loop once the current handler has returned, and not
// underneath it. Code after a call to this still runs in an open window. The request is dropped if
// the window is destroyed first.
void TFrmDanJuXinXiBase::postClose()
{
    m_closing = true;
    QMetaObject::invokeMethod(
        this, [this] { closeWindow(); }, Qt::QueuedConnection);
}

void TFrmDanJuXinXiBase::ChuShiUi()
{
    WldwSsTs->sName = WldwSsTsSName;
    SpSsTs->sName = SpSsTsSname;
}

void TFrmDanJuXinXiBase::FormShow()
{
    RequireKindPiece(fDjBhEdt && m_lineLayout, Name, u"setNumberAndLines");
    (fIsShowModal ? RBtnDhkck : RBtnBqck)->setChecked(true);

    m_lineLayout->setLayoutFile(fConfigPath, sName, u"db2.db"_s);
    m_lineLayout->load();
    // Fills the header column set. Its select list is what the refresh after an audit and the
    // print query are built from.
    ZbzdSetPro(Zbzd);
    // A line's texts take in what their columns hold.
    const QHash<QString, int> lengths = ColumnTextLengths(cTbName);
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        m_lines->SetFieldMaxLength(it.key(), it.value());

    // Has to come before the ChuShiHua calls further down, because it gives the two lists the
    // section names they work under.
    ChuShiUi();

    chkAfterSaveAdd->setChecked(SetIni::ChkAfterSaveAdd.read(fIniFile, sName, SetIni::ChkAfterSaveAddDefault) != 0);

    QString caption = windowTitle();
    switch (DanJuXianShiFangShi) {
    case XsTianJia:
    case XsFuZhiTianJia:
        caption += u" @ 添加"_s;
        break;
    case XsCaKan:
        // Viewing turns btn4 into the plain print button; btn4Click looks at the same mode to tell
        // printing from saving. The cancel button stays as it is.
        caption += u" @ 查看"_s;
        btn1->hide();
        btn3->hide();
        chkAfterSaveAdd->hide();
        btn4->setText(u"打印"_s);
        setButtonKey(btn4, PrintKey); // a new text drops the button's key
        SetSelfReadOnly();
        break;
    case XsXiuGai:
        caption += u" @ 修改"_s;
        chkAfterSaveAdd->hide();
        break;
    // An unknown mode returns before Timer1 is started, so nothing is loaded and no number is
    // fetched for a window that is about to close.
    default:
        ShowTiShi(u"载入参数选项错误！"_s);
        postClose();
        return;
    }
    setWindowTitle(caption);

    WldwSsTs->ChuShiHua();
    WldwSsTs->SetUi();
    SpSsTs->ChuShiHua();
    SpSsTs->SetUi();
    lbl1->setText(caption);
    // Puts loading off until FormShow has returned to the event loop; firstTick does the rest.
    Timer1->start(1);
}

// The order matters for a mode that both loads and adds: the record is filled in first, then
// newNumber overwrites the loaded number with a fresh one. markUnchanged comes last so that
// neither step counts as an edit by the operator. If loading or numbering fails, the close is
// already posted and no state is recorded.
void TFrmDanJuXinXiBase::firstTick()
{
    Timer1->stop();
    if (LoadsRecord(DanJuXianShiFangShi)) {
        if (!FillCtrls()) {
            postClose();
            return;
        }
    }
    if (IsAdding(DanJuXianShiFangShi)) {
        if (!newNumber())
            return;
    }
    if (DanJuXianShiFangShi != XsCaKan)
        markUnchanged();
}

// SetSaveSql also runs here, when nothing is being saved, so an implementation should only read
// the controls and build text. An open cell editor is closed first, since its text would otherwise
// be absent from the commands.
QString TFrmDanJuXinXiBase::EditedState()
{
    if (m_lines && m_lines->EditorMode())
        m_lines->SetEditorMode(false);
    return SetSaveSql().join(u'\n');
}

QString TFrmDanJuXinXiBase::DiscardQuestion() const
{
    return u"当前单据尚未保存，确定放弃修改吗？"_s;
}

// Used for the first number and again after each save that continues. On an empty answer it shows
// the message and posts the close itself, so callers only have to stop when it returns false.
bool TFrmDanJuXinXiBase::newNumber()
{
    const QString bh = Dm1 ? Dm1->dmGetNewBianHao(zStName) : QString();
    if (bh.isEmpty()) {
        ShowTiShi(u"取得新单据编号失败！"_s);
        postClose();
        return false;
    }
    fDjBhEdt->setText(bh);
    fDjBhEdt->setReadOnly(true);
    return true;
}

// Finds the controls by their writable readOnly property and not by class, so line edits, spin
// boxes and text edits are all covered. Controls without such a property, such as check boxes and
// buttons, stay usable.
void TFrmDanJuXinXiBase::SetSelfReadOnly()
{
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (WldwSsTs->isAncestorOf(w) || SpSsTs->isAncestorOf(w))
            continue;
        const int idx = w->metaObject()->indexOfProperty("readOnly");
        if (idx >= 0 && w->metaObject()->property(idx).isWritable())
            w->setProperty("readOnly", true);
    }
}

// Empties line edits only. Cells of the line grid and other kinds of control keep their content
// unless the concrete window overrides this.
void TFrmDanJuXinXiBase::DelSelfText()
{
    const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        if (WldwSsTs->isAncestorOf(e) || SpSsTs->isAncestorOf(e))
            continue;
        // Boxes inside other editors (spin boxes, combo boxes, the grid's cell editor) are not the window's.
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        // A cell editor sits on the grid's viewport, so the grid is its grandparent, not its
        // parent.
        if (e->parentWidget() && qobject_cast<TMyStringGrid2 *>(e->parentWidget()->parentWidget()))
            continue;
        e->clear();
    }
}

// A foreign key error gets its own wording only for the two tables named here. One on any other
// table falls through to the general message with the store's text in lower case.
QString TFrmDanJuXinXiBase::SaveErrorMessage(const TDbError &err)
{
    if (err.kind == TDbError::ForeignKey && err.table == u"ygzl"_s)
        return u"经手人不存在！"_s;
    if (err.kind == TDbError::ForeignKey && err.table == u"wldwzl"_s)
        return u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s;
    if (err.kind == TDbError::UniqueKey)
        return u"单据编号重复！"_s;
    return u"保存到数据库失败！"_s + err.text.toLower();
}

void TFrmDanJuXinXiBase::ExecuteCmd(const TCommandInfo &cmd)
{
    if (cmd.MessageID != MsgSettingsChanged)
        return;
    // The sets keep every entry's position; the grid's columns stay as they are (widths and order are taken
    // from the grid when the layout is saved).
    if (m_lineLayout)
        CbzdSetPro(m_lineLayout->cols());
    ZbzdSetPro(Zbzd);
}

bool TFrmDanJuXinXiBase::SaveToDb()
{
    // Both lists are built before the gateway is called, so they describe the controls as they are
    // at the click.
    const QStringList cmds = SetSaveSql();
    const QStringList follow = SetCmdSql();
    const bool modifying = DanJuXianShiFangShi == XsXiuGai;
    TCommandInfo cmd;
    cmd.MessageID = modifying ? MsgRecordChanged : MsgRecordAdded;
    cmd.Par1 = zStName;
    cmd.CtrlFormHandle = CmdFormHwnd;
    // The permission sent along follows the mode: the change permission when modifying, otherwise
    // the add permission.
    const int qx = modifying ? DjXgQx : DjTjQx;
    TDbError err;
    bool ok = false;
    // An insert leaves the new document's key in fLSH. The audit and the print that may follow
    // depend on it; an update uses the key the window was opened with.
    if (IsAdding(DanJuXianShiFangShi))
        ok = Dm1->dmDjbcA(cmds, follow, fLSH, err, zStName, cmd, qx);
    else
        ok = Dm1->dmDjBcU(cmds, follow, err, fLSH, zStName, cmd, qx);
    if (ok) {
        ShowTiShi(u"保存成功！"_s);
        return true;
    }
    ShowTiShi(SaveErrorMessage(err));
    return false;
}

// Audits the stored document, so it must follow a successful save. ErStr is written only when the
// result is false.
bool TFrmDanJuXinXiBase::DanJuSenHe(QString &ErStr)
{
    if (!CurUser.GetQuanXian(DjShQx)) {
        ErStr = u"当前用户没有“"_s + QxName(DjShQx) + u"”权限！"_s;
        return false;
    }
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordChanged;
    cmd.Par1 = zStName;
    cmd.CtrlFormHandle = CmdFormHwnd;
    // Reads the document's row again through the header view, with the columns of Zbzd, so the
    // notification can carry the row as it is after the audit.
    const QStringList follow{Zbzd.GetSql() + u" from "_s + zStName + u" where lsh = "_s + QuotedStr(fLSH)};
    QString err;
    if (!Dm1->dmDjsh(DjShQx, err, follow, 1, cmd, zTbName, fLSH)) {
        ErStr = err;
        return false;
    }
    return true;
}

bool TFrmDanJuXinXiBase::DanJuDaYin(QString &)
{
    TDanJuDaYinArgs args;
    args.muBanName = DanJuMuBanName;
    args.qx = DjDyQx;
    args.zSelect = Zbzd.GetSql();
    args.zStName = zStName;
    args.cSelect = Cbzd().GetSql();
    args.cStName = cStName;
    args.lsh = fLSH;
    // The leading :: picks the free function. Without it the name would mean this method, whose
    // parameters differ.
    return ::DanJuDaYin(this, args);
}

// A failed check or save returns at once and leaves the window open with its content. From the
// successful save on the document exists, so a failed audit is only reported and skips the print;
// the window still goes on to the next document or closes.
void TFrmDanJuXinXiBase::saveAndContinue(bool audit, bool print)
{
    if (!BeforeSaveCheck())
        return;
    if (!SaveToDb())
        return;
    // The stored content becomes the unchanged state, so closing afterwards does not find unsaved
    // edits.
    markUnchanged();
    if (audit) {
        QString err;
        if (!DanJuSenHe(err)) {
            ShowTiShi(u"单据已保存成功，但审核时失败！如需审核请到单据管理窗口找到本单据进行审核。错误："_s + err);
        } else if (print) {
            QString ignored;
            DanJuDaYin(ignored);
        }
    }
    // The mode has to be tested too: FormShow sets the box from the stored choice even when
    // modifying, where it is hidden, so it can be ticked without the operator seeing it.
    if (chkAfterSaveAdd->isChecked() && IsAdding(DanJuXianShiFangShi)) {
        DelSelfText();
        // If no number came, newNumber has already posted the close, so there is nothing more to
        // do here.
        if (newNumber())
            markUnchanged();
        return;
    }
    postClose();
}

void TFrmDanJuXinXiBase::btn1Click()
{
    saveAndContinue(false, false);
}

void TFrmDanJuXinXiBase::btn3Click()
{
    saveAndContinue(true, false);
}

void TFrmDanJuXinXiBase::btn4Click()
{
    if (DanJuXianShiFangShi == XsCaKan) {
        QString ignored;
        // The window closes only when printing reports success; otherwise it stays open for
        // another try.
        if (DanJuDaYin(ignored))
            postClose();
        return;
    }
    saveAndContinue(true, true);
}

void TFrmDanJuXinXiBase::writeChoices()
{
    // Writes once per window, however often closing is asked for. A window without a section name
    // has nowhere to store its choices.
    if (m_choicesWritten || sName.isEmpty())
        return;
    m_choicesWritten = true;
    SetIni::ChkAfterSaveAdd.write(fIniFile, sName, chkAfterSaveAdd->isChecked() ? 1 : 0);
    SetIni::IsShowModal.write(fIniFile, sName, RBtnDhkck->isChecked());
}

bool TFrmDanJuXinXiBase::FormCloseQuery()
{
    writeChoices();
    return true;
}

// --- master-data checks

bool TFrmDanJuXinXiBase::JianCaJinSouRen(QLineEdit *EdtJinSouRen, QLineEdit *EdtJinSouRenId)
{
    // With automatic registration switched off the name is accepted as typed, and the id box is
    // not touched.
    if (!CurXtszInfo.ZiDonJiXinYuanGon)
        return true;
    const QString name = EdtJinSouRen->text();
    const QString sql = u"select id, ygxm from ygzl where ygxm = "_s + QuotedStr(name);
    QList<DataPacket> data;
    // A lookup that fails is reported but does not hold up the save, hence the true.
    if (!Dm1->dmGetSj1({sql}, Qx::WuXu, data) || data.isEmpty()) {
        ShowTiShi(u"检查经手人资料情况失败！"_s);
        return true;
    }
    // Exactly one row counts as known, and its id goes into the id box. Any other count goes on to
    // registering the name.
    if (data[0].rowCount() == 1) {
        if (EdtJinSouRenId)
            EdtJinSouRenId->setText(data[0].value(0, u"id").toString());
        return true;
    }
    const QString key = newRecordKey();
    if (keyMissing(key, u"经手人资料"_s))
        return false;
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordAdded;
    cmd.Par1 = u"ygzl"_s;
    cmd.CtrlFormHandle = handle();
    QString err;
    if (!Dm1->dmExcSql({u"insert into ygzl(id, ygxm) values ("_s + QuotedStr(key) + u","_s + QuotedStr(name) + u")"_s},
                       QStringList{sql}, err, cmd, Qx::YuanGonTianJia)) {
        ShowTiShi(u"添加员工资料失败！"_s + err);
    } else if (EdtJinSouRenId) {
        // The new key is shown only after the insert has succeeded; after a failure the id box
        // keeps what it had.
        EdtJinSouRenId->setText(key);
    }
    return true;
}

bool TFrmDanJuXinXiBase::JianCaWangLaiDanWei(TWldwInfo &Wldw, const QString &LeiXin)
{
    if (!CurXtszInfo.ZiDonJiXinDanWei)
        return true;
    const QString sql = u"select id, dwmc from wldwzl where dwmc = "_s + QuotedStr(Wldw.dwmc);
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1({sql}, Qx::WuXu, data) || data.isEmpty()) {
        ShowTiShi(u"检查"_s + LeiXin + u"资料情况失败！"_s);
        return true;
    }
    if (data[0].rowCount() == 1) {
        Wldw.id = data[0].value(0, u"id").toString();
        return true;
    }
    // Set before the insert because the insert statement uses it. The caller's record keeps this
    // key even when the insert fails, and the method still returns true.
    Wldw.id = newRecordKey();
    if (keyMissing(Wldw.id, LeiXin))
        return false;
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordAdded;
    cmd.Par1 = u"wldwzl"_s;
    cmd.CtrlFormHandle = handle();
    QString err;
    const QString insert = u"insert into wldwzl(id, dwmc, lxr, lxdh, lxdz) values ("_s + QuotedStr(Wldw.id) + u","_s +
                           QuotedStr(Wldw.dwmc) + u","_s + QuotedStr(Wldw.lxr) + u","_s + QuotedStr(Wldw.lxdh) +
                           u","_s + QuotedStr(Wldw.lxdz) + u")"_s;
    if (!Dm1->dmExcSql({insert}, QStringList{sql}, err, cmd, Qx::KeHuTianJia))
        ShowTiShi(u"添加不存在的"_s + LeiXin + u"资料失败！"_s + err);
    return true;
}

bool TFrmDanJuXinXiBase::JianCaSangPin(TMyStringGrid2 *grid)
{
    // With the setting off, the two checks on the lines below, a quantity other than zero and at
    // least one goods, are not made here either.
    if (!CurXtszInfo.ZiDonJiXinSangPin)
        return true;
    struct Goods
    {
        QString spmc, xhgg, dw;
    };
    QList<Goods> goods;
    QStringList queries;
    const int cSpmc = grid->columnOfField(u"SPMC"), cSl = grid->columnOfField(u"SL");
    const int cXhgg = grid->columnOfField(u"XHGG"), cDw = grid->columnOfField(u"DW");
    // A column the grid does not have reads as empty text. Without the name column every row is
    // thus skipped, and the document is refused for having no goods.
    auto cell = [grid](int col, int row) { return col >= 0 ? grid->Cells(col, row) : QString(); };
    // Row 0 is passed over, so r is both the grid row and the line number shown in the message.
    // Rows without a goods name are ignored, whatever else they hold.
    for (int r = 1; r < grid->RowCount(); ++r) {
        const QString spmc = cell(cSpmc, r);
        if (spmc.isEmpty())
            continue;
        if (ShdMoney::toNumber(cell(cSl, r).trimmed()).isZero()) {
            ShowTiShi(u"第"_s + QString::number(r) + u"行商品数量不能为0!"_s);
            return false;
        }
        Goods g{spmc, cXhgg > 0 ? grid->Cells(cXhgg, r) : QString(), cDw > 0 ? grid->Cells(cDw, r) : QString()};
        // The query text doubles as the identity of a goods: name and model, not the unit. Two
        // lines that differ only in their unit therefore share one question.
        queries << u"select id, spmc, xhgg, dw from spzl where spmc = "_s + QuotedStr(g.spmc) + u" and xhgg = "_s +
                       QuotedStr(g.xhgg);
        goods << g;
    }
    if (goods.isEmpty()) {
        ShowTiShi(u"至少有一个商品条目！"_s);
        return false;
    }
    // Each line's question is "how many goods have this name and model" (exactly one: known). Lines of the
    // same goods ask it once; the distinct questions go as counts joined by "union all", up to 100 to a
    // statement (one statement is prepared instead of one per line), all in one batch. Every line gets its own
    // answer, so two lines of a missing goods still register it twice, as each line is checked on its own.
    QStringList distinct;
    // For each line, the index of its question in `distinct`. Lines A, B, A give the questions A,
    // B and the indexes 0, 1, 0.
    QList<int> answerOf;
    answerOf.reserve(queries.size());
    QHash<QString, int> seen;
    for (const QString &q : std::as_const(queries)) {
        auto it = seen.constFind(q);
        if (it == seen.cend()) {
            it = seen.insert(q, int(distinct.size()));
            distinct << q;
        }
        answerOf << *it;
    }
    constexpr int PerStatement = 100;
    QStringList batch;
    for (int k = 0; k < distinct.size(); ++k) {
        // Reuses the condition from the first " where " on. The text before it is fixed, so a
        // goods name containing that word cannot shift the cut. J carries the question's number,
        // because the rows of a union have no promised order.
        const QString branch = u"select "_s + QString::number(k) + u" as J, count(*) as N from spzl"_s +
                               distinct[k].mid(distinct[k].indexOf(u" where "_s));
        // With 250 questions, k = 0, 100 and 200 each start a statement, giving three with 100,
        // 100 and 50 branches. J runs on across them from 0 to 249.
        if (k % PerStatement == 0)
            batch << branch;
        else
            batch.last() += u" union all "_s + branch;
    }
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1(batch, Qx::WuXu, data) || data.size() != batch.size()) {
        ShowTiShi(u"检查商品资料情况时失败！"_s);
        return true;
    }
    // Starts at zero, so a question without an answer row is treated like a goods that does not
    // exist.
    QList<qint64> found(distinct.size(), 0);
    for (const DataPacket &p : std::as_const(data))
        for (int r = 0; r < p.rowCount(); ++r) {
            const int k = p.value(r, 0).toInt();
            if (k >= 0 && k < found.size())
                found[k] = p.value(r, 1).toLongLong();
        }
    QStringList cmds, follow;
    for (int j = 0; j < queries.size(); ++j) {
        // Only a count of one means known; zero and two or more both lead to a new record.
        if (found[answerOf[j]] == 1)
            continue;
        const QString key = newRecordKey();
        // Stopping here registers nothing, not even for earlier lines, since the inserts are only
        // collected in this loop and sent after it.
        if (keyMissing(key, u"商品资料"_s))
            return false;
        cmds << u"insert into spzl(id, spmc, xhgg, dw) values ("_s + QuotedStr(key) + u","_s +
                    QuotedStr(goods[j].spmc) + u","_s + QuotedStr(goods[j].xhgg) + u","_s + QuotedStr(goods[j].dw) +
                    u")"_s;
        follow << u"select * from spzl where id = "_s + QuotedStr(key);
    }
    if (!cmds.isEmpty()) {
        TCommandInfo cmd;
        cmd.MessageID = MsgRecordAdded;
        cmd.Par1 = u"spzl"_s;
        cmd.CtrlFormHandle = handle();
        QString err;
        Dm1->dmExcSql(cmds, follow, err, cmd, Qx::SangPinTianJia); // not reported; the save goes on
    }
    return true;
}

// --- suggestions and keys

TFraShiShiTiShiBase *TFrmDanJuXinXiBase::otherList(const TFraShiShiTiShiBase *list) const
{
    // The two lists are different classes, so one branch must be cast to their common base for the
    // conditional to have a type.
    return list == WldwSsTs ? static_cast<TFraShiShiTiShiBase *>(SpSsTs) : WldwSsTs;
}

void TFrmDanJuXinXiBase::SetVisibleTrue(TFraShiShiTiShiBase *frame)
{
    otherList(frame)->hide();
    frame->show();
    frame->raise();
}

void TFrmDanJuXinXiBase::postTiShi(int eventType)
{
    // The event must be allocated with new: the queue takes it over and deletes it after delivery.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(eventType)));
}

void TFrmDanJuXinXiBase::CuLiStrGrdSangPinShiShiTiShi()
{
    showSuggestions(SpSsTs, &TFrmDanJuXinXiBase::GetGrpSangPinNeedTiShi);
}

void TFrmDanJuXinXiBase::CuLiStrGrdWangLaiDanWeiShiShiTiShi()
{
    showSuggestions(WldwSsTs, &TFrmDanJuXinXiBase::GetGrpWangLaiDanWeiNeedTiShi);
}

// `wanted` points to a virtual method, so the call through it reaches the concrete window's own
// version. Nothing is shown while viewing or when suggestions are switched off in the settings.
void TFrmDanJuXinXiBase::showSuggestions(TFraShiShiTiShiBase *list, TiShiWanted wanted)
{
    if (!CurXtszInfo.QiYonShiShiTiShi || DanJuXianShiFangShi == XsCaKan)
        return;
    QString text;
    QRect anchor;
    int width = 0;
    if (!(this->*wanted)(text, anchor, width) || text.isEmpty()) {
        list->hide();
        return;
    }
    // The other list goes away even when this one turns out to have nothing to show, so a list for
    // a previous field does not linger.
    otherList(list)->hide();
    if (list->showFor(text, anchor, width))
        SetVisibleTrue(list);
}

bool TFrmDanJuXinXiBase::event(QEvent *e)
{
    if (e->type() == SpTiShiEvent) {
        CuLiStrGrdSangPinShiShiTiShi();
        return true;
    }
    if (e->type() == WldwTiShiEvent) {
        CuLiStrGrdWangLaiDanWeiShiShiTiShi();
        return true;
    }
    return TFrmBase::event(e);
}

// Walks from the control up to the window, whose own tag is not looked at. A null control gives
// false, and a control without the property reads as 0.
bool TFrmDanJuXinXiBase::hasTag50(QWidget *w) const
{
    for (; w && w != this; w = w->parentWidget())
        if (w->property("tag").toInt() == 50)
            return true;
    return false;
}

bool TFrmDanJuXinXiBase::KeyPreview(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        TFraShiShiTiShiBase *list = WldwSsTs->isVisible() ? static_cast<TFraShiShiTiShiBase *>(WldwSsTs)
                                    : SpSsTs->isVisible() ? static_cast<TFraShiShiTiShiBase *>(SpSsTs)
                                                          : nullptr;
        if (list) {
            if (e->key() == Qt::Key_Up)
                list->prior();
            else
                list->Next();
            return true;
        }
        // Without a list the line grid moves between its rows; nothing else of the window takes them.
        QWidget *focus = QApplication::focusWidget();
        // True swallows the key. Outside the line grid Up and Down therefore do nothing without a
        // list: a spin box, for example, does not step its value.
        return !(m_lines && (focus == m_lines || m_lines->isAncestorOf(focus)));
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focus = QApplication::focusWidget();
        // Handing the key back lets a tagged control, or anything inside it, deal with Enter
        // itself.
        if (hasTag50(focus))
            return false;
        // A button takes Enter as its click; a list box's own popup its choice.
        if (auto *button = qobject_cast<QPushButton *>(focus)) {
            button->click();
            return true;
        }
        if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->view() && combo->view()->isVisible())
            return false;
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TFrmDanJuXinXiBase::eventFilter(QObject *watched, QEvent *e)
{
    // Installed on the application, this sees the events of every object, so the cheap tests come
    // first. Qt also delivers a key press to the native QWindow before the widget, and the widget
    // test keeps that one out.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Only keys meant for this window's controls (not for a modal window over it), once: at the control with
        // the focus, not again on their way up to its parents.
        if (w == QApplication::focusWidget() && (w == this || isAncestorOf(w)) && !WldwSsTs->isAncestorOf(w) &&
            !SpSsTs->isAncestorOf(w) &&
            (!QApplication::activeModalWidget() || QApplication::activeModalWidget()->isAncestorOf(this)) &&
            isVisible()) {
            // Returning true ends delivery, so the control never sees a key that KeyPreview has
            // used.
            if (KeyPreview(static_cast<QKeyEvent *>(e)))
                return true;
        }
    }
    return TFrmBase::eventFilter(watched, e);
}

TFrmDanJuXinXiBase *OpenDanJuXinXi(TDanJuXinXiClass cls, TXianShiFangShi mode, const QString &lsh, quintptr cmdFormHwnd,
                                   bool modal, QWidget *parent)
{
    // Without a host there is nowhere to put a tab, so the window becomes a dialog even if the
    // caller did not ask for one. Callers must then expect nullptr.
    const bool asDialog = modal || !WindowHost();
    TFrmDanJuXinXiBase *frm = cls(nullptr);
    frm->DanJuXianShiFangShi = mode;
    frm->fLSH = lsh;
    frm->CmdFormHwnd = cmdFormHwnd;
    frm->fIsShowModal = asDialog;
    // Comes after the mode, key and handle are set, so the concrete window can rely on them, and
    // before the window is shown, which runs FormShow.
    frm->ChuShiZhi();
    if (asDialog) {
        showFunctionWindow(frm, true, parent);
        // The modal call returns only when the dialog has finished. The window was made without an
        // owner, so it has to be deleted here.
        delete frm;
        return nullptr;
    }
    showFunctionWindow(frm, false, parent);
    return frm;
}
