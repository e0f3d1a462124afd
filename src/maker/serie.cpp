#include "maker/serie.h"

#include "maker/PhotoSlot.h"
#include "maker/SeriesWriter.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Enough pixels to show a zoomed-in cut sharply in a slot.
constexpr int kPreviewShorterSide = 400;
constexpr int kSlotColumns = 6;

QString PhotoFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Billeder (%1)").arg(patterns.join(u' '));
}

// Qt's own file dialog in Danish; a desktop's dialog speaks the desktop's language.
QStringList AskForPhotoFiles(QWidget* parent, bool several) {
    QFileDialog dialog(parent, QStringLiteral("Vælg billeder"), QString(), PhotoFilter());
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Søg i:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Filnavn:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filtype:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Åbn"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Fortryd"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

TSerieForm::TSerieForm(const QString& programDir)
    : m_programDir(programDir) {
    setWindowTitle(QStringLiteral("Ny billedserie"));
    setAcceptDrops(true);

    auto* nameLabel = new QLabel(QStringLiteral("&Navn:"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setAccessibleName(QStringLiteral("Navn på billedserien"));
    nameLabel->setBuddy(NameEdit);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NameEdit, 1);

    auto* help = new QLabel(
        QStringLiteral("Vælg 12 billeder, eller træk dem hertil. Træk i et billede for at flytte "
                       "udsnittet; musehjulet eller + og − zoomer ind og ud."),
        this);
    help->setWordWrap(true);

    auto* grid = new QGridLayout;
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        Slots[index] = new PhotoSlot(index + 1, this);
        grid->addWidget(Slots[index], index / kSlotColumns, index % kSlotColumns);
        ConnectSlot(index);
    }

    AddButton =
        CreateTextButton(this, {}, QStringLiteral("&Tilføj billeder…"),
                         QStringLiteral("Vælg et eller flere billeder til de tomme pladser"));
    ReplaceButton = CreateTextButton(this, {}, QStringLiteral("&Skift billede…"),
                                     QStringLiteral("Vælg et andet billede til den valgte plads"));
    RemoveButton = CreateTextButton(this, {}, QStringLiteral("&Fjern billede"),
                                    QStringLiteral("Fjern billedet fra den valgte plads"));
    SaveButton = CreateTextButton(this, {}, QStringLiteral("&Gem"),
                                  QStringLiteral("Gem billedserien ved siden af spillet"));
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

    SaveProgress = CreateProgressBar(this, {}, kPhotosPerSeries);
    SaveProgress->setAccessibleName(QStringLiteral("Gemt indtil nu"));
    SaveProgress->setFixedHeight(12);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusLabel->setAccessibleName(QStringLiteral("Besked"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(help);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(SaveProgress);
    layout->addWidget(StatusLabel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    AskForPhotos = [this](bool several) { return AskForPhotoFiles(this, several); };
    AskToReplace = [this](const QString& folder) {
        QMessageBox box(
            QMessageBox::Question, windowTitle(),
            QStringLiteral("Billedserien %1 findes allerede. Vil du erstatte den?").arg(folder),
            QMessageBox::NoButton, this);
        const QPushButton* replace =
            box.addButton(QStringLiteral("Erstat"), QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(QStringLiteral("Fortryd"), QMessageBox::RejectRole));
        box.exec();
        return box.clickedButton() == replace;
    };
}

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

void TSerieForm::ShowStatus(const QString& text, bool failure) {
    StatusLabel->setStyleSheet(failure ? QStringLiteral("color: #a00000") : QString());
    StatusLabel->setText(text);
}

void TSerieForm::AddPhotos(const QStringList& paths) {
    QStringList problems;
    int index = 0;
    qsizetype added = 0;
    for (const QString& path : paths) {
        while (index < kPhotosPerSeries && !Slots[index]->IsEmpty())
            ++index;
        if (index == kPhotosPerSeries) {
            problems << QStringLiteral("Der er kun plads til %1 billeder; %2 kom ikke med.")
                            .arg(kPhotosPerSeries)
                            .arg(paths.size() - added);
            break;
        }
        const LoadedPhoto photo = LoadPhoto(path, kPreviewShorterSide);
        if (photo.image.isNull()) {
            problems << QStringLiteral("%1: %2.").arg(path, photo.error);
        } else {
            Slots[index]->SetPhoto(path, photo.image);
        }
        ++added;
    }
    ShowStatus(problems.join(u'\n'), !problems.isEmpty());
}

void TSerieForm::SetPhoto(int index, const QString& path) {
    const LoadedPhoto photo = LoadPhoto(path, kPreviewShorterSide);
    if (photo.image.isNull()) {
        ShowStatus(QStringLiteral("%1: %2.").arg(path, photo.error), true);
        return;
    }
    Slots[index]->SetPhoto(path, photo.image);
    ShowStatus(QString(), false);
}

void TSerieForm::AddButtonClick() {
    AddPhotos(AskForPhotos(true));
}

void TSerieForm::ReplaceButtonClick() {
    const QStringList chosen = AskForPhotos(false);
    if (!chosen.isEmpty())
        SetPhoto(m_current, chosen.first());
    Slots[m_current]->setFocus();
}

void TSerieForm::RemoveButtonClick() {
    Slots[m_current]->Clear();
    Slots[m_current]->setFocus();
}

void TSerieForm::SaveButtonClick() {
    const QString name = NameEdit->text().trimmed();
    QList<PhotoChoice> photos;
    for (const PhotoSlot* slot : Slots) {
        if (!slot->IsEmpty())
            photos.append({slot->PhotoPath(), slot->Cut()});
    }
    ExistingSeries existing = ExistingSeries::Refuse;
    const QString existingFolder = ExistingSeriesFolder(m_programDir, name);
    if (!name.isEmpty() && !existingFolder.isEmpty() && photos.size() == kPhotosPerSeries) {
        if (!AskToReplace(existingFolder))
            return;
        existing = ExistingSeries::Replace;
    }
    // Disabled while it works, the button would lose the focus for good.
    const bool hadFocus = SaveButton->hasFocus();
    SaveButton->setEnabled(false);
    ShowStatus(QStringLiteral("Gemmer…"), false);
    StatusLabel->repaint();
    const SeriesWriteResult result =
        WriteSeries(m_programDir, name, photos, existing, [this](int photosDone) {
            SaveProgress->setValue(photosDone);
            SaveProgress->repaint();
        });
    SaveButton->setEnabled(true);
    if (hadFocus)
        SaveButton->setFocus();
    SaveProgress->setValue(0);
    if (result.Ok())
        ShowStatus(QStringLiteral("Billedserien er gemt i %1.").arg(result.folder), false);
    else
        ShowStatus(result.error, true);
}

void TSerieForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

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
