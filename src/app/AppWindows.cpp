/*
 * Builds the main window, then five dialogs parented to it, so the default destructor, by
 * destroying m_mainWindow, takes every window with it.
 */
#include "app/AppWindows.h"

#include "dialogs/Om.h"
#include "dialogs/forlad.h"
#include "game/vend.h"
#include "platform/WindowRoles.h"
#include "scores/navn.h"
#include "scores/score.h"
#include "series/billede.h"

namespace {

std::unique_ptr<TForm1> CreateMainWindow(const QString& programFilePath,
                                         MediaPlayer::Output musicOutput) {
    InstallWindowRoles();
    return std::make_unique<TForm1>(programFilePath, musicOutput);
}

} // namespace

AppWindows::AppWindows(const QString& programFilePath, MediaPlayer::Output musicOutput)
    : m_mainWindow(CreateMainWindow(programFilePath, musicOutput)) {
    // The dialogs need the main window as their parent, so they can only be created after
    // m_mainWindow is set.
    QWidget* owner = m_mainWindow.get();
    new TOmForm(owner);
    new TScoreForm(owner);
    new TNavnForm(owner);
    new TBilledSerieForm(owner);
    new TAfslutForm(owner);
}

AppWindows::~AppWindows() = default;
