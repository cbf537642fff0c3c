#include "admin/admincommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    AdminCommands commands(err);
    return commands.run(app.arguments().mid(1));
}
