#pragma once

#include "report/reportband.h"
#include "report/reportobject.h"

#include <QRectF>
#include <QString>

class ReportEngine;

// Shared by the report engine's tests: an engine loaded with a template and data from data/.
namespace ReportTest {
QString dataPath(const QString &name);
// Loads data/<name>.srt and data/<name>.json and registers the test's host functions.
bool load(ReportEngine &engine, const QString &name, QString *error);
void registerFunctions(ReportEngine &engine);
// Compares text with data/golden/<name>.txt; SENDORA_UPDATE_GOLDEN=1 rewrites the file instead.
bool matchesGolden(const QString &name, const QString &actual, QString *difference);
// The pieces of a template a test builds by hand: a text object, a band (of a data set for data bands).
ReportObject textObject(const QString &name, const QRectF &geometry, const QString &text);
ReportBand bandOf(ReportBand::Kind kind, const QString &name, double height, const QString &dataSet = QString());
} // namespace ReportTest
