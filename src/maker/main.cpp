// kavoli-serie: makes a picture series for Kavoli from twelve photos, into the folder beside
// the program. Without arguments it opens its window; with them it works on the command line.

#include "maker/PhotoNames.h"
#include "maker/SeriesWriter.h"
#include "maker/serie.h"
#include "platform/AppLook.h"
#include "platform/GameFolders.h"
#include "platform/MessageBoxes.h"
#include "platform/OutsideFile.h"
#include "platform/QtTexts.h"
#include "series/PictureNames.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringDecoder>
#include <QTextStream>

#include <cstring>
#include <optional>

namespace {

constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

const char kUsage[] = QT_TRANSLATE_NOOP(
    "MakerCommandLine",
    "Brug: kavoli-serie [TILVALG] NAVN BILLEDE1 ... BILLEDE12\n"
    "Laver billedserien NAVN til Kavoli af tolv billeder, i mappen som spillet viser den fra.\n"
    "Hvert billede skæres til sit midterste kvadrat.\n"
    "\n"
    "  --erstat          erstat en billedserie, der allerede har det navn\n"
    "  --navne LISTE     hvad billederne viser, adskilt af komma, i billedernes orden:\n"
    "                    \"Mormor,Hunden Bob,...\"\n"
    "  --navne-fil FIL   hvad billederne viser, et navn på hver linje (UTF-8)\n"
    "  -h, --help        vis denne hjælp\n"

    "\n"
    "Uden navne får billederne navn efter deres filer (\"Bedstemor 80 år.jpg\" bliver\n"
    "\"Bedstemor 80 år\"); et tomt navn gør det samme. Et filnavn, som et kamera, en telefon\n"
    "eller en besked-app har lavet (\"IMG_20240612_141233.jpg\"), giver intet navn, og\n"
    "spillet siger så \"billede 7\". Skærmlæseren siger navnene i spillet.\n"
    "Uden argumenter åbner vinduet \"Ny billedserie\".\n"
    "\n"
    "Brug: kavoli-serie --vindue [BILLEDE...]\n"
    "Åbner vinduet \"Ny billedserie\" med billederne på pladserne, klar til at få navne\n"
    "(sådan åbner filhåndteringen billeder med Kavoli billedserie).\n");

QString Usage() {
    return QCoreApplication::translate("MakerCommandLine", kUsage);
}

// The folder the game lists the player's series from: beside the program, or installed, the
// player's own data folder.
QString SeriesOutputDir() {
    return GameFoldersOf(QCoreApplication::applicationDirPath() + u'/').OwnDir;
}

// Installed without a home folder, the player has no folder for their own series.
QString NoHomeText() {
    return QCoreApplication::translate("MakerCommandLine",
                                       "Du har ingen hjemmemappe, så der er ingen mappe til dine "
                                       "egne billedserier. Sæt HOME til din hjemmemappe.");
}

// The maker speaks the language the game speaks, from the same translations.
void SpeakDesktopLanguage(QCoreApplication& app) {
    LoadDesktopLanguage(
        app, GameFoldersOf(QCoreApplication::applicationDirPath() + u'/').TranslationsDir());
}

// The names file given with --navne-fil: UTF-8, one name a line.
std::optional<QStringList> ReadNamesFile(const QString& path, QString* problem) {
    const OutsideFileRead file = ReadOutsideFile(path, kPictureNamesMaxBytes * 16);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = file.Ok() ? utf8.decode(file.bytes) : QString();
    if (!file.Ok() || utf8.hasError()) {
        *problem = QCoreApplication::translate("MakerCommandLine",
                                               "Navnefilen %1 kan ikke læses som tekst i UTF-8.")
                       .arg(path);
        return std::nullopt;
    }
    QStringList lines = text.split(u'\n');
    // A line end closes the last line; it starts none.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The pictures' names: those given, or where one is empty, the photo file's.
QString NamePhotos(QList<PhotoChoice>& photos, const QStringList& names) {
    if (!names.isEmpty() && names.size() != photos.size())
        return QCoreApplication::translate("MakerCommandLine", "Der er %1 navne til %2 billeder.")
            .arg(names.size())
            .arg(photos.size());
    for (qsizetype n = 0; n < photos.size(); ++n) {
        const QString given = names.value(n).trimmed();
        photos[n].name = given.isEmpty() ? NameFromFileName(photos[n].path) : given;
    }
    return {};
}

int RunCommandLine(QStringList arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    ExistingSeries existing = ExistingSeries::Refuse;
    QStringList names;
    while (!arguments.isEmpty() && arguments.first().startsWith(u'-')) {
        const QString option = arguments.takeFirst();
        if (option == u"--")
            break;
        if (option == u"--erstat") {
            existing = ExistingSeries::Replace;
        } else if ((option == u"--navne" || option == u"--navne-fil") && arguments.isEmpty()) {
            err << "kavoli-serie: "
                << QCoreApplication::translate("MakerCommandLine", "%1 mangler sin værdi")
                       .arg(option)
                << "\n"
                << Usage();
            return kWrongUse;
        } else if (option == u"--navne") {
            names = arguments.takeFirst().split(u',');
        } else if (option == u"--navne-fil") {
            QString problem;
            const std::optional<QStringList> read = ReadNamesFile(arguments.takeFirst(), &problem);
            if (!read) {
                err << "kavoli-serie: " << problem << "\n";
                return kFailed;
            }
            names = *read;
        } else if (option == u"-h" || option == u"--help" || option == u"--hjælp") {
            out << Usage();
            return 0;
        } else {
            err << "kavoli-serie: "
                << QCoreApplication::translate("MakerCommandLine", "ukendt tilvalg %1").arg(option)
                << "\n"
                << Usage();
            return kWrongUse;
        }
    }
    if (arguments.isEmpty()) {
        err << Usage();
        return kWrongUse;
    }
    const QString name = arguments.takeFirst();
    QList<PhotoChoice> photos;
    for (const QString& path : arguments)
        photos.append({path, SquareCut{}, {}});
    if (photos.size() == kPhotosPerSeries) {
        if (const QString problem = NamePhotos(photos, names); !problem.isEmpty()) {
            err << "kavoli-serie: " << problem << "\n";
            return kWrongUse;
        }
    }
    const QString seriesDir = SeriesOutputDir();
    if (seriesDir.isEmpty()) {
        err << "kavoli-serie: " << NoHomeText() << "\n";
        return kFailed;
    }
    // The window's file dialog opens for this series where its photos are.
    const QString photoFolder =
        photos.isEmpty() ? QString() : QFileInfo(photos.first().path).absolutePath();
    const SeriesWriteResult result = WriteSeries(seriesDir, name, photos, existing, photoFolder);
    if (!result.Ok()) {
        err << "kavoli-serie: " << result.error << "\n";
        if (existing == ExistingSeries::Refuse && photos.size() == kPhotosPerSeries &&
            !ExistingSeriesFolder(seriesDir, name).isEmpty())
            err << QCoreApplication::translate("MakerCommandLine",
                                               "Brug --erstat for at erstatte den.")
                << "\n";
        return kFailed;
    }
    out << QCoreApplication::translate("MakerCommandLine", "Billedserien er gemt i %1")
               .arg(result.folder)
        << "\n";
    return 0;
}

} // namespace

// The option that opens the window with photos, as a file manager's "Open with" gives them.
constexpr char kWindowOption[] = "--vindue";

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], kWindowOption) != 0) {
        // No window, so no display is needed.
        QCoreApplication app(argc, argv);
        SpeakDesktopLanguage(app);
        return RunCommandLine(app.arguments().mid(1));
    }
    QApplication app(argc, argv);
    ApplyAppLook(app);
    SpeakDesktopLanguage(app);
    const GameFolders folders = GameFoldersOf(QCoreApplication::applicationDirPath() + u'/');
    if (folders.OwnDir.isEmpty()) {
        ShowPlainMessage(NoHomeText());
        return kFailed;
    }
    TSerieForm window(folders.OwnDir, folders.Installed ? OwnSeries::All : OwnSeries::MadeByMaker);
    window.show();
    CentreOnScreen(&window);
    // Photos given with the window's option go into its places; the series then wants a name.
    const QStringList photos = app.arguments().mid(2);
    if (!photos.isEmpty()) {
        window.AddPhotos(photos);
        window.NameEdit->setFocus();
    }
    return app.exec();
}
