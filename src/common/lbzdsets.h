#pragma once

// 列表字段设置: the default column set of every kind of grid — the program's vocabulary of field names and
// captions. Each procedure fills a layout in place (captions, types, widths, alignments, modes, decimals,
// import flags, initial sort) and keeps the position number `Xh` each field already had, so re-applying a set
// to a loaded layout resets it to the defaults without losing the user's column order.

#include "common/tcols_vo.h"

// Decimal places the sets copy into decimal columns. The session's system settings own these values; the
// program copies them here whenever the settings are loaded or change, because this library sits below the
// one that holds the settings.
struct TLbzdDecimals
{
    int DanJiaXiaoSu = 2;  // unit prices
    int SuLiangXiaoSu = 2; // quantities
    int JinEXiaoSu = 2;    // amounts
    bool operator==(const TLbzdDecimals &) const = default;
};

// The values read by every set procedure at the moment it runs.
const TLbzdDecimals &CurLbzdDecimals();
void SetCurLbzdDecimals(const TLbzdDecimals &decimals);

void ZtlbLbzdSetPro(TCols_vo &cols);   // account sets (the chooser)
void SpzlLbzdSetPro(TCols_vo &cols);   // goods
void WldwzlLbzdSetPro(TCols_vo &cols); // business partners
void YgzlLbzdSetPro(TCols_vo &cols);   // employees
void ShdZbzdSetPro(TCols_vo &cols);    // delivery-note headers
void ShdCbzdSetPro(TCols_vo &cols);    // delivery-note lines (also the entry grid)
void ShdMxZbzdSetPro(TCols_vo &cols);  // delivery detail statement: header fields joined with lines

// Sales summaries by date, by customer, by handler.
void XstjZbzdSetPro(TCols_vo &cols);
void XstjKhZbzdSetPro(TCols_vo &cols);
void XstjJsrZbzdSetPro(TCols_vo &cols);

// Sales details by date, by customer, by handler, by goods.
void XsMxtjZbzdSetPro(TCols_vo &cols);
void XsMxtjKhZbzdSetPro(TCols_vo &cols);
void XsMxtjJsrZbzdSetPro(TCols_vo &cols);
void XsMxtjSpZbzdSetPro(TCols_vo &cols);
