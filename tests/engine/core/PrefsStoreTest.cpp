/*
 * Tests the preferences store through real files in a temporary folder. Writes are visible to
 * reads at once and reach the SQLite file on Flush or when the store closes, so many tests write
 * in one scope and read back through a second store. Child processes that are killed show what a
 * crash leaves behind, and hand-made files show that a damaged database is moved aside and
 * replaced. Where logging matters, a ScopedCapture set up before the store opens counts the
 * warnings and errors.
 */
#include "engine/core/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Returns an empty string for a file that is not there; the damage test relies on this when no log
// file exists.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs statements on a database file directly, to lay out files the store did not make.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
  char* error = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, &error)) << (error ? error : "");
  // SQLite allocated the message, so SQLite must free it; freeing null after a success does
  // nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Finds the databases that were renamed to "prefs.db.damaged-...". Without a suffix the companion
// files (-wal, -shm, -journal) are left out, so the count is the number of databases moved; with a
// suffix only names ending in it are returned. The result is sorted because a directory is listed
// in no fixed order.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir, const std::string& suffix = "") {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    bool match = name.rfind("prefs.db.damaged-", 0) == 0;
    bool hasSuffix =
        name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    // The size test above must come first: subtracting a longer suffix would wrap around and make
    // compare throw.
    bool isCompanion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (match && (suffix.empty() ? !isCompanion : hasSuffix)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class PrefsStoreTest : public testing::Test {
 protected:
  // Must stay above _file, whose initializer uses it; members are initialized in the order they
  // are declared.
  Tests::TempDir _dir;
  std::filesystem::path _file = _dir / "prefs.db";
};

TEST_F(PrefsStoreTest, EveryTypeRoundTripsAcrossReopen) {
  // The length keeps the byte after the NUL, which a plain C string would lose.
  const std::string withNul("a\0b", 3);
  const std::string big(100000, 'x');
  {
    auto store = PrefsStore::Open(_file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("ls_current_level", 12);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetInt("", -1);  // the empty key is a key like any other
    store->SetFloat("speed", 0.1f);
    // The smallest denormal, infinity and NaN show that floats come back exactly, without a detour
    // through rounded text.
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("huge", -std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("RMK_randomLevels", "3,1,2");
    // The quote would end a string literal if the value were pasted into an SQL statement.
    store->SetString("quote", "it's \"quoted\"; DROP TABLE prefs; --");
    store->SetString("unicode", "h\xc3\xa9llo \xe2\x9c\x93");
    store->SetString("nul", withNul);
    store->SetString("big", big);
    store->SetString("empty", "");
    // Keys that differ only in case are different keys.
    store->SetInt("Key", 1);
    store->SetInt("key", 2);
    ASSERT_TRUE(store->Flush());
  }
  // The first store is closed by now, so these values come from the file and not from its memory.
  auto store = PrefsStore::Open(_file);
  EXPECT_EQ(12, store->GetInt("ls_current_level"));
  EXPECT_EQ(std::numeric_limits<int>::min(), store->GetInt("min"));
  EXPECT_EQ(std::numeric_limits<int>::max(), store->GetInt("max"));
  EXPECT_EQ(-1, store->GetInt(""));
  EXPECT_EQ(0.1f, store->GetFloat("speed"));
  EXPECT_EQ(std::numeric_limits<float>::denorm_min(), store->GetFloat("tiny"));
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), store->GetFloat("huge"));
  // NaN never equals itself, so it needs isnan. The default of 1 makes a missing key fail.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  EXPECT_EQ("3,1,2", store->GetString("RMK_randomLevels"));
  EXPECT_EQ("it's \"quoted\"; DROP TABLE prefs; --", store->GetString("quote"));
  EXPECT_EQ("h\xc3\xa9llo \xe2\x9c\x93", store->GetString("unicode"));
  EXPECT_EQ(withNul, store->GetString("nul"));
  EXPECT_EQ(big, store->GetString("big"));
  EXPECT_TRUE(store->HasKey("empty"));
  // The stored empty string must win over the default, so empty is not treated as missing.
  EXPECT_EQ("", store->GetString("empty", "default"));
  EXPECT_EQ(1, store->GetInt("Key"));
  EXPECT_EQ(2, store->GetInt("key"));
  EXPECT_FALSE(store->HasKey("KEY"));
}

TEST_F(PrefsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
  {
    auto store = PrefsStore::Open(_file);
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    store->Flush();
  }
  auto store = PrefsStore::Open(_file);
  EXPECT_EQ(-1, store->GetInt("f", -1));
  // The text "7" looks like a number but is not converted: the stored type decides.
  EXPECT_EQ(-1, store->GetInt("s", -1));
  EXPECT_EQ(-1.0f, store->GetFloat("i", -1.0f));
  EXPECT_EQ(-1.0f, store->GetFloat("s", -1.0f));
  EXPECT_EQ("d", store->GetString("i", "d"));
  EXPECT_EQ("d", store->GetString("f", "d"));
  EXPECT_EQ(9, store->GetInt("missing", 9));
  // Writing another type replaces the value and its type.
  store->SetString("i", "now text");
  EXPECT_EQ(0, store->GetInt("i"));
  EXPECT_EQ("now text", store->GetString("i"));
}

TEST_F(PrefsStoreTest, DeletionsPersistAndReadsSeeUnflushedWrites) {
  {
    auto store = PrefsStore::Open(_file);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("a");
    // Deleting a key that does not exist must not disturb the flush that follows.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(2, store->GetInt("b"));
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = PrefsStore::Open(_file);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    // The order must hold when the changes are written: everything older goes, but the key set
    // after DeleteAll stays. Key "c" is not touched here and must be gone from the file too.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("after", 4);
    EXPECT_EQ(4, store->GetInt("after"));
    // No Flush: closing the store writes what is pending.
  }
  auto store = PrefsStore::Open(_file);
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(4, store->GetInt("after"));
}

// Forks a child that runs `body` on its own store and then kills itself.
template <typename Body>
int RunChildAndKill(const std::filesystem::path& file, Body body) {
  // Each way of failing has its own exit code (3, 4 or 5), so the status tells how far the child
  // got. Both _exit and SIGKILL skip destructors, which would otherwise close the store and write
  // the unflushed changes.
  pid_t pid = fork();
  if (pid == 0) {
    auto store = PrefsStore::Open(file);
    if (!store->IsPersistent()) _exit(3);
    if (!body(*store)) _exit(4);
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(PrefsStoreTest, FlushedValuesSurviveAKill) {
  int status = RunChildAndKill(_file, [](PrefsStore& store) {
    store.SetInt("ls_current_level", 4);
    store.SetFloat("volume", 0.75f);
    store.SetString("RMK_randomLevels", "2,0,1");
    if (!store.Flush()) return false;
    store.SetInt("ls_current_level", 5);  // never flushed
    store.SetInt("unflushed", 1);
    return true;
  });
  // Death by SIGKILL proves that the body succeeded; any failure before it would show up as a
  // normal exit.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  Log::ScopedCapture capture;
  auto store = PrefsStore::Open(_file);
  EXPECT_TRUE(store->IsPersistent());
  // A file left by a killed process must open as a healthy one, not be reported as damaged.
  EXPECT_EQ(0u, capture->Count(LogLevel::Error));
  EXPECT_EQ(4, store->GetInt("ls_current_level"));
  EXPECT_EQ(0.75f, store->GetFloat("volume"));
  EXPECT_EQ("2,0,1", store->GetString("RMK_randomLevels"));
  EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(PrefsStoreTest, AKillInTheMiddleOfFlushingLosesNoFlushedValueAndTearsNoFlush) {
  // The child reports each finished flush through this pipe, so the parent knows what must be on
  // disk.
  int pipeFds[2];
  ASSERT_EQ(0, pipe(pipeFds));
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    auto store = PrefsStore::Open(_file);
    // Ends only by a failure or by the parent's kill.
    for (int i = 1;; ++i) {
      // Both keys go in one flush: after any kill they must still agree.
      store->SetInt("counter", i);
      store->SetString("mirror", std::to_string(i));
      if (!store->Flush()) _exit(4);
      // Sent only after Flush has returned, so a number the parent reads has already been written.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(5);
    }
  }
  // With its own write end still open, the parent would wait forever in read if the child died
  // early, since the pipe would never report its end.
  close(pipeFds[1]);
  int lastReported = 0;
  std::mt19937 pick(static_cast<unsigned>(time(nullptr)));
  // Between 20 and 79 flushes, different from run to run, so that the kill lands at varying
  // moments.
  const int killAfter = 20 + static_cast<int>(pick() % 60);
  bool childAlive = true;
  while (childAlive && lastReported < killAfter) {
    childAlive = read(pipeFds[0], &lastReported, sizeof lastReported) == static_cast<ssize_t>(sizeof lastReported);
  }
  // The child has been working on since its last report, so the signal can hit at any point of a
  // flush.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipeFds[0]);
  ASSERT_TRUE(childAlive && WIFSIGNALED(status)) << "child stopped on its own, status " << status;

  Log::ScopedCapture capture;
  auto store = PrefsStore::Open(_file);
  EXPECT_EQ(0u, capture->Count(LogLevel::Error));
  int counter = store->GetInt("counter");
  // The child may have finished more flushes between its last report and the kill, so a larger
  // number is fine; a smaller one would be a lost flush.
  EXPECT_GE(counter, lastReported);
  EXPECT_EQ(std::to_string(counter), store->GetString("mirror"));
}

// How a damaged file is made, and what must hold of the copy moved aside.
TEST_F(PrefsStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
  auto store = PrefsStore::Open(_file);
  store->SetInt("Collectable", 10);
  ASSERT_TRUE(store->Flush());

  // Another writer holds the file's write lock past the store's busy timeout.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(_file.c_str(), &other));
  // IMMEDIATE takes the write lock at once, without having to write anything first.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  Log::ScopedCapture capture;
  store->SetInt("Collectable", 25);
  store->DeleteKey("missing");
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(1u, capture->Count(LogLevel::Error)) << "one error for a run of failures";
  EXPECT_TRUE(capture->Contains(LogLevel::Error, _file.string()));
  // Reads still give the new value although it has not reached the file.
  EXPECT_EQ(25, store->GetInt("Collectable"));

  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr));
  sqlite3_close(other);
  // No value is set again here, so this flush can only write the changes kept from the failed
  // ones.
  EXPECT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(25, PrefsStore::Open(_file)->GetInt("Collectable"));
}

// One way to spoil the file. Make writes it before the store opens; CheckMoved then gets the path
// of the moved file and the bytes that were in the main file before opening.
struct DamageCase {
  const char* Name;
  void (*Make)(const std::filesystem::path& file);
  void (*CheckMoved)(const std::filesystem::path& moved, const std::string& originalBytes);
};

void KeptByteForByte(const std::filesystem::path& moved, const std::string& originalBytes) {
  EXPECT_EQ(originalBytes, ReadFile(moved)) << "the damaged file is kept as it was";
}

void WriteRandomBytes(const std::filesystem::path& file) {
  // A fixed seed gives the same junk in every run.
  std::mt19937 bytes(17);
  std::string junk(5000, '\0');
  for (char& c : junk) c = static_cast<char>(bytes());
  std::ofstream(file, std::ios::binary) << junk;
  // A leftover log beside the junk; its text is searched for later to show that the fresh store
  // did not inherit it.
  std::ofstream(file.string() + "-wal", std::ios::binary) << "stale log";
}

// Another program's database whose rows sit only in its write-ahead log, as
// after a crash: they must come along into the copy that is moved aside.
void WriteForeignDatabaseWithLog(const std::filesystem::path& file) {
  auto source = file.parent_path() / "foreign.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(source.c_str(), &db));
  // Automatic checkpoints are off, so the rows stay in the log until the database is closed.
  const char* sql =
      "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
      "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);";
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
  // Copied while open, before closing folds the log into the file.
  std::filesystem::copy_file(source, file);
  std::filesystem::copy_file(source.string() + "-wal", file.string() + "-wal");
  sqlite3_close(db);
  std::filesystem::remove(source);
}

// Used instead of a byte comparison, because here the main file alone is not the whole database.
// The table was created after the log was switched on, so without the log's content the SELECT
// would already fail to prepare.
void ScoresStillReadable(const std::filesystem::path& moved, const std::string&) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(moved.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT name FROM scores", -1, &select, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(select));
  EXPECT_STREQ("ann", reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
  sqlite3_finalize(select);
  sqlite3_close(db);
}

void WriteForeignPrefsTable(const std::filesystem::path& file) {
  // A sound database whose prefs table has other columns than the store's. It holds a key the test
  // asks for, so taking over its rows would be noticed.
  RunSql(file, "CREATE TABLE prefs (k TEXT, v BLOB); INSERT INTO prefs VALUES ('ls_current_level', 3);");
}

void WriteCorruptPages(const std::filesystem::path& file) {
  {
    auto store = PrefsStore::Open(file);
    // 400 values of 50 characters need at least 20000 bytes, so the file has several pages to
    // damage.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
    store->Flush();
  }
  // Everything after the first page (the schema) is overwritten.
  std::string data = ReadFile(file);
  ASSERT_GT(data.size(), 8192u);
  // The first 4096 bytes stay intact, so the file still starts like a proper database and the
  // damage lies only further in.
  for (size_t i = 4096; i < data.size(); ++i) data[i] = static_cast<char>(0xA5);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

class PrefsStoreDamageTest : public PrefsStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
  GetParam().Make(_file);
  // Must be read before Open, which moves the file away.
  const std::string original = ReadFile(_file);

  Log::ScopedCapture capture;
  {
    auto store = PrefsStore::Open(_file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("ls_current_level"));
    store->SetInt("ls_current_level", 1);
    EXPECT_TRUE(store->Flush());
  }

  auto moved = MovedAside(_dir.Path());
  // Exactly one: the fresh store that took its place must not be moved aside as well.
  ASSERT_EQ(1u, moved.size());
  GetParam().CheckMoved(moved[0], original);
  // The error has to name both the file and where it went, so that the player's data can be found
  // again.
  EXPECT_TRUE(capture->Contains(LogLevel::Error, _file.string()));
  EXPECT_TRUE(capture->Contains(LogLevel::Error, moved[0].string()));
  // Nothing of the old file's log may be left for the fresh store to replay.
  EXPECT_EQ(std::string::npos, ReadFile(_file.string() + "-wal").find("stale log"));

  auto reopened = PrefsStore::Open(_file);
  EXPECT_EQ(1, reopened->GetInt("ls_current_level"));
  // The capture spans both openings, so this also says that the damage itself was reported once
  // and not several times.
  EXPECT_EQ(1u, capture->Count(LogLevel::Error)) << "the fresh store opens without complaint";
}

// The last argument names each case after its Name field, which must therefore be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamageTest,
                         testing::Values(DamageCase{"RandomBytes", WriteRandomBytes, KeptByteForByte},
                                         DamageCase{"ForeignDatabase", WriteForeignDatabaseWithLog,
                                                    ScoresStillReadable},
                                         DamageCase{"ForeignPrefsTable", WriteForeignPrefsTable, KeptByteForByte},
                                         DamageCase{"CorruptPages", WriteCorruptPages, KeptByteForByte}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(PrefsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  Log::ScopedCapture capture;
  _dir.Write("prefs.db", "first damaged file, not a database at all");
  // The returned store is destroyed at the end of this statement, so the new prefs.db is closed
  // before more junk is written over it.
  PrefsStore::Open(_file);
  _dir.Write("prefs.db", "second damaged file, not a database either");
  PrefsStore::Open(_file);
  auto moved = MovedAside(_dir.Path());
  ASSERT_EQ(2u, moved.size());
  // Compared as a set, since sorting by name need not give the order in which the files were
  // moved.
  std::set<std::string> contents{ReadFile(moved[0]), ReadFile(moved[1])};
  EXPECT_EQ(1u, contents.count("first damaged file, not a database at all"));
  EXPECT_EQ(1u, contents.count("second damaged file, not a database either"));
}

TEST_F(PrefsStoreTest, UnreadableEntriesAreSkippedWithAWarning) {
  // The temporary store closes at once, which writes the value and leaves behind the table that
  // the statements below add to.
  PrefsStore::Open(_file)->SetInt("good", 1);
  // The columns are key, type and value. The three rows are a text marked as int, a number above
  // the int limit of 2147483647, and a type the store does not know.
  RunSql(_file,
         "INSERT INTO prefs VALUES ('int-as-text', 'int', 'seven');"
         "INSERT INTO prefs VALUES ('too-big', 'int', 9999999999);"
         "INSERT INTO prefs VALUES ('odd-type', 'colour', 1);");
  Log::ScopedCapture capture;
  auto store = PrefsStore::Open(_file);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(1, store->GetInt("good"));
  EXPECT_EQ(-1, store->GetInt("int-as-text", -1));
  EXPECT_EQ(-1, store->GetInt("too-big", -1));
  EXPECT_FALSE(store->HasKey("odd-type"));
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "skipped 3"));
  EXPECT_EQ(0u, capture->Count(LogLevel::Error));
  // Single bad rows do not condemn the file: it stays in place and the good entry is still read.
  EXPECT_TRUE(MovedAside(_dir.Path()).empty());
}

TEST_F(PrefsStoreTest, AnUnusableFolderKeepsTheGameGoingInMemory) {
  auto blocker = _dir.Write("not-a-folder", "x");
  Log::ScopedCapture capture;
  // The parent of the path is a plain file, so no database can be created there.
  auto store = PrefsStore::Open(blocker / "prefs.db");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(capture->Contains(LogLevel::Error, (blocker / "prefs.db").string()));
  store->SetInt("coins", 3);
  EXPECT_EQ(3, store->GetInt("coins"));
  // Set and Get go on working in memory, but Flush must admit that nothing was saved.
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ("x", ReadFile(blocker)) << "nothing is moved or overwritten";
}

TEST_F(PrefsStoreTest, TheGameStoreLivesInTheDataFolder) {
  {
    Log::ScopedCapture capture;
    // Drops any store opened earlier in this process, so that the next call really comes before
    // OpenDefault.
    Prefs::Close();
    Prefs::Store().SetInt("early", 1);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "before the program opened it"));
  }
  PrefsStore& store = Prefs::OpenDefault(_dir.Path());
  EXPECT_EQ(&store, &Prefs::Store());
  EXPECT_EQ(_dir / Prefs::FileName, store.File());
  EXPECT_FALSE(store.HasKey("early"));
  store.SetInt("vibro_enabled", 0);
  Prefs::Close();  // flushes
  // Read with a default of 1, so a lost write would not pass for the stored 0.
  EXPECT_EQ(0, PrefsStore::Open(_dir / Prefs::FileName)->GetInt("vibro_enabled", 1));
}

}  // namespace
}  // namespace Engine
