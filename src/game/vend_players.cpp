// The main window's choices of a family: how many players take turns, their names and how many
// pairs a board holds, set in the settings panel and kept for the account.

#include "game/vend.h"

#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int kRowHeight = 18;
constexpr int kNameWidth = 98;
constexpr int kNameGap = 6;

} // namespace

// A row under the clock bar, above the group boxes: in the small layout's width, so it shows
// whole in both layouts.
void TForm1::CreatePlayerChoices() {
    Panel4 = new QFrame(Panel3);
    Panel4->setGeometry(4, 22, 630, kRowHeight);
    Label9 = CreateLabel(Panel4, QRect(4, 2, 46, 15), tr("Spillere"));
    ComboBox1 = new QComboBox(Panel4);
    ComboBox1->setGeometry(50, 0, 40, kRowHeight);
    for (int players = 1; players <= PlayerChoices::kMostPlayers; ++players)
        ComboBox1->addItem(QString::number(players));
    ComboBox1->setAccessibleName(tr("Spillere"));
    ComboBox1->setToolTip(tr("Hvor mange der spiller på skift"));
    Label9->setBuddy(ComboBox1);

    Label10 = CreateLabel(Panel4, QRect(98, 2, 54, 15), tr("Antal par"));
    ComboBox2 = new QComboBox(Panel4);
    ComboBox2->setGeometry(152, 0, 44, kRowHeight);
    for (const int pairs : kPairChoices)
        ComboBox2->addItem(QString::number(pairs));
    ComboBox2->setAccessibleName(tr("Antal par"));
    ComboBox2->setToolTip(tr("Færre par giver færre og større kort"));
    Label10->setBuddy(ComboBox2);

    for (int player = 1; player <= PlayerChoices::kMostPlayers; ++player) {
        QLineEdit* edit = new QLineEdit(Panel4);
        edit->setGeometry(206 + (player - 1) * (kNameWidth + kNameGap), 0, kNameWidth, kRowHeight);
        edit->setMaxLength(PlayerChoices::kMostNameLength);
        edit->setPlaceholderText(tr("Spiller %1").arg(player));
        //: What a screen reader calls a player's name field; %1 is the player's number.
        edit->setAccessibleName(tr("Navn på spiller %1").arg(player));
        Edit[player] = edit;
        ConnectGuarded(edit, &QLineEdit::textEdited, this, [this, player] { EditChange(player); });
    }
    ConnectGuarded(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    ConnectGuarded(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    ShowPlayerChoices();
}

// A number chosen anew, the one in force included, changes nothing.
void TForm1::ComboBox1Change() {
    const int players = ComboBox1->currentIndex() + 1;
    GameState.ChoicesChanged |= players != GameState.Choices.Players;
    GameState.Choices.Players = players;
    ShowPlayerChoices();
}

void TForm1::ComboBox2Change() {
    const int pairs = kPairChoices.at(ComboBox2->currentIndex());
    GameState.ChoicesChanged |= pairs != GameState.Choices.Pairs;
    GameState.Choices.Pairs = pairs;
}

// A name takes effect at once; it starts no new game.
void TForm1::EditChange(int player) {
    GameState.Choices.Names.at(player - 1) = KeptName(Edit[player]->text());
}

QString TForm1::PlayerName(int player) const {
    const QString& name = GameState.Choices.Names.at(player - 1);
    return name.isEmpty() ? tr("Spiller %1").arg(player) : name;
}

// The controls as the choices stand; a name field for each player of a game of several.
void TForm1::ShowPlayerChoices() {
    const PlayerChoices& choices = GameState.Choices;
    {
        const QSignalBlocker playersBlocker(ComboBox1);
        const QSignalBlocker pairsBlocker(ComboBox2);
        ComboBox1->setCurrentIndex(choices.Players - 1);
        ComboBox2->setCurrentIndex(ComboBox2->findText(QString::number(choices.Pairs)));
    }
    for (int player = 1; player <= PlayerChoices::kMostPlayers; ++player) {
        if (Edit[player]->text() != choices.Names.at(player - 1))
            Edit[player]->setText(choices.Names.at(player - 1));
        Edit[player]->setVisible(choices.Players > 1 && player <= choices.Players);
    }
}

// Read off the window's thread; the chooser of the first activation comes long before it is
// needed. Choices the player made meanwhile are not overwritten.
void TForm1::ReadPlayerChoices() {
    m_choicesPath = ChoicesFilePath();
    StartFileJob(
        this, [path = m_choicesPath] { return ReadChoices(path); },
        [this](auto result) {
            RunGuarded([this, &result] {
                const PlayerChoices read = result();
                if (GameState.ChoicesChanged || m_savingChoices ||
                    GameState.Choices != m_savedChoices)
                    return;
                GameState.Choices = read;
                m_savedChoices = read;
                ShowPlayerChoices();
            });
        });
}

// Written off the window's thread, one save at a time, so that the last choices are the ones
// the file keeps. A save that fails leaves the choices in force for this run only.
void TForm1::SavePlayerChoices() {
    if (m_savingChoices || GameState.Choices == m_savedChoices)
        return;
    m_savingChoices = true;
    m_savedChoices = GameState.Choices;
    StartFileJob(
        this,
        [path = m_choicesPath, choices = m_savedChoices] { return WriteChoices(path, choices); },
        [this](auto result) {
            m_savingChoices = false;
            result();
            SavePlayerChoices();
        });
}
