/*
 * Holds the current value of each setting in an array indexed by Setting, described by one static
 * table of keys, kinds, defaults and ranges. The constructor fills in the defaults; after that,
 * loading, resetting and the bound controls all go through Set, which normalises a value, drops it
 * if unusable or unchanged, and otherwise stores it and emits changed. Listeners therefore hear of
 * loaded and reset values just as they hear of the user's changes. The free functions at the end
 * turn the current values into export options.
 */
#include "ui/settings_model.h"

#include <QSettings>
#include <algorithm>

namespace pirukado {

namespace {

// No range is given here, since Normalised reads minValue and maxValue for numbers only.
SettingInfo FlagRow(Setting id, const char* key, bool value) {
  return {id, key, SettingKind::Flag, value};
}
SettingInfo NumberRow(Setting id, const char* key, int value, int minValue, int maxValue) {
  return {id, key, SettingKind::Number, value, minValue, maxValue};
}
SettingInfo ColourRow(Setting id, const char* key, Color value) {
  return {id, key, SettingKind::Colour, qulonglong(value)};
}
SettingInfo TextRow(Setting id, const char* key) {
  return {id, key, SettingKind::Text, QString()};
}

// The rows must stand in the order of the Setting enum, because InfoOf uses the enum value as the
// row index; a row out of place would give a setting another one's key and range. A null key keeps
// a setting out of the store, so IntervalCount, for one, starts each run at 1.
std::vector<SettingInfo> MakeTable() {
  std::vector<SettingInfo> table = {
      NumberRow(Setting::Zoom, "view/zoom", 1, 1, 6),
      FlagRow(Setting::PenView, "view/penView", false),
      FlagRow(Setting::PointerCross, "view/pointerCross", false),
      FlagRow(Setting::ReversePlay, "view/reversePlay", false),
      FlagRow(Setting::Laser, "view/laser", false),
      FlagRow(Setting::WholeScore, "view/wholeScore", false),
      FlagRow(Setting::SizeOptimization, "gif/sizeOptimization", true),
      FlagRow(Setting::TransparentGif, "gif/transparent", false),
      FlagRow(Setting::UnchangedPixels, "gif/unchangedPixels", false),
      FlagRow(Setting::FastReduction, "gif/fastReduction", false),
      FlagRow(Setting::SmallestGif, "gif/smallest", false),
      // The colour reduction's row in the window's list: the halftone palette, the cut
      // palettes of 256 down to 8 colours, then the exact colours, as ColorReduction counts
      // them.
      NumberRow(Setting::ColorReduction, "gif/colorReduction", int(ColorReduction::Palette256),
                int(ColorReduction::Halftone), int(ColorReduction::Exact)),
      ColourRow(Setting::UnchangedPixelsColor, "gif/unchangedPixelsColor", kWhite),
      ColourRow(Setting::DrawColor, "colors/draw", kBlack),
      ColourRow(Setting::BackgroundColor, "colors/background", kWhite),
      NumberRow(Setting::PenSize, "pen/size", 1, 1, 99),
      NumberRow(Setting::Sensitivity, "pen/sensitivity", 0, 0, 99),
      NumberRow(Setting::IntervalCount, nullptr, 1, 1, 499),
      FlagRow(Setting::GreyContours, nullptr, true),
      FlagRow(Setting::MetafileFills, nullptr, false),
      FlagRow(Setting::MetafileBackground, nullptr, false),
      TextRow(Setting::PictureOpenFolder, "folders/pictureOpen"),
      TextRow(Setting::PictureSaveFolder, "folders/pictureSave"),
      TextRow(Setting::ScoreOpenFolder, "folders/scoreOpen"),
      TextRow(Setting::ScoreSaveFolder, "folders/scoreSave"),
      // Hundredths of a second a step without a wait lasts, in the test window and in every
      // export (the GIF keeps its delay of 0 at the default, which browsers play so).
      NumberRow(Setting::ZeroWaitPace, "playback/zeroWaitPace", kDefaultZeroWaitPace, 1, 1000),
      // Moving through the frames with the keys plays each frame's stretch of the song.
      FlagRow(Setting::HearFrames, "playback/hearFrames", false),
  };
  // A stored colour reduction the list has no row for is ignored.
  table[std::size_t(Setting::ColorReduction)].outsideIgnored = true;
  return table;
}

// The value brought to the setting's kind and range; an invalid QVariant when it cannot be.
QVariant Normalised(const SettingInfo& info, const QVariant& value) {
  // A key absent from the store arrives as an invalid QVariant; passing that on makes Set leave
  // the held value alone.
  if (!value.isValid()) {
    return {};
  }
  switch (info.kind) {
    case SettingKind::Flag:
      return value.toBool();
    case SettingKind::Number: {
      bool ok = false;
      // Stored text that is not a number is refused through ok, instead of being taken as 0.
      const int number = value.toInt(&ok);
      if (!ok) {
        return {};
      }
      // With PenSize's range of 1 to 99, a value of 150 becomes 99 and 0 becomes 1. For a row with
      // outsideIgnored nothing is clamped: the value is refused and the setting keeps what it had.
      if (number < info.minValue || number > info.maxValue) {
        if (info.outsideIgnored) {
          return {};
        }
        return std::clamp(number, info.minValue, info.maxValue);
      }
      return number;
    }
    case SettingKind::Colour:
      // Only the three colour bytes are kept, so 0x12FFFFFF becomes 0xFFFFFF.
      return qulonglong(value.toULongLong() & 0xFFFFFF);
    case SettingKind::Text:
      return value.toString();
  }
  return {};
}

}  // namespace

std::span<const SettingInfo> SettingsTable() {
  // Built at the first call and const from then on, so the references InfoOf hands out stay valid.
  static const std::vector<SettingInfo> table = MakeTable();
  return table;
}

const SettingInfo& InfoOf(Setting setting) {
  return SettingsTable()[std::size_t(setting)];
}

SettingsModel::SettingsModel(QObject* parent) : QObject(parent) {
  for (const SettingInfo& info : SettingsTable()) {
    // In debug builds this stops at a row that does not sit at the index of its own id.
    Q_ASSERT(&info == &InfoOf(info.id));
    values_[std::size_t(info.id)] = info.defaultValue;
  }
}

void SettingsModel::Set(Setting setting, const QVariant& value) {
  const QVariant normalised = Normalised(InfoOf(setting), value);
  QVariant& held = values_[std::size_t(setting)];
  // The comparison uses the normalised value: setting Zoom to 9 while 6 is held clamps to 6,
  // equals it, and emits nothing.
  if (!normalised.isValid() || normalised == held) {
    return;
  }
  // Stored before the signal goes out, so a listener that reads the model sees the new value.
  held = normalised;
  emit changed(setting);
}

void SettingsModel::ReadFrom(const QSettings& store) {
  for (const SettingInfo& info : SettingsTable()) {
    if (!info.key) {
      continue;
    }
    QVariant stored = store.value(QString::fromLatin1(info.key));
    // Former keys are tried in their listed order, and only while no value has been found, so a
    // value under the present key wins over older ones.
    for (const char* former : info.formerKeys) {
      if (stored.isValid()) {
        break;
      }
      stored = store.value(QString::fromLatin1(former));
    }
    Set(info.id, stored);
  }
}

void SettingsModel::WriteTo(QSettings& store) const {
  for (const SettingInfo& info : SettingsTable()) {
    if (!info.key) {
      continue;
    }
    store.setValue(QString::fromLatin1(info.key), Value(info.id));
    // The value now stands under the present key, so the older entries are cleared away and cannot
    // be picked up by a later read.
    for (const char* former : info.formerKeys) {
      store.remove(QString::fromLatin1(former));
    }
  }
}

void SettingsModel::ResetToDefaults() {
  // Settings without a key are reset too, and changed is emitted just for those that differ from
  // their default.
  for (const SettingInfo& info : SettingsTable()) {
    Set(info.id, info.defaultValue);
  }
}

// True with the table's defaults; turning size optimization off, or either of the other two flags
// on, withdraws the offer without touching the SmallestGif flag itself.
bool SmallestGifOffered(const SettingsModel& settings) {
  return settings.Flag(Setting::SizeOptimization) && !settings.Flag(Setting::TransparentGif) &&
         !settings.Flag(Setting::UnchangedPixels);
}

GifOptions GifOptionsOf(const SettingsModel& settings) {
  GifOptions options;
  options.sizeOptimization = settings.Flag(Setting::SizeOptimization);
  options.transparent = settings.Flag(Setting::TransparentGif);
  options.unchangedPixelsTransparent = settings.Flag(Setting::UnchangedPixels);
  // Normalised admits only numbers from Halftone to Exact here, so the cast stays within those
  // bounds.
  options.colors = static_cast<ColorReduction>(settings.Number(Setting::ColorReduction));
  options.unchangedPixelsColor = settings.ColourOf(Setting::UnchangedPixelsColor);
  options.fastReduction = settings.Flag(Setting::FastReduction);
  options.zeroWaitPace = settings.Number(Setting::ZeroWaitPace);
  // Kept on while another option rules it out, it waits unused until offered again.
  options.smallest = SmallestGifOffered(settings) && settings.Flag(Setting::SmallestGif);
  return options;
}

MetafileOptions MetafileOptionsOf(const SettingsModel& settings, Color backgroundColour) {
  MetafileOptions options;
  options.floodFills = settings.Flag(Setting::MetafileFills);
  // The colour comes from the caller, not from Setting::BackgroundColor; with the flag off,
  // backgroundFill keeps its initial state.
  if (settings.Flag(Setting::MetafileBackground)) {
    options.backgroundFill = backgroundColour;
  }
  return options;
}

}  // namespace pirukado
