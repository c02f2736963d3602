// The settings model: a settings file written by an earlier build reads back into it, values
// are held within their ranges, and the controls bound to it follow it both ways.
#include "ui/settings_model.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/ui_test_support.h"
#include "ui/settings_binding.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// The keys and value forms an earlier build wrote, read back as they were.
TEST(SettingsModelTest, ReadsTheSettingsFileOfAnEarlierBuild) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("settings.ini");
  {
    QSettings old(file, QSettings::IniFormat);
    old.setValue("view/zoom", 4);
    old.setValue("view/laser", true);
    old.setValue("gif/sizeOptimization", false);
    old.setValue("gif/colorReduction", 6);
    old.setValue("gif/unchangedPixelsColor", qulonglong(0x00FF00));
    old.setValue("colors/draw", qulonglong(0x123456));
    old.setValue("pen/size", 12);
    old.setValue("folders/scoreOpen", "/tmp/scores");
    old.sync();
  }
  SettingsModel settings;
  settings.ReadFrom(QSettings(file, QSettings::IniFormat));
  EXPECT_EQ(settings.Number(Setting::Zoom), 4);
  EXPECT_TRUE(settings.Flag(Setting::Laser));
  EXPECT_FALSE(settings.Flag(Setting::SizeOptimization));
  EXPECT_EQ(settings.Number(Setting::ColorReduction), int(ColorReduction::Palette8));
  EXPECT_EQ(settings.ColourOf(Setting::UnchangedPixelsColor), Color(0x00FF00));
  EXPECT_EQ(settings.ColourOf(Setting::DrawColor), Color(0x123456));
  EXPECT_EQ(settings.Number(Setting::PenSize), 12);
  EXPECT_EQ(settings.Text(Setting::ScoreOpenFolder), "/tmp/scores");
  // Not in the file: the default.
  EXPECT_EQ(settings.ColourOf(Setting::BackgroundColor), kWhite);

  // Written back under the same keys, in the same forms.
  QSettings again(dir.filePath("again.ini"), QSettings::IniFormat);
  settings.WriteTo(again);
  EXPECT_EQ(again.value("view/zoom").toInt(), 4);
  EXPECT_EQ(again.value("colors/draw").toULongLong(), 0x123456u);
  EXPECT_FALSE(again.contains("metafile/fills"));
}

TEST(SettingsModelTest, HoldsNumbersWithinTheirRanges) {
  struct Case {
    Setting setting;
    QVariant set;
    int held;
  };
  for (const Case& c :
       {Case{Setting::Zoom, 9, 6}, Case{Setting::Zoom, 0, 1}, Case{Setting::PenSize, 250, 99},
        Case{Setting::Sensitivity, -3, 0},
        // A colour reduction the list has no row for is ignored.
        Case{Setting::ColorReduction, 8, 1}, Case{Setting::ColorReduction, -1, 1},
        // The exact colours, the list's last row.
        Case{Setting::ColorReduction, 7, 7}, Case{Setting::ZeroWaitPace, 0, 1},
        Case{Setting::ZeroWaitPace, 5000, 1000}, Case{Setting::Zoom, QString("many"), 1}}) {
    SettingsModel settings;
    settings.Set(c.setting, c.set);
    EXPECT_EQ(settings.Number(c.setting), c.held) << c.set.toString().toStdString();
  }
}

TEST(SettingsModelTest, BoundControlsFollowTheModelAndSetIt) {
  SettingsModel settings;
  QCheckBox check;
  QAction item(nullptr);
  QComboBox list;
  list.addItems({"dither", "256", "128", "64", "32", "16", "8"});
  SpinEdit box("box", 1, 99, 1, 2);
  BindCheck(settings, Setting::TransparentGif, &check);
  BindCheck(settings, Setting::TransparentGif, &item);
  BindChoice(settings, Setting::ColorReduction, &list);
  BindNumber(settings, Setting::PenSize, &box);
  EXPECT_EQ(list.currentIndex(), 1);

  QSignalSpy changes(&settings, &SettingsModel::changed);
  check.click();
  EXPECT_TRUE(settings.Flag(Setting::TransparentGif));
  EXPECT_TRUE(item.isChecked());
  item.trigger();
  EXPECT_FALSE(check.isChecked());
  EXPECT_EQ(changes.count(), 2);

  settings.Set(Setting::ColorReduction, 3);
  EXPECT_EQ(list.currentIndex(), 3);
  list.setCurrentIndex(0);
  EXPECT_EQ(GifOptionsOf(settings).colors, ColorReduction::Halftone);

  box.SetValue(42);
  EXPECT_EQ(settings.Number(Setting::PenSize), 42);
  settings.ResetToDefaults();
  EXPECT_EQ(box.Value(), 1);
  EXPECT_FALSE(item.isChecked());
}

// The exact colours and the pace of steps without a wait reach the GIF; the pace is
// remembered like the GIF options.
TEST(SettingsModelTest, ExactColoursAndThePaceReachTheGifAndAreRemembered) {
  SettingsModel settings;
  EXPECT_EQ(GifOptionsOf(settings).zeroWaitPace, 10);
  settings.Set(Setting::ColorReduction, int(ColorReduction::Exact));
  settings.Set(Setting::ZeroWaitPace, 4);
  EXPECT_EQ(GifOptionsOf(settings).colors, ColorReduction::Exact);
  EXPECT_EQ(GifOptionsOf(settings).zeroWaitPace, 4);
  QTemporaryDir dir;
  QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
  settings.WriteTo(store);
  SettingsModel again;
  again.ReadFrom(store);
  EXPECT_EQ(again.Number(Setting::ColorReduction), int(ColorReduction::Exact));
  EXPECT_EQ(again.Number(Setting::ZeroWaitPace), 4);
}

TEST(SettingsModelTest, TheSmallestGifIsAskedOnlyWhileOffered) {
  SettingsModel settings;
  settings.Set(Setting::SmallestGif, true);
  EXPECT_TRUE(GifOptionsOf(settings).smallest);
  settings.Set(Setting::TransparentGif, true);
  EXPECT_FALSE(SmallestGifOffered(settings));
  EXPECT_FALSE(GifOptionsOf(settings).smallest);
  EXPECT_TRUE(settings.Flag(Setting::SmallestGif));
}

}  // namespace
}  // namespace pirukado
