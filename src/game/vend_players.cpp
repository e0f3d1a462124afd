// The main window's choices of a family: how many players take turns, their names and how many
// pairs a board holds, set in the settings panel and kept for the account.

#include "game/vend.h"

#include "game/BoardShape.h"
#include "game/DealReader.h"
#include "game/GameFlow.h"
#include "platform/CardSlot.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>

namespace {

// In the tool bar between the new-game button and the separator, where a deal shows its
// progress: the turns show there between deals.
constexpr QRect kTurnsPlace{54, 2, 166, 34};
constexpr QPoint kLabel2DesignedPlace{88, 8};
constexpr int kRowHeight = 18;
constexpr int kNameWidth = 98;
constexpr int kNameGap = 6;

bool LargeLayout(const TGameState& state) {
    return state.PictureOffset == 0;
}

// "Idas tur", "Jens' tur".
QString TurnOf(const QString& name) {
    static const QString sibilants = QStringLiteral("sxzSXZ");
    return name.isEmpty() || !sibilants.contains(name.back()) ? TForm1::tr("%1s tur").arg(name)
                                                              : TForm1::tr("%1' tur").arg(name);
}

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
    ShowTurns();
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
// needed. Choices the player made meanwhile are not overwritten, nor those saved since it began:
// on a slow disk a read may end after a save.
void TForm1::ReadPlayerChoices() {
    m_choicesPath = ChoicesFilePath();
    StartFileJob(
        this, [path = m_choicesPath] { return ReadChoices(path); },
        [this](auto result) {
            RunGuarded([this, &result] {
                const PlayerChoices read = result();
                if (GameState.ChoicesChanged || m_choicesSaved ||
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
    m_choicesSaved = true;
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

void TForm1::PlaceBoardForGame() {
    const int pairs = m_flow->Pairs();
    if (pairs == kCardsPerDeck && m_boardPairs == kCardsPerDeck)
        return; // the layouts keep the full board's slots where they belong
    m_boardPairs = pairs;
    const bool large = LargeLayout(GameState);
    for (int card = 1; card <= kCardCount; ++card) {
        CardSlot* slot = GroupBox[card];
        if (pairs == kCardsPerDeck) {
            slot->setGeometry(QRect(large ? LargeSlotPosition(card) : SmallSlotPosition(card),
                                    large ? kLargeSlotSize : kSmallSlotSize));
            const int side = large ? kLargeImageSide : kSmallImageSide;
            Image[card]->resize(side, side);
            slot->SetSpokenPlace(SlotInReadingOrder(card), CardSlot::kFullBoardColumns);
        } else {
            slot->setGeometry(GentleSlotRect(pairs, card, large));
            const int side = GentleImageSide(pairs, large);
            Image[card]->resize(side, side);
            slot->SetSpokenPlace(GentlePlaceInReadingOrder(pairs, card), GentleGrid(pairs).columns);
        }
        slot->setVisible(CardInPlay(pairs, card));
    }
}

qreal TForm1::CardGrowth() const {
    const int pairs = m_flow->Pairs();
    if (pairs == kCardsPerDeck)
        return 1;
    const bool large = LargeLayout(GameState);
    return qreal(GentleImageSide(pairs, large)) / (large ? kLargeImageSide : kSmallImageSide);
}

// A game of one player shows nothing here, as the tool bar always has; the deal's bar gives its
// place to the turns while a game of several is on the board.
void TForm1::ShowTurns() {
    const Turns& turns = m_flow->PlayerTurns();
    const bool several = turns.Players() > 1 && !m_dealReader->Busy();
    ProgressBar1->setVisible(!several);
    if (!several) {
        Label2->clear();
        Label2->move(kLabel2DesignedPlace);
        return;
    }
    QStringList pairs;
    for (int player = 1; player <= turns.Players(); ++player) {
        pairs.append(QStringLiteral("%1: %2")
                         .arg(PlayerName(player).toHtmlEscaped())
                         .arg(turns.PairsOf(player)));
    }
    Label2->setGeometry(kTurnsPlace);
    Label2->setTextFormat(Qt::RichText);
    Label2->setText(QStringLiteral("<b>%1</b><br>%2")
                        .arg(TurnOf(PlayerName(turns.Current())).toHtmlEscaped(),
                             pairs.join(QStringLiteral(" &middot; "))));
    Label2->setAccessibleName(TurnOf(PlayerName(turns.Current())));
}

// The mismatch has turned back; in a game of several the next player is told it is their turn.
void TForm1::TellTurnPassed() {
    const Turns& turns = m_flow->PlayerTurns();
    if (turns.Players() == 1) {
        TellOnBoard(SpokenMismatch());
        return;
    }
    ShowTurns();
    PlaySound(SoundKind::NextPlayer);
    //: Told when a mismatch has turned back and the next player takes over; %1 is "Idas tur".
    TellOnBoard(tr("Ikke et par. %1").arg(TurnOf(PlayerName(turns.Current()))));
}

// A new deal on the first card; in a game of several, who begins: "Kortene er delt ud, A1. Idas
// tur".
QString TForm1::DealNews() const {
    const QString dealt = GroupBox[1]->DealNews();
    const Turns& turns = m_flow->PlayerTurns();
    if (turns.Players() == 1)
        return dealt;
    //: A new deal of a game of several; %1 is "Kortene er delt ud, A1", %2 is "Idas tur".
    return tr("%1. %2").arg(dealt, TurnOf(PlayerName(turns.Current())));
}

// The end of a game that gives no result: the winner or a tie with each player's pairs, or the
// pairs of a gentle board, or the untimed full board's congratulation.
QString TForm1::EndOfGameMessage() const {
    const Turns& turns = m_flow->PlayerTurns();
    if (turns.Players() == 1) {
        if (m_flow->Pairs() != kCardsPerDeck)
            return tr("Flot! Du fandt alle %1 par.").arg(m_flow->Pairs());
        return tr("Flot! Du har fundet alle billederne.");
    }
    const std::vector<int> leaders = turns.Leaders();
    QString message =
        leaders.size() == 1 ? tr("%1 vandt!").arg(PlayerName(leaders.front())) : tr("Uafgjort!");
    for (int player = 1; player <= turns.Players(); ++player)
        message += u'\n' + tr("%1: %2 par").arg(PlayerName(player)).arg(turns.PairsOf(player));
    return message;
}
