#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures on the program's buttons, drawn in the 16 colours of a classic palette. The
// colour of a glyph's lower-left pixel is its transparent colour.
enum class Glyph {
    EmptyBoard,      // new game: a 5x4 grid of blank white cells with black lines
    ColouredBoard,   // show all: the same grid, every cell in a different colour
    MusicCrossedOut, // music on: a staff with treble clef and notes, crossed out by a red X
    Music,           // music off: the same staff in black, not crossed out
    ControlPanel,    // settings: a device front with a small window, a scale and three knobs
    BoardWithArrow,  // choose series: the board grid with a large red arrow pointing left into it
    Podium,          // high scores: a teal podium, places 1, 2, 3 marked in red
    Smiley,          // about: a yellow smiley face with red eyes
    OpenDoor,        // quit: an open dark red door in a grey frame, a red arrow pointing left at it
    SliderToCentre,  // "as it was": a slider with its thumb in the middle, two arrows at a centre
                     // line
    WatchStruck,     // clock off: a wristwatch struck through in red
    BarBackToStart,  // reset clock: a progress bar with a red arrow pointing back to its start
    ArrowIntoOval,   // back to the game: a red arrow pointing down into a black oval
};

// The glyph's size in pixels of its design. Tool-bar glyphs are 32x16; the size of the others is
// given in Glyphs.cpp beside their drawing.
QSize GlyphSize(Glyph glyph);

// The glyph as a pixmap whose transparent colour is already masked out, drawn for a screen of
// `devicePixelRatio` device pixels to a pixel: with hard edges at any ratio, and at a whole
// ratio each pixel of the design a square of whole device pixels.
QPixmap DrawGlyph(Glyph glyph, qreal devicePixelRatio = 1);

// The glyph as an icon, drawn when first shown, at the resolution of the screen it shows on.
QIcon GlyphIcon(Glyph glyph);

// The 100x100 logo: the game's name and version over two overlapping cards with smiling faces,
// drawn at `devicePixelRatio` device pixels to a pixel.
QPixmap DrawLogo(qreal devicePixelRatio = 1);

// The logo as an icon, drawn when first shown, at the resolution of the screen it shows on.
QIcon LogoIcon();

// The program icon: two overlapping cards, each a yellow smiley on teal, on a grey field with an
// olive border; 32x32 in 16 colours, with larger sizes for desktops that ask for them. Each size
// is drawn when first asked for.
QIcon ProgramIcon();
