#pragma once

// The program home (AppPath): set/ (program-wide Set.Ini, Log.txt, the instance lock),
// data/main.mdb (the catalogue), data/<folder>/ (one account set each) and defzt/ (the template account set
// that every new account set is copied from). A missing home, or a missing part of one, is built by the
// program itself from the schema scripts and default templates of the program's data folder.

#include "gateway/voclasses.h"

#include <QString>
#include <QStringList>

struct InstallSettings;

// "--home DIR" or "--home=DIR" among `arguments`, else $SENDORA_HOME, else `executableDir` when it holds a
// set/ folder (a portable install), else $XDG_DATA_HOME/sendora. Absolute, cleaned, ending with "/".
// An empty `executableDir` means the running program's folder.
QString resolveAppHome(const QStringList &arguments, const QString &executableDir = {});

// The version of the programs, "16.10.01" (the project's version in the build).
QString ProgramVersion();

// The folder of the program's own data, ending with "/": the schema scripts (schema/*.sql) and the default
// print templates (templates/index.txt with its .srt files). Installed, it is share/sendora beside the
// programs' bin/ folder (/usr/share/sendora for /usr/bin); programs run from the build folder read the build's
// copy (<build>/share/sendora). Nothing is ever written there. Empty when neither holds the schema.
// An empty `executableDir` means the running program's folder.
QString ProgramDataFolder(const QString &executableDir = {});

// The paths of a home, each ending with "/"; Version "16.10.01".
TAppInfo_vo makeAppInfo(const QString &home);
// Files the process makes from now on are not readable or writable by other users (umask gains o=rwx).
// SetAppInfo and ensureAppHome call it, so every program working on a home does.
void ProtectNewFiles();

// Fills the session record AppInfo for `home`.
void SetAppInfo(const QString &home);

// Creates what is missing of the home: set/ with Set.Ini (installation settings), data/main.mdb with the
// default management password, defzt/data.mdb and defzt/dymb.mdb. Parts that exist are left alone. A
// database is built under a temporary name and renamed when complete, so a failure leaves no half-made file.
// A missing catalogue is made afresh only while data/ holds no account-set folder.
// False with a message in `error` when HOME is a file, is not writable, a database cannot be built, or the
// catalogue is missing beside account-set folders.
bool ensureAppHome(const QString &home, QString *error);

// One database file from a schema script of the data folder ("data.sql", "dymb.sql", "main.sql").
// `afterwards` runs once the script has built the schema, one statement at a time.
bool createDatabaseFromScript(const QString &file, const QString &scriptName, const InstallSettings &settings,
                              QString *error, const QStringList &afterwards = {});
// The template database of the default account set: dymb.sql plus the default print templates (the list
// templates/index.txt of the data folder), one row per kind and name.
bool createTemplateDatabase(const QString &file, const InstallSettings &settings, QString *error);
// Puts into an existing template database every default template whose kind and name it does not hold; a
// template of that kind and name stays as it is. `added` lists what was put in ("kind/name").
bool addMissingDefaultTemplates(const QString &file, const InstallSettings &settings, QStringList *added,
                                QString *error);
// The catalogue: main.sql plus the one row of ztglmm holding the hash of `managementPassword`.
bool createCatalogue(const QString &file, const InstallSettings &settings, const QString &managementPassword,
                     QString *error);

// The text of one schema script of the data folder (schema/<name>), e.g. "fun_spxq.sql", the definition
// of FUN_SPXQ that the start-up upgrade installs. Empty with a message in `error` when there is no such script.
QString SchemaText(const QString &name, QString *error = nullptr);
