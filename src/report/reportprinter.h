#pragma once

#include <QString>

class QWidget;
class ReportDocument;

struct ReportPrintOptions
{
    bool showDialog = false;
    int copies = 1;
    QString printerName; // empty: the system's default printer
    QString outputFile;  // print into a PDF file instead of a printer
    QWidget *parent = nullptr;
};

// Prints prepared pages through QPrinter, with or without the print dialog.
class ReportPrinter
{
public:
    // False when printing did not happen; error stays empty when the user cancelled the dialog.
    static bool print(const ReportDocument &document, const ReportPrintOptions &options, QString *error);
    static bool hasPrinters();
};
