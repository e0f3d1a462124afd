#pragma once

class QListView;

// What the program's list boxes share: lines of one height, and a chosen line that a screen
// reader hears.

// Gives `box` lines 13 pixels high, a vertical scroll bar where needed and none across.
void UseListBoxLines(QListView* box);

// Tells a screen reader the chosen line of `box`, after the news of the moment. A screen reader
// told only that the list has the focus says its name and how many lines it has, not which
// line is chosen; Enter then takes a line unheard.
void TellChosenLineSoon(QListView* box);

// Chooses the first line of `box` and tells it, where lines arrive while the box has the focus
// and none is chosen: they were read from a file meanwhile, and the focus would have told it.
void ChooseFirstLineOnArrival(QListView* box);
