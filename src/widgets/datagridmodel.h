#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include "widgets/datagrid.h"
#include "common/datapacket.h"
#include "common/fixeddecimal.h"

// The table model behind DataGrid: the grid's columns over the rows of one data packet. Cells are served
// straight from the packet; each column keeps a formatter prepared when its format or the packet changes,
// so painting never parses a format. Footer contents live here too, since sums follow the rows.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles
    {
        RawValueRole = Qt::UserRole + 1,
        FooterRole,
        CheckBoxColumnRole
    };

    // A display format prepared for painting.
    struct Formatter
    {
        enum Kind
        {
            None,
            Number,
            DateTime
        };
        Kind kind = None;
        int decimals = 0;
        bool grouping = false;
        QString dateFormat;  // in QDateTime's notation
        QString excelFormat; // the same format in a workbook's notation
        static Formatter parse(const QString &format);
        QString text(const QVariant &value) const;
        QString number(FixedDecimal value) const;
    };

    struct Footer
    {
        enum Kind
        {
            None,
            Sum,
            Text
        };
        Kind kind = None;
        QString text;
        int alignment = -1;
    };

    explicit DataGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clearColumns();
    void addColumn(const DataGridColumn &column);
    const DataGridColumn &column(int logical) const { return m_columns.at(logical).def; }
    void setCaption(int logical, const QString &caption);
    void setColumnWidth(int logical, int width) { m_columns[logical].def.width = width; }
    void setColumnVisible(int logical, bool visible) { m_columns[logical].def.visible = visible; }
    int fieldOf(int logical) const { return m_columns.at(logical).field; }
    const Formatter &formatter(int logical) const { return m_columns.at(logical).fmt; }

    void setDisplayFormat(const QString &fieldName, const QString &format);
    void clearDisplayFormats();
    QString displayFormat(QStringView fieldName) const;

    const DataPacket &packet() const { return m_packet; }
    void setPacket(const DataPacket &packet);
    void clearRows();
    void insertPacketRow(int row, const QVariantList &values);
    void setPacketRow(int row, const QVariantList &values);
    void setPacketValue(int row, int field, const QVariant &value);
    void removePacketRow(int row);

    QString cellText(int row, int logical) const;
    static bool isTicked(const QVariant &value);
    // Integers, fixed decimals, floats and numeric text as a fixed decimal; `ok` false for anything else.
    static FixedDecimal fixedOf(const QVariant &value, bool *ok);
    int locate(int field, const QVariant &value, Qt::CaseSensitivity cs) const;

    void clearFooters();
    void setFooter(const QString &fieldName, const Footer &footer);
    Footer footer(QStringView fieldName) const;
    void setSumsEnabled(bool enabled);
    bool sumsEnabled() const { return m_sumsEnabled; }
    QString footerText(int logical) const;
    // Alignment flags of a column's footer cell.
    Qt::Alignment footerAlignment(int logical) const;
    // The exact sum of a field over the rows (0 when the field is absent). A sum beyond the fixed-point range
    // is no amount: `overflow` then tells it, and the footer shows kSumOverflowText instead of a number.
    FixedDecimal sum(int field, bool *overflow = nullptr) const;
    static inline const QString kSumOverflowText = QStringLiteral("超出范围");

signals:
    void footerChanged();

private:
    struct Column
    {
        DataGridColumn def;
        int field = -1;
        Formatter fmt;
    };
    void bindColumn(Column &c) const;
    void rowsChanged();

    QList<Column> m_columns;
    DataPacket m_packet;
    QHash<QString, QString> m_formats; // lower-case field name → format
    QHash<QString, Footer> m_footers;  // lower-case field name → footer
    bool m_sumsEnabled = true;
    mutable QHash<int, QString> m_sumCache; // field → shown sum text, cleared when rows change
    mutable QHash<int, FixedDecimal::Sum> m_sums;
};
