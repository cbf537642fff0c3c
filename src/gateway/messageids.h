#pragma once

// The kinds of change notification (TCommandInfo::MessageID). Receivers compare table names in Par1/Par2
// without regard to case and ignore notifications about other tables.
enum MessageId : int
{
    MsgForNobody = -1, // writes that notify nobody (numbering rule, clear all data, template maintenance)
    MsgEmpty = 0,      // a record the caller left empty (password changes, schema upgrade); ignored likewise

    MsgCategoryAdded = 1131,       // Par1 parent code (empty under the root), Par2 category table (write name)
    MsgCategoryRenamed = 1132,     // Par1 category code, Par2 category table
    MsgCategoryDeleted = 1133,     // with everything below it; Par1 category code, Par2 category table (read name)
    MsgRecordAdded = 1134,         // a record or document; Par1 the table the window reads from
    MsgRecordChanged = 1135,       // changed, audited, un-audited, received or discount amount; Par1 as 1134
    MsgRecordDeleted = 1136,       // Par1 as 1134, Par2 the id of the deleted record
    MsgBatchSettled = 1137,        // batch settlement; Par1 as 1134
    MsgSettingsChanged = 1138,     // the system settings were saved; NeiRon holds the new xtsz row
    MsgOperatorAdded = 1139,       // Par1 operator name
    MsgPermissionsChanged = 1140,  // Par1 operator name, Par2 the new permission string
    MsgOperatorRemoved = 1141,     // Par1 operator name
    MsgExcelImported = 1146,       // Par1 the table the import wrote; no window reacts
    MsgRootCategoryDeleted = 1147, // all categories and records of a kind; Par1 category table (read name)
};
