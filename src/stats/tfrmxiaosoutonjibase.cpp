/*
 * Takes a sales statistics window from its condition pane to its grid and chart. SetSqlTiaoJian
 * turns the pane into the clause, the readable text and the condition record; OpenDb sends the
 * statement built from that clause, so it must come second. New rows go to the shared base first
 * and the chart is then drawn from them. SetJieGuoCap sets the total row and moves the focus to
 * the result pages.
 */
#include "stats/tfrmxiaosoutonjibase.h"

#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "gateway/tdm1.h"
#include "frame/windowkind.h"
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

// The base's pieces, checked before anything is built.
TTonJiSetup setupOf(const TXiaoSouTonJiKind &k)
{
    // Works from the parameter, not from members: the call runs in the initialiser list, before
    // the TXiaoSouTonJiKind base is constructed.
    TTonJiSetup s = TonJiSetupOf(k, k.HiddenPanels | k.Family.HiddenPanels);
    s.presets = k.Presets;
    s.defaultPreset = k.DefaultPreset;
    s.adjustWhileChanging = k.AdjustWhileChanging;
    RequireTonJiKind(s);
    RequireKindPiece(!k.Family.SumFields.isEmpty(), k.Name, u"Family");
    RequireKindPiece(k.Family.Family == TXiaoSouFamily::MinXi || k.FenZu != TTonJiFenZu::AnSangPin, k.Name, u"FenZu");
    return s;
}

QStringList fieldList(const QString &joined)
{
    // An empty string gives an empty list; "zsl,zje" gives two names.
    return joined.split(u',', Qt::SkipEmptyParts);
}

} // namespace

TFrmXiaoSouTonJiBase::TFrmXiaoSouTonJiBase(const TXiaoSouTonJiKind &kind, QWidget *parent)
    : TFrmTonJiBase(setupOf(kind), parent), TXiaoSouTonJiKind(kind)
{
    pnlTitle->setObjectName(u"pnl4"_s);
    pgc2 = new QTabWidget(this);
    pgc2->setObjectName(u"pgc2"_s);
    ts5 = new QWidget(pgc2);
    ts5->setObjectName(u"ts5"_s);
    auto *page = new QVBoxLayout(ts5);
    page->setContentsMargins(0, 0, 0, 0);
    // Qt keeps a widget in one layout at a time, so the grid leaves the result layout first;
    // addWidget then makes it a child of ts5.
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
    if (Family.UpperCaseNames) {
        if (ChkWangLaiDanWei->isChecked() && RBtnDanWeiMin->isChecked())
            EdtDanWeiMin->setText(TonJiDaXie(EdtDanWeiMin->text()));
        if (ChkJinSouRen->isChecked() && RBtnYuanGonXinMin->isChecked())
            EdtYuanGonXinMin->setText(TonJiDaXie(EdtYuanGonXinMin->text()));
    }
    // Read only after the boxes are in upper case, so the clause and the text use the names the
    // user sees.
    const TTonJiTiaoJian t = tiaoJian();
    fSqlTiaoJian = TonJiSqlTiaoJian(t, TTonJiClauseForm::Sales);
    fCaXunTiaoJian = TonJiCaXunTiaoJian(t);
    SetTonJiTiaoJianCds({.withGoods = Family.GoodsInRecord, .withText = true, .salesRules = true}, fCaXunTiaoJian);
    return true;
}

bool TFrmXiaoSouTonJiBase::OpenDb()
{
    QList<DataPacket> data;
    // A null Dm1 is caught before it is used. The isEmpty test counts packets, not rows, and keeps
    // first() off an empty list.
    if (!Dm1 || !Dm1->dmGetSj1({TonJiSql::sent(Family.Family, FenZu, fSqlTiaoJian)}, TonJiQx, data) || data.isEmpty())
        return false;
    showRows(data.first());
    updateChart();
    return true;
}

bool TFrmXiaoSouTonJiBase::SetJieGuoCap()
{
    setTotals(fieldList(Family.SumFields));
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
    for (const QString &f : fieldList(Family.ChartSums)) {
        const int i = cols.IndexOfDbZdm(f);
        // XSWS is used only when the column exists and the value is not negative: 0 stays 0, while
        // -1 or a missing column gives 2.
        series.append({f, captionOf(f), i >= 0 && cols.ColInfos.at(i).XSWS >= 0 ? cols.ColInfos.at(i).XSWS : 2});
    }
    const bool overTime = FenZu == TTonJiFenZu::AnRi || FenZu == TTonJiFenZu::AnYue || FenZu == TTonJiFenZu::AnNian;
    // The key column is rq whatever the grouping, so its caption comes from the column set.
    // Groupings other than day, month and year add TopCount to the title.
    chart->setResult(ClientDataSetZb(), u"rq"_s, captionOf(u"rq"_s), series,
                     overTime ? TTonJiChart::Shape::Columns : TTonJiChart::Shape::TopBars,
                     overTime ? windowTitle()
                              : windowTitle() + u"（前"_s + QString::number(TTonJiChart::TopCount) + u"名）"_s);
}
