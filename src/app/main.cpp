#include "app/tfrmzucuangkou.h"
#include "gateway/apphome.h"
#include "gateway/tdm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sendora"));

    // The home is resolved here and made (when missing) by the start-up, once the window is on screen.
    TFrmZuCuangKou main(resolveAppHome(QApplication::arguments()));
    TDm1 dm;
    main.showMaximized();
    return app.exec();
}
