#pragma once

#include <QDate>
#include <QList>
#include <QTime>
#include <QVariant>

class ReportDataSet;

// What an expression can see while it is evaluated: the current row of every data set, the page
// and the values of the aggregates that the layout keeps up to date.
struct ReportEvalContext
{
    QList<const ReportDataSet *> dataSets;
    QList<int> cursor; // current row per data set
    int page = 1;
    int totalPages = 0;
    int row = 0; // 1-based number of the data row being printed
    QDate date;
    QTime time;
    QList<QVariant> aggregateValues;
};
