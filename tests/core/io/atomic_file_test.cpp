#include "core/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/common/error.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pirukado_atomic_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AtomicFile, WritesAndReplacesWholeFiles) {
  auto path = (dir_ / "a.bin").string();
  std::vector<std::uint8_t> first{1, 2, 3}, second{9};
  WriteFileAtomically(path, first);
  EXPECT_EQ(ReadWholeFile(path), first);
  WriteFileAtomically(path, second);
  EXPECT_EQ(ReadWholeFile(path), second);
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, FailureLeavesOldFileAndNoTemporary) {
  if (::geteuid() == 0) {
    // Root writes into read-only folders; a missing folder fails for everybody.
    auto path = (dir_ / "missing" / "a.bin").string();
    EXPECT_THROW(WriteFileAtomically(path, std::vector<std::uint8_t>{1}), Error);
    EXPECT_FALSE(fs::exists(path));
    return;
  }
  auto path = (dir_ / "a.bin").string();
  WriteFileAtomically(path, std::vector<std::uint8_t>{1, 2});
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(WriteFileAtomically(path, std::vector<std::uint8_t>{7}), Error);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(AtomicFile, TargetThatIsAFolderIsRefusedAndKept) {
  auto path = dir_ / "sub";
  fs::create_directory(path);
  try {
    WriteFileAtomically(path.string(), std::vector<std::uint8_t>{1});
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, StreamedFileAppearsWholeOnlyAtTheCommit) {
  const auto path = (dir_ / "a.gif").string();
  WriteFileAtomically(path, std::vector<std::uint8_t>{5, 5});
  {
    AtomicFileWriter writer(path);
    writer.Write(std::vector<std::uint8_t>{1, 2});
    writer.Write(std::vector<std::uint8_t>{});
    writer.Write(std::vector<std::uint8_t>{3});
    EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{5, 5}));
    writer.Commit();
  }
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, StreamAbandonedOrFailingLeavesTheTargetAndNoTemporary) {
  const auto path = (dir_ / "a.gif").string();
  WriteFileAtomically(path, std::vector<std::uint8_t>{5, 5});
  try {
    AtomicFileWriter writer(path);
    writer.Write(std::vector<std::uint8_t>{1, 2});
    throw Error("the build failed half way");
  } catch (const Error&) {
  }
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{5, 5}));
  // A folder in the way is found only when the file is put in place.
  const auto folder = dir_ / "sub";
  fs::create_directory(folder);
  AtomicFileWriter writer(folder.string());
  writer.Write(std::vector<std::uint8_t>{1});
  try {
    writer.Commit();
    ADD_FAILURE() << "a folder was replaced";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  EXPECT_THROW(AtomicFileWriter((dir_ / "missing" / "a.gif").string()), Error);
  EXPECT_THROW(AtomicFileWriter(""), Error);
}

TEST_F(AtomicFile, ReadingAFolderIsRefusedWithItsName) {
  try {
    ReadWholeFile(dir_.string());
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos);
  }
}

TEST_F(AtomicFile, ReadingAMissingFileNamesIt) {
  auto path = (dir_ / "nope.pkd").string();
  try {
    ReadWholeFile(path);
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("nope.pkd"), std::string::npos);
  }
}

}  // namespace
}  // namespace pirukado
