#pragma once

#include "maker/OwnSeries.h"
#include "maker/SeriesWriter.h"
#include "platform/FileJob.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class PhotoSlot;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// The window "Ny billedserie": a name, twelve photos each shown as its card will show it with a
// field for what it shows, and "Gem", which writes the series folder beside the program. Photos
// are read on a thread pool, so the window answers while large photos load. Beside them, the
// family's own series, which it opens again to change, renames and deletes.
class TSerieForm : public QWidget {
    Q_OBJECT
public:
    // `programDir` is the folder the family's series are written to, ending with '/'; `own` says
    // which of the series there are theirs to open, rename and delete.
    explicit TSerieForm(const QString& programDir, OwnSeries own = OwnSeries::MadeByMaker);
    ~TSerieForm() override;

    QLineEdit* NameEdit = nullptr;
    std::array<PhotoSlot*, 12> Slots{};
    // "Hvad viser billedet?": first the photo file's name, then what the player types.
    std::array<QLineEdit*, 12> PictureNameEdits{};
    QPushButton* AddButton = nullptr;     // "Tilføj billeder…": several, into the empty slots
    QPushButton* ReplaceButton = nullptr; // "Skift billede…": the current slot's photo
    QPushButton* RemoveButton = nullptr;  // "Fjern billede": the current slot's photo
    QPushButton* SaveButton = nullptr;    // "Gem"
    QProgressBar* SaveProgress = nullptr;
    QLabel* StatusLabel = nullptr;       // what was saved where, or what went wrong
    QLabel* CropHint = nullptr;          // how the square of each photo is moved and sized
    QListWidget* SeriesList = nullptr;   // "Dine billedserier": the folder names
    QPushButton* OpenButton = nullptr;   // "Åbn": the chosen series into the window
    QPushButton* RenameButton = nullptr; // "Omdøb…"
    QPushButton* DeleteButton = nullptr; // "Slet…": into the wastebasket
    QPushButton* NewButton = nullptr;    // "Ny": an empty window for a new series

    // Asks the player for photo files, several or one; the file dialog unless a test sets it.
    // The dialog opens where the photos of the series in the window were last chosen from (for
    // a saved series, as it remembers), or else in the pictures folder.
    std::function<QStringList(bool several)> AskForPhotos;
    // Asks whether to close with photos that are not saved; a question box unless a test sets it.
    std::function<bool()> AskToClose;
    // Asks whether the existing series of that name may be replaced; a question box unless a
    // test sets it.
    std::function<bool(const QString& folder)> AskToReplace;
    // Asks for the series' new name; an empty text leaves it. A text field unless a test sets it.
    std::function<QString(const QString& folder)> AskForNewName;
    // Asks the question about deleting; a question box unless a test sets it.
    std::function<bool(const QString& question)> AskToDelete;
    // Moves a folder into the desktop's wastebasket; false where there is none.
    std::function<bool(const QString& path)> MoveToTrash;

    // Puts the photos into the empty slots in their order, the first empty slot first. Each
    // slot shows a busy mark until its photo is read.
    void AddPhotos(const QStringList& paths);
    // Puts the photo into slot `index` (0..11), in place of the one there.
    void SetPhoto(int index, const QString& path);
    bool IsLoading() const;
    // Whether there are photos that "Gem" has not saved as they are now.
    bool HasUnsavedPhotos() const;
    void AddButtonClick();
    void ReplaceButtonClick();
    void RemoveButtonClick();
    void SaveButtonClick();
    // Lists the family's series afresh, keeping the one chosen where it is still there.
    void ListOwnSeries();
    void OpenButtonClick();
    void RenameButtonClick();
    void DeleteButtonClick();
    void NewButtonClick();
    // Opens the series folder `folder` (its name on disk) into the window.
    bool OpenOwnSeries(const QString& folder);

    int CurrentSlot() const { return m_current; }
    // The folder of the series opened or last saved, or empty for a new one.
    QString OpenedFolder() const { return m_opened; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLayout* CreateSeriesColumn();
    // The series' photos were chosen from the folder of `paths`; the file dialog opens there.
    void ChosenFrom(const QStringList& paths);
    // The window holds the saved series `folder` (its name on disk), or a new one when empty,
    // and its title says which.
    void ShowOpened(const QString& folder);
    void ConnectSlot(int index);
    // A photo without a name is marked, and its name field says it has none yet.
    void ShowWhetherNamed(int index);
    void ShowStatus(const QString& text, bool failure);
    void ShowProblem(const QString& problem);
    // Reads the photo for slot `index` on the thread pool.
    void LoadPhotoInto(int index, const QString& path);
    void PhotoLoaded(int index, const QString& path, const LoadedPhoto& photo);
    // The name field of slot `index` follows its photo file until the player types a name.
    void SuggestPictureName(int index, const QString& oldPath, const QString& newPath);
    QList<PhotoChoice> Choices() const;
    QString ChosenSeries() const;
    // Empties every place and field, as for a new series.
    void ClearPhotos();
    // After a save, the places whose pictures came from the series saved read them again from
    // the new folder.
    void ReadAgainFrom(const QString& folder);

    const QString m_programDir;
    const OwnSeries m_own;
    QString m_opened;
    int m_current = 0;
    const QString m_picturesFolder;
    // Where the photos of the series in the window were last chosen from; empty when unknown.
    QString m_photoFolder;
    // Not Qt's shared pool: painting shares out large fills to that one, and would wait for the
    // photos there.
    QThreadPool m_photoReaders;
    // The photo read for each slot: one read after the slot was given another, or emptied, is
    // dropped.
    std::array<std::unique_ptr<LatestFileJob>, kPhotosPerSeries> m_photoLoads;
    QStringList m_problems; // the photos of the last choice that could not be read
    QString m_savedName;
    QList<PhotoChoice> m_savedChoices;
};
