#pragma once

// How the program's windows and panels present themselves to a screen reader. A screen reader
// takes the nearest window-like object above the focus for the window it is in, and speaks
// nothing that happens in a window that is not the active one. A plain top-level widget is
// exposed as a main window, which is active while it has the focus; a panel (a plain frame)
// as a pane inside its window, not as a window-like frame of its own. Install once, before
// the first window is created.
void InstallWindowRoles();
