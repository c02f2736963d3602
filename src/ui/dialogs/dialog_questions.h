#pragma once

#include <QMessageBox>
#include <memory>

#include "ui/dialogs/questions.h"

namespace pirukado {

// A message box with the program's name as its title, wide enough to show the title whole.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons);

// The questions asked with the platform's dialogs and message boxes.
class DialogQuestions : public Questions {
 public:
  std::optional<Color> ChooseColor(QWidget* parent, std::optional<Color> preset) override;
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text, FailureWeight weight) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  SaveChoice AskSaveChanges(QWidget* parent, const QString& text) override;
  std::optional<SaveFileAnswer> AskSaveFile(QWidget* parent,
                                            const SaveFileRequest& request) override;
  std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) override;
  std::optional<SizeAndColorValues> AskSizeAndColor(QWidget* parent, SizeAndColorUse use,
                                                    const SizeAndColorValues& preset) override;
  Color SizeAndColorSwatch() const override { return swatch_; }
  std::optional<SongSettingsValues> AskSongSettings(QWidget* parent,
                                                    const SongSettingsValues& preset) override;
  std::optional<VideoOptions> AskVideoOptions(QWidget* parent, const VideoOptions& preset) override;
  std::optional<LineArtImport> AskLineArtImport(QWidget* parent, LineArtSource source) override;
  std::optional<BeatValues> AskBeat(QWidget* parent, const BeatValues& preset) override;

 private:
  // The colour dialog opens where it was left when it is not preset.
  Color lastColor_ = kBlack;
  Color swatch_ = kWhite;
};

}  // namespace pirukado
