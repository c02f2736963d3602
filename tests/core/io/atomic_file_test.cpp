/*
 * Exercises writing files and folders so that they appear whole or not at all, and the matching
 * reads, on a real folder made for each test. Whole buffers, streamed files and folders of frames
 * share one pattern: the output is built under a temporary name and takes its final name at the
 * end. The tests therefore check both the target and the number of entries beside it, which gives
 * away a temporary left behind. Refusals are checked by kind, path and errno as well as by their
 * text.
 */
#include "core/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/common/error.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id and the test's name are part of the
// folder's name, so test programs running side by side do not meet.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pirukado_atomic_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed earlier run with the same process id may have left its files here, and the entry
    // counts need an empty start.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test that took away write permission may have ended early, and the entries of a read-only
    // folder cannot be removed.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AtomicFile, WritesAndReplacesWholeFiles) {
  auto path = (dir_ / "a.bin").string();
  // The second content is shorter on purpose: overwriting in place without cutting the file would
  // leave 9, 2, 3.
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
  // The folder loses its write permission but a.bin itself stays writable. The error thus also
  // shows that there is no fallback to writing into the old file directly.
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
    // The message has to name the target the caller gave, not some temporary.
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory(path));
  // The one entry is the folder itself, so no temporary was left next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, StreamedFileAppearsWholeOnlyAtTheCommit) {
  const auto path = (dir_ / "a.gif").string();
  WriteFileAtomically(path, std::vector<std::uint8_t>{5, 5});
  {
    AtomicFileWriter writer(path);
    writer.Write(std::vector<std::uint8_t>{1, 2});
    // An empty piece is allowed and adds nothing to the file.
    writer.Write(std::vector<std::uint8_t>{});
    writer.Write(std::vector<std::uint8_t>{3});
    // Two pieces with content are already written, yet a reader of the path still gets the old
    // file until Commit.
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
    // The exception leaves the block without Commit, so the writer's destructor has to drop what
    // was streamed.
    throw Error::Internal("the build failed half way");
  } catch (const Error&) {
  }
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{5, 5}));
  // A folder in the way is refused before anything is written.
  const auto folder = dir_ / "sub";
  fs::create_directory(folder);
  try {
    // The refusal may come from the constructor, Write or Commit; the test accepts each of them
    // and checks the message and that the folder survives.
    AtomicFileWriter writer(folder.string());
    writer.Write(std::vector<std::uint8_t>{1});
    writer.Commit();
    ADD_FAILURE() << "a folder was replaced";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(folder));
  // The two entries are a.gif and sub, which also covers the stream abandoned above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  // The constructor itself throws for a path it cannot use, before there is a writer to clean up.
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

// Counts direct entries only. A symbolic link counts as one entry even if its target does not
// exist.
std::size_t EntriesIn(const fs::path& dir) {
  return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Writing to a symbolic link writes the file it points to, also one that does not exist
// yet, and leaves the link a link.
TEST_F(AtomicFile, SymbolicLinkIsFollowedAndKept) {
  const fs::path real = dir_ / "real.bin";
  const fs::path link = dir_ / "link.bin";
  WriteFileAtomically(real.string(), std::vector<std::uint8_t>{1});
  // A relative target is resolved from the link's own folder, not from the working directory.
  // Moving a finished temporary onto the link's name would replace the link itself, so the target
  // has to be found first.
  fs::create_symlink("real.bin", link);
  WriteFileAtomically(link.string(), std::vector<std::uint8_t>{2, 3});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(real.string()), (std::vector<std::uint8_t>{2, 3}));

  const fs::path dangling = dir_ / "dangling.bin";
  fs::create_symlink(dir_ / "later.bin", dangling);
  WriteFileAtomically(dangling.string(), std::vector<std::uint8_t>{4});
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadWholeFile((dir_ / "later.bin").string()), (std::vector<std::uint8_t>{4}));
  // The four are real.bin, link.bin, later.bin and dangling.bin.
  EXPECT_EQ(EntriesIn(dir_), 4u);
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissionBits) {
  const std::string path = (dir_ / "private.bin").string();
  // Replacing a file puts a new one in its place, so the old permission bits have to be carried
  // over by hand. 0755 has execute bits that no new file would get from 0666.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755)}) {
    WriteFileAtomically(path, std::vector<std::uint8_t>{1});
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteFileAtomically(path, std::vector<std::uint8_t>{2});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  // A new file gets what the umask leaves of 0666.
  const mode_t mask = ::umask(022);
  const std::string fresh = (dir_ / "fresh.bin").string();
  WriteFileAtomically(fresh, std::vector<std::uint8_t>{1});
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Every kind of refusal names the file and carries the system's reason as a number.
TEST_F(AtomicFile, RefusalsCarryTheirKindPathAndErrno) {
  // An ordinary open of a FIFO for reading waits for a writer, so the kind of file has to be found
  // out before a read is tried.
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missingFolder = (dir_ / "none" / "a.bin").string();
  // An errnum of 0 marks a refusal decided by the code's own check, with no failed system call
  // behind it. /dev/zero would readily supply the megabyte asked for, so only the check of its
  // kind can refuse it.
  struct Case {
    const char* what;
    std::function<void()> run;
    ErrorKind kind;
    std::string path;
    int errnum;
  } cases[] = {
      {"read a missing file", [&] { ReadWholeFile(missingFolder); }, ErrorKind::CannotOpen,
       missingFolder, ENOENT},
      {"read a folder", [&] { ReadWholeFile(dir_.string()); }, ErrorKind::IsFolder, dir_.string(),
       0},
      {"read a FIFO", [&] { ReadWholeFile(fifo); }, ErrorKind::NotRegularFile, fifo, 0},
      {"read a device", [&] { ReadFileStart("/dev/zero", 1 << 20); }, ErrorKind::NotRegularFile,
       "/dev/zero", 0},
      {"write into a missing folder",
       [&] { WriteFileAtomically(missingFolder, std::vector<std::uint8_t>{1}); },
       ErrorKind::CannotWrite, missingFolder, ENOENT},
      {"write over a FIFO", [&] { WriteFileAtomically(fifo, std::vector<std::uint8_t>{1}); },
       ErrorKind::NotRegularFile, fifo, 0},
      {"write with no name", [&] { WriteFileAtomically("", std::vector<std::uint8_t>{1}); },
       ErrorKind::NoFileName, "", 0},
  };
  // The lambdas hold the paths by reference, so they must run while this test's locals are alive.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_EQ(e.Info().path, c.path);
      EXPECT_EQ(e.Info().errnum, c.errnum);
      // Searching for an empty string succeeds in every message, so the check would prove nothing
      // there.
      if (!c.path.empty()) {
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
      }
    }
  }
  // Builds the error directly, which tests the wording for a full disk without filling one.
  EXPECT_EQ(std::string(Error::File(ErrorKind::CannotWrite, "out.gif", ENOSPC).what()),
            "Cannot write \"out.gif\": no space left on device.");
}

TEST_F(AtomicFile, ReadFileStartReadsNoMoreThanAsked) {
  const std::string path = (dir_ / "a.bin").string();
  WriteFileAtomically(path, std::vector<std::uint8_t>(1000, 7));
  EXPECT_EQ(ReadFileStart(path, 10).size(), 10u);
  // Asking for more than the file holds is no error: the 1000 bytes there are returned.
  EXPECT_EQ(ReadFileStart(path, 5000).size(), 1000u);
}

TEST_F(AtomicFile, SameFileIsFoundThroughLinksAndOtherSpellings) {
  const fs::path a = dir_ / "a.pkd";
  WriteFileAtomically(a.string(), std::vector<std::uint8_t>{1});
  fs::create_symlink(a, dir_ / "soft.pkd");
  fs::create_hard_link(a, dir_ / "hard.pkd");
  // A hard link is a second name of equal standing, so resolving paths cannot reveal it; the files
  // themselves have to be compared.
  for (const fs::path& other : {dir_ / "soft.pkd", dir_ / "hard.pkd", dir_ / "." / "a.pkd"}) {
    try {
      CheckNotSameFile(other.string(), a.string());
      ADD_FAILURE() << other;
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::SameFileAsInput);
      // The error's path is the first argument and its detail the second, each spelled as the
      // caller gave it.
      EXPECT_EQ(e.Info().path, other.string());
      EXPECT_EQ(e.Info().detail, a.string());
    }
  }
  // A path that does not exist yet cannot be the input and has to pass without an error.
  EXPECT_NO_THROW(CheckNotSameFile((dir_ / "new.gif").string(), a.string()));
  // b.pkd holds the same byte as a.pkd and still passes, so equal content does not make two files
  // the same.
  WriteFileAtomically((dir_ / "b.pkd").string(), std::vector<std::uint8_t>{1});
  EXPECT_NO_THROW(CheckNotSameFile((dir_ / "b.pkd").string(), a.string()));
}

TEST_F(AtomicFile, TemporaryFolderAppearsOnlyWhenCommitted) {
  const fs::path out = dir_ / "frames";
  // Tells which names count as frames. An existing folder may be replaced only if all it holds
  // passes this test. The unary plus below turns the lambda into a plain function pointer.
  auto isFrame = [](const std::string& name) { return name.starts_with("frame_"); };
  {
    TemporaryFolder folder(out.string(), +isFrame);
    // Frames go into folder.Path(), the temporary place; out comes into being only with Commit.
    WriteFileAtomically((fs::path(folder.Path()) / "frame_000.png").string(),
                        std::vector<std::uint8_t>{1});
    EXPECT_FALSE(fs::exists(out));
    // Left without Commit, as when a frame fails: nothing remains.
  }
  EXPECT_EQ(EntriesIn(dir_), 0u);
  {
    TemporaryFolder folder(out.string(), +isFrame);
    WriteFileAtomically((fs::path(folder.Path()) / "frame_000.png").string(),
                        std::vector<std::uint8_t>{1});
    folder.Commit();
  }
  EXPECT_EQ(ReadWholeFile((out / "frame_000.png").string()), std::vector<std::uint8_t>{1});
  {
    // An earlier set is replaced whole: no stale frame of a longer run remains.
    std::ofstream(out / "frame_001.png") << "old";
    TemporaryFolder folder(out.string(), +isFrame);
    WriteFileAtomically((fs::path(folder.Path()) / "frame_000.png").string(),
                        std::vector<std::uint8_t>{2});
    folder.Commit();
  }
  EXPECT_EQ(ReadWholeFile((out / "frame_000.png").string()), std::vector<std::uint8_t>{2});
  EXPECT_FALSE(fs::exists(out / "frame_001.png"));
  EXPECT_EQ(EntriesIn(dir_), 1u);
  {
    // A folder holding anything else is never replaced.
    std::ofstream(out / "notes.txt") << "mine";
    // No frame is written this time: the refusal comes from notes.txt, which isFrame does not
    // accept.
    TemporaryFolder folder(out.string(), +isFrame);
    try {
      folder.Commit();
      ADD_FAILURE() << "replaced a folder with other files";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::CannotCreateFolder);
      EXPECT_EQ(e.Info().errnum, ENOTEMPTY);
    }
  }
  EXPECT_TRUE(fs::exists(out / "notes.txt"));
  // After the refused Commit the destructor still removed the temporary folder, so only out
  // remains.
  EXPECT_EQ(EntriesIn(dir_), 1u);
}

// A run killed outright leaves its temporary folder; the next run for the same output
// removes it, but never a folder another run holds or one holding anything else.
TEST_F(AtomicFile, TemporaryFolderOfAKilledRunIsRemovedByTheNext) {
  auto isFrame = [](const std::string& name) { return name.starts_with("frame_"); };
  const fs::path out = dir_ / "frames";
  // The three names follow the pattern of a dot, the output's name, .partial- and six characters.
  // Only the first both belongs to this output and holds nothing but frames.
  const fs::path killed = dir_ / ".frames.partial-Ab12Cd";
  const fs::path foreign = dir_ / ".frames.partial-Zz99Yy";
  const fs::path otherOutput = dir_ / ".other.partial-Ab12Cd";
  for (const fs::path& p : {killed, foreign, otherOutput}) {
    fs::create_directory(p);
    std::ofstream(p / "frame_000.png") << "x";
  }
  std::ofstream(foreign / "notes.txt") << "mine";
  {
    TemporaryFolder running(out.string(), +isFrame);
    // With one frame inside, this folder looks just like the killed run's. Only the fact that a
    // live run holds it may save it from the second run.
    std::ofstream(fs::path(running.Path()) / "frame_000.png") << "y";
    {
      // A second run at the same time leaves the first one's folder alone.
      TemporaryFolder second(out.string(), +isFrame);
      EXPECT_TRUE(fs::exists(fs::path(running.Path()) / "frame_000.png"));
    }
    // No Commit has happened yet, so the clean-up is the work of the constructors.
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(foreign / "notes.txt"));
    EXPECT_TRUE(fs::exists(otherOutput / "frame_000.png"));
    running.Commit();
  }
  EXPECT_EQ(ReadWholeFile((out / "frame_000.png").string()), std::vector<std::uint8_t>{'y'});
}

// Names up to the longest a folder allows can be written: the temporaries are shortened.
TEST_F(AtomicFile, LongestNamesCanBeWritten) {
  auto isFrame = [](const std::string& name) { return name.starts_with("frame_"); };
  // The pattern .name.partial-Ab12Cd adds 1 + 9 + 6 = 16 characters, so a 240-character name would
  // already need 256, one more than the usual limit of 255.
  for (std::size_t length : {240u, 249u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const fs::path file = dir_ / std::string(length, 'a');
    WriteFileAtomically(file.string(), std::vector<std::uint8_t>{7});
    EXPECT_EQ(ReadWholeFile(file.string()), std::vector<std::uint8_t>{7});
    AtomicFileWriter writer(file.string());
    writer.Write(std::vector<std::uint8_t>{8});
    writer.Commit();
    EXPECT_EQ(ReadWholeFile(file.string()), std::vector<std::uint8_t>{8});
    // The names are removed in each round, so the count after the loop would show a temporary left
    // by some length.
    fs::remove(file);
    const fs::path folder = dir_ / std::string(length, 'b');
    TemporaryFolder frames(folder.string(), +isFrame);
    WriteFileAtomically((fs::path(frames.Path()) / "frame_000.png").string(),
                        std::vector<std::uint8_t>{9});
    frames.Commit();
    EXPECT_TRUE(fs::exists(folder / "frame_000.png"));
    fs::remove_all(folder);
  }
  EXPECT_EQ(EntriesIn(dir_), 0u);
}

// A loop of symbolic links is refused as the system refuses it, and stays as it was.
TEST_F(AtomicFile, SymlinkLoopIsRefused) {
  // Each link may be made before its target exists. Following loop1 leads to loop2 and back
  // without end.
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  try {
    WriteFileAtomically((dir_ / "loop1").string(), std::vector<std::uint8_t>{1});
    ADD_FAILURE() << "wrote through a loop";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::CannotWrite);
    EXPECT_EQ(e.Info().errnum, ELOOP);
  }
  // Accepts every name, so the refusal of the folder cannot be blamed on foreign files.
  auto isFrame = [](const std::string&) { return true; };
  EXPECT_THROW(TemporaryFolder((dir_ / "loop1").string(), +isFrame), Error);
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop1"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop2"));
  EXPECT_EQ(EntriesIn(dir_), 2u);
}

// SIGTERM and SIGINT while temporaries exist remove them, say which output was not
// written, and end the process by the same signal.
TEST_F(AtomicFile, InterruptRemovesTemporariesAndSaysSo) {
  auto isFrame = [](const std::string& name) { return name.starts_with("frame_"); };
  const fs::path out = dir_ / "frames";
  for (const int signal : {SIGTERM, SIGINT}) {
    // The block runs in a child process, so neither the signal nor the handlers reach the test
    // program. The child must die by the signal itself: cleaning up and then calling exit would
    // fail.
    EXPECT_EXIT(
        {
          RemoveTemporariesOnInterrupt("tool");
          TemporaryFolder folder(out.string(), +isFrame);
          WriteFileAtomically((fs::path(folder.Path()) / "frame_000.png").string(),
                              std::vector<std::uint8_t>{1});
          std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "tool: interrupted; \".*frames\" was not written");
    // The signal ends the child before the folder's destructor can run, so an empty folder shows
    // that the interrupt handling removed the frames.
    EXPECT_EQ(EntriesIn(dir_), 0u);
  }
}

}  // namespace
}  // namespace pirukado
