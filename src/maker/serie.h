#pragma once

#include "maker/SeriesWriter.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <functional>

class PhotoSlot;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The window "Ny billedserie": a name, twelve photos each shown as its card will show it with a
// field for what it shows, and "Gem", which writes the series folder beside the program. Photos
// are read on a thread pool, so the window answers while large photos load.
class TSerieForm : public QWidget {
    Q_OBJECT
public:
    // `programDir` is the program folder, ending with '/'.
    explicit TSerieForm(const QString& programDir);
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
    QLabel* StatusLabel = nullptr; // what was saved where, or what went wrong

    // Asks the player for photo files, several or one; the file dialog unless a test sets it.
    // The dialog opens in the folder of the last photo chosen, first in the pictures folder.
    std::function<QStringList(bool several)> AskForPhotos;
    // Asks whether to close with photos that are not saved; a question box unless a test sets it.
    std::function<bool()> AskToClose;
    // Asks whether the existing series of that name may be replaced; a question box unless a
    // test sets it.
    std::function<bool(const QString& folder)> AskToReplace;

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

    int CurrentSlot() const { return m_current; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectSlot(int index);
    void ShowStatus(const QString& text, bool failure);
    void ShowProblem(const QString& problem);
    // Reads the photo for slot `index` on the thread pool.
    void LoadPhotoInto(int index, const QString& path);
    void PhotoLoaded(int index, int loading, const QString& path, const LoadedPhoto& photo);
    // The name field of slot `index` follows its photo file until the player types a name.
    void SuggestPictureName(int index, const QString& oldPath, const QString& newPath);
    QList<PhotoChoice> Choices() const;

    const QString m_programDir;
    int m_current = 0;
    QString m_photoFolder; // where the file dialog opens next
    // Not Qt's shared pool: painting shares out large fills to that one, and would wait for the
    // photos there.
    QThreadPool m_photoReaders;
    // Counts the photos each slot was given, so a photo read after it was replaced is dropped.
    std::array<int, 12> m_loadings{};
    QStringList m_problems; // the photos of the last choice that could not be read
    QString m_savedName;
    QList<PhotoChoice> m_savedChoices;
};
