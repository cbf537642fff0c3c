#pragma once

#include <QString>
#include <QStringView>
#include <exception>

// Writes one entry to the error log of the session (AppInfo.LogFile). A log that cannot be written must
// not turn a handled database failure into a crash, so file errors are swallowed here.
void gatewayLog(const QString &detail, qint64 errorNo);
// The error box with its number, and the detail in the log (file errors swallowed as above).
void gatewayShowError(const QString &message, const QString &detail, qint64 errorNo);

// The text of an exception thrown by the Firebird layer or anything below it: the database's own message
// for fb::Error, what() otherwise.
QString errorText(const std::exception &e);

// Whoever holds a database file open, in the system's words: "sendora-admin（进程 1234）", or "另一个程序"
// when the lock list does not say.
QString databaseHolderText(const QString &database);
// When `e` is the engine's refusal because another process holds `database` alone: "<what>正被另一个程序使用："
// + the holder + "，请等它结束或将它关闭后再试。"; empty for any other failure.
QString heldByAnotherProgram(const std::exception &e, const QString &database, const QString &what);

// Table and view names reach SQL as text; only plain identifiers (a letter, then letters, digits and
// underscores) are let through.
bool isPlainIdentifier(QStringView name);
