// The family's choices file on any bytes: what is read is a choice the game offers, and it is
// written back as a file that reads the same.

#include "game/PlayerChoices.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PlayerChoices choices = ParseChoices(bytes);
    Require(choices.Players >= 1 && choices.Players <= PlayerChoices::kMostPlayers);
    Require(IsPairChoice(choices.Pairs));
    for (const QString& name : choices.Names)
        Require(name == KeptName(name) && name.size() <= PlayerChoices::kMostNameLength);
    Require(ParseChoices(FormatChoices(choices)) == choices);
    return 0;
}
