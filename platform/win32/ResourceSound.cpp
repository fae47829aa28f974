/*
 * Plays a WAVE stored as a raw-data resource of the executable and stops it when the object goes.
 */
#include "platform/win32/ResourceSound.h"
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

namespace vandrel {

ResourceSound::~ResourceSound() {
    if (playing_) PlaySoundW(nullptr, nullptr, 0);
}

void ResourceSound::play(const QString& name) {
    const HRSRC found = FindResourceW(nullptr, reinterpret_cast<LPCWSTR>(name.utf16()),
                                      MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* wave = loaded ? LockResource(loaded) : nullptr;
    if (!wave) return;
    // SND_ASYNC returns while the samples are still being read; they are part of the loaded
    // module, so they outlast the call.
    playing_ =
        PlaySoundW(static_cast<LPCWSTR>(wave), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

} // namespace vandrel
