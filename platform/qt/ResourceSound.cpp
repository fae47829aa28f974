#include "platform/qt/ResourceSound.h"
#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QUrl>

namespace vandrel {

QString ResourceSound::find(const QString& name) {
    const QDir root(":/");
    for (const QString& entry : root.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return root.filePath(entry);
    return {};
}

void ResourceSound::play(const QString& name) {
    const QString path = find(name);
    if (path.isEmpty()) return;
    // Qt Multimedia would only warn: skip it quietly where there is nothing to play on.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    const QUrl url("qrc" + path);
    // The sample is decoded on Qt's loader thread; play() waits for it without blocking.
    if (effect_.source() != url) effect_.setSource(url);
    effect_.stop();
    effect_.play();
}

} // namespace vandrel
