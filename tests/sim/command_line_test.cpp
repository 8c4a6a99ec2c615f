// helix-sim given bad command lines and bad outside files: a clear message on standard error (a
// few short lines, whatever it was given), the documented exit status, and the game going on
// wherever it can.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "automation/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// Wraps text as one shell word. Inside single quotes only the quote itself is special, so it is
// written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
  // Stays -1 when the command did not exit by itself.
  int status = -1;
  std::string out, err;
};

// Runs the simulator through the shell and collects its status and both output streams. The
// arguments are passed on as they are, so callers quote their own paths. Standard input defaults
// to the null device, so a run without a script meets the end of input at once and does not wait.
// Each run overwrites the captures of the one before.
Result RunSim(const std::string& args, const fs::path& folder,
              const std::string& input = "/dev/null") {
  fs::path out = folder / "stdout", err = folder / "stderr";
  std::string command = Quoted(HELIX_SIM_EXE) + " " + args + " >" + Quoted(out.string()) + " 2>" +
                        Quoted(err.string()) + " <" + Quoted(input);
  int raw = std::system(command.c_str());
  Result r;
  // The status seen here is the shell's. A simulator killed by a signal shows up as -1 or as 128
  // plus the signal number, and neither is a status these tests expect.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the name, one after the other, so leftovers are cleared first.
    folder_ = fs::path(::testing::TempDir()) / ("helix-cli-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Returns the path already quoted, ready to be put into a command line. Writing the same name
  // again replaces the file.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return Quoted((folder_ / name).string());
  }
  // Opening a pipe for reading waits until somebody opens it for writing, and here nobody does. A
  // runner that just opened its script would hang.
  std::string Fifo(const std::string& name) {
    ::mkfifo((folder_ / name).c_str(), 0600);
    return Quoted((folder_ / name).string());
  }
  fs::path folder_;
};

TEST_F(CommandLineTest, BadCommandLinesAndScriptsAreRefusedClearly) {
  std::string resources = "--resources " + Quoted(HELIX_SOURCE_DIR "/resources") + " ";
  // Bad options and bad scripts end with status 2, a scene that does not exist with 1. The whole
  // table, files included, is built before the first run, so each script needs a file name of its
  // own.
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {Quoted(folder_.string()), 2, "it is a folder"},
      {Quoted((folder_ / "missing.sim").string()), 2, "no such file"},
      {"--seed 12x", 2, "malformed seed \"12x\""},
      {"--monkey -3", 2, "malformed monkey seed"},
      {"--frames 10", 2, "--frames goes with --monkey"},
      {"--monkey 1 " + Write("a.sim", "dump\n"), 2, "--monkey plays without a script"},
      {"--platform ios", 2, "platform must be desktop or android"},
      {"--bogus", 2, "unknown option \"--bogus\""},
      {Write("long.sim", "frames 1\npress " + std::string(10'000'000, 'X') + "\n"), 2,
       "line 2: no button is bound to \"XXXX"},
      {Write("nul.sim", std::string("frames 1\nfr\0mes 2\n", 19)), 2,
       "line 2: unknown step \"fr\\x00mes\""},
      {"--scene Nowhere " + Write("b.sim", "dump\n"), 1, "no scene named \"Nowhere\""},
      // Files that are no script: a device that never ends, a pipe nobody writes to.
      {"/dev/zero", 2, "it is not a regular file (give - to read standard input)"},
      {Fifo("pipe.sim"), 2, "it is not a regular file"},
      {Write("tiny.sim", "tap 1e-320 5\n"), 2, "line 1: number \"1e-320\" out of range"},
  };
  for (const Case& c : cases) {
    Result r = RunSim(resources + c.args, folder_);
    std::string shown = c.args.substr(0, 80);
    EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << " gave:\n" << r.err.substr(0, 400);
    // The limit matters most for the script with a ten-million-letter word: the message has to
    // shorten what it quotes.
    EXPECT_LT(r.err.size(), 1200u) << shown;
  }
}

TEST_F(CommandLineTest, StandardInputIsReadOnPurposeAndWithinTheLimit) {
  std::string resources = "--resources " + Quoted(HELIX_SOURCE_DIR "/resources");
  std::ofstream(folder_ / "in.sim") << "frames 2\ndump\n";
  // A dash asks for standard input by name; the run further down gives no script at all and ends
  // up reading standard input too.
  Result r = RunSim(resources + " -", folder_, (folder_ / "in.sim").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"frame\":2"), std::string::npos) << r.out.substr(0, 200);

  std::ofstream(folder_ / "huge.sim").close();
  // 16 times 2^20 is 16777216 bytes, and one more is the smallest size over the limit. Resizing
  // fills the file with zero bytes without writing them out one by one.
  fs::resize_file(folder_ / "huge.sim", (std::uintmax_t{16} << 20) + 1);
  r = RunSim(resources, folder_, (folder_ / "huge.sim").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the script on standard input is longer than 16 MiB"), std::string::npos)
      << r.err.substr(0, 400);
}

TEST_F(CommandLineTest, ScriptWithAByteOrderMarkRuns) {
  // The literal with the mark is split in two because a hex escape takes in every hex digit that
  // follows, and the f of "frames" is one.
  Result r = RunSim("--resources " + Quoted(HELIX_SOURCE_DIR "/resources") + " " +
                     Write("bom.sim", "\xEF\xBB\xBF" "frames 2\ndump\n"),
                 folder_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"frame\":2"), std::string::npos) << r.out.substr(0, 200);
}

TEST_F(CommandLineTest, UnusableStoreAndMissingResourcesLeaveTheGamePlayable) {
  // A store that cannot be made (its folder is a file) and a resource folder that is not there:
  // each is said once, and the game is played to the end in memory and in silence.
  Write("profile", "not a folder");
  std::string script = Write("play.sim", "frames 2\npress GameStart\nframes 120\ndump\n");
  // "profile" is a plain file, so no folder of that name can be made to hold the store. Quiet mode
  // must not swallow the two messages checked below.
  Result r = RunSim("--quiet --prefs " + Quoted((folder_ / "profile" / "prefs.sqlite").string()) +
                     " --resources " + Quoted((folder_ / "no-resources").string()) + " " + script,
                 folder_);
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("\"scene\":\"GameScene\""), std::string::npos);
  // Each cause is one line on standard error (and in the dump's log).
  const std::string& all = r.err;
  // Counts how often a text occurs, moving on by one byte after each hit. Exactly one is wanted:
  // none would hide the cause, and more would flood the terminal as the game runs on.
  auto count = [&](const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("keeping preferences in memory only"), 1u) << all.substr(0, 2000);
  EXPECT_EQ(count("resource not found: \"sounds/bounce.wav\""), 1u) << all.substr(0, 2000);
}

TEST_F(CommandLineTest, PlainLogLinesReachTheTerminalOnlyWhenAskedFor) {
  // The resource folder is missing: an error line. The play scene's start: a plain one.
  std::string script = Write("log.sim", "press GameStart\nframes 2\ndump\n");
  std::string resources = " --resources " + Quoted((folder_ / "no-resources").string()) + " ";
  struct Case {
    std::string args;
    bool plain;
  } cases[] = {{"", false}, {"--quiet", false}, {"--verbose", true}};
  // The same script in three modes. Errors reach standard error in each of them, even the quiet
  // one, while the plain line may appear only in the verbose run.
  for (const Case& c : cases) {
    Result r = RunSim(c.args + resources + script, folder_);
    EXPECT_EQ(r.status, 0) << c.args << r.err.substr(0, 400);
    EXPECT_NE(r.err.find("resource not found"), std::string::npos) << c.args;
    // Compares two truth values, so the line showing up unasked fails just as its absence in
    // verbose mode does.
    EXPECT_EQ(r.err.find("Sound : 0") != std::string::npos, c.plain) << c.args << r.err;
    // The dump keeps every line, whatever reached the terminal.
    EXPECT_NE(r.out.find("\"Sound : 0\""), std::string::npos) << c.args;
  }
}

TEST_F(CommandLineTest, SummaryTellsWhatWasPlayedInsteadOfTheDumps) {
  std::string resources = "--summary --resources " + Quoted(HELIX_SOURCE_DIR "/resources") + " ";
  // The frame totals include what a press costs: two frames. The first script gives 2 + 600 = 602,
  // the second 2 + 900 + 2 + 3 = 907. At sixty frames a second that is 10 s and 15 s. In the first
  // result one of the four levels is neither completed nor lost, as it is still being played.
  struct Case {
    std::string script, want;
  } cases[] = {
      {"dump\npress GameStart\nbot win\nframes 600\ndump\n",
       "602 frames played headless (10 s of play), last on the scene \"GameScene\".\n"
       "Levels played: 4 (1 to 4), 3 completed, 0 lost.\n"
       "Score: 2 on level 4. Best score: 0.\n"},
      {"press GameStart\nbot lose\nframes 900\npress MainScnen\nframes 3\n",
       "907 frames played headless (15 s of play), last on the scene \"MainScene\".\n"
       "Levels played: 1 (level 1), 0 completed, 1 lost.\n"
       "Last game's score: 1. Best score: 1.\n"},
      {"frames 1\n",
       "1 frame played headless (0 s of play), last on the scene \"MainScene\".\n"
       "No level played.\n"
       "Last game's score: 0. Best score: 0.\n"},
  };
  for (const Case& c : cases) {
    Result r = RunSim(resources + Write("summary.sim", c.script), folder_);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
    // The entire output is compared, so the dump steps of the first script must print nothing in
    // this mode.
    EXPECT_EQ(r.out, c.want) << c.script;
  }
}

TEST_F(CommandLineTest, ReadingTheScriptFromATerminalSaysSo) {
  // Started with no script on a terminal, the runner says what it waits for; the end of input
  // (Ctrl-D) runs the empty script.
  int terminal = -1;
  // The child's standard input, output and error are all the new pseudo-terminal, so the simulator
  // finds itself on a terminal. The parent reads and writes the other end.
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(HELIX_SIM_EXE, HELIX_SIM_EXE, "--resources", HELIX_SOURCE_DIR "/resources",
          static_cast<char*>(nullptr));
    // Reached only when the program could not be started. It leaves at once, so the copied test
    // process does not go on running tests, and 127 cannot be taken for success.
    _exit(127);
  }
  std::string seen;
  bool ended = false;
  // Waits for the message in steps of at most 50 ms, 200 of them, so a silent child costs about
  // ten seconds and not forever.
  for (int waited = 0; waited < 200 && seen.find("standard input") == std::string::npos; ++waited) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[512];
    ssize_t n = read(terminal, buffer, sizeof buffer);
    // End of output or an error: the child has gone, so there is nothing more to wait for.
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_NE(seen.find("helix-sim: reading the script from standard input"), std::string::npos)
      << seen;
  // Sent only after the message was looked for. On an empty line the terminal turns this byte into
  // the end of input, which the simulator reads as an empty script.
  ASSERT_EQ(write(terminal, "\x04", 1), 1);
  int status = 0;
  for (int waited = 0; waited < 200 && !ended; ++waited) {
    // Asks without blocking, so a child that hangs uses up the 200 rounds of 50 ms and does not
    // stall the whole test run.
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(50'000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    // Collects the killed child too, so that it does not stay behind as a zombie.
    waitpid(child, &status, 0);
  }
  // Closed only once the child is gone, because closing this end hangs up the terminal and could
  // end the child with a signal.
  close(terminal);
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
}

// The kinds of damage and hostile input a campaign against the game found handled, kept as
// regression cases: each runs helix-sim once (well under a second), must end with its documented
// status, say what is wrong in a few lines with nothing a terminal would obey, and print only
// valid JSON.
struct HostileCase {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  // Prepares the folder and returns the arguments (a script is added when they name none).
  std::function<std::string(const fs::path& folder)> arguments;
  // 0 where the game has to go on in spite of the damage, otherwise the status of the refusal.
  int status;
  const char* said;  // on standard error; empty: nothing in particular
};

// GoogleTest finds this by its argument type, so it stays in the same namespace as the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

// Cases damage this copy, so the resources in the source tree stay as they are for the other
// tests.
std::string CopyOfResources(const fs::path& folder, const std::string& name) {
  fs::path copy = folder / name;
  fs::copy(HELIX_SOURCE_DIR "/resources", copy, fs::copy_options::recursive);
  return copy.string();
}

// Makes a proper store through the game's own code, so a case starts from a valid file and adds
// one kind of damage. The store object is gone when this returns, before a case touches the file.
std::string SavedStore(const fs::path& folder) {
  engine::Log log;
  log.SetEcho(false);
  engine::PrefStore store(log);
  store.Open(folder / "prefs.sqlite");
  store.SetInt("CurrentLevelIndex", 28);
  store.SetInt("bestscore", 57);
  store.Save();
  return (folder / "prefs.sqlite").string();
}

void Overwrite(const std::string& file, std::streamoff at, const std::string& bytes) {
  // Opening for both reading and writing keeps the old contents, so only the bytes from the given
  // position on are replaced. The file must exist already.
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const HostileCase kHostileCases[] = {
    // The preference store.
    {"StoreOfRandomBytes",
     [](const fs::path& f) {
       // 4096 equal bytes, which do not begin with the text an SQLite file starts with.
       std::ofstream(f / "prefs.sqlite", std::ios::binary) << std::string(4096, '\x9c');
       return "--prefs " + Quoted((f / "prefs.sqlite").string());
     },
     0, "is not a usable preference store (it is not an SQLite database); moved it to"},
    {"StoreWithItsHeaderZeroed",
     [](const fs::path& f) {
       std::string file = SavedStore(f);
       // The header of an SQLite file is its first 100 bytes. The rest of the file and its length
       // stay unchanged.
       Overwrite(file, 0, std::string(100, '\0'));
       return "--prefs " + Quoted(file);
     },
     0, "is not a usable preference store"},
    {"StoreCutToHalf",
     [](const fs::path& f) {
       std::string file = SavedStore(f);
       // The header at the front survives, so the file still looks like a database and the damage
       // shows only further in.
       fs::resize_file(file, fs::file_size(file) / 2);
       return "--prefs " + Quoted(file);
     },
     0, "is not a usable preference store"},
    {"StoreWhoseTableWasDropped",
     [](const fs::path& f) {
       std::string file = SavedStore(f);
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       // Leaves a sound database that merely lacks its table, so this case must not be treated as
       // a broken file.
       sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return "--prefs " + Quoted(file);
     },
     0, ""},  // nothing is left to keep: the store starts again there
    {"StoreWhereAFolderIs",
     [](const fs::path& f) {
       fs::create_directories(f / "prefs.sqlite");
       return "--prefs " + Quoted((f / "prefs.sqlite").string());
     },
     0, "(it is not a regular file); keeping preferences in memory only"},
    {"FolderWhereTheStoresJournalGoes",
     [](const fs::path& f) {
       std::string file = SavedStore(f);
       // SQLite keeps its rollback journal under the store's name plus "-journal". A folder of
       // that name leaves the store readable but stands in the way of writing.
       fs::create_directories(file + "-journal");
       return "--prefs " + Quoted(file);
     },
     0, "is a folder: move it away"},
    {"StoredKeyThatIsNoUtf8",
     [](const fs::path& f) {
       engine::Log log;
       engine::PrefStore store(log);
       store.Open(f / "prefs.sqlite");
       // The byte FF occurs nowhere in UTF-8. The A after it is written as an escape because a
       // plain A would be read as a further hex digit of the first one.
       store.SetInt("\xFF\x41", 1);
       store.Save();
       return "--prefs " + Quoted((f / "prefs.sqlite").string());
     },
     0, ""},
    // The resource folder.
    {"SoundClipWithoutSamples",
     [](const fs::path& f) {
       std::string res = CopyOfResources(f, "res");
       fs::path clip = fs::path(res) / "sounds" / "bounce.wav";
       // 12 bytes of RIFF header plus 24 of format chunk, 8 for its own header and 16 for its
       // fields.
       fs::resize_file(clip, 36);  // the RIFF header and the format chunk, no data chunk
       return "--resources " + Quoted(res);
     },
     0, "sound clip \"bounce\" is not a usable WAV file: no data chunk"},
    {"StringTableOfEightMegabytes",
     [](const fs::path& f) {
       std::string res = CopyOfResources(f, "res");
       std::ofstream out(fs::path(res) / "expp.csv", std::ios::binary | std::ios::app);
       // A row is 2 + 1000 + 1 = 1003 bytes, so 8000 of them add 8024000 bytes to the table.
       std::string row = "x," + std::string(1000, 'y') + "\n";
       for (int i = 0; i < 8000; ++i) out << row;
       return "--resources " + Quoted(res);
     },
     0, "more than the 1 MiB a string table may be"},
    {"ResourceFolderNamedInBytesThatAreNoUtf8",
     [](const fs::path& f) { return "--resources " + Quoted((f / "res\xFF\xFE").string()); }, 0,
     "resource not found"},
    // Scripts and options.
    {"ScriptOfOverlongAndSurrogateBytes",
     [](const fs::path& f) {
       // An overlong sequence and a surrogate, five bytes that are not valid UTF-8. The message
       // must show each as a readable escape and not pass it on.
       std::ofstream(f / "bad.sim", std::ios::binary) << "frames 1\npr\xC0\xAF\xED\xA0\x80ss Go\n";
       return Quoted((f / "bad.sim").string());
     },
     2, "line 2: unknown step \"pr\\xc0\\xaf\\xed\\xa0\\x80ss\""},
    {"ScriptLongerThanTheLimit",
     [](const fs::path& f) {
       std::ofstream(f / "long.sim").close();
       fs::resize_file(f / "long.sim", (std::uintmax_t{16} << 20) + 1);
       return Quoted((f / "long.sim").string());
     },
     2, "is longer than 16 MiB"},
    {"ScriptThatIsADevice", [](const fs::path&) { return std::string("/dev/urandom"); }, 2,
     "it is not a regular file"},
    {"LanguageWithTerminalEscapes",
     [](const fs::path&) { return "--lang " + Quoted("\x1b[2J\x1b]0;owned\x07"); }, 0, ""},
    {"SceneWithTerminalEscapes",
     [](const fs::path&) { return "--scene " + Quoted("Main\x1b[31m"); }, 1,
     "no scene named \"Main\\x1b[31m\""},
    {"MonkeyStartingInTheTiltScene",
     [](const fs::path&) { return std::string("--monkey 9 --frames 600 --scene TiltScene"); }, 0,
     ""},
};

// Takes the temporary folder and the helpers from the plain fixture; each case gets a fresh
// folder.
class HostileInputTest : public CommandLineTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInputTest, IsRefusedOrBorneWithAFewPlainLines) {
  const HostileCase& c = GetParam();
  std::string args = c.arguments(folder_);
  // Adds a short script that plays and dumps, unless the arguments bring one, are a monkey run,
  // which takes none, or name a device. The check looks only at the text, so a new case with
  // ".sim" anywhere in its paths gets no script.
  if (args.find(".sim") == std::string::npos && args.find("--monkey") == std::string::npos &&
      args.find("/dev/") == std::string::npos)
    args += " " + Write("play.sim", "frames 3\npress GameStart\nframes 30\ndump\n");
  Result r = RunSim("--quiet " + args, folder_);
  EXPECT_EQ(r.status, c.status) << r.err.substr(0, 600);
  // An empty text is found in any output, so cases that expect no particular message pass here.
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err.substr(0, 600);
  EXPECT_LT(r.err.size(), 1500u) << r.err.substr(0, 1500);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a terminal escape got through";
  std::istringstream lines(r.out);
  // Each line must be valid JSON by itself, whatever odd bytes the case put into keys, names or
  // options. A refused run that printed nothing passes.
  for (std::string line; std::getline(lines, line);) {
    std::string error;
    EXPECT_TRUE(sim::Json::Valid(line, &error)) << error << ": " << line.substr(0, 300);
  }
  if (c.status == 0) {
    EXPECT_FALSE(r.out.empty()) << "a game that went on shows what it did";
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, HostileInputTest, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& p) {
                           // Shows a case under its own name in place of an index, so it can be
                           // picked with a test filter.
                           return std::string(p.param.name);
                         });

}  // namespace
