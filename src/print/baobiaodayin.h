#pragma once

// The printing sequence of a statistics or statement window ("打印报表"): the template chooser for the kind,
// then the report print window of the kind with the rows and the condition record, previewed or printed.

#include "common/datapacket.h"

#include <QString>

class QWidget;

// No rows: "当前没有可供操作的记录！" and false. Chooser cancelled: false. Otherwise the print window of `kind`
// gets the copies, the template, `rows` (Cds1) and `conditions` (CdsTonJiTiaoJian), SetOtherCds, and is shown
// as a preview or prints directly; true.
bool BaoBiaoDaYin(QWidget *parent, const QString &kind, const DataPacket &rows, const DataPacket &conditions);
