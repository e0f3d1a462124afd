#pragma once

#include "platform/MediaPlayer.h"

#include <QString>

#include <memory>

class TForm1;

// The program's six windows, created in their fixed order: the main window first, then the
// About box, the high-score list, the name entry, the series chooser and the quit dialog.
// Each is reached through its global reference (Form1, OmForm...) while this object lives.
class AppWindows {
public:
    explicit AppWindows(const QString& programFilePath,
                        MediaPlayer::Output musicOutput = MediaPlayer::Output::AudioDevice);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

private:
    // The other windows belong to the main window and go with it.
    std::unique_ptr<TForm1> m_mainWindow;
};
