// kavoli-serie: makes a picture series for Kavoli from twelve photos, into the folder beside
// the program. Without arguments it opens its window; with them it works on the command line.

#include "maker/SeriesWriter.h"
#include "maker/serie.h"
#include "platform/AppLook.h"
#include "platform/GameFolders.h"
#include "platform/QtTexts.h"

#include <QApplication>
#include <QTextStream>

namespace {

constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

const char kUsage[] =
    "Brug: kavoli-serie [--erstat] NAVN BILLEDE1 ... BILLEDE12\n"
    "Laver billedserien NAVN til Kavoli af tolv billeder, i mappen ved siden af programmet.\n"
    "  --erstat   erstat en billedserie, der allerede har det navn\n"
    "Uden argumenter åbner vinduet \"Ny billedserie\".\n";

// The folder the game lists the player's series from: beside the program, or installed, the
// player's own data folder.
QString SeriesOutputDir() {
    return GameFoldersOf(QCoreApplication::applicationDirPath() + u'/').OwnDir;
}

int RunCommandLine(QStringList arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    ExistingSeries existing = ExistingSeries::Refuse;
    while (!arguments.isEmpty() && arguments.first().startsWith(u'-')) {
        const QString option = arguments.takeFirst();
        if (option == u"--")
            break;
        if (option == u"--erstat") {
            existing = ExistingSeries::Replace;
        } else if (option == u"-h" || option == u"--help" || option == u"--hjælp") {
            out << kUsage;
            return 0;
        } else {
            err << "kavoli-serie: ukendt tilvalg " << option << "\n" << kUsage;
            return kWrongUse;
        }
    }
    if (arguments.isEmpty()) {
        err << kUsage;
        return kWrongUse;
    }
    const QString name = arguments.takeFirst();
    QList<PhotoChoice> photos;
    for (const QString& path : arguments)
        photos.append({path, SquareCut{}});
    const QString seriesDir = SeriesOutputDir();
    const SeriesWriteResult result = WriteSeries(seriesDir, name, photos, existing);
    if (!result.Ok()) {
        err << "kavoli-serie: " << result.error << "\n";
        if (existing == ExistingSeries::Refuse && photos.size() == kPhotosPerSeries &&
            !ExistingSeriesFolder(seriesDir, name).isEmpty())
            err << "Brug --erstat for at erstatte den.\n";
        return kFailed;
    }
    out << "Billedserien er gemt i " << result.folder << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        // No window, so no display is needed.
        QCoreApplication app(argc, argv);
        return RunCommandLine(app.arguments().mid(1));
    }
    QApplication app(argc, argv);
    ApplyAppLook(app);
    LoadQtDanishTexts(app);
    TSerieForm window(SeriesOutputDir());
    window.show();
    CentreOnScreen(&window);
    return app.exec();
}
