#pragma once

#include "reportdataset.h"

#include <QList>
#include <QString>

// Reads data sets from files, for the sendora-report tool and for tests.
// JSON: {"dataSets": [{"name": "主表", "fields": [{"name": "djbh", "alias": "单据编号", "type": "string"}],
//        "rows": [["SH001"], …] or [{"djbh": "SH001"}, …]}]}
// CSV (UTF-8): the file's base name is the data set's name; header cells are "name", "name:alias" or
// "name:alias:type".
class ReportDataLoader
{
public:
    static bool loadJson(const QString &fileName, QList<ReportDataSet> *dataSets, QString *error);
    static bool fromJson(const QByteArray &json, QList<ReportDataSet> *dataSets, QString *error);
    static bool loadCsv(const QString &fileName, ReportDataSet *dataSet, QString *error);
    static QList<QStringList> parseCsv(const QString &text);
};
