#include "app/signalshutdown.h"
#include "app/tfrmcaozuoyuanguanli.h"
#include "app/tfrmzucuangkou.h"
#include "common/stopsignals.h"
#include "common/utils.h"
#include "gateway/apphome.h"
#include "gateway/tdm1.h"
#include "widgets/qttranslations.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    // Before any thread exists, so that the engine's threads inherit the mask too.
    BlockStopSignals();
    PinLocalTimeZone();
    QApplication app(argc, argv);
    EndOnStopSignals();
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    InstallQtTranslations();
    // "添加" of the operator list picks from the employee list.
    TFrmCaoZuoYuanGuanLi::useEmployeeList();

    // The home is resolved here and made (when missing) by the start-up, once the window is on screen.
    TFrmZuCuangKou main(resolveAppHome(QApplication::arguments()));
    TDm1 dm;
    // Without a window manager (a bare X server) maximising does nothing; the screen's size stands in.
    if (const QScreen *screen = QApplication::primaryScreen())
        main.resize(screen->availableSize());
    main.showMaximized();
    return app.exec();
}
