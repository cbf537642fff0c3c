#pragma once

#include <QString>

// Encodes barcodes into modules ('1' = bar, '0' = space) so that every renderer draws the same bars.
class ReportBarcode
{
public:
    enum class Type
    {
        Code128,
        Ean13
    };

    // False with an error text when the data cannot be encoded in the symbology.
    static bool encode(Type type, const QString &data, QString *modules, QString *humanText, QString *error);
    static int ean13CheckDigit(const QString &twelveDigits);
};
