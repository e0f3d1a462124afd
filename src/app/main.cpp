#include "app/AppWindows.h"
#include "game/vend.h"
#include "platform/AppLook.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ApplyAppLook(app);
    AppWindows windows(QCoreApplication::applicationFilePath());
    Form1->show();
    Form1->activateWindow();
    return app.exec();
}
