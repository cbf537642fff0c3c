#pragma once

#include <QHash>
#include <QString>

class QDateTime;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A one-sheet .xlsx writer for exports of grids and results: texts, numbers and dates with number formats
// in the workbook's own notation ("0.00", "yyyy-mm-dd hh:mm:ss"). Errors surface when the file is closed, as a
// message for the user ("保存Excel文件失败！" and the reason) and the writer's own detail for the error log;
// the writer library prints nothing to standard error.
class XlsxExport
{
public:
    explicit XlsxExport(const QString &fileName, const QString &sheetName = QStringLiteral("Sheet1"));
    ~XlsxExport();
    XlsxExport(const XlsxExport &) = delete;
    XlsxExport &operator=(const XlsxExport &) = delete;

    bool isOpen() const { return m_sheet != nullptr; }
    void setColumnWidthPixels(int col, int pixels);
    void writeText(int row, int col, const QString &text, bool bold = false);
    void writeNumber(int row, int col, double value, const QString &numberFormat = {}, bool bold = false);
    void writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat, bool bold = false);
    void writeBlank(int row, int col, bool bold = false);
    void freezePanes(int row, int col);
    // Writes the file; false when it could not be written, with the user's message in `error` and the
    // technical detail (file, the writer's and the system's reason) in `detail`.
    bool close(QString *error = nullptr, QString *detail = nullptr);

private:
    lxw_format *format(const QString &numberFormat, bool bold);

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    QString m_fileName;
    QString m_error;
    QString m_detail;
};
