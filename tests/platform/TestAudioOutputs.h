#pragma once

// The audio outputs that a test's media player finds: ALSA alone (no sound server is asked and
// JACK is not started), with either no sound card at all or ALSA's null device, which takes the
// sound and plays nothing. A test so gets the same outcome on any machine.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestAudioOutputs {
public:
    TestAudioOutputs() {
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.filePath("no-server")));
        qputenv("JACK_NO_START_SERVER", "1");
        UseNoDevice();
    }

    // Opening an audio output fails.
    void UseNoDevice() { UseAlsaConfig("no-card.conf", "pcm.!default { type hw card 63 }\n"); }
    // An audio output opens, and its thread runs as with a sound card.
    void UseNullDevice() { UseAlsaConfig("null.conf", "pcm.!default { type null }\n"); }

private:
    void UseAlsaConfig(const QString& name, const QByteArray& config) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(file.fileName()));
    }

    QTemporaryDir m_dir;
};

// The threads of this process.
inline int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// The resident memory of this process in kB.
inline long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
