#pragma once

#include <optional>

#include "ui/dialogs/questions.h"

class QWidget;

namespace pirukado {

// A small dialog of the song's offset (seconds, to the millisecond) and volume (percent);
// nullopt when cancelled.
std::optional<SongSettingsValues> AskSongSettingsInDialog(QWidget* parent,
                                                          const SongSettingsValues& preset);

}  // namespace pirukado
