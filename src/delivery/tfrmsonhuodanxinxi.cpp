/*
 * Lets the operator enter, change or view one delivery note: header boxes, a grid of lines and
 * totals. ChuShiUi restores stored settings and puts in defaults, which FillCtrls then overwrites
 * with a stored note, so it has to run first. During typing, KeyPreview and eventFilter steer
 * suggestion lists, choosers and focus; m_partnerTag tells them whether the customer (1) or the
 * carrier (2) is being filled. A save needs BeforeSaveCheck beforehand, because header(),
 * gridColumns() and gridRows() pass on the controls' contents as they stand.
 */
#include "tfrmsonhuodanxinxi.h"

#include "shishitishi.h"

#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "frame/textlimits.h"
#include "frame/wrappingrow.h"
#include "gateway/settingkeys.h"
#include "gateway/session.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "widgets/tmystringgrid2.h"

#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString TFrmSonHuoDanXinXi::ScanHintText =
    u"注：将光标停留在扫码区内，使用扫描枪扫描端口条码即可自动录入。扫描后本处显示扫描结果。"_s;

namespace {

QString iniFile()
{
    // Read at each call and not kept, so the name follows CurZtInfo when that changes.
    return CurZtInfo.IniFile;
}

QString sec()
{
    return TFrmSonHuoDanXinXi::Section.toString();
}

// A value that already is a FixedDecimal passes through unchanged; anything else is parsed from
// its text, which for a null is empty.
FixedDecimal fixedOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<FixedDecimal>())
        return v.value<FixedDecimal>();
    return FixedDecimal::fromText(v.toString());
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Without a focus policy the button leaves the focus in the box beside it when clicked, and Tab
// skips it. With autoDefault off, Enter in a dialog does not press it.
QPushButton *ellipsisButton(QWidget *parent)
{
    auto *b = new QPushButton(u">>"_s, parent);
    b->setFixedWidth(30);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

namespace {

const TDanJuXinXiKind SonHuoDanXinXi{
    .Caption = u"送货单信息"_s,
    .Name = TFrmSonHuoDanXinXi::Section.toString(),
    .ZbzdSetPro = ShdZbzdSetPro,
    .CbzdSetPro = ShdCbzdSetPro,
    .zTbName = u"Shdzb"_s,
    .zStName = u"Shdzbst"_s,
    .cTbName = u"Shdcb"_s,
    .cStName = u"Shdcb"_s,
    .DanJuMuBanName = u"ShdMb"_s,
    .WldwSsTsSName = u"ShdWldwSsts"_s,
    .SpSsTsSname = u"ShdSpSsts"_s,
    .DjShQx = Qx::SonHuoDanSenHe,
    .DjDyQx = Qx::SonHuoDanDaYin,
    .DjTjQx = Qx::SonHuoDanTianJia,
    .DjXgQx = Qx::SonHuoDanXiuGai,
};

} // namespace

TFrmSonHuoDanXinXi::TFrmSonHuoDanXinXi(QWidget *parent) : TFrmDanJuXinXiBase(SonHuoDanXinXi, parent)
{
    setMinimumSize(860, 400); // low enough for a small screen at a large scaling: the middle then scrolls
    designedSize = QSize(980, 640);

    auto *client = new QVBoxLayout(pnl3);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(3);

    // Top row.
    auto *top = new QHBoxLayout;
    EdtDjbh = new QLineEdit(pnl3);
    EdtDjbh->setMaxLength(21);
    dtpYeWuRiQi = new QDateEdit(pnl3);
    dtpYeWuRiQi->setCalendarPopup(true);
    dtpYeWuRiQi->setDisplayFormat(u"yyyy-MM-dd"_s);
    EdtJinSouRen = new QLineEdit(pnl3);
    EdtJinSouRen->setMaxLength(20);
    EdtJinSouRen->setProperty("tag", 50);
    btn5 = ellipsisButton(pnl3);
    ChkWuLiuXinXi = new QCheckBox(u"使用物流信息"_s, pnl3);
    chkScan = new QCheckBox(u"使用扫码录入"_s, pnl3);
    top->addWidget(caption(u"单据编号"_s, pnl3));
    top->addWidget(EdtDjbh, 2);
    top->addWidget(caption(u"业务日期"_s, pnl3));
    top->addWidget(dtpYeWuRiQi, 1);
    top->addWidget(caption(u"经手人"_s, pnl3));
    top->addWidget(EdtJinSouRen, 1);
    top->addWidget(btn5);
    top->addSpacing(12);
    top->addWidget(ChkWuLiuXinXi);
    top->addWidget(chkScan);
    client->addLayout(top);

    // Customer.
    grp2 = new QGroupBox(pnl3);
    auto *g2 = new QVBoxLayout(grp2);
    g2->setContentsMargins(6, 4, 6, 4);
    g2->setSpacing(3);
    auto *l1 = new QHBoxLayout;
    EdtWangLaiDanWei = new QLineEdit(grp2);
    EdtWangLaiDanWei->setProperty("tag", 50);
    btn6 = ellipsisButton(grp2);
    EdtDinDanHao = new QLineEdit(grp2);
    chkWangLaiDanWei = new QCheckBox(u"更多信息"_s, grp2);
    l1->addWidget(caption(u"客户名称"_s, grp2));
    l1->addWidget(EdtWangLaiDanWei, 3);
    l1->addWidget(btn6);
    l1->addWidget(caption(u"订单号"_s, grp2));
    l1->addWidget(EdtDinDanHao, 1);
    l1->addWidget(chkWangLaiDanWei);
    g2->addLayout(l1);
    grp2Line2 = new QWidget(grp2);
    auto *l2 = new QHBoxLayout(grp2Line2);
    l2->setContentsMargins(0, 0, 0, 0);
    EdtDuiFangDiZhi = new QLineEdit(grp2Line2);
    EdtDuiFangLianXiRen = new QLineEdit(grp2Line2);
    EdtDuiFangDianHua = new QLineEdit(grp2Line2);
    l2->addWidget(caption(u"收货地址"_s, grp2Line2));
    l2->addWidget(EdtDuiFangDiZhi, 3);
    l2->addWidget(caption(u"收货人"_s, grp2Line2));
    l2->addWidget(EdtDuiFangLianXiRen, 1);
    l2->addWidget(caption(u"收货电话"_s, grp2Line2));
    l2->addWidget(EdtDuiFangDianHua, 1);
    g2->addWidget(grp2Line2);
    client->addWidget(grp2);

    // Logistics.
    grp3 = new QGroupBox(pnl3);
    auto *g3 = new QHBoxLayout(grp3);
    g3->setContentsMargins(6, 4, 6, 4);
    EdtCenYunDanWei = new QLineEdit(grp3);
    EdtCenYunDanWei->setProperty("tag", 50);
    btn7 = ellipsisButton(grp3);
    EdtCenYunRen = new QLineEdit(grp3);
    EdtCenYunDianHua = new QLineEdit(grp3);
    EdtYunDanHao = new QLineEdit(grp3);
    EdtYuSuFeiYon = new QLineEdit(u"0"_s, grp3);
    g3->addWidget(caption(u"承运单位"_s, grp3));
    g3->addWidget(EdtCenYunDanWei, 3);
    g3->addWidget(btn7);
    g3->addWidget(caption(u"承运人"_s, grp3));
    g3->addWidget(EdtCenYunRen, 1);
    g3->addWidget(caption(u"承运电话"_s, grp3));
    g3->addWidget(EdtCenYunDianHua, 1);
    g3->addWidget(caption(u"运单号"_s, grp3));
    g3->addWidget(EdtYunDanHao, 1);
    g3->addWidget(caption(u"运费"_s, grp3));
    g3->addWidget(EdtYuSuFeiYon, 1);
    client->addWidget(grp3);

    // Other.
    grp4 = new QGroupBox(pnl3);
    auto *g4 = new QHBoxLayout(grp4);
    g4->setContentsMargins(6, 4, 6, 4);
    EdtFaPiaoHaoMa = new QLineEdit(grp4);
    EdtBeiZu = new QLineEdit(grp4);
    g4->addWidget(caption(u"发票号码"_s, grp4));
    g4->addWidget(EdtFaPiaoHaoMa, 1);
    g4->addWidget(caption(u"备注"_s, grp4));
    g4->addWidget(EdtBeiZu, 4);
    client->addWidget(grp4);

    // Scanning.
    grpScan = new QGroupBox(u"扫码录入"_s, pnl3);
    auto *gs = new QHBoxLayout(grpScan);
    gs->setContentsMargins(6, 4, 6, 4);
    EdtBarCode = new QLineEdit(grpScan);
    EdtBarCode->setProperty("tag", 50);
    EdtBarCode->setMinimumWidth(220);
    scanHint = new QLabel(ScanHintText, grpScan);
    gs->addWidget(EdtBarCode);
    gs->addWidget(scanHint, 1);
    client->addWidget(grpScan);

    // Lines.
    auto *lines = new QHBoxLayout;
    StrGrd1 = new TMyStringGrid2(pnl3);
    StrGrd1->setProperty("tag", 50);
    StrGrd1->DropDownRows = 8;
    StrGrd1->ButtonWidth = 0;
    // Four lines stay in sight however low the window is: below that the fields above them scroll instead. The
    // header has no columns yet to size itself by; it takes about a line.
    StrGrd1->setMinimumHeight(5 * StrGrd1->verticalHeader()->defaultSectionSize() +
                              StrGrd1->horizontalScrollBar()->sizeHint().height() + 2 * StrGrd1->frameWidth());
    auto *rowButtons = new QVBoxLayout;
    btn10 = new QPushButton(u">"_s, pnl3);
    btn9 = new QPushButton(u"+"_s, pnl3);
    btn8 = new QPushButton(u"-"_s, pnl3);
    for (QPushButton *b : {btn10, btn9, btn8}) {
        b->setFixedWidth(26);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        rowButtons->addWidget(b);
    }
    rowButtons->addStretch();
    lines->addWidget(StrGrd1, 1);
    lines->addLayout(rowButtons);
    client->addLayout(lines, 1);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(u"删除当前行"_s);
    N2 = PopupMenu1->addAction(u"追加一行"_s);

    // Totals.
    grp5 = new QGroupBox(pnl3);
    auto *g5 = new QHBoxLayout(grp5);
    g5->setContentsMargins(6, 4, 6, 4);
    // 单据金额 and 本单应收 are read-only because they are results; of the four totals the operator types
    // only the discount and the received amount.
    EdtDanJuJinE = new QLineEdit(u"0"_s, grp5);
    EdtDanJuJinE->setReadOnly(true);
    EdtYouHuiJinE = new QLineEdit(u"0"_s, grp5);
    EdtYinSouJinE = new QLineEdit(u"0"_s, grp5);
    EdtYinSouJinE->setReadOnly(true);
    EdtYiSouJinE = new QLineEdit(u"0"_s, grp5);
    for (QLineEdit *e : {EdtDanJuJinE, EdtYouHuiJinE, EdtYinSouJinE, EdtYiSouJinE})
        e->setAlignment(Qt::AlignRight);
    g5->addWidget(caption(u"单据金额"_s, grp5));
    g5->addWidget(EdtDanJuJinE);
    g5->addWidget(caption(u"优惠金额"_s, grp5));
    g5->addWidget(EdtYouHuiJinE);
    g5->addWidget(caption(u"本单应收"_s, grp5));
    g5->addWidget(EdtYinSouJinE);
    g5->addWidget(caption(u"本单已收"_s, grp5));
    g5->addWidget(EdtYiSouJinE);
    client->addWidget(grp5);

    // Bottom: 自动填入单价 beside the base's buttons.
    QWidget *options = pnl2->first();
    CbbZiDonDanJia = new QComboBox(options);
    // The position of an entry is what writeSettings stores and ChuShiUi restores, and YuSheDanJia
    // is used as such a position too. Reordering the entries or inserting one in front would
    // change the meaning of choices already stored.
    CbbZiDonDanJia->addItems({u"单价为0"_s, u"预设单价"_s, u"最后销售价"_s, u"当前单位最后销售价"_s});
    if (auto *bottom = qobject_cast<QHBoxLayout *>(options->layout())) {
        // Positions 2 and 3 put label and box behind the first two items of the base's row. The
        // combo box exists even if that layout is not a horizontal one, so ChuShiUi can use it
        // either way.
        bottom->insertWidget(2, new QLabel(u"自动填入单价"_s, options));
        bottom->insertWidget(3, CbbZiDonDanJia);
    }

    // The groups keep their own height; the lines take what is left.
    for (QGroupBox *g : {grp2, grp3, grp4, grpScan, grp5})
        g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Tab order follows typing: number, date, handler, customer ..., then the lines.
    setTabOrder(EdtDjbh, dtpYeWuRiQi);
    // Each call places its second widget directly after its first, so the pairs form a chain and
    // must be made in this order. A new box needs both its neighbours' pairs changed. The
    // read-only totals are left out of the chain.
    setTabOrder(dtpYeWuRiQi, EdtJinSouRen);
    setTabOrder(EdtJinSouRen, EdtWangLaiDanWei);
    setTabOrder(EdtWangLaiDanWei, EdtDinDanHao);
    setTabOrder(EdtDinDanHao, EdtDuiFangDiZhi);
    setTabOrder(EdtDuiFangDiZhi, EdtDuiFangLianXiRen);
    setTabOrder(EdtDuiFangLianXiRen, EdtDuiFangDianHua);
    setTabOrder(EdtDuiFangDianHua, EdtCenYunDanWei);
    setTabOrder(EdtCenYunDanWei, EdtCenYunRen);
    setTabOrder(EdtCenYunRen, EdtCenYunDianHua);
    setTabOrder(EdtCenYunDianHua, EdtYunDanHao);
    setTabOrder(EdtYunDanHao, EdtYuSuFeiYon);
    setTabOrder(EdtYuSuFeiYon, EdtFaPiaoHaoMa);
    setTabOrder(EdtFaPiaoHaoMa, EdtBeiZu);
    setTabOrder(EdtBeiZu, EdtBarCode);
    setTabOrder(EdtBarCode, StrGrd1);
    setTabOrder(StrGrd1, EdtYouHuiJinE);
    setTabOrder(EdtYouHuiJinE, EdtYiSouJinE);

    connect(chkWangLaiDanWei, &QCheckBox::toggled, this, &TFrmSonHuoDanXinXi::applyWangLaiDanWei);
    connect(ChkWuLiuXinXi, &QCheckBox::toggled, this, &TFrmSonHuoDanXinXi::applyWuLiuXinXi);
    connect(chkScan, &QCheckBox::toggled, this, &TFrmSonHuoDanXinXi::applyScan);
    connect(btn5, &QPushButton::clicked, this, &TFrmSonHuoDanXinXi::chooseHandler);
    connect(btn6, &QPushButton::clicked, this, [this] { choosePartner(1); });
    connect(btn7, &QPushButton::clicked, this, [this] { choosePartner(2); });
    // One suggestion list serves both partner boxes, so m_partnerTag has to say which of them
    // asked. The focus is put into that box first because focusNextChild moves on from the focused
    // widget: from customer to order number, from carrier to its contact person.
    connect(WldwSsTs, &TFraShiShiTiShiBase::chosen, this, [this](const QVariantMap &rec) {
        takePartner(m_partnerTag, rec);
        if (QWidget *box = m_partnerTag == 2 ? EdtCenYunDanWei : EdtWangLaiDanWei) {
            box->setFocus();
            focusNextChild();
        }
    });
    connect(SpSsTs, &TFraShiShiTiShiBase::chosen, this, [this](const QVariantMap &) {
        // A double click in the list: its current record into the line.
        SangPinZiDonSangPin();
        StrGrd1->setFocus();
    });

    // Focus and input-method events of the boxes reach eventFilter through the window's application-wide filter.

    setUpLineEntry();
    setNumberAndLines(EdtDjbh, StrGrd1);
    // First use (no layout file yet): room for goods names and remarks, numbers to the right.
    lineLayout()->adjustDefaults = [](TCols_vo &cols) {
        const std::pair<QStringView, int> widths[] = {{u"SPMC", 200}, {u"XHGG", 110}, {u"DW", 60}, {u"DJ", 90},
                                                      {u"SL", 90},    {u"JE", 100},   {u"BZ", 160}};
        for (const auto &[field, width] : widths) {
            // Looked up by field name, so the widths hold in whatever order the layout lists its
            // columns; a field the layout lacks is skipped.
            const int i = cols.IndexOfDbZdm(field.toString());
            if (i < 0)
                continue;
            cols.ColInfos[i].Lk = width;
            // Alignment goes by the column's type and not by this list: SPMC only gets its width
            // of 200, while JE gets 100 and, if typed as a decimal, moves to the right.
            if (cols.ColInfos[i].Sjlx == sjlxXs)
                cols.ColInfos[i].Dqfs = DqfsRight;
        }
    };
}

TFrmSonHuoDanXinXi::~TFrmSonHuoDanXinXi()
{
    // Cut before the members and child widgets are destroyed, so nothing raised during the
    // teardown reaches this half-destroyed window through it.
    disconnect(m_focusWatch);
}

bool TFrmSonHuoDanXinXi::openModally()
{
    // Without a stored setting the window opens modally.
    return SetIni::IsShowModal.read(iniFile(), sec(), true);
}

// A value given in modal wins over the stored setting; an empty one falls back to openModally().
// The static_cast relies on the class handed to OpenDanJuXinXi being this very one, so both have
// to change together.
TFrmSonHuoDanXinXi *TFrmSonHuoDanXinXi::open(int mode, const QString &lsh, quintptr cmdFormHwnd, QWidget *parent,
                                             std::optional<bool> modal)
{
    return static_cast<TFrmSonHuoDanXinXi *>(OpenDanJuXinXi(&danJuXinXiClass<TFrmSonHuoDanXinXi>, TXianShiFangShi(mode),
                                                            lsh, cmdFormHwnd, modal.value_or(openModally()), parent));
}

void TFrmSonHuoDanXinXi::ChuShiUi()
{
    // The base goes first: it loads the line layout from which the grid's columns are built, and
    // the settings below are applied on top of that.
    TFrmDanJuXinXiBase::ChuShiUi();
    // The count includes the header row, so 8 means seven lines. A stored 1 or less would leave no
    // line to type in and is replaced by 8; 2 is accepted and gives a single line.
    int rows = SetIni::StrGrd1RowCount.read(fIniFile, sName, 8);
    if (rows < 2)
        rows = 8;
    StrGrd1->SetRowCount(rows);
    int price = SetIni::CbbZiDonDanJia.read(fIniFile, sName, YuSheDanJia);
    // With four entries the positions 0 to 3 are valid; a stored -1 or 4 falls back to
    // YuSheDanJia.
    if (price < 0 || price >= CbbZiDonDanJia->count())
        price = YuSheDanJia;
    CbbZiDonDanJia->setCurrentIndex(price);
    // The grid's columns were built from the line layout when the base loaded it.
    chkWangLaiDanWei->setChecked(SetIni::ChkWldwChecked.read(fIniFile, sName, false));
    ChkWuLiuXinXi->setChecked(SetIni::ChkWuLiuXinxiChecked.read(fIniFile, sName, false));
    // Viewing keeps scanning off whatever is stored; writeSettings takes this into account.
    chkScan->setChecked(DanJuXianShiFangShi != XsCaKan && SetIni::ChkScan.read(fIniFile, sName, false));
    // toggled is emitted only when a tick really changes. A stored false on a box that is still
    // unticked emits nothing, and the logistics group would stay visible without these direct
    // calls.
    applyWangLaiDanWei();
    applyWuLiuXinXi();
    applyScan();
    // Every stored box takes in what its column holds (the number and the handler keep their shorter limits).
    const std::pair<QLineEdit *, QStringView> stored[] = {
        {EdtDjbh, u"djbh"},
        {EdtJinSouRen, u"jsr"},
        {EdtWangLaiDanWei, u"wldw"},
        {EdtDinDanHao, u"ddh"},
        {EdtDuiFangDiZhi, u"dfdz"},
        {EdtDuiFangLianXiRen, u"dflxr"},
        {EdtDuiFangDianHua, u"dfdh"},
        {EdtCenYunDanWei, u"cydw"},
        {EdtCenYunRen, u"cyr"},
        {EdtCenYunDianHua, u"cydh"},
        {EdtYunDanHao, u"ydhm"},
        {EdtFaPiaoHaoMa, u"fphm"},
        {EdtBeiZu, u"bz"},
    };
    // The amount boxes are not in the list: what limits them is the numeric range, which
    // BeforeSaveCheck tests.
    LimitToColumns(zTbName, stored);
    // Starting values of a new note. FillCtrls replaces both date and handler when a stored note
    // is loaded.
    dtpYeWuRiQi->setDate(QDate::currentDate());
    EdtWangLaiDanWei->setFocus();
    EdtJinSouRen->setText(operatorName());
}

void TFrmSonHuoDanXinXi::applyWangLaiDanWei()
{
    // Hiding the line does not empty its boxes, so ticking again brings back the same texts.
    const bool on = chkWangLaiDanWei->isChecked();
    grp2Line2->setVisible(on);
    for (QLineEdit *e : {EdtDuiFangDiZhi, EdtDuiFangLianXiRen, EdtDuiFangDianHua})
        e->setEnabled(on);
}

void TFrmSonHuoDanXinXi::applyWuLiuXinXi()
{
    const bool on = ChkWuLiuXinXi->isChecked();
    grp3->setVisible(on);
    grp3->setEnabled(on);
}

void TFrmSonHuoDanXinXi::applyScan()
{
    // Unlike the two methods above, this one also discards content: a partly entered code and the
    // result of the last scan are gone after any change of the tick.
    grpScan->setVisible(chkScan->isChecked());
    EdtBarCode->clear();
    scanHint->setText(ScanHintText);
}

// --- loading

bool TFrmSonHuoDanXinXi::FillCtrls()
{
    // Header and lines are asked for in one call, and the results are used by position: data[0] is
    // the header, data[1] the lines. A failed call or any other number of results ends the loading
    // before a control has been touched.
    const QString key = QuotedStr(fLSH);
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1({Zbzd.GetSql() + u" from "_s + zStName + u" where lsh = "_s + key,
                        Cbzd().GetSql() + u" from "_s + cStName + u" where lsh = "_s + key},
                       Qx::WuXu, data) ||
        data.size() != 2)
        return false;
    const DataPacket &h = data[0];
    // Exactly one header row is required. The test comes before the first setText, so a note that
    // no longer exists leaves the window as it was.
    if (h.rowCount() != 1) {
        ShowTiShi(u"此记录在数据库中不存在！"_s);
        return false;
    }
    auto s = [&h](QStringView f) { return h.value(0, f).toString(); };
    const int jine = CurXtszInfo.JinEXiaoSu;
    // Header amounts all get the decimals of the system setting; the cells of the lines use the
    // decimals of their own column instead.
    auto money = [&](QStringView f) { return ShdMoney::format(fixedOf(h.value(0, f)), jine); };
    chkWangLaiDanWei->setChecked(h.value(0, u"wldwxx").toInt() == 1);
    ChkWuLiuXinXi->setChecked(h.value(0, u"wlxx").toInt() == 1);
    EdtDjbh->setText(s(u"djbh"));
    dtpYeWuRiQi->setDate(h.value(0, u"ywrq").toDate());
    EdtJinSouRen->setText(s(u"jsr"));
    EdtWangLaiDanWei->setText(s(u"wldw"));
    EdtDinDanHao->setText(s(u"ddh"));
    // The consignee and carrier boxes are loaded whether shown or hidden: a save writes what they hold, so a
    // note changed with 更多信息 or 使用物流信息 unticked keeps the data the operator did not touch.
    EdtDuiFangDiZhi->setText(s(u"dfdz"));
    EdtDuiFangLianXiRen->setText(s(u"dflxr"));
    EdtDuiFangDianHua->setText(s(u"dfdh"));
    EdtCenYunDanWei->setText(s(u"cydw"));
    EdtCenYunRen->setText(s(u"cyr"));
    EdtCenYunDianHua->setText(s(u"cydh"));
    EdtYunDanHao->setText(s(u"ydhm"));
    EdtYuSuFeiYon->setText(money(u"yf"));
    EdtFaPiaoHaoMa->setText(s(u"fphm"));
    EdtBeiZu->setText(s(u"bz"));
    EdtDanJuJinE->setText(money(u"djje"));
    EdtYouHuiJinE->setText(money(u"yhje"));
    EdtYinSouJinE->setText(money(u"bdys"));
    EdtYiSouJinE->setText(money(u"yjje"));

    const DataPacket &l = data[1];
    // The grid grows when needed but never shrinks here. With 8 rows there is room for 7 lines: a
    // note of 7 leaves it alone, a note of 10 makes it 11 rows, header included.
    if (StrGrd1->RowCount() - 1 < l.rowCount())
        StrGrd1->SetRowCount(l.rowCount() + 1);
    const TCols_vo &cols = Cbzd();
    // Goes column by column, so the two name lookups are done once for a column and not for each
    // cell. Column 0 holds no field. A column missing from the layout or from the result is left
    // as it is.
    for (int c = 1; c < StrGrd1->ColCount(); ++c) {
        const int idx = cols.IndexOfDbZdm(StrGrd1->ColField(c));
        if (idx < 0)
            continue;
        const TColInfo_vo &col = cols.ColInfos[idx];
        const int field = l.fieldIndex(col.DbZdm);
        if (field < 0)
            continue;
        for (int r = 0; r < l.rowCount(); ++r) {
            // Row r of the result belongs in grid row r + 1, below the header. A null decimal is
            // written as its empty text, so the cell stays blank and does not show a formatted
            // zero.
            const QVariant v = l.value(r, field);
            StrGrd1->SetCells(
                c, r + 1, col.Sjlx == sjlxXs && !v.isNull() ? ShdMoney::format(fixedOf(v), col.XSWS) : v.toString());
        }
    }
    return true;
}

// --- saving

TShdHeader TFrmSonHuoDanXinXi::header() const
{
    // Amounts are handed on as typed text, not as numbers, and nothing is trimmed here; that is
    // the work of BeforeSaveCheck. EdtYinSouJinE is not copied, while the document amount and the
    // discount are.
    TShdHeader h;
    h.djbh = EdtDjbh->text();
    h.ddh = EdtDinDanHao->text();
    h.wldw = EdtWangLaiDanWei->text();
    h.dflxr = EdtDuiFangLianXiRen->text();
    h.dfdh = EdtDuiFangDianHua->text();
    h.dfdz = EdtDuiFangDiZhi->text();
    h.jsr = EdtJinSouRen->text();
    h.cydw = EdtCenYunDanWei->text();
    h.cyr = EdtCenYunRen->text();
    h.cydh = EdtCenYunDianHua->text();
    h.ydhm = EdtYunDanHao->text();
    h.fphm = EdtFaPiaoHaoMa->text();
    h.bz = EdtBeiZu->text();
    h.yf = EdtYuSuFeiYon->text();
    h.djje = EdtDanJuJinE->text();
    h.yjje = EdtYiSouJinE->text();
    h.yhje = EdtYouHuiJinE->text();
    h.ywrq = dtpYeWuRiQi->date();
    h.wldwxx = chkWangLaiDanWei->isChecked();
    h.wlxx = ChkWuLiuXinXi->isChecked();
    return h;
}

// Entry i describes grid column i + 1, and gridRows() delivers its cells in the same order. That
// is why an unknown column still gets an entry: leaving it out would shift the later ones, and the
// cells of column 4 would be taken for those of column 5.
QList<TColInfo_vo> TFrmSonHuoDanXinXi::gridColumns() const
{
    QList<TColInfo_vo> out;
    const TCols_vo &cols = Cbzd();
    for (int c = 1; c < StrGrd1->ColCount(); ++c) {
        const int idx = StrGrd1->ColField(c).isEmpty() ? -1 : cols.IndexOfDbZdm(StrGrd1->ColField(c));
        if (idx >= 0) {
            out << cols.ColInfos[idx];
        } else {
            TColInfo_vo unknown; // a column the layout does not know: written as text
            unknown.CxXsm = StrGrd1->Cells(c, 0);
            out << unknown;
        }
    }
    return out;
}

QList<QStringList> TFrmSonHuoDanXinXi::gridRows() const
{
    // Leaves out header row 0 and column 0 but keeps blank rows, so a grid of 8 rows gives 7
    // lists, however many of them are filled in.
    QList<QStringList> rows;
    rows.reserve(StrGrd1->RowCount());
    for (int r = 1; r < StrGrd1->RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < StrGrd1->ColCount(); ++c)
            cells << StrGrd1->Cells(c, r);
        rows << cells;
    }
    return rows;
}

// Works in stages that build on each other: first the contents are tidied, then numbers are tested
// for range, then required boxes for content, and last the handler, partners and goods are
// checked. The first failure ends it with false, but the tidying done up to then stays in the
// controls.
bool TFrmSonHuoDanXinXi::BeforeSaveCheck()
{
    // 1. Every box trimmed.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // findChildren goes down through all levels and so also finds edit boxes inside the
        // suggestion lists and the grid. Those are not fields of the note; an open cell editor is
        // dealt with in step 2.
        if (WldwSsTs->isAncestorOf(e) || SpSsTs->isAncestorOf(e) || StrGrd1->isAncestorOf(e))
            continue;
        // Comparing first avoids a needless setText, which would move the cursor and drop the undo
        // history of a box that is already in order.
        if (e->text() != e->text().trimmed())
            e->setText(e->text().trimmed());
    }
    // 2. The current row recalculated (an open cell editor first hands its text to the grid).
    if (StrGrd1->EditorMode())
        StrGrd1->SetEditorMode(false);
    ReCalc(StrGrd1->Row());
    // 3. No spaces in the number.
    EdtDjbh->setText(EdtDjbh->text().remove(u' '));
    // 4. Every cell trimmed.
    StrGrd1->TrimContent();

    // Numbers beyond the fixed-point range cannot be stored.
    for (QLineEdit *e : {EdtYuSuFeiYon, EdtDanJuJinE, EdtYouHuiJinE, EdtYiSouJinE}) {
        // Only the range flag matters here; the converted number itself is dropped.
        bool out = false;
        ShdMoney::toNumber(e->text(), &out);
        if (out) {
            ShowTiShi(u"金额超出范围！"_s);
            e->setFocus();
            return false;
        }
    }
    const QList<TColInfo_vo> cols = gridColumns();
    for (int r = 1; r < StrGrd1->RowCount(); ++r) {
        for (int c = 1; c < StrGrd1->ColCount(); ++c) {
            // The entry for grid column c is cols[c - 1]. Text columns are passed over, since a
            // long number in a goods name or remark is no amount.
            if (cols[c - 1].Sjlx == sjlxWb)
                continue;
            bool out = false;
            ShdMoney::toNumber(StrGrd1->Cells(c, r).trimmed(), &out);
            if (out) {
                ShowTiShi(u"第"_s + QString::number(r) + u"行" + cols[c - 1].CxXsm + u"超出范围！"_s);
                return false;
            }
        }
    }
    // Each line within the range, their sum or the receivable beyond it.
    if (totals().overflow) {
        ShowTiShi(u"金额超出范围！"_s);
        return false;
    }

    if (EdtDjbh->text().isEmpty()) {
        ShowTiShi(u"单据编号不能为空！"_s);
        EdtDjbh->setFocus();
        return false;
    }
    if (EdtJinSouRen->text().isEmpty()) {
        ShowTiShi(u"经手人不能为空！"_s);
        EdtJinSouRen->setFocus();
        return false;
    }
    // The emptiness tests come before the named checks, so this one and the partner checks below
    // start from a name that is filled in.
    if (!JianCaJinSouRen(EdtJinSouRen))
        return false;
    if (EdtWangLaiDanWei->text().isEmpty()) {
        ShowTiShi(u"客户名称不能为空！"_s);
        EdtWangLaiDanWei->setFocus();
        return false;
    }
    // The values are matched by position: name, an entry left empty, address, telephone, contact
    // person. Since they are nearly all plain texts, two swapped ones would still compile. The
    // carrier below leaves the address empty too, as it has no box for one.
    TWldwInfo kh{
        EdtWangLaiDanWei->text(), {}, EdtDuiFangDiZhi->text(), EdtDuiFangDianHua->text(), EdtDuiFangLianXiRen->text()};
    if (!JianCaWangLaiDanWei(kh, u"客户资料"_s))
        return false;
    // The carrier is required and checked only while logistics are in use; with the tick off its
    // boxes may hold anything, including nothing.
    if (ChkWuLiuXinXi->isChecked()) {
        if (EdtCenYunDanWei->text().isEmpty()) {
            ShowTiShi(u"使用物流信息为勾选状态，则承运单位一栏不能为空！"_s);
            EdtCenYunDanWei->setFocus();
            return false;
        }
        TWldwInfo cy{EdtCenYunDanWei->text(), {}, {}, EdtCenYunDianHua->text(), EdtCenYunRen->text()};
        if (!JianCaWangLaiDanWei(cy, u"承运单位"_s))
            return false;
    }
    return JianCaSangPin(StrGrd1);
}

QStringList TFrmSonHuoDanXinXi::SetSaveSql()
{
    // The display mode decides between adding and changing, and SetCmdSql makes the same test, so
    // both must keep using IsAdding. Columns and rows are taken from the grid in the same call,
    // which keeps their positions matched.
    const bool adding = IsAdding(DanJuXianShiFangShi);
    return ShdSql::saveBatch(adding, header(), operatorName(), fLSH, gridColumns(), gridRows(),
                             TShdDecimals::current());
}

QStringList TFrmSonHuoDanXinXi::SetCmdSql()
{
    const bool adding = IsAdding(DanJuXianShiFangShi);
    return {ShdSql::refresh(Zbzd.GetSql(), adding, fLSH)};
}

// --- emptying, view mode, closing

void TFrmSonHuoDanXinXi::DelSelfText()
{
    // The base empties first; handler and scan hint are put back afterwards, or they would be lost
    // again.
    TFrmDanJuXinXiBase::DelSelfText();
    StrGrd1->DelContent();
    EdtJinSouRen->setText(operatorName());
    scanHint->setText(ScanHintText);
    // The next note starts where the last one did: the customer, and the grid at its first cell.
    m_selectSuspended = true;
    // Cell (1, 1) is the first one for data, behind the header row and column 0. m_selectSuspended
    // is raised for this move by code alone and must be lowered right after it, before the
    // operator selects cells again.
    StrGrd1->SetCurrentCell(1, 1);
    m_selectSuspended = false;
    EdtWangLaiDanWei->setFocus();
}

void TFrmSonHuoDanXinXi::SetSelfReadOnly()
{
    TFrmDanJuXinXiBase::SetSelfReadOnly();
    // The callbacks are removed along with the editing itself, so moving through the cells of a
    // viewed note sets off none of the line entry's reactions. Without a context menu, deleting
    // and appending rows is out of reach as well.
    StrGrd1->OnGetEditStyle = nullptr;
    StrGrd1->OnSelectCell = nullptr;
    StrGrd1->OnEditButtonClick = nullptr;
    StrGrd1->SetEditing(false);
    StrGrd1->setContextMenuPolicy(Qt::NoContextMenu);
    dtpYeWuRiQi->setReadOnly(true);
    CbbZiDonDanJia->setEnabled(false);
    chkScan->setEnabled(false); // no scanning into a note that is only viewed
}

void TFrmSonHuoDanXinXi::writeSettings()
{
    // The settings are written once in the life of the window; a second call returns without
    // touching the file.
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    SetIni::StrGrd1RowCount.write(fIniFile, sName, StrGrd1->RowCount());
    SetIni::CbbZiDonDanJia.write(fIniFile, sName, CbbZiDonDanJia->currentIndex());
    SetIni::ChkWldwChecked.write(fIniFile, sName, chkWangLaiDanWei->isChecked());
    SetIni::ChkWuLiuXinxiChecked.write(fIniFile, sName, ChkWuLiuXinXi->isChecked());
    // ChuShiUi forces this tick off for viewing. Writing it then would replace the operator's
    // stored choice with false merely because a note was looked at.
    if (DanJuXianShiFangShi != XsCaKan)
        SetIni::ChkScan.write(fIniFile, sName, chkScan->isChecked());
}

bool TFrmSonHuoDanXinXi::FormCloseQuery()
{
    // The base may refuse to close. Returning before writeSettings keeps its one-time flag unused,
    // so the values at the real closing are the ones stored.
    if (!TFrmDanJuXinXiBase::FormCloseQuery())
        return false;
    writeSettings();
    return true;
}

// --- partner and handler boxes

bool TFrmSonHuoDanXinXi::GetGrpWangLaiDanWeiNeedTiShi(QString &text, QRect &anchor, int &width)
{
    // Returning false means there is nothing to suggest: the box that asked has lost the focus in
    // the meantime, or it holds only spaces.
    QLineEdit *box = m_partnerTag == 2 ? EdtCenYunDanWei : EdtWangLaiDanWei;
    if (!box->hasFocus())
        return false;
    text = box->text().trimmed();
    if (text.isEmpty())
        return false;
    // Mapped into window coordinates, as the width below is measured against the window's right
    // edge. With a customer box 300 wide and the asking box at 500 in a window of 980, twice the
    // width is 600, but only 980 - 500 - 2 = 478 are left, so 478 is used.
    anchor = QRect(box->mapTo(this, QPoint(0, 0)), box->size());
    // Twice as wide as 客户名称, as far as the window reaches (its buttons stay in sight).
    width = qMin(EdtWangLaiDanWei->width() * 2, this->width() - anchor.left() - 2);
    WldwSsTs->setOwnered(box);
    return true;
}

void TFrmSonHuoDanXinXi::takePartner(int tag, const QVariantMap &rec)
{
    // A field missing from the record gives an empty text, so details of the partner chosen before
    // do not remain beside the new name. The carrier has no address box, hence lxdz is used for
    // the customer only.
    if (tag == 2) {
        EdtCenYunDanWei->setText(rec.value(u"dwmc"_s).toString());
        EdtCenYunDianHua->setText(rec.value(u"lxdh"_s).toString());
        EdtCenYunRen->setText(rec.value(u"lxr"_s).toString());
    } else {
        EdtWangLaiDanWei->setText(rec.value(u"dwmc"_s).toString());
        EdtDuiFangDiZhi->setText(rec.value(u"lxdz"_s).toString());
        EdtDuiFangDianHua->setText(rec.value(u"lxdh"_s).toString());
        EdtDuiFangLianXiRen->setText(rec.value(u"lxr"_s).toString());
    }
}

// Enter has three outcomes. With text in the box and records in the open list, the current record
// is taken; with text alone, the typed name stands; both then move on to the next field. An empty
// box opens the partner list to choose from.
void TFrmSonHuoDanXinXi::partnerEnter(int tag)
{
    QLineEdit *box = tag == 2 ? EdtCenYunDanWei : EdtWangLaiDanWei;
    if (!box->text().trimmed().isEmpty()) {
        if (WldwSsTs->isVisible() && WldwSsTs->rowCount() > 0)
            takePartner(tag, WldwSsTs->currentRecord());
        WldwSsTs->hide();
        box->setFocus();
        focusNextChild();
        return;
    }
    WldwSsTs->hide();
    choosePartner(tag);
}

void TFrmSonHuoDanXinXi::chooseHandler()
{
    // Viewing ends here, whether the button or the Enter key led to this call. Cancelling the
    // choice changes neither text nor focus.
    if (DanJuXianShiFangShi == XsCaKan)
        return;
    QVariantMap rec;
    if (ChooseRecord<TFrmYuanGonZiLiaoGuanLi>(this, {u"ygxm"_s}, rec)) {
        EdtJinSouRen->setText(rec.value(u"ygxm"_s).toString());
        EdtWangLaiDanWei->setFocus();
    }
}

void TFrmSonHuoDanXinXi::choosePartner(int tag)
{
    if (DanJuXianShiFangShi == XsCaKan)
        return;
    QVariantMap rec;
    if (ChooseRecord<TFrmWangLaiDanWeiGuanLi>(this, {u"dwmc"_s, u"lxdz"_s, u"lxdh"_s, u"lxr"_s}, rec)) {
        // The focus jumps past the boxes just filled: to the order number after a customer, to the
        // waybill number after a carrier.
        takePartner(tag, rec);
        (tag == 2 ? EdtYunDanHao : EdtDinDanHao)->setFocus();
    }
}

void TFrmSonHuoDanXinXi::normaliseAmountBox(QLineEdit *box)
{
    box->setText(ShdMoney::normalise(box->text(), CurXtszInfo.JinEXiaoSu));
}

// The filter sees the events of other objects too, so each branch first compares watched with its
// own boxes. It consumes nothing itself; the base decides on that at the end.
bool TFrmSonHuoDanXinXi::eventFilter(QObject *watched, QEvent *e)
{
    // Text from an input method (Chinese) comes without key presses: it asks for suggestions likewise.
    if (e->type() == QEvent::InputMethod && watched->isWidgetType() && DanJuXianShiFangShi != XsCaKan &&
        !static_cast<QInputMethodEvent *>(e)->commitString().isEmpty()) {
        // The conditions above go from event type to widget type to mode, so the casts are made
        // only on matching objects. An empty commit string means text still being composed, which
        // is not in the box yet and asks for nothing.
        auto *w = static_cast<QWidget *>(watched);
        if (w == EdtWangLaiDanWei || w == EdtCenYunDanWei) {
            // Set before the request, because GetGrpWangLaiDanWeiNeedTiShi reads the tag to find
            // the box to search for.
            m_partnerTag = w == EdtCenYunDanWei ? 2 : 1;
            postTiShi(WldwTiShiEvent);
        } else if (w == StrGrd1 || StrGrd1->isAncestorOf(w)) {
            postTiShi(SpTiShiEvent); // a closed cell opens its editor for the text itself
        }
    }
    if (e->type() == QEvent::FocusOut) {
        if (watched == EdtYiSouJinE && !EdtYiSouJinE->isReadOnly()) {
            // The received amount is only brought into its standard form. The discount below also
            // changes what is due, so it is followed by ReCalc, which then works with the
            // normalised text.
            normaliseAmountBox(EdtYiSouJinE);
        } else if (watched == EdtYouHuiJinE && !EdtYouHuiJinE->isReadOnly()) {
            normaliseAmountBox(EdtYouHuiJinE);
            ReCalc(1);
        } else if (watched == EdtWangLaiDanWei || watched == EdtCenYunDanWei) {
            // A click into the suggestion list takes the focus from the box as well; hiding the
            // list at that moment would make choosing with the mouse impossible.
            if (!WldwSsTs->IsFocused())
                WldwSsTs->hide();
        }
    }
    return TFrmDanJuXinXiBase::eventFilter(watched, e);
}

// True means the key has been dealt with here; anything else goes on to the base. For Enter the
// order counts: an open suggestion list comes before the focused box, as the key is then meant for
// the list's current record.
bool TFrmSonHuoDanXinXi::KeyPreview(QKeyEvent *e)
{
    QWidget *focus = QApplication::focusWidget();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter) {
        if (WldwSsTs->isVisible()) {
            // Any tag other than 2 counts as the customer, so a tag not yet set is covered too.
            partnerEnter(m_partnerTag == 2 ? 2 : 1);
            return true;
        }
        // An open but empty goods list does not catch Enter; the tests below and finally the base
        // get it. An empty partner list does catch it, since partnerEnter then accepts the typed
        // name.
        if (SpSsTs->isVisible() && SpSsTs->rowCount() > 0) {
            SangPinZiDonSangPin();
            StrGrd1->setFocus();
            return true;
        }
        if (focus == EdtWangLaiDanWei) {
            partnerEnter(1);
            return true;
        }
        if (focus == EdtCenYunDanWei) {
            partnerEnter(2);
            return true;
        }
        if (focus == EdtJinSouRen) {
            // A name in the box means Enter just moves on; only an empty box opens the employee
            // list.
            if (!EdtJinSouRen->text().trimmed().isEmpty())
                focusNextChild();
            else
                chooseHandler();
            return true;
        }
        if (focus == EdtBarCode) {
            ScanBarCode();
            return true;
        }
    } else if ((focus == EdtWangLaiDanWei || focus == EdtCenYunDanWei) && e->key() != Qt::Key_Up &&
               e->key() != Qt::Key_Down && !(e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Tab)) {
        // Keys that leave the box or close the list must not ask for suggestions, or Escape would
        // bring the list straight back. Up, Down and Ctrl+Tab were already excluded above and go
        // to the base unchanged.
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Escape) {
            m_partnerTag = focus == EdtCenYunDanWei ? 2 : 1;
            postTiShi(WldwTiShiEvent);
        }
    }
    // While a list is open, Escape closes both lists and goes no further. Only the next Escape,
    // with none open, reaches the base.
    if (e->key() == Qt::Key_Escape && (WldwSsTs->isVisible() || SpSsTs->isVisible())) {
        WldwSsTs->hide();
        SpSsTs->hide();
        return true;
    }
    return TFrmDanJuXinXiBase::KeyPreview(e);
}
