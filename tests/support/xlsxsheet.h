#pragma once

// Reading back a workbook the program wrote: one entry of the .xlsx (through unzip), and the cells of its first
// sheet with their shared strings resolved.

#include <QByteArray>
#include <QHash>
#include <QString>

struct XlsxCell
{
    QString type;  // the cell's t attribute ("s" for a shared string, empty for a number)
    QString value; // the text, or the number as written
    int style = 0; // the s attribute: index into the cell styles
};

// The bytes of `entry` ("xl/styles.xml") of the workbook; empty when it cannot be read.
QByteArray UnzipEntry(const QString &file, const QString &entry);
// The cells of sheet 1 by reference ("A1").
QHash<QString, XlsxCell> ReadXlsxSheet(const QString &file);
