#include "app/AppWindows.h"
#include "game/vend.h"
#include "platform/AppLook.h"
#include "platform/FontConfiguration.h"
#include "platform/GameFolders.h"
#include "platform/QtTexts.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char* argv[]) {
    // One heap for all threads: the font thread would otherwise keep a heap of its own for the
    // whole game, with the pages it touched.
    mallopt(M_ARENA_MAX, 1);
    std::jthread fontConfiguration = ReadFontConfigurationInBackground();
    QApplication app(argc, argv);
    ApplyAppLook(app);
    LoadDesktopLanguage(
        app, GameFoldersOf(QCoreApplication::applicationDirPath() + u'/').TranslationsDir());
    fontConfiguration.join();
    AppWindows windows(QCoreApplication::applicationFilePath());
    Form1->show();
    Form1->activateWindow();
    return app.exec();
}
