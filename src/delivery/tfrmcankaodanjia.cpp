/*
 * Looks up three prices of one goods item and hands the one the operator takes back to the caller.
 * chooseReferencePrice sets the inputs and runs the dialog; FormShow ticks the remembered row and
 * starts a short timer, whose tick runs LoadPrices. The edit boxes are the only store of the
 * prices: LoadPrices writes formatted text into them and btn1Click parses the ticked one back into
 * SelDanJia. Row numbers 0 to 2 mean preset price, last sale and last sale to this customer, in
 * DanJiaS and in the settings alike.
 */
#include "delivery/tfrmcankaodanjia.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "delivery/sonhuodan.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The remembered row: section of the account set's Set.Ini; the key is the calling window's sName.
const QString LastSelectSection = u"LastSelectDanJia"_s;
// The last sale price. Used for a missing or out-of-range setting and when no radio is ticked.
constexpr int DefaultIndex = 1;

// Doubles as the marker for "no price": btn1Click compares the box with exactly this text and
// refuses it.
const QString WuText = u"无"_s;
const QString NotInMasterText = u"(无)"_s;

// A value that already is a FixedDecimal is used as it is; anything else goes through its text.
// Because btn1Click reads the box, the price handed back is this formatted one, not the stored
// one.
QString formatPrice(const QVariant &v)
{
    FixedDecimal d;
    if (v.canConvert<FixedDecimal>() && v.metaType() == QMetaType::fromType<FixedDecimal>())
        d = v.value<FixedDecimal>();
    else
        d = FixedDecimal::fromText(v.toString());
    return FormatXiaoSu(CurXtszInfo.DanJiaXiaoSu, d);
}

QLineEdit *readOnlyBox(QWidget *parent, const QString &name, bool centred)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    if (centred)
        e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

TFrmCanKaoDanJia::TFrmCanKaoDanJia(QWidget *parent) : TFrmBase(parent)
{
    setObjectName(u"FrmCanKaoDanJia"_s);
    setWindowTitle(u"参考价格"_s);
    designedSize = QSize(520, 250);

    auto *root = new QVBoxLayout(this);
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    auto *title = new QLabel(u"商品参考价格"_s, m_body);
    title->setObjectName(u"lblTitle"_s);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    body->addWidget(title);

    auto *who = new QGridLayout;
    EdtDanWei = readOnlyBox(m_body, u"EdtDanWei"_s, false);
    EdtSangPin = readOnlyBox(m_body, u"EdtSangPin"_s, false);
    who->addWidget(new QLabel(u"当前单位"_s, m_body), 0, 0);
    who->addWidget(EdtDanWei, 0, 1);
    who->addWidget(new QLabel(u"当前商品"_s, m_body), 1, 0);
    who->addWidget(EdtSangPin, 1, 1);
    body->addLayout(who);

    // Three panels side by side; each radio button sits alone on its panel, so the dialog keeps them
    // exclusive itself.
    auto *prices = new QHBoxLayout;
    const QStringList labels{u"预设售价"_s, u"末次售价"_s, u"当前单位末次售价"_s};
    const QStringList boxes{u"EdtYuSeSouJia"_s, u"EdtMoCiSouJia"_s, u"EdtDangQianMoCiSouJia"_s};
    const QStringList radios{u"RBtnYuSeSouJia"_s, u"RBtnMociSouJia"_s, u"RBtnDangQianMoCiSouJia"_s};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QFrame(m_body);
        panel->setFrameShape(QFrame::StyledPanel);
        auto *pl = new QVBoxLayout(panel);
        auto *caption = new QLabel(labels.at(i), panel);
        caption->setAlignment(Qt::AlignCenter);
        pl->addWidget(caption);
        DanJiaS[i].DanJiaEdt = readOnlyBox(panel, boxes.at(i), true);
        pl->addWidget(DanJiaS[i].DanJiaEdt);
        auto *rowRadio = new QHBoxLayout;
        DanJiaS[i].DanJiaRBtn = new QRadioButton(u"选择"_s, panel);
        DanJiaS[i].DanJiaRBtn->setObjectName(radios.at(i));
        // With auto-exclusion off, a click on a ticked radio unticks it, so it is possible that
        // none is ticked; btn1Click then takes DefaultIndex.
        DanJiaS[i].DanJiaRBtn->setAutoExclusive(false);
        rowRadio->addStretch();
        rowRadio->addWidget(DanJiaS[i].DanJiaRBtn);
        rowRadio->addStretch();
        pl->addLayout(rowRadio);
        prices->addWidget(panel);
        QRadioButton *rb = DanJiaS[i].DanJiaRBtn;
        // Reacts only to switching on: tick unchecks the other two, which raises toggled(false)
        // here again and must not start another round.
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                tick(i);
        });
    }
    body->addLayout(prices);
    // The named members point to the same widgets as DanJiaS, so they stay right only while the
    // three lists above keep their order.
    EdtYuSeSouJia = DanJiaS[0].DanJiaEdt;
    EdtMoCiSouJia = DanJiaS[1].DanJiaEdt;
    EdtDangQianMoCiSouJia = DanJiaS[2].DanJiaEdt;
    RBtnYuSeSouJia = DanJiaS[0].DanJiaRBtn;
    RBtnMociSouJia = DanJiaS[1].DanJiaRBtn;
    RBtnDangQianMoCiSouJia = DanJiaS[2].DanJiaRBtn;

    auto *buttons = new QHBoxLayout;
    btn1 = new QPushButton(u"确定"_s, m_body);
    btn1->setObjectName(u"btn1"_s);
    btn2 = new QPushButton(u"取消"_s, m_body);
    btn2->setObjectName(u"btn2"_s);
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    body->addLayout(buttons);
    root->addWidget(m_body);

    pnl14 = new QLabel(u"正在取得相关信息。。。"_s, this);
    pnl14->setObjectName(u"pnl14"_s);
    static_cast<QLabel *>(pnl14)->setAlignment(Qt::AlignCenter);
    pnl14->setStyleSheet(u"QLabel#pnl14 { background: #ffffe1; border: 1px solid #808080; }"_s);
    pnl14->hide();
    root->addWidget(pnl14);

    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    tmr1->setInterval(1);
    connect(tmr1, &QTimer::timeout, this, &TFrmCanKaoDanJia::LoadPrices);
    connect(btn1, &QPushButton::clicked, this, &TFrmCanKaoDanJia::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmCanKaoDanJia::btn2Click);
}

TFrmCanKaoDanJia::~TFrmCanKaoDanJia() = default;

bool TFrmCanKaoDanJia::chooseReferencePrice(QWidget *parent, const QString &callerSName, const QString &customer,
                                            const QString &goodsName, const QString &model, const QString &unit,
                                            FixedDecimal &price)
{
    TFrmCanKaoDanJia dlg;
    dlg.ChuShiZhi();
    dlg.sName = callerSName;
    dlg.Wldw = customer;
    dlg.Spzl = {goodsName, model, unit};
    dlg.showModalDialog(parent);
    if (!dlg.HadSelect)
        return false;
    price = dlg.SelDanJia;
    return true;
}

void TFrmCanKaoDanJia::ChuShiZhi()
{
    // No size of its own is kept: sName is the caller's section.
    fIniFile.clear();
    fConfigPath = CurZtInfo.Path;
}

int TFrmCanKaoDanJia::rememberedIndex(const QString &callerSName)
{
    // The key is passed first and the section second, as in btn1Click's IniWriteInt; both calls
    // must agree to meet at the same entry. A stored 3 or -1 gives 1.
    const int i = IniReadInt(callerSName, LastSelectSection, CurZtInfo.IniFile, DefaultIndex);
    return i >= 0 && i <= 2 ? i : DefaultIndex;
}

void TFrmCanKaoDanJia::showGoods()
{
    EdtSangPin->setText(Spzl.Spmc + u'\\' + Spzl.Xhgg + u'\\' + Spzl.Dw);
}

void TFrmCanKaoDanJia::FormShow()
{
    HadSelect = false;
    m_loaded = false;
    EdtDanWei->setText(Wldw);
    showGoods();
    // Goes through toggled and tick, so a row left ticked by an earlier showing is cleared.
    DanJiaS[rememberedIndex(sName)].DanJiaRBtn->setChecked(true);
    tmr1->start();
}

void TFrmCanKaoDanJia::tick(int index)
{
    for (int k = 0; k < 3; ++k) {
        if (k != index)
            DanJiaS[k].DanJiaRBtn->setChecked(false);
    }
}

// Runs two batches: the goods master for unit and preset price, then the newest sales. A failed
// batch closes the dialog as rejected, while goods not found in the master are no failure and the
// sales are still looked up.
void TFrmCanKaoDanJia::LoadPrices()
{
    tmr1->stop();
    pnl14->show();
    m_body->setEnabled(false);
    // Draws the notice at once instead of queuing it for the event loop, so that it can appear
    // before the queries start.
    pnl14->repaint();
    bool ok = true;
    {
        QList<DataPacket> data;
        if (!Dm1 ||
            !Dm1->dmGetSj1({u"select id, dj, dw from spzl where spmc = "_s + QuotedStr(Spzl.Spmc) + u" and xhgg = "_s +
                            QuotedStr(Spzl.Xhgg)},
                           Qx::WuXu, data) ||
            data.isEmpty()) {
            ok = false;
        } else if (data.first().rowCount() == 1) {
            // Reached only when exactly one master row matches name and model; with none or
            // several the caller's unit stays.
            const DataPacket &p = data.first();
            Spzl.Dw = p.value(0, u"dw").toString();
            showGoods();
            EdtYuSeSouJia->setText(formatPrice(p.value(0, u"dj")));
        } else {
            EdtYuSeSouJia->setText(NotInMasterText);
        }
    }
    if (ok) {
        const bool withCustomer = !Wldw.isEmpty();
        if (!withCustomer)
            EdtDangQianMoCiSouJia->setText(WuText);
        const QString latest = u" order by z.ywrq desc, z.djbh desc, c.xh desc rows 1 to 1"_s;
        QStringList sqls{ShdSql::goodsSalesSql(u"select c.dj"_s, Spzl.Spmc, Spzl.Xhgg) + latest};
        if (withCustomer)
            sqls << ShdSql::goodsSalesSql(u"select c.dj"_s, Spzl.Spmc, Spzl.Xhgg, Wldw) + latest;
        QList<DataPacket> data;
        // The size test covers the at(0) and at(1) below: two packets are expected with a
        // customer, one without.
        if (!Dm1 || !Dm1->dmGetSj1(sqls, Qx::WuXu, data) || data.size() != sqls.size()) {
            ok = false;
        } else {
            auto last = [](const DataPacket &p) { return p.rowCount() > 0 ? formatPrice(p.value(0, u"dj")) : WuText; };
            EdtMoCiSouJia->setText(last(data.at(0)));
            if (withCustomer)
                EdtDangQianMoCiSouJia->setText(last(data.at(1)));
        }
    }
    pnl14->hide();
    m_body->setEnabled(true);
    m_loaded = true;
    if (!ok) {
        HadSelect = false;
        closeWindow(QDialog::Rejected);
    }
}

void TFrmCanKaoDanJia::btn1Click()
{
    int chosen = DefaultIndex;
    for (int k = 0; k < 3; ++k) {
        if (DanJiaS[k].DanJiaRBtn->isChecked()) {
            chosen = k;
            break;
        }
    }
    const QString text = DanJiaS[chosen].DanJiaEdt->text();
    // The dialog stays open here, so the operator can tick another row.
    if (text == WuText) {
        ShowTiShi(u"所选择的单价无效！"_s);
        return;
    }
    SelDanJia = FixedDecimal::fromText(text);
    // Written only when a price is really taken; 取消 or a refused row leaves the remembered one as
    // it was.
    IniWriteInt(sName, LastSelectSection, chosen, CurZtInfo.IniFile);
    HadSelect = true;
    closeWindow(QDialog::Accepted);
}

void TFrmCanKaoDanJia::btn2Click()
{
    HadSelect = false;
    closeWindow(QDialog::Rejected);
}
