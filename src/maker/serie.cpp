/*
 * A window for making and editing the player's own picture series. The left column lists series
 * folders under m_programDir and opens, renames or deletes them; the right side has twelve photo
 * slots, each with a name field below it. Photos arrive from the file dialog, from drops or from
 * AddPhotos, and each is loaded through that slot's job in m_photoLoads, which hands the result
 * back to PhotoLoaded. Saving passes Choices to WriteSeries and then records the saved name and
 * choices; HasUnsavedPhotos compares against these before anything would discard work. The Ask*
 * and MoveToTrash members are set to dialogs in the constructor, and the handlers call through
 * them.
 */
#include "maker/serie.h"

#include "maker/PhotoNames.h"
#include "maker/PhotoSlot.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "series/PictureNames.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Enough pixels to show a zoomed-in cut sharply in a slot.
constexpr int kPreviewShorterSide = 400;
// Twelve photos in six columns make two rows of slots. Each row of slots has a row of name fields
// under it, so the grid uses rows 0 to 3.
constexpr int kSlotColumns = 6;

// "Billeder": the file names of every image type Qt reads here, as the desktop's type database
// knows them ("*.jpg", "*.jpeg", "*.webp", ...); then "Alle filer".
QStringList PhotoFilters() {
    const QMimeDatabase types;
    QStringList patterns;
    // Several image types can share a pattern, so each pattern is kept once, in the order first
    // met.
    for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
        for (const QString& pattern :
             types.mimeTypeForName(QString::fromLatin1(name)).globPatterns()) {
            if (!patterns.contains(pattern))
                patterns << pattern;
        }
    }
    // The image filter comes first, so it is the one QFileDialog selects when it opens.
    return {QCoreApplication::translate("TSerieForm", "Billeder (%1)").arg(patterns.join(u' ')),
            QCoreApplication::translate("TSerieForm", "Alle filer (*)")};
}

// The player's pictures folder, or the home folder where there is none.
QString PicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the standard location is empty or is not an existing
    // folder.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The desktop's own file dialog where it has one; Qt's, in Danish, elsewhere. It opens in
// `folder`.
QStringList AskForPhotoFiles(QWidget* parent, bool several, const QString& folder) {
    // The labels are set by hand so that Qt's own dialog speaks Danish. The caller gets an empty
    // list on cancel and treats it as nothing chosen.
    QFileDialog dialog(parent, TSerieForm::tr("Vælg billeder"), folder);
    dialog.setNameFilters(PhotoFilters());
    // The types' long list of patterns says nothing to a family.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // `several` allows choosing many files at once; otherwise exactly one existing file is chosen.
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, TSerieForm::tr("Søg i:"));
    dialog.setLabelText(QFileDialog::FileName, TSerieForm::tr("Filnavn:"));
    dialog.setLabelText(QFileDialog::FileType, TSerieForm::tr("Filtype:"));
    dialog.setLabelText(QFileDialog::Accept, TSerieForm::tr("Åbn"));
    dialog.setLabelText(QFileDialog::Reject, TSerieForm::tr("Fortryd"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// Returns true only when "Ja" is clicked. "Nej" is both the default and the escape button, so
// Enter or Escape keep the work.
bool AskToCloseUnsaved(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, parent->windowTitle(),
                    TSerieForm::tr("Vil du lukke uden at gemme billedserien?"),
                    QMessageBox::NoButton, parent);
    const QPushButton* yes = box.addButton(TSerieForm::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(TSerieForm::tr("&Nej"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Only URLs naming local files are kept. A drop made only of web links therefore gives an empty
// list, and dragEnterEvent refuses it.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

// The slots, fields and buttons must exist before CreateSeriesColumn and ListOwnSeries touch them.
// The Ask* members are assigned last; nothing called during construction uses them.
TSerieForm::TSerieForm(const QString& programDir, OwnSeries own)
    : m_programDir(programDir)
    , m_own(own)
    , m_picturesFolder(PicturesFolder()) {
    // Each of the twelve slots gets its own load job. All jobs share the m_photoReaders pool,
    // which the destructor clears.
    for (auto& load : m_photoLoads)
        load = std::make_unique<LatestFileJob>(this, &m_photoReaders);
    // Starts with no series opened, which titles the window "Ny billedserie".
    ShowOpened(QString());
    setAcceptDrops(true);

    auto* nameLabel = new QLabel(tr("&Navn:"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setAccessibleName(tr("Navn på billedserien"));
    nameLabel->setBuddy(NameEdit);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NameEdit, 1);

    auto* help = new QLabel(tr("Vælg 12 billeder, eller træk dem hertil."), this);
    help->setWordWrap(true);
    // Right under the photos, where the square is moved.
    CropHint = new QLabel(tr("Kortet viser firkanten i hvert billede. Træk i billedet for at "
                             "flytte den, og drej musehjulet for at gøre den mindre eller større. "
                             "Med tasterne: pilene flytter, + og − ændrer størrelsen."),
                          this);
    CropHint->setWordWrap(true);

    // Each row of photos has their name fields under it.
    auto* grid = new QGridLayout;
    // For example, index 7 gets row 2 * (7 / 6) = 2 and column 7 % 6 = 1, and its name field goes
    // in row 3, column 1.
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        const int row = 2 * (index / kSlotColumns);
        Slots[index] = new PhotoSlot(index + 1, this);
        grid->addWidget(Slots[index], row, index % kSlotColumns);
        QLineEdit* pictureName = new QLineEdit(this);
        pictureName->setPlaceholderText(tr("Hvad viser billedet?"));
        pictureName->setToolTip(pictureName->placeholderText());
        pictureName->setAccessibleName(tr("Hvad viser billede %1?").arg(index + 1));
        // Keeps each name field no wider than its slot, so the columns keep the slots' width.
        pictureName->setMaximumWidth(Slots[index]->sizeHint().width());
        PictureNameEdits[index] = pictureName;
        grid->addWidget(pictureName, row + 1, index % kSlotColumns);
        ConnectSlot(index);
        // Reruns on every keystroke, so the slot's unnamed mark and the field's hint follow the
        // typing.
        ConnectGuarded(pictureName, &QLineEdit::textChanged, this,
                       [this, index] { ShowWhetherNamed(index); });
    }

    AddButton = CreateTextButton(this, {}, tr("&Tilføj billeder…"),
                                 tr("Vælg et eller flere billeder til de tomme pladser"));
    ReplaceButton = CreateTextButton(this, {}, tr("&Skift billede…"),
                                     tr("Vælg et andet billede til den valgte plads"));
    RemoveButton =
        CreateTextButton(this, {}, tr("&Fjern billede"), tr("Fjern billedet fra den valgte plads"));
    SaveButton =
        CreateTextButton(this, {}, tr("&Gem"), tr("Gem billedserien ved siden af spillet"));
    // The accessible name is the label without the mnemonic and the ellipsis: "&Tilføj billeder…"
    // becomes "Tilføj billeder".
    for (QPushButton* button : {AddButton, ReplaceButton, RemoveButton, SaveButton})
        button->setAccessibleName(button->text().remove(u'&').remove(u'…'));
    ConnectGuarded(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    ConnectGuarded(ReplaceButton, &QPushButton::clicked, this, [this] { ReplaceButtonClick(); });
    ConnectGuarded(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    ConnectGuarded(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(RemoveButton);
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);

    // Runs from 0 to 12, one step per photo, driven by WriteSeries's photoDone callback in
    // SaveButtonClick.
    SaveProgress = CreateProgressBar(this, {}, kPhotosPerSeries);
    SaveProgress->setAccessibleName(tr("Gemt indtil nu"));
    SaveProgress->setFixedHeight(12);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusLabel->setAccessibleName(tr("Besked"));

    auto* editor = new QVBoxLayout;
    editor->addLayout(nameRow);
    editor->addWidget(help);
    editor->addLayout(grid);
    editor->addWidget(CropHint);
    editor->addLayout(buttons);
    editor->addWidget(SaveProgress);
    editor->addWidget(StatusLabel);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(CreateSeriesColumn());
    layout->addLayout(editor);
    // The window takes its layout's size and cannot be resized, so it grows or shrinks with the
    // texts in it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The dialog opens where photos were last chosen from, or in the pictures folder before any
    // were chosen.
    AskForPhotos = [this](bool several) {
        return AskForPhotoFiles(this, several,
                                m_photoFolder.isEmpty() ? m_picturesFolder : m_photoFolder);
    };
    AskToClose = [this] { return AskToCloseUnsaved(this); };
    // Returns the trimmed new name, or empty on cancel. RenameButtonClick treats an empty or
    // unchanged name as nothing to do.
    AskForNewName = [this](const QString& folder) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(tr("Omdøb billedserie"));
        dialog.setLabelText(tr("Nyt navn til billedserien %1:").arg(folder));
        dialog.setTextValue(folder);
        dialog.setOkButtonText(tr("Omdøb"));
        dialog.setCancelButtonText(tr("Fortryd"));
        return dialog.exec() == QDialog::Accepted ? dialog.textValue().trimmed() : QString();
    };
    // "Fortryd" is the default, so pressing Enter never deletes.
    AskToDelete = [this](const QString& question) {
        QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton,
                        this);
        const QPushButton* remove = box.addButton(tr("Slet"), QMessageBox::DestructiveRole);
        box.setDefaultButton(box.addButton(tr("Fortryd"), QMessageBox::RejectRole));
        box.exec();
        return box.clickedButton() == remove;
    };
    // Returns false where no trash can be used. DeleteButtonClick then offers to delete for good.
    MoveToTrash = [](const QString& path) { return QFile::moveToTrash(path); };
    AskToReplace = [this](const QString& folder) {
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        tr("Billedserien %1 findes allerede. Vil du erstatte den?").arg(folder),
                        QMessageBox::NoButton, this);
        const QPushButton* replace = box.addButton(tr("Erstat"), QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(tr("Fortryd"), QMessageBox::RejectRole));
        box.exec();
        return box.clickedButton() == replace;
    };
}

// Builds the list of the player's series and its four buttons. Open, rename and delete are enabled
// only while a row is current. ListOwnSeries runs last, because it needs the buttons to exist.
QLayout* TSerieForm::CreateSeriesColumn() {
    auto* label = new QLabel(tr("&Dine billedserier:"), this);
    SeriesList = new QListWidget(this);
    SeriesList->setAccessibleName(tr("Dine billedserier"));
    SeriesList->setFixedWidth(170);
    label->setBuddy(SeriesList);
    OpenButton = CreateTextButton(this, {}, tr("&Åbn"),
                                  tr("Hent den valgte billedserie ind, så du kan ændre den"));
    RenameButton = CreateTextButton(this, {}, tr("&Omdøb…"), tr("Giv billedserien et andet navn"));
    DeleteButton = CreateTextButton(this, {}, tr("Sl&et…"), tr("Læg billedserien i papirkurven"));
    NewButton = CreateTextButton(this, {}, tr("N&y"), tr("Begynd på en ny billedserie"));
    for (QPushButton* button : {OpenButton, RenameButton, DeleteButton, NewButton})
        button->setAccessibleName(button->text().remove(u'&').remove(u'…'));
    ConnectGuarded(OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
    ConnectGuarded(RenameButton, &QPushButton::clicked, this, [this] { RenameButtonClick(); });
    ConnectGuarded(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    ConnectGuarded(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    // Double-click or Enter on a series opens it, just as the Open button does.
    ConnectGuarded(SeriesList, &QListWidget::itemActivated, this, [this] { OpenButtonClick(); });
    ConnectGuarded(SeriesList, &QListWidget::currentRowChanged, this, [this] {
        for (QPushButton* button : {OpenButton, RenameButton, DeleteButton})
            button->setEnabled(SeriesList->currentRow() >= 0);
    });

    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(SeriesList, 1);
    auto* seriesButtons = new QGridLayout;
    seriesButtons->addWidget(OpenButton, 0, 0);
    seriesButtons->addWidget(RenameButton, 0, 1);
    seriesButtons->addWidget(DeleteButton, 1, 0);
    seriesButtons->addWidget(NewButton, 1, 1);
    column->addLayout(seriesButtons);
    ListOwnSeries();
    return column;
}

TSerieForm::~TSerieForm() {
    // Photos not begun are not wanted any more; the pool waits for those being read.
    m_photoReaders.clear();
}

// Each slot's signals first make that slot m_current. Replace and remove act on m_current, so they
// act on the slot that asked.
void TSerieForm::ConnectSlot(int index) {
    PhotoSlot* slot = Slots[index];
    ConnectGuarded(slot, &PhotoSlot::Focused, this, [this, index] { m_current = index; });
    ConnectGuarded(slot, &PhotoSlot::PhotoWanted, this, [this, index] {
        m_current = index;
        ReplaceButtonClick();
    });
    ConnectGuarded(slot, &PhotoSlot::RemovalWanted, this, [this, index] {
        m_current = index;
        RemoveButtonClick();
    });
}

// The "Intet navn" hint appears only when the slot holds a photo and its name is blank. The
// tooltip shows the fallback name that PictureName gives picture index + 1 when its name is empty.
// The slot's unnamed mark is set either way.
void TSerieForm::ShowWhetherNamed(int index) {
    QLineEdit* edit = PictureNameEdits[index];
    const bool hasPhoto = !Slots[index]->IsEmpty();
    const bool unnamed = edit->text().trimmed().isEmpty();
    Slots[index]->SetUnnamed(unnamed);
    if (hasPhoto && unnamed) {
        edit->setPlaceholderText(tr("Intet navn"));
        edit->setToolTip(tr("Billedet har intet navn endnu, så skærmlæseren siger \"%1\". "
                            "Skriv, hvad billedet viser.")
                             .arg(PictureName({}, index + 1)));
    } else {
        edit->setPlaceholderText(tr("Hvad viser billedet?"));
        edit->setToolTip(edit->placeholderText());
    }
}

// Failures are shown in dark red; an empty style sheet brings back the normal colour.
void TSerieForm::ShowStatus(const QString& text, bool failure) {
    StatusLabel->setStyleSheet(failure ? QStringLiteral("color: #a00000") : QString());
    StatusLabel->setText(text);
}

// Problems pile up, one per line, until AddPhotos, SetPhoto or ClearPhotos empties the list. That
// way several failed loads all stay in view.
void TSerieForm::ShowProblem(const QString& problem) {
    m_problems << problem;
    ShowStatus(m_problems.join(u'\n'), true);
}

// The folder of the last path is remembered for the next file dialog and is stored with the series
// when it is saved.
void TSerieForm::ChosenFrom(const QStringList& paths) {
    if (!paths.isEmpty())
        m_photoFolder = QFileInfo(paths.last()).absolutePath();
}

void TSerieForm::ShowOpened(const QString& folder) {
    m_opened = folder;
    setWindowTitle(folder.isEmpty() ? tr("Ny billedserie") : tr("Billedserien %1").arg(folder));
}

// Puts each path into the next empty slot. The search goes on from the last slot used and does not
// start over. When the slots run out, the message counts the paths not placed; for example, 5
// paths with room for 2 report that 3 did not come along.
void TSerieForm::AddPhotos(const QStringList& paths) {
    ChosenFrom(paths);
    m_problems.clear();
    ShowStatus(QString(), false);
    int index = 0;
    qsizetype added = 0;
    for (const QString& path : paths) {
        while (index < kPhotosPerSeries && !Slots[index]->IsEmpty())
            ++index;
        if (index == kPhotosPerSeries) {
            ShowProblem(tr("Der er kun plads til %1 billeder; %2 kom ikke med.")
                            .arg(kPhotosPerSeries)
                            .arg(paths.size() - added));
            break;
        }
        LoadPhotoInto(index, path);
        ++added;
    }
}

// Puts one photo into the slot `index`, replacing any photo already there.
void TSerieForm::SetPhoto(int index, const QString& path) {
    ChosenFrom({path});
    m_problems.clear();
    ShowStatus(QString(), false);
    LoadPhotoInto(index, path);
}

// The name suggestion must run before SetLoading, while PhotoPath still gives the slot's old
// photo. The job loads a preview with a 400-pixel shorter side. Its result is handled inside
// RunGuarded.
void TSerieForm::LoadPhotoInto(int index, const QString& path) {
    SuggestPictureName(index, Slots[index]->PhotoPath(), path);
    Slots[index]->SetLoading(path);
    ShowWhetherNamed(index);
    m_photoLoads[index]->Start([path] { return LoadPhoto(path, kPreviewShorterSide); },
                               [this, index, path](auto photo) {
                                   RunGuarded([&] { PhotoLoaded(index, path, photo()); });
                               });
}

// On failure the name taken from the file is withdrawn, the slot is emptied and "path: error." is
// added to the problems. On success the slot shows the image.
void TSerieForm::PhotoLoaded(int index, const QString& path, const LoadedPhoto& photo) {
    if (photo.image.isNull()) {
        SuggestPictureName(index, path, QString());
        Slots[index]->Clear();
        ShowWhetherNamed(index);
        ShowProblem(QStringLiteral("%1: %2.").arg(path, photo.error));
        return;
    }
    Slots[index]->SetPhoto(path, photo.image);
}

// Replaces the name only when it is blank or is still the name made from oldPath's file. A name
// the player typed therefore survives a change of photo. An empty newPath clears such a
// suggestion.
void TSerieForm::SuggestPictureName(int index, const QString& oldPath, const QString& newPath) {
    QLineEdit* edit = PictureNameEdits[index];
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || (!oldPath.isEmpty() && text == NameFromFileName(oldPath)))
        edit->setText(newPath.isEmpty() ? QString() : NameFromFileName(newPath));
}

// While any slot is loading, Choices would not hold the finished photos, so saving waits.
bool TSerieForm::IsLoading() const {
    return std::any_of(Slots.cbegin(), Slots.cend(),
                       [](const PhotoSlot* slot) { return slot->IsLoading(); });
}

// Takes only filled slots, in slot order, with trimmed names. The list can therefore be shorter
// than twelve, with the gaps closed up.
QList<PhotoChoice> TSerieForm::Choices() const {
    QList<PhotoChoice> photos;
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        const PhotoSlot* slot = Slots[index];
        if (!slot->IsEmpty())
            photos.append(
                {slot->PhotoPath(), slot->Cut(), PictureNameEdits[index]->text().trimmed()});
    }
    return photos;
}

// An empty window never counts as unsaved, so it closes without a question. Otherwise the photos,
// cuts, names and series name are compared with the last save or open.
bool TSerieForm::HasUnsavedPhotos() const {
    const QList<PhotoChoice> photos = Choices();
    return !photos.isEmpty() &&
           (photos != m_savedChoices || NameEdit->text().trimmed() != m_savedName);
}

void TSerieForm::AddButtonClick() {
    AddPhotos(AskForPhotos(true));
}

// Focus goes back to the slot even when the dialog is cancelled.
void TSerieForm::ReplaceButtonClick() {
    const QStringList chosen = AskForPhotos(false);
    if (!chosen.isEmpty())
        SetPhoto(m_current, chosen.first());
    Slots[m_current]->setFocus();
}

// The name suggestion is withdrawn while PhotoPath still gives the photo being removed.
void TSerieForm::RemoveButtonClick() {
    SuggestPictureName(m_current, Slots[m_current]->PhotoPath(), QString());
    m_photoLoads[m_current]->Forget();
    Slots[m_current]->Clear();
    ShowWhetherNamed(m_current);
    Slots[m_current]->setFocus();
}

// Refuses while photos are loading. Saving over the opened series replaces it without a question.
// Saving over another existing series asks first, but only when a name and twelve photos are
// given. Any other case is written with Refuse, and WriteSeries reports what is wrong.
void TSerieForm::SaveButtonClick() {
    if (IsLoading()) {
        ShowStatus(tr("Vent, til alle billeder er hentet."), true);
        return;
    }
    const QString name = NameEdit->text().trimmed();
    const QList<PhotoChoice> photos = Choices();
    ExistingSeries existing = ExistingSeries::Refuse;
    const QString existingFolder = ExistingSeriesFolder(m_programDir, name);
    // The series opened is saved over without a question: that is what "Gem" is for.
    if (!existingFolder.isEmpty() && existingFolder == m_opened) {
        existing = ExistingSeries::Replace;
    } else if (!name.isEmpty() && !existingFolder.isEmpty() && photos.size() == kPhotosPerSeries) {
        if (!AskToReplace(existingFolder))
            return;
        existing = ExistingSeries::Replace;
    }
    // Disabled while it works, the button would lose the focus for good.
    const bool hadFocus = SaveButton->hasFocus();
    SaveButton->setEnabled(false);
    ShowStatus(tr("Gemmer…"), false);
    // WriteSeries runs on this thread and blocks the event loop, so the label and progress bar are
    // repainted by hand.
    StatusLabel->repaint();
    const SeriesWriteResult result =
        WriteSeries(m_programDir, name, photos, existing, m_photoFolder, [this](int photosDone) {
            SaveProgress->setValue(photosDone);
            SaveProgress->repaint();
        });
    SaveButton->setEnabled(true);
    if (hadFocus)
        SaveButton->setFocus();
    SaveProgress->setValue(0);
    if (!result.Ok()) {
        ShowStatus(result.error, true);
        return;
    }
    // The saved series becomes the opened one. The saved state is recorded after ReadAgainFrom, so
    // it matches the slots as they are now.
    ShowOpened(QFileInfo(result.folder).fileName());
    ReadAgainFrom(result.folder);
    m_savedName = name;
    m_savedChoices = Choices();
    ListOwnSeries();
    ShowStatus(tr("Billedserien er gemt i %1.").arg(result.folder), false);
}

// Reloads only slots whose photo lies inside the written folder. The trailing '/' keeps a series
// named "Mormor2" from matching "Mormor".
void TSerieForm::ReadAgainFrom(const QString& folder) {
    // The old pictures went with the old folder; the new ones are the cut already made.
    const QString inside = folder + u'/';
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        const QString path = Slots[index]->PhotoPath();
        if (path.startsWith(inside))
            LoadPhotoInto(index, path);
    }
}

QString TSerieForm::ChosenSeries() const {
    const QListWidgetItem* item = SeriesList->currentItem();
    return item ? item->text() : QString();
}

// Keeps the selection across the refill: the current item, or else the opened series. It falls
// back to the first row, or to -1 on an empty list, and with no series the three series buttons
// stay off.
void TSerieForm::ListOwnSeries() {
    const QString chosen = ChosenSeries().isEmpty() ? m_opened : ChosenSeries();
    SeriesList->clear();
    SeriesList->addItems(OwnSeriesFolders(m_programDir, m_own));
    const QList<QListWidgetItem*> found = SeriesList->findItems(chosen, Qt::MatchExactly);
    SeriesList->setCurrentRow(found.isEmpty() ? (SeriesList->count() > 0 ? 0 : -1)
                                              : SeriesList->row(found.first()));
    if (SeriesList->count() == 0) {
        for (QPushButton* button : {OpenButton, RenameButton, DeleteButton})
            button->setEnabled(false);
    }
}

// Returns the window to a new, empty series. The saved name and choices are cleared as well, so
// nothing counts as saved. The status text is left for the caller to set.
void TSerieForm::ClearPhotos() {
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        m_photoLoads[index]->Forget();
        Slots[index]->Clear();
        PictureNameEdits[index]->clear();
        ShowWhetherNamed(index);
    }
    NameEdit->clear();
    ShowOpened(QString());
    m_photoFolder.clear();
    m_savedName.clear();
    m_savedChoices.clear();
    m_problems.clear();
}

// On error the window keeps its current photos. The stored names are set after LoadPhotoInto, so
// they replace the names its suggestion took from the file names. The saved state is recorded
// last, so a freshly opened series is not unsaved.
bool TSerieForm::OpenOwnSeries(const QString& folder) {
    const OpenedSeries opened = OpenSeries(m_programDir + folder);
    if (!opened.error.isEmpty()) {
        ShowStatus(opened.error, true);
        return false;
    }
    ClearPhotos();
    ShowStatus(tr("Billedserien %1 er hentet. Skift billeder og navne, og gem den igen med "
                  "\"Gem\".")
                   .arg(folder),
               false);
    NameEdit->setText(folder);
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        LoadPhotoInto(index, opened.pictures[index].path);
        PictureNameEdits[index]->setText(opened.pictures[index].name);
    }
    ShowOpened(folder);
    m_photoFolder = opened.photoFolder;
    m_savedName = folder;
    m_savedChoices = Choices();
    return true;
}

// Asks before throwing away unsaved work.
void TSerieForm::OpenButtonClick() {
    const QString folder = ChosenSeries();
    if (folder.isEmpty() || (HasUnsavedPhotos() && !AskToClose()))
        return;
    if (OpenOwnSeries(folder))
        Slots[0]->setFocus();
}

void TSerieForm::NewButtonClick() {
    if (HasUnsavedPhotos() && !AskToClose())
        return;
    ClearPhotos();
    ShowStatus(QString(), false);
    NameEdit->setFocus();
}

// If the renamed series is open, slots holding its pictures are reloaded from the new folder; for
// example, "<dir>Mormor/bil3.bmp" becomes "<dir>Farmor/bil3.bmp". `unsaved` is read before the
// name field changes. The saved state follows the rename only when nothing was unsaved, so edits
// made earlier still count.
void TSerieForm::RenameButtonClick() {
    const QString folder = ChosenSeries();
    if (folder.isEmpty())
        return;
    const QString newName = AskForNewName(folder);
    if (newName.isEmpty() || newName == folder)
        return;
    if (const QString error = RenameSeries(m_programDir, folder, newName); !error.isEmpty()) {
        ShowStatus(error, true);
        return;
    }
    if (m_opened == folder) {
        const bool unsaved = HasUnsavedPhotos();
        // The window's pictures moved with their folder.
        const QString from = m_programDir + folder + u'/';
        const QString to = m_programDir + newName + u'/';
        for (int index = 0; index < kPhotosPerSeries; ++index) {
            const QString path = Slots[index]->PhotoPath();
            if (path.startsWith(from))
                LoadPhotoInto(index, to + path.mid(from.size()));
        }
        ShowOpened(newName);
        NameEdit->setText(newName);
        if (!unsaved) {
            m_savedName = newName;
            m_savedChoices = Choices();
        }
    }
    ListOwnSeries();
    // value(0) gives null when the name is not listed, which clears the current item.
    SeriesList->setCurrentItem(SeriesList->findItems(newName, Qt::MatchExactly).value(0));
    ShowStatus(tr("Billedserien %1 hedder nu %2.").arg(folder, newName), false);
}

// Tries the trash first. If that fails, it asks again before deleting for good. After a partial
// delete the list is refreshed, because part of the folder may be gone. The window is cleared only
// if the deleted series was the open one.
void TSerieForm::DeleteButtonClick() {
    const QString folder = ChosenSeries();
    if (folder.isEmpty() ||
        !AskToDelete(tr("Vil du slette billedserien %1? Den lægges i papirkurven.").arg(folder)))
        return;
    const QString path = m_programDir + folder;
    QString done = tr("Billedserien %1 ligger nu i papirkurven.").arg(folder);
    if (!MoveToTrash(path)) {
        if (!AskToDelete(tr("Billedserien %1 kan ikke lægges i en papirkurv. Vil du slette den "
                            "for altid?")
                             .arg(folder)))
            return;
        if (!QDir(path).removeRecursively()) {
            ShowStatus(tr("Billedserien %1 kunne ikke slettes helt.").arg(folder), true);
            ListOwnSeries();
            return;
        }
        done = tr("Billedserien %1 er slettet.").arg(folder);
    }
    if (m_opened == folder)
        ClearPhotos();
    ListOwnSeries();
    ShowStatus(done, false);
}

// Only a bare Escape closes the window, and it goes through closeEvent's question about unsaved
// work.
void TSerieForm::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Unsaved work is kept when the player declines to close.
void TSerieForm::closeEvent(QCloseEvent* event) {
    if (HasUnsavedPhotos() && !AskToClose())
        event->ignore();
    else
        event->accept();
}

// Accepts the drag only when it carries at least one local file.
void TSerieForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A single file dropped on a slot replaces that slot's photo. Any other drop fills the empty slots
// in order through AddPhotos.
void TSerieForm::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    // One photo dropped on a slot goes there; others fill the empty slots.
    QWidget* target = childAt(event->position().toPoint());
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        if (files.size() == 1 && target == Slots[index]) {
            SetPhoto(index, files.first());
            event->acceptProposedAction();
            return;
        }
    }
    AddPhotos(files);
    event->acceptProposedAction();
}
