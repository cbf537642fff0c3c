#include "stats/tfrmxiaosoutonjibase.h"

#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "gateway/tdm1.h"
#include "print/dayinwindows.h"
#include "stats/ttonjichart.h"
#include "widgets/datagrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

TTonJiSetup setupOf(const TXiaoSouTonJiKind &k)
{
    TTonJiSetup s;
    s.missing = TonJiKindMissing(k).toString();
    if (s.missing.isEmpty() && !DaYin::MuBanKinds().contains(k.danJuMuBanName.toString(), Qt::CaseInsensitive))
        s.missing = u"danJuMuBanName"_s;
    s.className = k.className.toString();
    s.caption = k.caption.toString();
    s.sName = k.sName.toString();
    s.danJuMuBanName = k.danJuMuBanName.toString();
    s.zbzdSetPro = k.zbzdSetPro;
    s.tonJiQx = k.tonJiQx;
    s.hiddenPanels = k.hiddenPanels | (k.family ? k.family->hiddenPanels : 0);
    s.presets = k.presets;
    s.defaultPreset = k.defaultPreset.toString();
    s.adjustWhileChanging = k.adjustWhileChanging;
    return s;
}

QStringList fieldList(QStringView joined)
{
    return joined.toString().split(u',', Qt::SkipEmptyParts);
}

} // namespace

TFrmXiaoSouTonJiBase::TFrmXiaoSouTonJiBase(const TXiaoSouTonJiKind &kind, QWidget *parent)
    : TFrmTonJiBase(setupOf(kind), parent), m_kind(kind)
{
    if (!isUsable())
        return;
    pnlTitle->setObjectName(u"pnl4"_s);
    pgc2 = new QTabWidget(this);
    pgc2->setObjectName(u"pgc2"_s);
    ts5 = new QWidget(pgc2);
    ts5->setObjectName(u"ts5"_s);
    auto *page = new QVBoxLayout(ts5);
    page->setContentsMargins(0, 0, 0, 0);
    resultLayout()->removeWidget(DbGrdEh1);
    page->addWidget(DbGrdEh1);
    pgc2->addTab(ts5, u"报表"_s);
    chart = new TTonJiChart(pgc2);
    pgc2->addTab(chart, u"图表"_s);
    resultLayout()->addWidget(pgc2);
}

TFrmXiaoSouTonJiBase::~TFrmXiaoSouTonJiBase() = default;

bool TFrmXiaoSouTonJiBase::SetSqlTiaoJian()
{
    if (m_kind.family->upperCaseNames) {
        if (ChkWangLaiDanWei->isChecked() && RBtnDanWeiMin->isChecked())
            EdtDanWeiMin->setText(TonJiDaXie(EdtDanWeiMin->text()));
        if (ChkJinSouRen->isChecked() && RBtnYuanGonXinMin->isChecked())
            EdtYuanGonXinMin->setText(TonJiDaXie(EdtYuanGonXinMin->text()));
    }
    const TTonJiTiaoJian t = tiaoJian();
    fSqlTiaoJian = TonJiSqlTiaoJian(t, TTonJiClauseForm::Sales);
    fCaXunTiaoJian = TonJiCaXunTiaoJian(t);
    SetTonJiTiaoJianCds({.withGoods = m_kind.family->goodsInRecord, .withText = true, .salesRules = true},
                        fCaXunTiaoJian);
    return true;
}

bool TFrmXiaoSouTonJiBase::OpenDb()
{
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({TonJiSql::sent(m_kind.family->family, m_kind.fenZu, fSqlTiaoJian)}, TonJiQx, data) ||
        data.isEmpty())
        return false;
    showRows(data.first());
    updateChart();
    return true;
}

bool TFrmXiaoSouTonJiBase::SetJieGuoCap()
{
    setTotals(fieldList(m_kind.family->sumFields));
    pgc2->setFocus();
    return true;
}

void TFrmXiaoSouTonJiBase::updateChart()
{
    const TCols_vo &cols = Zbzd();
    auto captionOf = [&](const QString &field) {
        const int i = cols.IndexOfDbZdm(field);
        return i >= 0 ? cols.ColInfos.at(i).CxXsm : field;
    };
    QList<TTonJiChart::Series> series;
    for (const QString &f : fieldList(m_kind.family->chartSums)) {
        const int i = cols.IndexOfDbZdm(f);
        series.append({f, captionOf(f), i >= 0 && cols.ColInfos.at(i).XSWS >= 0 ? cols.ColInfos.at(i).XSWS : 2});
    }
    const bool overTime =
        m_kind.fenZu == TTonJiFenZu::AnRi || m_kind.fenZu == TTonJiFenZu::AnYue || m_kind.fenZu == TTonJiFenZu::AnNian;
    chart->setResult(ClientDataSetZb(), u"rq"_s, captionOf(u"rq"_s), series,
                     overTime ? TTonJiChart::Shape::Columns : TTonJiChart::Shape::TopBars,
                     overTime ? windowTitle()
                              : windowTitle() + u"（前"_s + QString::number(TTonJiChart::TopCount) + u"名）"_s);
}

TWindowFactory XiaoSouTonJiWindow(const TXiaoSouTonJiKind &kind)
{
    return [&kind] { return new TFrmXiaoSouTonJiBase(kind); };
}
