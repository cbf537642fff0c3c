#pragma once

// 列信息 / 列集合: the column layout of one grid — which fields it shows, under which captions, in which order,
// how wide, aligned how, which the user may hide or must fill in — and how its rows are sorted. A window fills a
// fresh layout from its default column set, overlays the user's layout file, builds its grid and SELECT list
// from it, and writes the file back when it closes.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/datapacket.h"

class DataGrid;
class TMyStringGrid2;

// 数据类型: decides display format, search operators and check-box display.
enum TSuJuLeiXin_vo : quint8
{
    sjlxZs = 0,
    sjlxWb = 1,
    sjlxXs = 2,
    sjlxRq = 3,
    sjlxRqsj = 4,
    sjlxLj = 5
};

// 列显示方式: 0 and 1 are the user's choice; 2 (always shown) and 3 (always hidden) are fixed by the default set.
enum TLieXianShiFangShi : quint8
{
    lxsXianShi = 0,
    lxsYinCang = 1,
    lxsBiXian = 2,
    lxsBiYin = 3
};

// 列填写方式 in the entry grid: 0 and 1 are the user's choice; 2 and 3 are fixed by the default set.
enum TLieTianXieFangShi : quint8
{
    ltxTianXie = 0,
    ltxBuTian = 1,
    ltxBiTian = 2,
    ltxBiBuTian = 3
};

enum TSortType : quint8
{
    SingleFieldSort = 0,
    MuiltFieldSort = 1
};

// Values of `Dqfs`.
enum : quint8
{
    DqfsLeft = 0,
    DqfsRight = 1,
    DqfsCenter = 2
};

struct TColInfo_vo
{
    QString DbZdm;            // database field name; also the section name in the layout file
    QString CxXsm;            // caption in grid titles and dialogs
    qint32 Xh = 0;            // position number; the layout is ordered by it after loading
    qint32 Lk = 80;           // width in pixels
    quint8 Dqfs = DqfsCenter; // alignment
    TSuJuLeiXin_vo Sjlx = sjlxWb;
    TLieXianShiFangShi XSFS = lxsXianShi;
    TLieTianXieFangShi TXfs = ltxTianXie;
    qint32 XSWS = -1;       // decimal places of a decimal column, -1 where it does not apply
    bool SFZD = false;      // read-only in the entry grid
    bool CanInport = false; // may be filled by the Excel import

    bool operator==(const TColInfo_vo &) const = default;
};

using TColinfos_vo = QList<TColInfo_vo>;
using TStrArr_vo = QStringList;

class TCols_vo;
// A default column set: fills a layout in place (see lbzdsets.h).
using TLbzdSetProcedure = void (*)(TCols_vo &cols);

class TCols_vo
{
public:
    // Widest column a data grid / the entry grid gets; wider widths are cut in the layout itself.
    static constexpr int MaxDbGrdWidth = 400;
    static constexpr int MaxStrGrdWidth = 450;
    static constexpr int XuHaoColWidth = 51;

    TColinfos_vo ColInfos;
    TStrArr_vo SortFields; // multi-column sort: field names in priority order
    TStrArr_vo SortValues; // direction per entry of SortFields: "asc" or "desc" (any case)
    QString SortField;     // single-column sort
    QString SortValue;
    TSortType SortType = SingleFieldSort; // may hold another byte value read from a hand-edited file

    int SuoDinLieSu() const { return m_suoDinLieSu; } // frozen columns at the left of a data grid
    void setSuoDinLieSu(int count) { m_suoDinLieSu = count; }

    int ColCount() const { return int(ColInfos.size()); }
    int GetColsCount() const { return ColCount(); }

    // Overlays the saved choices of a layout file. A missing file changes nothing; missing or corrupt keys
    // keep the current values; modes fixed by the default set are never overridden; sorts are cleaned up.
    void SetFromFile(const QString &fileName);
    // Replaces the file with the whole layout (CR LF, GBK). False with the reason in `error` when the file
    // cannot be written; the caller must report it.
    [[nodiscard]] bool SaveToFile(const QString &fileName, QString *error = nullptr);
    // The exact bytes SaveToFile writes; SortValues is first fitted to the length of SortFields.
    QByteArray ToFileBytes();

    void SetSortByXh();
    int IndexOfDbZdm(const QString &fieldName) const;
    int IndexOfCxXsm(const QString &caption) const;

    void FillDbgrdCol(DataGrid *grid);
    void FillStrGrdCol(TMyStringGrid2 *grid);
    // Display formats ("0.00", "yyyy-mm-dd", ...) for the decimal, date and date-time fields of the grid's data.
    void FormatCds(DataGrid *grid) const;
    // The same formats for a field list, keyed by the field's own name; other fields are left out.
    QHash<QString, QString> FormatCds(const QList<FieldDef> &fields) const;
    // The display format of one column, empty for types that keep the grid's default.
    static QString DisplayFormat(const TColInfo_vo &col);

    QString GetSql() const;

    void SetColSortandWidthFromDbGrd(const DataGrid *grid);
    void SetColSortAndWidthFromStrGrd(const TMyStringGrid2 *grid);

private:
    int m_suoDinLieSu = 0;
};
