/*
 * Lets a test drive code that puts questions to the user, without opening a window. The test fills
 * one queue per kind of answer beforehand; each question first logs something of what it was
 * given, then takes one entry from the front of its queue. The queues are independent, so a test
 * fixes the order of answers within one kind of question but not between kinds. The logs grow in
 * call order and can be compared once the code has run.
 */
#pragma once

#include <QStringList>
#include <deque>

#include "core/lineart/scan_tracer.h"
#include "ui/dialogs/questions.h"

namespace pirukado {

// Answers the window's questions from queues filled by a test, and records what was asked.
// A question with no scripted answer is answered as if cancelled (No for confirmations).
class ScriptedQuestions : public Questions {
 public:
  // An empty optional in a queue scripts a cancel. It uses up one turn, unlike a queue that has
  // simply run out.
  std::deque<std::optional<Color>> colors;
  std::deque<bool> confirmations;
  std::deque<SaveChoice> saveChoices;
  std::deque<std::optional<SaveFileAnswer>> saveFiles;
  std::deque<std::optional<QString>> openFiles;
  std::deque<std::optional<SizeAndColorValues>> sizeAndColorAnswers;
  std::deque<std::optional<SongSettingsValues>> songSettingsAnswers;
  std::vector<SongSettingsValues> songSettingsPresets;
  // The options chosen for each line art import; a scan is traced with the usual values.
  std::deque<std::optional<LineArtImportOptions>> lineArtAnswers;
  QStringList lineArtNames;
  std::deque<std::optional<BeatValues>> beatAnswers;
  std::vector<BeatValues> beatPresets;
  Color swatch = kWhite;

  QStringList messages;  // ShowMessage texts
  QStringList errors;    // ShowError texts
  // Filled together with errors, so the weight at an index belongs to the text at the same index.
  std::vector<FailureWeight> errorWeights;
  QStringList confirmsAsked;     // Confirm texts
  QStringList saveChangesAsked;  // AskSaveChanges texts
  std::vector<std::optional<Color>> colorPresets;
  std::vector<SaveFileRequest> saveRequests;
  std::vector<OpenFileRequest> openRequests;
  std::vector<SizeAndColorUse> sizeAndColorUses;

  std::optional<Color> ChooseColor(QWidget*, std::optional<Color> preset) override {
    colorPresets.push_back(preset);
    return Pop(colors);
  }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  void ShowError(QWidget*, const QString& text, FailureWeight weight) override {
    errors << text;
    errorWeights.push_back(weight);
  }
  bool Confirm(QWidget*, const QString& text) override {
    confirmsAsked << text;
    if (confirmations.empty()) {
      return false;
    }
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
  }
  SaveChoice AskSaveChanges(QWidget*, const QString& text) override {
    saveChangesAsked << text;
    if (saveChoices.empty()) {
      return SaveChoice::Cancel;
    }
    const SaveChoice answer = saveChoices.front();
    saveChoices.pop_front();
    return answer;
  }
  std::optional<SaveFileAnswer> AskSaveFile(QWidget*, const SaveFileRequest& request) override {
    saveRequests.push_back(request);
    return Pop(saveFiles);
  }
  std::optional<QString> AskOpenFile(QWidget*, const OpenFileRequest& request) override {
    openRequests.push_back(request);
    return Pop(openFiles);
  }
  std::optional<SizeAndColorValues> AskSizeAndColor(QWidget*, SizeAndColorUse use,
                                                    const SizeAndColorValues& preset) override {
    sizeAndColorUses.push_back(use);
    // The preset's swatch is stored before the answer is taken, so it stays even when the question
    // is cancelled.
    if (preset.swatch) {
      swatch = *preset.swatch;
    }
    std::optional<SizeAndColorValues> answer = Pop(sizeAndColorAnswers);
    // An answer with its own swatch wins: a red preset and a blue answer leave blue, while an
    // answer without a swatch leaves red.
    if (answer && answer->swatch) {
      swatch = *answer->swatch;
    }
    return answer;
  }
  Color SizeAndColorSwatch() const override { return swatch; }
  std::optional<SongSettingsValues> AskSongSettings(QWidget*,
                                                    const SongSettingsValues& preset) override {
    songSettingsPresets.push_back(preset);
    return Pop(songSettingsAnswers);
  }
  std::optional<BeatValues> AskBeat(QWidget*, const BeatValues& preset) override {
    beatPresets.push_back(preset);
    return Pop(beatAnswers);
  }
  std::optional<LineArtImport> AskLineArtImport(QWidget*, LineArtSource source) override {
    lineArtNames << source.name;
    const std::optional<LineArtImportOptions> options = Pop(lineArtAnswers);
    // A cancelled import ends here, before any tracing is done.
    if (!options) return std::nullopt;
    // The drawing is dereferenced whenever there is no scan, so a source must hold at least one of
    // the two.
    const LineArt drawing =
        source.scan ? TraceScan(*source.scan, ScanTraceOptions{}, source.name.toStdString())
                    : *source.drawing;
    return ScoreFromLineArt(drawing, source.background.Width(), source.background.Height(),
                            *options);
  }

 private:
  // Gives nullopt both for an empty queue and for a scripted cancel, but only the second removes
  // an entry. With red, nullopt, blue queued, four calls give red, nullopt, blue, nullopt. The
  // value is moved out before pop_front destroys the entry.
  template <typename T>
  static std::optional<T> Pop(std::deque<std::optional<T>>& queue) {
    std::optional<T> answer;
    if (!queue.empty()) {
      if (queue.front().has_value()) {
        answer.emplace(std::move(*queue.front()));
      }
      queue.pop_front();
    }
    return answer;
  }
};

}  // namespace pirukado
