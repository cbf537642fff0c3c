// The window kinds: every base window refuses a kind that lacks a required piece before it builds anything,
// with a TWindowKindError that names the kind and the piece, and the program goes on (the next window of a
// complete kind opens).

#include "common/lbzdsets.h"
#include "frame/windowkind.h"
#include "gateway/permissions.h"
#include "delivery/tfrmdanjuguanlibase.h"
#include "delivery/tfrmdanjuxinxibase.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "masterdata/tfrmjibenziliaoguanlibase.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"
#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmdayinbase.h"
#include "print/tfrmsonhuodandayin.h"
#include "stats/tfrmsonhuotonji.h"
#include "stats/tfrmxiaosoutonji.h"
#include "testfixtures.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Blanks one required piece at a time in a window kind and checks that the base window's
// constructor throws with that piece's name. Each kind function below fills in a complete kind and
// leaves out the piece it is asked for. bases() pairs each of these functions with its window, and
// the data function lists the pieces per window by the same index. The piece's text does double
// duty: it selects what to blank and it is the text the exception must carry. One session serves
// the whole run.
constexpr QStringView TestMuBan[] = {u"TestMb"};

// A piece of a kind under construction: its value, or nothing when it is the piece left out.
struct Without
{
    // A view, so the text it points at must outlive the call; an empty view matches no piece and
    // leaves the kind complete.
    QStringView missing;
    // T comes from the value, so a left-out piece takes that type's empty form: an empty string, a
    // null function pointer, an empty span or a zero permission.
    template <class T> T operator()(QStringView piece, T value) const { return missing == piece ? T() : value; }
};

// A goods list kind under its own names, with `missing` left out.
TJiBenZiLiaoGuanLiKind listKind(QStringView missing)
{
    // A name such as ZlSt/ZlTb stands for a group of which every member is needed, and only one
    // member is blanked: asked for "ZlSt/ZlTb", this clears ZlSt and leaves ZlTb as "spzl". One
    // gap must therefore be enough for a refusal. GlSname is not blanked anywhere, because the
    // refusal has to carry it.
    const Without unless{missing};
    return {
        .Caption = unless(u"Caption", u"测试资料管理"_s),
        .GlSname = u"TestGlSname"_s,
        .XzSname = unless(u"XzSname", u"TestXzSname"_s),
        .LbzdSetPro = unless(u"LbzdSetPro", &SpzlLbzdSetPro),
        .ZlSt = unless(u"ZlSt/ZlTb", u"spzl"_s),
        .ZlTb = u"spzl"_s,
        .FlSt = u"spfl"_s,
        .FlTb = unless(u"FlSt/FlTb", u"spfl"_s),
        .FlTjQx = Qx::SangPinFenLeiTianJia,
        .FlXgQx = unless(u"FlTjQx/FlXgQx", Qx::SangPinFenLeiXiuGai),
        .ZlTjQx = Qx::SangPinTianJia,
        .ZlXgQx = Qx::SangPinXiuGai,
        .ZlScQx = unless(u"ZlTjQx/ZlXgQx/ZlScQx/ZlDCQx", Qx::SangPinShanChu),
        .ZlDCQx = Qx::SangPinDaoChu,
        .QuanXianQianZui = unless(u"QuanXianQianZui", u"商品资料"_s),
        .XinXiFrmClass = unless(u"XinXiFrmClass", &xinXiFrmClass<TFrmSangPinZiLiaoXinXi>),
    };
}

// The kind holds only a span over this array, so it stays at namespace scope and outlives the
// windows. Its columns match the ones formKind names in InsertColumns and UpdateColumns; keep them
// in step, or the complete kind is refused too.
const TZiLiaoField GoodFields[] = {
    {.Column = u"jm"_s,
     .Caption = u"助记码"_s,
     .ObjectName = u"edtJm"_s,
     .FieldType = TZiLiaoField::Mnemonic,
     .MnemonicOf = u"spmc"_s},
    {.Column = u"spmc"_s,
     .Caption = u"商品名称"_s,
     .ObjectName = u"edtSpmc"_s,
     .EmptyMessage = u"商品名称不能为空！"_s},
    {.Column = u"bz"_s, .Caption = u"备注"_s, .ObjectName = u"edtBz"_s},
};
// A field the goods' column set does not have.
const TZiLiaoField StrangeFields[] = {
    {.Column = u"spmc"_s, .Caption = u"商品名称"_s, .ObjectName = u"edtSpmc"_s},
    {.Column = u"no_such_column"_s, .Caption = u"备注"_s, .ObjectName = u"edtBz"_s},
};

// Besides empty pieces this kind has two contradictory ones. "Fields: column no_such_column of the
// column set" swaps in StrangeFields, and "command column xhgg" puts a column into InsertColumns
// that no entry of GoodFields supplies. In both cases nothing is empty, so the base has to compare
// the pieces with each other. The explicit spans give both arms of the conditional the same type,
// as the two arrays differ in length.
TJiBenZiLiaoXinXiKind formKind(QStringView missing)
{
    const Without unless{missing};
    return {
        .Caption = unless(u"Caption", u"测试资料信息"_s),
        .Name = u"TestXxSname"_s,
        .GuanLi = SangPinZiLiao,
        .ReloadFun = unless(u"ReloadFun", u"fun_spxq"_s),
        .Fields = missing == u"Fields: column no_such_column of the column set"
                      ? std::span<const TZiLiaoField>(StrangeFields)
                      : unless(u"Fields", std::span<const TZiLiaoField>(GoodFields)),
        .InsertColumns = missing == u"command column xhgg" ? u"Id, spmc, xhgg"_s : u"Id, spmc, bz, jm"_s,
        .UpdateColumns = unless(u"UpdateColumns", u"spmc, bz, jm"_s),
        .FirstFocus = unless(u"FirstFocus", u"jm"_s),
        .SaveOnEnter = u"bz"_s,
    };
}

// MuBanKinds counts as missing when its span is empty. Name stays filled in for every piece, since
// bases() expects it in the refusal.
TBaoBiaoDaYinKind reportKind(QStringView missing)
{
    const Without unless{missing};
    return {
        .Name = u"FrmTestDaYin"_s,
        .Caption = unless(u"Caption", u"测试报表打印"_s),
        .ZbzdSetPro = unless(u"ZbzdSetPro", &XstjZbzdSetPro),
        .MainName = unless(u"MainName", u"主表"_s),
        .MuBanKinds = unless(u"MuBanKinds", std::span<const QStringView>(TestMuBan)),
        .DaYinClass = unless(u"DaYinClass", &daYinClass<TFrmSonHuoDanJuDuiZangDaYin, TFrmBaoBiaoDaYinBase>),
    };
}

// Same pattern as reportKind, but with a detail column set as well. CbzdSetPro is not offered as a
// piece, so no row checks what happens without it.
TDanJuDaYinKind documentKind(QStringView missing)
{
    const Without unless{missing};
    return {
        .Name = u"FrmTestDanJuDaYin"_s,
        .Caption = unless(u"Caption", u"测试单据打印"_s),
        .ZbzdSetPro = unless(u"ZbzdSetPro", &ShdZbzdSetPro),
        .CbzdSetPro = ShdCbzdSetPro,
        .MuBanKinds = unless(u"MuBanKinds", std::span<const QStringView>(TestMuBan)),
        .DaYinClass = unless(u"DaYinClass", &daYinClass<TFrmSonHuoDanDaYin, TFrmDanJuDaYinBase>),
    };
}

// Each group is tested through one member: asked for "DjTjQx/DjXgQx/DjScQx" this clears DjScQx
// only, and the add and edit permissions keep their values. A new member in a group needs no new
// row, but its name has to go into the group's text here and in the data function alike.
TDanJuGuanLiKind listOfNotesKind(QStringView missing)
{
    const Without unless{missing};
    return {
        .Caption = unless(u"Caption", u"测试单据管理"_s),
        .Name = u"TestDjGlSname"_s,
        .ZbzdSetPro = unless(u"ZbzdSetPro", &ShdZbzdSetPro),
        .CbzdSetPro = unless(u"CbzdSetPro/CTb", &ShdCbzdSetPro),
        .ZTb = unless(u"ZTb/ZSt", u"shdzb"_s),
        .ZSt = u"shdzbst"_s,
        .CTb = u"shdcb"_s,
        .CSt = u"shdcb"_s,
        .DjTjQx = Qx::SonHuoDanTianJia,
        .DjXgQx = Qx::SonHuoDanXiuGai,
        .DjScQx = unless(u"DjTjQx/DjXgQx/DjScQx", Qx::SonHuoDanShanChu),
        .DjShQx = Qx::SonHuoDanSenHe,
        .DjFsQx = Qx::SonHuoDanFanSen,
        .DjDyQx = unless(u"DjShQx/DjFsQx/DjDyQx", Qx::SonHuoDanDaYin),
        .DjSkQx = Qx::SonHuoDanSouKuan,
        .DjYhQx = Qx::SonHuoDanYouHui,
        .DjPljzQx = unless(u"DjSkQx/DjYhQx/DjPljzQx", Qx::SonHuoDanPiLiangJieZang),
        .DanJuXinXiClass = unless(u"DanJuXinXiClass/DanJuXinXiSname", &danJuXinXiClass<TFrmSonHuoDanXinXi>),
        .DanJuXinXiSname = u"ShdXxSname"_s,
        .DanJuMuBanName = unless(u"DanJuMuBanName", u"ShdMb"_s),
    };
}

// The blanked member may stand anywhere in its group: of the four permissions it is DjTjQx, of the
// two column sets it is CbzdSetPro.
TDanJuXinXiKind noteEntryKind(QStringView missing)
{
    const Without unless{missing};
    return {
        .Caption = unless(u"Caption", u"测试单据信息"_s),
        .Name = u"TestDjXxSname"_s,
        .ZbzdSetPro = ShdZbzdSetPro,
        .CbzdSetPro = unless(u"ZbzdSetPro/CbzdSetPro", &ShdCbzdSetPro),
        .zTbName = u"Shdzb"_s,
        .zStName = unless(u"zTbName/zStName", u"Shdzbst"_s),
        .cTbName = u"Shdcb"_s,
        .cStName = unless(u"cTbName/cStName", u"Shdcb"_s),
        .DanJuMuBanName = unless(u"DanJuMuBanName", u"ShdMb"_s),
        .WldwSsTsSName = u"ShdWldwSsts"_s,
        .SpSsTsSname = unless(u"WldwSsTsSName/SpSsTsSname", u"ShdSpSsts"_s),
        .DjShQx = Qx::SonHuoDanSenHe,
        .DjDyQx = Qx::SonHuoDanDaYin,
        .DjTjQx = unless(u"DjShQx/DjDyQx/DjTjQx/DjXgQx", Qx::SonHuoDanTianJia),
        .DjXgQx = Qx::SonHuoDanXiuGai,
    };
}

// FenZu is an enum with no empty state, so its case uses another valid value: AnSangPin instead of
// AnRi, with the rest of the kind unchanged. The base must refuse the combination under the name
// FenZu.
TXiaoSouTonJiKind salesKind(QStringView missing)
{
    // Does the work of Without as a lambda: value is taken by copy, so decltype(value)() is a
    // plain empty value of the same type.
    auto unless = [&](QStringView piece, auto value) { return missing == piece ? decltype(value)() : value; };
    return {
        .Caption = unless(u"Caption", u"测试统计"_s),
        .Name = u"TestTjSname"_s,
        .ZbzdSetPro = unless(u"ZbzdSetPro", &XstjZbzdSetPro),
        .TonJiQx = unless(u"TonJiQx", Qx::XiaoSouTonJi),
        .DanJuMuBanName = unless(u"DanJuMuBanName", u"XstjAnRMb"_s),
        .Family = XiaoSouZenTi,
        .FenZu = missing == u"FenZu" ? TTonJiFenZu::AnSangPin : TTonJiFenZu::AnRi,
        .Presets = TTonJiPresets::Month,
        .DefaultPreset = unless(u"DefaultPreset", u"近3月"_s),
    };
}

// HiddenPanels, ClauseForm and GoodsInRecord are not offered as pieces; they only make the
// complete kind consistent. For the DanJuXinXiClass group the class is cleared and its name
// remains.
TDanJuTonJiKind statementKind(QStringView missing)
{
    auto unless = [&](QStringView piece, auto value) { return missing == piece ? decltype(value)() : value; };
    return {
        .Caption = unless(u"Caption", u"测试对账"_s),
        .Name = u"TestDzSname"_s,
        .ZbzdSetPro = unless(u"ZbzdSetPro", &ShdZbzdSetPro),
        .TonJiQx = unless(u"TonJiQx", Qx::SenChenDuiZangDan),
        .DanJuMuBanName = unless(u"DanJuMuBanName", u"ShdjTjMb"_s),
        .StName = unless(u"StName", u"shdzbst"_s),
        .HiddenPanels = TjpGoods,
        .ClauseForm = TTonJiClauseForm::NoteLedger,
        .GoodsInRecord = false,
        .SumFields = unless(u"SumFields", u"djje"_s),
        .DanJuXinXiClass = unless(u"DanJuXinXiClass/DanJuXinXiSname", &danJuXinXiClass<TFrmSonHuoDanXinXi>),
        .DanJuXinXiSname = u"ShdXxSname"_s,
    };
}

// The document bases leave their totals row and their document to the concrete window.
class ProbeDanJuGuanLi : public TFrmDanJuGuanLiBase
{
public:
    using TFrmDanJuGuanLiBase::TFrmDanJuGuanLiBase;
    // An empty body is enough, because the test only builds the window and reads its title.
    void SetHeJiRow() override {}
};

// Stub answers of "no" and empty lists make the class concrete. No document is loaded or saved
// through it, so these values don't affect a result; a test that saves would need real ones.
class ProbeDanJuXinXi : public TFrmDanJuXinXiBase
{
public:
    using TFrmDanJuXinXiBase::TFrmDanJuXinXiBase;
    bool FillCtrls() override { return false; }
    bool BeforeSaveCheck() override { return false; }
    QStringList SetSaveSql() override { return {}; }
    QStringList SetCmdSql() override { return {}; }
    // Returns false without touching the output arguments.
    bool GetGrpSangPinNeedTiShi(QString &, QRect &, int &) override { return false; }
    bool GetGrpWangLaiDanWeiNeedTiShi(QString &, QRect &, int &) override { return false; }
};

// Makes a window of the base over the kind lacking `piece` (the kind lives as long as the window).
using Maker = std::function<std::shared_ptr<QWidget>(QStringView piece)>;

// The kind moves to the heap first, because the window is built on a reference to it. The deleter
// holds a second owner, so the kind goes only after the window has been deleted. If the
// constructor throws, new frees the storage and held releases the kind during unwinding, so a
// refusal leaks neither. The extra arguments are passed on after the kind, as in nullptr, 1 for
// the print windows.
template <class Window, class Kind, class... Args> std::shared_ptr<QWidget> make(Kind kind, Args... args)
{
    auto held = std::make_shared<Kind>(std::move(kind));
    auto *w = new Window(*held, args...);
    return std::shared_ptr<QWidget>(w, [held](QWidget *p) { delete p; });
}

struct Base
{
    // Goes into the row label only, as in "document list without Caption".
    const char *name;
    QString kind; // the kind's name the refusal carries
    Maker make;
};

// The position in this list is the "base" number of the test data, so a window added here needs
// its list of pieces at the same place in refusesIncompleteKinds_data. The lambdas build a fresh
// kind on each call, so a blanked piece can't carry over into the next window.
const QList<Base> &bases()
{
    static const QList<Base> list{
        {"master-data list", u"TestGlSname"_s,
         [](QStringView p) { return make<TFrmJiBenZiLiaoGuanLiBase>(listKind(p)); }},
        {"master-data form", u"TestXxSname"_s,
         [](QStringView p) { return make<TFrmJiBenZiLiaoXinXiBase>(formKind(p)); }},
        {"document list", u"TestDjGlSname"_s, [](QStringView p) { return make<ProbeDanJuGuanLi>(listOfNotesKind(p)); }},
        {"document entry", u"TestDjXxSname"_s, [](QStringView p) { return make<ProbeDanJuXinXi>(noteEntryKind(p)); }},
        {"report print window", u"FrmTestDaYin"_s,
         [](QStringView p) { return make<TFrmBaoBiaoDaYinBase>(reportKind(p), nullptr, 1); }},
        {"document print window", u"FrmTestDanJuDaYin"_s,
         [](QStringView p) { return make<TFrmDanJuDaYinBase>(documentKind(p), nullptr, 1); }},
        {"sales statistics", u"TestTjSname"_s, [](QStringView p) { return make<TFrmXiaoSouTonJiBase>(salesKind(p)); }},
        {"delivery statement", u"TestDzSname"_s,
         [](QStringView p) { return make<TFrmDanJuTonJiBase>(statementKind(p)); }},
    };
    return list;
}

} // namespace

class TstWindowKinds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the rows and skips them all when a check in here fails, so no
    // window is built without a working session.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->ok);
    }
    // Ends the session here, after the last row, and not with the test object.
    void cleanupTestCase() { m_session.reset(); }

    void refusesIncompleteKinds_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("piece");
        // One list per entry of bases(), in the same order. Each text must equal the one in the
        // kind function letter for letter: a mistyped name blanks nothing, the complete kind is
        // accepted and the row fails with "the kind was accepted".
        const QList<QList<QString>> pieces{
            {u"Caption"_s, u"XzSname"_s, u"LbzdSetPro"_s, u"ZlSt/ZlTb"_s, u"FlSt/FlTb"_s, u"FlTjQx/FlXgQx"_s,
             u"ZlTjQx/ZlXgQx/ZlScQx/ZlDCQx"_s, u"QuanXianQianZui"_s, u"XinXiFrmClass"_s},
            {u"Caption"_s, u"ReloadFun"_s, u"Fields"_s, u"Fields: column no_such_column of the column set"_s,
             u"command column xhgg"_s, u"UpdateColumns"_s, u"FirstFocus"_s},
            {u"Caption"_s, u"ZbzdSetPro"_s, u"CbzdSetPro/CTb"_s, u"ZTb/ZSt"_s, u"DjTjQx/DjXgQx/DjScQx"_s,
             u"DjShQx/DjFsQx/DjDyQx"_s, u"DjSkQx/DjYhQx/DjPljzQx"_s, u"DanJuXinXiClass/DanJuXinXiSname"_s,
             u"DanJuMuBanName"_s},
            {u"Caption"_s, u"ZbzdSetPro/CbzdSetPro"_s, u"zTbName/zStName"_s, u"cTbName/cStName"_s, u"DanJuMuBanName"_s,
             u"WldwSsTsSName/SpSsTsSname"_s, u"DjShQx/DjDyQx/DjTjQx/DjXgQx"_s},
            {u"Caption"_s, u"ZbzdSetPro"_s, u"MainName"_s, u"MuBanKinds"_s, u"DaYinClass"_s},
            {u"Caption"_s, u"ZbzdSetPro"_s, u"MuBanKinds"_s, u"DaYinClass"_s},
            {u"Caption"_s, u"ZbzdSetPro"_s, u"TonJiQx"_s, u"DanJuMuBanName"_s, u"FenZu"_s, u"DefaultPreset"_s},
            {u"Caption"_s, u"ZbzdSetPro"_s, u"TonJiQx"_s, u"DanJuMuBanName"_s, u"StName"_s, u"SumFields"_s,
             u"DanJuXinXiClass/DanJuXinXiSname"_s},
        };
        // Makes a row per window and piece, 54 in all: 9, 7, 9, 7, 5, 4, 6 and 7.
        for (int b = 0; b < bases().size(); ++b)
            for (const QString &piece : pieces.at(b))
                QTest::addRow("%s without %s", bases().at(b).name, qPrintable(piece)) << b << piece;
    }
    void refusesIncompleteKinds()
    {
        QFETCH(int, base);
        QFETCH(QString, piece);
        const Base &b = bases().at(base);
        try {
            // The refusal has to come out of the constructor; a window that does get built is
            // deleted again at the end of this statement.
            b.make(piece);
            QFAIL("the kind was accepted");
        } catch (const TWindowKindError &e) {
            // A refusal for the wrong reason fails too: kind and piece must match exactly, while
            // the readable message only has to contain the piece.
            QCOMPARE(e.kind, b.kind);
            QCOMPARE(e.piece, piece);
            QVERIFY(QString::fromUtf8(e.what()).contains(piece));
        }
        // Nothing was left half built: the complete kind makes its window.
        const std::shared_ptr<QWidget> w = b.make(u"");
        QVERIFY(w);
        QVERIFY(!w->windowTitle().isEmpty());
    }

private:
    std::unique_ptr<TestSession> m_session;
};

QTEST_MAIN(TstWindowKinds)
#include "tst_windowkinds.moc"
