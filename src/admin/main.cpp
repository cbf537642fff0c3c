#include "admin/admincommands.h"
#include "common/utils.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    AdminCommands commands(out, err);
    return commands.run(app.arguments().mid(1));
}
