// The printing sequence of a document, shared by a document's entry window and its list: the template
// chooser, the print permission, the header and line queries, the refusals, then the print window of the
// template kind (preview or direct print).
#pragma once

#include <QString>

class QWidget;

enum class TDanJuDaYinWay
{
    Chooser
};

struct TDanJuDaYinArgs
{
    QString muBanName;        // template kind, e.g. "ShdMb"
    int qx = 0;               // print permission (DjDyQx)
    QString zSelect, zStName; // header select list ("select ..."), header view
    QString cSelect, cStName; // line select list, line view (empty cStName: no lines)
    QString lsh;              // the document's key
};

// Chooser (cancel → false), permission, the two queries, "此单据不存在！", "此单据未审核，不能打印！",
// print window of the kind (preview or print). True when the document was handed to the print window.
bool DanJuDaYin(QWidget *parent, const TDanJuDaYinArgs &args);
