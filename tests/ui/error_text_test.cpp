// The interface's words for the core's errors: Japanese sentences that name the file and
// never pass the system's English on.
#include "ui/error_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <limits>

#include "core/common/error.h"
#include "core/edit/score_adjust.h"
#include "core/io/atomic_file.h"
#include "core/io/score_file.h"

namespace pirukado {
namespace {

ErrorInfo Info(ErrorKind kind) {
  ErrorInfo i;
  i.kind = kind;
  return i;
}

TEST(ErrorText, WordsEachKindInJapaneseNamingTheFile) {
  ErrorInfo tooLarge = Error::TooLarge(PictureSource::File, "big.jpg", 20000, 10).Info();
  ErrorInfo clipboard = Error::TooLarge(PictureSource::Clipboard, "", 9000, 9000).Info();
  ErrorInfo wmf = Info(ErrorKind::MetafileValueOutOfRange);
  wmf.format = FileFormat::Wmf;
  wmf.quantity = Quantity::Coordinate;
  wmf.value = 40000;
  wmf.low = -32768;
  wmf.high = 32767;
  ErrorInfo same = Info(ErrorKind::SameFileAsInput);
  same.path = "a.pkd";
  same.detail = "a.pkd";
  struct Case {
    Error error;
    const char* text;
  } cases[] = {
      {Error::File(ErrorKind::CannotWrite, "out.gif", EROFS),
       "「out.gif」に書き込めません: 読み取り専用のファイルシステムです。"},
      {Error::File(ErrorKind::CannotWrite, "out.gif", ENOSPC),
       "「out.gif」に書き込めません: ディスクの空き容量が足りません。"},
      {Error::File(ErrorKind::CannotOpen, "none.pkd", ENOENT),
       "「none.pkd」を開けません: ファイルまたはフォルダが見つかりません。"},
      {Error::File(ErrorKind::NotAPicture, "notes.jpg"),
       "「notes.jpg」は BMP 画像でも JPEG 画像でもありません。"},
      {Error::File(ErrorKind::UnknownPicture, "notes.png"),
       "「notes.png」は読める形式の画像ではありません。"},
      {Error::Damaged("cut.bmp", FileFormat::Bmp, PictureDamage::RunsEndEarly),
       "「cut.bmp」は壊れた BMP 画像です（圧縮された画素データが画像の途中で終わっています）。"},
      {Error::Damaged("grey.jpg", FileFormat::Jpeg, PictureDamage::ScanDataCutShort),
       "「grey.jpg」は壊れた JPEG 画像です（画像データが途中で切れています）。"},
      // The decoder's own English complaint stays out of the sentence.
      {Error::Damaged("x.jpg", FileFormat::Jpeg, PictureDamage::DecoderFailed, 0,
                      "Bogus Huffman table definition"),
       "「x.jpg」は壊れた JPEG 画像です（読み込めませんでした）。"},
      {Error(tooLarge),
       "「big.jpg」は 20000 × 10 ピクセルです。扱える画像は一辺 16384 ピクセル、全体で 67108864 "
       "ピクセルまでです。"},
      {Error(clipboard),
       "クリップボードの画像は 9000 × 9000 ピクセルです。扱える画像は一辺 16384 ピクセル、全体で "
       "67108864 ピクセルまでです。"},
      {Error::OutOfRange(Quantity::IntervalCount, 0, 1, 499),
       "スコア調整の数は 1 から 499 までにしてください（0 が指定されました）。"},
      {Error(wmf),
       "Windows メタファイル (.wmf) に収まりません: 値 40000 が -32768 から 32767 "
       "までの範囲を外れています。拡張メタファイル (.emf) で保存してください。"},
      {Error(same), "「a.pkd」は読み込んだファイル「a.pkd」と同じファイルなので、書き込みません。"},
      // The program's fixed text, as it stands, then the file and what is wrong with it.
      {BadScoreFile("short.pkd", ScoreDamage::TooShort, 10),
       "スコアデータが不整です: 「short.pkd」は 10 バイトしかなく、スコアファイルの 89518 "
       "バイトに足りません。"},
      {BadScoreFile("notes.txt", ScoreDamage::WrongMagic),
       "スコアデータが不整です: 「notes.txt」はスコアファイルではありません"
       "（スコアファイルの印で始まっていません）。"},
      // A format without a name of its own is a damaged picture, not a "picture picture".
      {Error::Damaged("odd.png", FileFormat::None, PictureDamage::DecoderFailed),
       "「odd.png」は壊れた画像です（読み込めませんでした）。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText(c.error).toStdString(), c.text) << c.error.what();
  }
}

// Whatever errno a file operation fails with, its reason reaches the user in Japanese:
// no English word of the system's strerror.
TEST(ErrorText, SystemReasonsHaveNoEnglishWords) {
  const QRegularExpression english("[A-Za-z]{3,}");
  for (int errnum = 1; errnum < 134; ++errnum) {
    const QString reason = SystemReasonText(errnum);
    EXPECT_FALSE(reason.isEmpty()) << errnum;
    EXPECT_FALSE(english.match(reason).hasMatch()) << errnum << " " << reason.toStdString();
  }
}

// Real failures of the core, worded: each names the file and carries no English word
// besides the file's own name and the format names.
TEST(ErrorText, RealFailuresOfTheCoreComeOutInJapanese) {
  const QRegularExpression english("[a-z]{3,}");
  const std::string missing = "/nonexistent-folder/out.gif";
  std::vector<std::function<void()>> failures = {
      [&] { WriteFileAtomically(missing, std::vector<std::uint8_t>{1}); },
      [&] { ReadWholeFile(missing); },
      [&] { ReadWholeFile("/dev/zero"); },
      [&] { ReadWholeFile("/"); },
      [&] { DecodeScoreFile(std::vector<std::uint8_t>(10), "short.pkd"); },
      [&] { DecodeScoreFile(std::vector<std::uint8_t>(kScoreFileSize), "zeros.pkd"); },
      [&] {
        Score score{};
        GridPosition pos;
        AdjustInterval(score, pos, 0);
      },
  };
  for (const auto& fail : failures) {
    try {
      fail();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      QString text = ErrorText(e);
      text.remove(QString::fromStdString(e.Info().path));
      EXPECT_FALSE(text.isEmpty()) << e.what();
      EXPECT_FALSE(english.match(text).hasMatch()) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace pirukado
