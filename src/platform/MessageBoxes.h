#pragma once

#include <QString>

#include <functional>

class QObject;

// The application title: the caption of every message box of the program.
inline const QString kApplicationTitle = QStringLiteral("Kavoli v1.0");

// The program's own message to the player: the text, one OK button, no icon, centred on the
// screen. Returns when the player has closed it.
void ShowPlainMessage(const QString& text);

// The same message, modal over the whole program but without a loop of its own: returns at once,
// and `closed` runs once the player has closed it, unless `context` has gone by then.
void OpenPlainMessage(QObject* context, const QString& text, std::function<void()> closed);

// The box for an error that no handler dealt with: the message followed by a full stop, with
// the error icon.
void ShowDefaultErrorBox(const QString& message);
// The same box, shown as OpenPlainMessage shows its message.
void OpenDefaultErrorBox(QObject* context, const QString& message, std::function<void()> closed);

// The dialog for a music error: the text, the error icon, one OK button, captioned "Error".
void ShowErrorDialog(const QString& text);
