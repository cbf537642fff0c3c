#pragma once

// 服务器账套: an account set whose two databases live on a Firebird server instead of in the account set's
// folder, so that programs on several machines work on one company's data. The folder stays: it keeps the
// account set's own Set.Ini and its layouts, on each machine.

#include <QString>
#include <exception>

class InstallSettings;

struct TServerSet
{
    QString Host;   // name or address of the server; empty for an account set in its folder
    int Port = 0;   // the server's port; 0 for its default (3050)
    QString DataDb; // the account set's database on the server (data.mdb): a path there or an alias
    QString DymbDb; // its template database on the server (dymb.mdb)

    bool isServer() const { return !Host.isEmpty(); }
    // "host" or "host/port", as the catalogue keeps it and the client library reads it.
    QString server() const;
    // The client library's name of a database on this server: server() + ":" + database.
    QString database(const QString &onServer) const;
    // The server part kept in the catalogue, read back ("host" or "host/port"); false when it is not one.
    static bool parseServer(const QString &text, TServerSet &set);
    bool operator==(const TServerSet &) const = default;
};

// Longest texts the catalogue's server columns take (ztlb.fwq, sjk, mbk).
constexpr int FwqMaxLength = 255;
constexpr int SjkMaxLength = 255;

// The details dialog's and sendora-admin's check of a server set: trims the texts, then the host must be a
// name or an IPv4 address (letters, digits, '.', '-'), the port 0 or 1–65535, both databases given, no
// control characters and within the column lengths. Returns the message of the first failed check, or "".
QString checkServerSet(TServerSet &set);

// The user and password a server set logs in with: the account set's own Set.Ini ([Server] User, Password)
// first, then the installation settings' [Server] section. Nothing is built in: `user` and `password` stay
// empty when neither gives them.
struct ServerLogin
{
    QString user;
    QString password;
    bool isComplete() const { return !user.isEmpty() && !password.isEmpty(); }
};
ServerLogin serverLogin(const InstallSettings &settings, const QString &setIniFile);
// serverLogin, else the login typed for this server earlier in this process, else asked for (InputText: the
// user, then the password with '*'), kept in memory for the rest of the process and never written. False when
// the operator cancels.
bool obtainServerLogin(const TServerSet &set, const InstallSettings &settings, const QString &setIniFile,
                       ServerLogin &login);
// Forgets a typed login of `set`'s server (the server refused it).
void forgetServerLogin(const TServerSet &set);

// What a failed connection to a server means, in the program's words: the server unreachable, the login
// refused, the database missing on it, the wire encryption refused or the connection lost. "" for any other
// failure (the caller shows the database's own message). `set` names the server and the database in the
// text; `e` is the Firebird layer's error (any other exception gives "").
QString serverFailureText(const std::exception &e, const TServerSet &set, const QString &onServer = {});
// True when `e` says the connection to the server is gone (server stopped or killed, network cut): the
// connection must be opened again.
bool isConnectionLost(const std::exception &e);
