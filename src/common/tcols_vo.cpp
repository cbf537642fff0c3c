/*
 * Loads, repairs and saves the column layout of a grid, and derives display formats and the SELECT
 * list from it. SetFromFile() overlays saved values on the columns already in ColInfos, orders
 * them by Xh and then checks the sort settings against them, so the default columns must be filled
 * in first. ToFileBytes() writes the same sections and keys back, and SaveToFile() puts those
 * bytes on disk.
 */
#include "common/tcols_vo.h"

#include "common/inifile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isAscOrDesc(const QString &v)
{
    return v.compare(u"asc", Qt::CaseInsensitive) == 0 || v.compare(u"desc", Qt::CaseInsensitive) == 0;
}

// A saved list ends in a comma after every entry; only the piece after the last comma is dropped, so that a
// hand-edited "a,,b" still keeps its positions.
QStringList splitSavedList(const QString &value)
{
    if (value.isEmpty())
        return {};
    // "asc,desc," splits into "asc", "desc" and an empty piece, which is dropped; without the
    // final comma both entries stay.
    QStringList parts = value.split(u',');
    if (parts.last().trimmed().isEmpty())
        parts.removeLast();
    for (QString &p : parts)
        p = p.trimmed();
    return parts;
}

// Cuts or pads at the end, so surviving entries keep their index. Padding is empty text, which
// SetFromFile() turns into "desc".
void fitLength(QStringList &list, qsizetype length)
{
    while (list.size() > length)
        list.removeLast();
    while (list.size() < length)
        list.append(QString());
}

} // namespace

void TCols_vo::SetFromFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    // Read and indexed once: a layout asks for six keys per column.
    const IniSnapshot ini(fileName);

    for (TColInfo_vo &col : ColInfos) {
        col.Lk = ini.readInt(col.DbZdm, u"fLk"_s, col.Lk);
        // The range is checked before narrowing to a byte; otherwise 258 would become 2 and pass
        // as centred.
        const int dqfs = ini.readInt(col.DbZdm, u"fDqfs"_s, col.Dqfs);
        if (dqfs >= DqfsLeft && dqfs <= DqfsCenter)
            col.Dqfs = quint8(dqfs);
        col.Xh = ini.readInt(col.DbZdm, u"xh"_s, col.Xh);
        if (col.XSFS == lxsXianShi || col.XSFS == lxsYinCang) {
            // A saved number other than 0 hides the column, so a 2 or 3 in the file cannot bring
            // in one of the fixed modes.
            const int v = ini.readInt(col.DbZdm, u"fXianShiFangShi"_s, col.XSFS);
            col.XSFS = v == lxsXianShi ? lxsXianShi : lxsYinCang;
        }
        if (col.TXfs == ltxTianXie || col.TXfs == ltxBuTian) {
            // Here the fallback is ltxTianXie: only a saved 1 gives ltxBuTian.
            const int v = ini.readInt(col.DbZdm, u"fTianXieFangShi"_s, col.TXfs);
            col.TXfs = v == ltxBuTian ? ltxBuTian : ltxTianXie;
        }
    }

    // Must come before the sort settings are read, because the first column after ordering is
    // their fallback field.
    SetSortByXh();

    const QString sortSection = u"ColSortConfig"_s;
    const int locked = ini.readInt(sortSection, u"LockedColCount"_s, 0);
    // An out-of-range count is reset, not clamped: with 8 columns, 8 is kept but 9 gives 0.
    m_suoDinLieSu = (locked > ColCount() || locked < 0) ? 0 : locked;

    // A missing key returns this joined text unchanged, and the comparison below then leaves the
    // list in memory alone.
    const QString fieldsDefault = SortFields.join(u',');
    const QString fields = ini.readString(sortSection, u"SortFields"_s, fieldsDefault).trimmed();
    if (fields != fieldsDefault)
        SortFields = splitSavedList(fields);
    const QString valuesDefault = SortValues.join(u',');
    const QString values = ini.readString(sortSection, u"SortValues"_s, valuesDefault).trimmed();
    if (values != valuesDefault)
        SortValues = splitSavedList(values);

    const QString firstField = ColInfos.isEmpty() ? QString() : ColInfos.first().DbZdm;
    SortField = ini.readString(sortSection, u"LastSortField"_s, firstField).trimmed();
    SortValue = ini.readString(sortSection, u"LastSortValue"_s, u"desc"_s).trimmed();
    SortType = TSortType(quint8(ini.readInt(sortSection, u"LastSortType"_s, SingleFieldSort)));

    if (IndexOfDbZdm(SortField) < 0)
        SortField = firstField;
    if (!isAscOrDesc(SortValue))
        SortValue = u"desc"_s;

    // Drops unknown fields and repeats in any letter case, keeping the first occurrence. With
    // fields a,x,b and directions asc,desc,asc, where x is no column, the result is a asc and b
    // desc.
    QStringList keptFields;
    for (const QString &f : std::as_const(SortFields)) {
        if (IndexOfDbZdm(f) >= 0 && !keptFields.contains(f, Qt::CaseInsensitive))
            keptFields.append(f);
    }
    if (keptFields.isEmpty() && !firstField.isEmpty())
        keptFields.append(firstField);
    SortFields = keptFields;
    // Directions stay at their positions; a dropped field does not take its direction with it.
    fitLength(SortValues, SortFields.size());
    for (QString &v : SortValues) {
        if (!isAscOrDesc(v))
            v = u"desc"_s;
    }
}

QByteArray TCols_vo::ToFileBytes()
{
    // Changes the member itself, so that both saved lists have the same number of entries.
    fitLength(SortValues, SortFields.size());

    QString text;
    text.reserve(ColInfos.size() * 96 + 256);
    const QLatin1StringView eol("\r\n");
    for (const TColInfo_vo &col : std::as_const(ColInfos)) {
        text += u'[' + col.DbZdm + u']' + eol;
        text += u"fLk="_s + QString::number(col.Lk) + eol;
        text += u"xh="_s + QString::number(col.Xh) + eol;
        text += u"fDqfs="_s + QString::number(col.Dqfs) + eol;
        text += u"fXianShiFangShi="_s + QString::number(col.XSFS) + eol;
        text += u"fTianXieFangShi="_s + QString::number(col.TXfs) + eol;
    }
    text += u"[ColSortConfig]"_s + eol;
    text += u"LockedColCount="_s + QString::number(m_suoDinLieSu) + eol;
    text += u"LastSortField="_s + SortField + eol;
    text += u"LastSortValue="_s + SortValue + eol;
    text += u"LastSortType="_s + QString::number(quint8(SortType)) + eol;
    text += u"SortFields="_s;
    for (const QString &f : std::as_const(SortFields))
        text += f + u',';
    text += eol;
    // The comma after each entry preserves an empty last direction: "asc,," reads back as two
    // entries.
    text += u"SortValues="_s;
    for (const QString &v : std::as_const(SortValues))
        text += v + u',';
    text += eol;

    // If this Qt build has no GBK converter, isValid() is false and the UTF-8 form below is used
    // as well.
    QStringEncoder gbk("GBK");
    if (gbk.isValid()) {
        QByteArray bytes = gbk.encode(text);
        if (!gbk.hasError())
            return bytes;
    }
    // A name outside GBK: UTF-8 with a byte-order mark, which the settings reader recognises.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TCols_vo::SaveToFile(const QString &fileName, QString *error)
{
    const QByteArray bytes = ToFileBytes();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the previous layout intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = fileName + u": "_s + file.errorString();
        return false;
    }
    return true;
}

void TCols_vo::SetSortByXh()
{
    // The sort is stable: columns sharing an Xh keep their present order.
    std::stable_sort(ColInfos.begin(), ColInfos.end(),
                     [](const TColInfo_vo &a, const TColInfo_vo &b) { return a.Xh < b.Xh; });
}

int TCols_vo::IndexOfDbZdm(const QString &fieldName) const
{
    for (qsizetype i = 0; i < ColInfos.size(); ++i) {
        if (ColInfos.at(i).DbZdm.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int TCols_vo::IndexOfCxXsm(const QString &caption) const
{
    for (qsizetype i = 0; i < ColInfos.size(); ++i) {
        if (ColInfos.at(i).CxXsm.compare(caption, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString TCols_vo::DisplayFormat(const TColInfo_vo &col)
{
    switch (col.Sjlx) {
    case sjlxXs:
        // XSWS 2 gives "0.00"; 0 and -1 both give "0".
        return col.XSWS > 0 ? u"0."_s + QString(col.XSWS, u'0') : u"0"_s;
    case sjlxRq:
        return u"yyyy-mm-dd"_s;
    case sjlxRqsj:
        // Minutes are nn because mm already means the month.
        return u"yyyy-mm-dd hh:nn:ss"_s;
    default:
        return {};
    }
}

QHash<QString, QString> TCols_vo::FormatCds(const QList<FieldDef> &fields) const
{
    QHash<QString, QString> formats;
    for (const FieldDef &f : fields) {
        const int i = IndexOfDbZdm(f.name);
        if (i < 0)
            continue;
        const QString format = DisplayFormat(ColInfos.at(i));
        // The column is matched without regard to case, but the hash key is case-sensitive, so
        // look formats up with the spelling in f.name.
        if (!format.isEmpty())
            formats.insert(f.name, format);
    }
    return formats;
}

// Yields only "select a,b"; the caller adds the rest. Hidden columns are included, and the order
// is that of ColInfos.
QString TCols_vo::GetSql() const
{
    QString sql = u"select "_s;
    for (qsizetype i = 0; i < ColInfos.size(); ++i) {
        if (i > 0)
            sql += u',';
        sql += ColInfos.at(i).DbZdm;
    }
    return sql;
}
