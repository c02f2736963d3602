#pragma once

#include <optional>

#include "ui/dialogs/questions.h"

class QWidget;

namespace pirukado {

// A small dialog of the song's offset (seconds, to the millisecond) and volume (percent);
// nullopt when cancelled.
std::optional<SongSettingsValues> AskSongSettingsInDialog(QWidget* parent,
                                                          const SongSettingsValues& preset);

// A small dialog of a beat: beats a minute, where the first beat falls in the song
// (seconds, to the millisecond) and how many beats each frame lasts; nullopt when
// cancelled.
std::optional<BeatValues> AskBeatInDialog(QWidget* parent, const BeatValues& preset);

}  // namespace pirukado
