#pragma once

#include <functional>

#include <QRect>
#include <QString>

#include "platform/Glyphs.h"

class QGroupBox;
class QIcon;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// Controls at their designed place and size, set up the way every window of the program wants
// them, a screen reader's names included.

// Whether a modal window other than `widget`'s own is open, so that the player cannot reach
// `widget` by mouse or keyboard. A screen reader's press reaches it all the same, and is to be
// ignored then as a click would be.
bool BlockedByModalWindow(const QWidget* widget);

// A label whose text stands at the top left of its box.
QLabel* CreateLabel(QWidget* parent, const QRect& geometry, const QString& text);

// A label that shows `picture` at its top left, drawn when first painted.
QLabel* CreatePictureLabel(QWidget* parent, const QRect& geometry, const QIcon& picture);

// A label for a pixmap of pixel art, such as a card's picture, standing at its top left: scaled
// without smoothing where the screen has a whole number of device pixels to each of its pixels,
// smoothly otherwise.
QLabel* CreatePixelPictureLabel(QWidget* parent, const QRect& geometry);

// A small sunken box that shows a number, as a status bar without panels does. A screen reader
// calls it `spokenName` with %1 standing for the number.
QLabel* CreateCounter(QWidget* parent, QPoint position, const QString& spokenName);

// A bar without text, from 0 to `maximum`, standing at 0.
QProgressBar* CreateProgressBar(QWidget* parent, const QRect& geometry, int maximum);

// The same, for a bar that steps by itself while the player does other things: a screen reader
// hears it as `spokenName` when it reads it, and is not told of its steps.
QProgressBar* CreateQuietProgressBar(QWidget* parent, const QRect& geometry, int maximum,
                                     const QString& spokenName);

// A button showing `glyph` and no text; `hint` shows as its tooltip, followed by the button's
// shortcut key if it is given one, and names it to a screen reader. The name follows the hint
// when that changes.
QPushButton* CreateGlyphButton(QWidget* parent, const QRect& geometry, Glyph glyph,
                               const QString& hint);

// A button with a text caption.
QPushButton* CreateTextButton(QWidget* parent, const QRect& geometry, const QString& caption,
                              const QString& hint);

QGroupBox* CreateGroupBox(QWidget* parent, const QRect& geometry, const QString& caption);

// A horizontal track bar with its ticks below, named after the group box it lies in.
QSlider* CreateTrackBar(QWidget* parent, const QRect& geometry, int minimum, int maximum,
                        int tickInterval);

// Named after the group box it lies in and its caption.
QRadioButton* CreateRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                const QString& hint);

// A screen reader hears the slider's position as `words` gives it ("Sværhedsgrad 1 af 4 ..."),
// not as its raw number, and hears it again as it moves while it has the focus.
void SpeakSliderValueAs(QSlider* slider, std::function<QString(int)> words);

// Tells a screen reader to read the focused `widget` afresh: a new accessible object is news
// to it, where a name change of the object it is on may be taken for none.
void TellFocusAnew(QWidget* widget);
