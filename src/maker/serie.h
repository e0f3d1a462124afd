#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class PhotoSlot;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The window "Ny billedserie": a name, twelve photos each shown as its card will show it, and
// "Gem", which writes the series folder beside the program.
class TSerieForm : public QWidget {
    Q_OBJECT
public:
    // `programDir` is the program folder, ending with '/'.
    explicit TSerieForm(const QString& programDir);

    QLineEdit* NameEdit = nullptr;
    std::array<PhotoSlot*, 12> Slots{};
    QPushButton* AddButton = nullptr;     // "Tilføj billeder…": several, into the empty slots
    QPushButton* ReplaceButton = nullptr; // "Skift billede…": the current slot's photo
    QPushButton* RemoveButton = nullptr;  // "Fjern billede": the current slot's photo
    QPushButton* SaveButton = nullptr;    // "Gem"
    QProgressBar* SaveProgress = nullptr;
    QLabel* StatusLabel = nullptr; // what was saved where, or what went wrong

    // Asks the player for photo files, several or one; the file dialog unless a test sets it.
    std::function<QStringList(bool several)> AskForPhotos;
    // Asks whether the existing series of that name may be replaced; a question box unless a
    // test sets it.
    std::function<bool(const QString& folder)> AskToReplace;

    // Puts the photos into the empty slots in their order, the first empty slot first.
    void AddPhotos(const QStringList& paths);
    // Puts the photo into slot `index` (0..11), in place of the one there.
    void SetPhoto(int index, const QString& path);
    void AddButtonClick();
    void ReplaceButtonClick();
    void RemoveButtonClick();
    void SaveButtonClick();

    int CurrentSlot() const { return m_current; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ConnectSlot(int index);
    void ShowStatus(const QString& text, bool failure);

    const QString m_programDir;
    int m_current = 0;
};
