#include "ui/dialogs/song_settings_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <cmath>

#include "core/score/song.h"

namespace pirukado {

namespace {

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
  offset->setDecimals(3);
  offset->setRange(-double(kMaxSongOffsetMs) / 1000.0, double(kMaxSongOffsetMs) / 1000.0);
  offset->setSingleStep(0.1);
  offset->setSuffix(Words::tr(" 秒"));
  offset->setValue(double(preset.offsetMs) / 1000.0);
  offset->setToolTip(
      Words::tr("フレーム 0 が曲のどこから始まるか。負の値では曲より先に絵が始まります。"));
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
  values.offsetMs = std::llround(offset->value() * 1000.0);
  values.volumePercent = volume->value();
  return values;
}

}  // namespace pirukado
