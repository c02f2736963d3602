/*
 * Asks for a song's offset and volume, or for a beat, in modal dialogs built anew for each call.
 * Both functions follow the same path: fill the controls from the preset, run the dialog, and read
 * the controls back only when it was accepted. Times are held in whole milliseconds outside the
 * dialog and shown in seconds inside it, so each is divided by 1000 on the way in and multiplied
 * and rounded on the way out.
 */
#include "ui/dialogs/song_settings_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "core/score/song.h"

namespace pirukado {

namespace {

// Gives the free functions below a tr() whose translation context is SongSettingsDialog; renaming
// the context would detach the existing translations.
class Words {
  Q_DECLARE_TR_FUNCTIONS(SongSettingsDialog)
};

}  // namespace

std::optional<SongSettingsValues> AskSongSettingsInDialog(QWidget* parent,
                                                          const SongSettingsValues& preset) {
  QDialog dialog(parent);
  dialog.setObjectName("songSettingsDialog");
  dialog.setWindowTitle(Words::tr("曲の開始位置と音量"));
  auto* form = new QFormLayout(&dialog);

  auto* offset = new QDoubleSpinBox(&dialog);
  offset->setObjectName("songOffsetBox");
  // The order of these calls matters. The box rounds to its current decimals, two by default, so
  // 1234 ms would become 1.23 if the value were set first. The range must also come before the
  // value, which is otherwise clamped to the default limits.
  offset->setDecimals(3);
  offset->setRange(-double(kMaxSongOffsetMs) / 1000.0, double(kMaxSongOffsetMs) / 1000.0);
  offset->setSingleStep(0.1);
  offset->setSuffix(Words::tr(" 秒"));
  offset->setValue(double(preset.offsetMs) / 1000.0);
  offset->setToolTip(
      Words::tr("フレーム 1 が曲のどこから始まるか。負の値では曲より先に絵が始まります。"));
  form->addRow(Words::tr("開始位置(&O):"), offset);

  auto* volume = new QSpinBox(&dialog);
  volume->setObjectName("songVolumeBox");
  volume->setRange(0, kMaxSongVolumePercent);
  volume->setSuffix(QStringLiteral(" %"));
  volume->setValue(preset.volumePercent);
  form->addRow(Words::tr("音量(&V):"), volume);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  SongSettingsValues values;
  // Rounded rather than cut off, since the product can fall just short of a whole number: 1.005 *
  // 1000.0 gives 1004.9999999999999, which must come back as 1005.
  values.offsetMs = std::llround(offset->value() * 1000.0);
  values.volumePercent = volume->value();
  return values;
}

std::optional<BeatValues> AskBeatInDialog(QWidget* parent, const BeatValues& preset) {
  QDialog dialog(parent);
  dialog.setObjectName("beatDialog");
  dialog.setWindowTitle(Words::tr("フレームを拍に合わせる"));
  auto* form = new QFormLayout(&dialog);

  auto* tempo = new QDoubleSpinBox(&dialog);
  tempo->setObjectName("beatTempoBox");
  tempo->setDecimals(2);
  // A preset outside the range is clamped: 5 is shown as 10 and returned as 10 if accepted.
  tempo->setRange(10, 600);
  tempo->setSuffix(QStringLiteral(" BPM"));
  tempo->setValue(preset.beatsPerMinute);
  form->addRow(Words::tr("テンポ(&T):"), tempo);

  auto* first = new QDoubleSpinBox(&dialog);
  first->setObjectName("beatFirstBox");
  first->setDecimals(3);
  first->setRange(-double(kMaxSongOffsetMs) / 1000.0, double(kMaxSongOffsetMs) / 1000.0);
  first->setSingleStep(0.01);
  first->setSuffix(Words::tr(" 秒"));
  first->setValue(double(preset.firstBeatMs) / 1000.0);
  first->setToolTip(Words::tr("最初の拍が曲のどこにあるか"));
  form->addRow(Words::tr("最初の拍(&F):"), first);

  auto* every = new QComboBox(&dialog);
  every->setObjectName("beatEveryBox");
  // Each item carries its number of beats as data, so the result does not depend on the translated
  // text. These four values are exact in binary, which lets == and findData match them.
  for (const double beats : {0.5, 1.0, 2.0, 4.0}) {
    every->addItem(beats == 0.5   ? Words::tr("半拍ごと")
                   : beats == 1.0 ? Words::tr("1 拍ごと")
                                  : Words::tr("%1 拍ごと").arg(int(beats)),
                   beats);
  }
  // findData gives -1 for a length not in the list, such as 3.0; the first item, half a beat, is
  // then selected.
  every->setCurrentIndex(std::max(0, every->findData(preset.beatsPerFrame)));
  form->addRow(Words::tr("フレームの長さ(&E):"), every);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  BeatValues values;
  values.beatsPerMinute = tempo->value();
  values.firstBeatMs = std::llround(first->value() * 1000.0);
  values.beatsPerFrame = every->currentData().toDouble();
  return values;
}

}  // namespace pirukado
