#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <span>

#include "core/common/color.h"
#include "core/gif/gif_build.h"
#include "core/metafile/vector_renderer.h"

class QSettings;

namespace pirukado {

// Every setting the window holds: the GIF options, the view switches, the colours, the pen,
// the folders of the file dialogs. Each has one row in SettingsTable() below; a new option is
// one value here, one row there and a control bound to it (settings_binding.h).
enum class Setting {
  Zoom,
  PenView,
  PointerCross,
  ReversePlay,
  Laser,
  WholeScore,
  SizeOptimization,
  TransparentGif,
  UnchangedPixels,
  FastReduction,
  SmallestGif,
  ColorReduction,
  UnchangedPixelsColor,
  DrawColor,
  BackgroundColor,
  PenSize,
  Sensitivity,
  IntervalCount,
  GreyContours,
  MetafileFills,
  MetafileBackground,
  PictureOpenFolder,
  PictureSaveFolder,
  ScoreOpenFolder,
  ScoreSaveFolder,
  ZeroWaitPace,
  HearFrames,
};
inline constexpr int kSettingCount = int(Setting::HearFrames) + 1;

// What kind of value a setting holds, which also says how it is stored.
enum class SettingKind { Flag, Number, Colour, Text };

struct SettingInfo {
  Setting id;
  // Its key in the settings file; null for one that lasts only while the program runs.
  const char* key;
  SettingKind kind;
  QVariant defaultValue;
  // A number's range. A number read or set outside it is held at the limit it passed,
  // unless `outsideIgnored`: then it is ignored and the setting keeps its value.
  int minValue = 0;
  int maxValue = 0;
  bool outsideIgnored = false;
  // Keys under which earlier versions stored this setting, read when the key itself is not
  // in the file; the next save writes the setting under its key.
  std::span<const char* const> formerKeys = {};
};

// The table of every setting, in the order of the enumeration.
std::span<const SettingInfo> SettingsTable();
const SettingInfo& InfoOf(Setting setting);

// The one place the window keeps its settings. Controls bind to it (settings_binding.h),
// commands and the file dialogs read it, and it is remembered between runs in QSettings.
class SettingsModel : public QObject {
  Q_OBJECT
 public:
  explicit SettingsModel(QObject* parent = nullptr);

  QVariant Value(Setting setting) const { return values_[std::size_t(setting)]; }
  bool Flag(Setting setting) const { return Value(setting).toBool(); }
  int Number(Setting setting) const { return Value(setting).toInt(); }
  Color ColourOf(Setting setting) const { return Color(Value(setting).toULongLong()); }
  QString Text(Setting setting) const { return Value(setting).toString(); }

  // Sets a value, brought to the setting's kind and range; `changed` tells of a new value.
  void Set(Setting setting, const QVariant& value);

  // Every remembered setting found in `store` (or under one of its former keys) is taken.
  void ReadFrom(const QSettings& store);
  // Every remembered setting is written to `store`.
  void WriteTo(QSettings& store) const;
  // Every setting goes back to its default.
  void ResetToDefaults();

 signals:
  void changed(Setting setting);

 private:
  std::array<QVariant, kSettingCount> values_;
};

// The GIF the save command builds, from the settings. The smallest file is asked only while
// it is offered.
GifOptions GifOptionsOf(const SettingsModel& settings);
// The smallest GIF chooses the transparency itself: it is offered only with size
// optimisation on and unchanged pixels transparent and transparent GIF off.
bool SmallestGifOffered(const SettingsModel& settings);
// The metafile's fills and background, from the settings; a background is painted in
// `backgroundColour` (the new-background dialog's swatch).
MetafileOptions MetafileOptionsOf(const SettingsModel& settings, Color backgroundColour);

}  // namespace pirukado
