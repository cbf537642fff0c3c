#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

// What a failed write ran into, as the gateway takes it from the engine's error codes: windows choose the
// user's message by kind, never by words in the text. `text` is the error text the operation gives (the
// database's own message unchanged inside it).
struct TDbError
{
    enum Kind
    {
        None,           // nothing failed
        ForeignKey,     // a foreign key refused the change; Table: the table it refers to (lower case)
        UniqueKey,      // a primary or unique key refused the row, or the database's own check of unique names
        Exception,      // an exception the database's own code raised; Name: the exception's name (upper case)
        Permission,     // the operator check refused the work (no such operator, wrong password, no permission)
        ConnectionLost, // the connection to the database is not there or was lost
        Refused,        // the operation refused it itself (a document audited meanwhile, a bad name, ...)
        NotFound,       // a change found no row to change (the record was deleted meanwhile); nothing written
        Other,          // any other failure of the database
    };
    Kind kind = None;
    QString table; // ForeignKey
    QString name;  // Exception: its name; ForeignKey, UniqueKey: the constraint (upper case)
    QString text;

    bool operator==(const TDbError &) const = default;
    // Whether it is the exception `exception` of the database (one of DbException).
    bool isException(QStringView exception) const
    {
        return kind == Exception && name.compare(exception, Qt::CaseInsensitive) == 0;
    }
};

// The exceptions the account set's own code raises (schema/data.sql), by name.
namespace DbException {
// Deleting an employee who is an operator (also through the cascade of a category deletion).
inline constexpr QStringView CtrlMemberCanNotDelete = u"CtrlMemberCanNotDelete";
} // namespace DbException

Q_DECLARE_METATYPE(TDbError)
