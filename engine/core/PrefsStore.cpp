/*
 * Serves reads and writes from a map in memory, and uses SQLite only to load that map at opening
 * and to commit changes to it. Open hands the file to Database, which checks the layout, sets the
 * journal, makes the table if needed, prepares its statements and loads the rows, in that order.
 * Setters and deletes change `_values` at once and note the key in `_dirty`, or set
 * `_clearPending`; Flush turns those notes into one transaction. Without a `_db` the same map
 * works alone and Flush returns false.
 */
#include "engine/core/PrefsStore.h"

#include <sqlite3.h>
#include <algorithm>

#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MoveAside.h"
#include "engine/core/Paths.h"

namespace Engine {

namespace {

constexpr std::string_view kTag = "<color=orange>PrefsStore:</color> ";
// "RMKP": marks the file as ours, so another program's database is never taken for one.
constexpr int kApplicationId = 0x524D4B50;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

// With extended codes switched on, the low byte still holds the primary code: SQLITE_CORRUPT_INDEX
// is 779, and 779 & 0xff gives 11, SQLITE_CORRUPT. A code such as SQLITE_BUSY must not count here,
// since a damage verdict makes PrefsStore::Open move the file away.
bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string PathText(const std::filesystem::path& path) { return path.string(); }

// A stale write-ahead log left beside a fresh store would be replayed into it,
// so the journal files go wherever the damaged file goes.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// One SQLite connection and its prepared statements. The destructor releases whatever was
// acquired, so an object whose Open failed halfway can simply be dropped. Copying is deleted
// because two owners would release the same handles twice.
struct PrefsStore::Database {
  sqlite3* Db = nullptr;
  sqlite3_stmt* Upsert = nullptr;
  sqlite3_stmt* Delete = nullptr;
  sqlite3_stmt* DeleteAll = nullptr;
  sqlite3_stmt* Begin = nullptr;
  sqlite3_stmt* Commit = nullptr;
  sqlite3_stmt* Rollback = nullptr;

  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() {
    // Statements go first, because sqlite3_close_v2 puts off the real close while one is left.
    // Finalizing a null pointer does nothing, so statements that were never prepared need no
    // check.
    for (sqlite3_stmt* statement : {Upsert, Delete, DeleteAll, Begin, Commit, Rollback}) sqlite3_finalize(statement);
    // Closing the last connection checkpoints the write-ahead log into the file.
    if (Db != nullptr) sqlite3_close_v2(Db);
  }

  // SQLite keeps only the message of the latest failed or finished call, so read it before running
  // anything else on the connection.
  std::string LastError() const { return Db != nullptr ? sqlite3_errmsg(Db) : "out of memory"; }

  // Runs one fixed statement with no parameters to its end; the first column
  // of the first row, if any, goes to `firstValue`.
  int Run(const char* sql, std::string* firstValue = nullptr) const {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(Db, sql, -1, &statement, nullptr);
    bool first = true;
    // SQLITE_OK can only come from the prepare; after that a step gives a row, SQLITE_DONE or an
    // error. A failed prepare skips the loop and its code is returned.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW && first && firstValue != nullptr) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
      if (rc == SQLITE_ROW) first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Steps a prepared statement once and resets it for the next use.
  bool Step(sqlite3_stmt* statement) const {
    int rc = sqlite3_step(statement);
    // Without the reset, the next bind on this statement would be refused. Clearing the bindings
    // also frees the copies of the key and value.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
  }

  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the key need not outlive the call. The
  // explicit length lets a key contain zero bytes.
  bool BindKey(sqlite3_stmt* statement, std::string_view key) const {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }

  bool Write(std::string_view key, const Value& value) const {
    bool ok = BindKey(Upsert, key);
    if (const int* i = std::get_if<int>(&value)) {
      // The type name is a constant that outlives the statement, so SQLITE_STATIC spares the copy.
      ok = ok && sqlite3_bind_text(Upsert, 2, kTypeInt, -1, SQLITE_STATIC) == SQLITE_OK;
      ok = ok && sqlite3_bind_int64(Upsert, 3, *i) == SQLITE_OK;
    } else if (const float* f = std::get_if<float>(&value)) {
      ok = ok && sqlite3_bind_text(Upsert, 2, kTypeFloat, -1, SQLITE_STATIC) == SQLITE_OK;
      // SQLite keeps NaN as NULL; reading a NULL float gives NaN back.
      ok = ok && sqlite3_bind_double(Upsert, 3, *f) == SQLITE_OK;
    } else {
      const auto& s = std::get<std::string>(value);
      ok = ok && sqlite3_bind_text(Upsert, 2, kTypeString, -1, SQLITE_STATIC) == SQLITE_OK;
      ok = ok && sqlite3_bind_text(Upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // Upsert is shared by all writes, so a failed bind must not leave some of its parameters set
    // for the next key.
    if (!ok) {
      sqlite3_reset(Upsert);
      sqlite3_clear_bindings(Upsert);
      return false;
    }
    return Step(Upsert);
  }

  // Deleting a row that is not there also ends in SQLITE_DONE, so a key set and deleted between
  // two flushes is no error.
  bool Erase(std::string_view key) const { return BindKey(Delete, key) && Step(Delete); }

  // Why a file could not be used. Damaged files are moved aside; anything else
  // (a busy lock, an unwritable folder) leaves the file alone.
  enum class OpenStatus { Ok, Damaged, Failed };
  struct OpenResult {
    OpenStatus Status = OpenStatus::Failed;
    std::string Reason;
  };
  static OpenResult Fail(OpenStatus status, std::string reason) { return {status, std::move(reason)}; }
  // Sorts an SQLite code into Damaged or Failed, which decides whether the file is moved aside or
  // left alone.
  static OpenResult FailFrom(int rc, const std::string& what, const std::string& message) {
    return Fail(IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed, what + ": " + message);
  }

  OpenResult Open(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& values);

 private:
  // Each step gives a failure, or nothing when it went well.
  std::optional<OpenResult> CheckLayout(bool& hasTable) const;
  std::optional<OpenResult> Configure(const std::filesystem::path& file) const;
  std::optional<OpenResult> CreateSchema() const;
  std::optional<OpenResult> Prepare();
  OpenResult Load(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& values) const;
};

// Checks that the file is a sound database laid out as our store (an empty
// file becomes one), sets it up for durable writes and reads every entry.
PrefsStore::Database::OpenResult PrefsStore::Database::Open(const std::filesystem::path& file,
                                                            std::map<std::string, Value, std::less<>>& values) {
  // SQLite does not read the contents yet, so a damaged file usually shows itself in CheckLayout.
  // A failed open can still leave a handle, which the destructor closes.
  int rc = sqlite3_open_v2(file.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return FailFrom(rc, "cannot open it", LastError());
  // SQLite quietly opens a write-protected file for reading only; every flush
  // would then fail, so it is refused here like an unwritable folder.
  if (sqlite3_db_readonly(Db, "main") == 1) return Fail(OpenStatus::Failed, "the file is read-only");
  sqlite3_extended_result_codes(Db, 1);
  // A call that meets another connection's lock waits up to 2000 ms before it gives SQLITE_BUSY,
  // and the calling thread waits with it.
  sqlite3_busy_timeout(Db, kBusyTimeoutMs);

  bool hasTable = false;
  if (auto failed = CheckLayout(hasTable)) return *failed;
  if (auto failed = Configure(file)) return *failed;
  if (!hasTable) {
    if (auto failed = CreateSchema()) return *failed;
  }
  if (auto failed = Prepare()) return *failed;
  return Load(file, values);
}

// Gives nothing when the file can be used, with `hasTable` telling whether the table is there. For
// a new, empty file quick_check says "ok", the application id is 0 and both counts are "0", so
// `hasTable` is false and Open goes on to CreateSchema. This only reads, so a database that is not
// ours is left unchanged.
std::optional<PrefsStore::Database::OpenResult> PrefsStore::Database::CheckLayout(bool& hasTable) const {
  std::string text;
  int rc = Run("PRAGMA quick_check", &text);
  if (rc != SQLITE_OK) return FailFrom(rc, "cannot read it", LastError());
  if (text != "ok") return Fail(OpenStatus::Damaged, "integrity check failed: " + text);

  if ((rc = Run("PRAGMA application_id", &text)) != SQLITE_OK) return FailFrom(rc, "cannot read it", LastError());
  long applicationId = std::strtol(text.c_str(), nullptr, 10);
  // The filter is on tbl_name, not name: the index SQLite makes for the primary key is listed
  // under its own name but belongs to prefs, and must not count as foreign.
  if ((rc = Run("SELECT count(*) FROM sqlite_master WHERE tbl_name <> 'prefs'", &text)) != SQLITE_OK) {
    return FailFrom(rc, "cannot read its layout", LastError());
  }
  bool foreignObjects = text != "0";
  if ((rc = Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &text)) != SQLITE_OK) {
    return FailFrom(rc, "cannot read its layout", LastError());
  }
  hasTable = text == "1";
  const OpenResult foreign{OpenStatus::Damaged, "it is not a store of this game (another table layout)"};
  // An id of 0 is SQLite's default and proves nothing, so it passes here and the column check
  // decides if a prefs table exists.
  if (foreignObjects || (applicationId != 0 && applicationId != kApplicationId)) return foreign;
  if (!hasTable) return std::nullopt;

  sqlite3_stmt* info = nullptr;
  std::vector<std::string> columns;
  if (sqlite3_prepare_v2(Db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &info, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(info) == SQLITE_ROW) {
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
    }
  }
  sqlite3_finalize(info);
  // Names and order must both match, and an extra column counts as foreign too. A change to the
  // table in CreateSchema therefore has to be made here as well, or the store's own files would be
  // moved aside.
  if (columns != std::vector<std::string>{"key", "type", "value"}) return foreign;
  return std::nullopt;
}

std::optional<PrefsStore::Database::OpenResult> PrefsStore::Database::Configure(
    const std::filesystem::path& file) const {
  // WAL with full sync: a commit is on disk when it returns, and a kill
  // mid-write leaves the last commit intact.
  std::string mode;
  // Comes after CheckLayout because WAL mode is recorded in the file itself, and another program's
  // database must not be altered. SQLite answers with the mode really in force, so a refusal shows
  // in `mode` and not in `rc`; the store then goes on with that mode.
  int rc = Run("PRAGMA journal_mode = WAL", &mode);
  if (rc != SQLITE_OK) return FailFrom(rc, "cannot set its journal", LastError());
  if (mode != "wal") Log::Warning(std::string(kTag) + "no write-ahead log on " + PathText(file) + ", using " + mode);
  // Unlike WAL mode, this setting belongs to the connection and not to the file, so each open has
  // to make it again.
  if ((rc = Run("PRAGMA synchronous = FULL")) != SQLITE_OK) {
    return FailFrom(rc, "cannot set its sync mode", LastError());
  }
  return std::nullopt;
}

// The table and both header numbers are written in one transaction. A process killed in between
// leaves the file without a table, and the next Open creates it afresh.
std::optional<PrefsStore::Database::OpenResult> PrefsStore::Database::CreateSchema() const {
  const char* schema[] = {
      "BEGIN IMMEDIATE",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
      "PRAGMA application_id = 1380797264",  // kApplicationId
      "PRAGMA user_version = 1",             // kSchemaVersion
      "COMMIT",
  };
  static_assert(kApplicationId == 1380797264 && kSchemaVersion == 1, "the statements above spell these out");
  for (const char* sql : schema) {
    if (int rc = Run(sql); rc != SQLITE_OK) {
      // Taken before the ROLLBACK, whose own outcome would replace the message. That outcome is
      // ignored: when BEGIN itself failed there is nothing to roll back.
      std::string message = LastError();
      Run("ROLLBACK");
      return FailFrom(rc, "cannot create the store", message);
    }
  }
  return std::nullopt;
}

// Has to follow CreateSchema, since SQLite looks up table names while preparing and would fail
// without prefs. If one statement fails, the destructor frees those already made.
std::optional<PrefsStore::Database::OpenResult> PrefsStore::Database::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&Upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&Delete, "DELETE FROM prefs WHERE key = ?1"},
      {&DeleteAll, "DELETE FROM prefs"},
      {&Begin, "BEGIN IMMEDIATE"},
      {&Commit, "COMMIT"},
      {&Rollback, "ROLLBACK"},
  };
  for (const auto& [target, sql] : statements) {
    if (int rc = sqlite3_prepare_v2(Db, sql, -1, target, nullptr); rc != SQLITE_OK) {
      return FailFrom(rc, "cannot prepare its statements", LastError());
    }
  }
  return std::nullopt;
}

namespace {

// The view points into SQLite's own buffer and ends with the next step or the finalize, so callers
// copy what they keep. Asking for the byte count after the text gives the length of that same
// text, zero bytes included.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

// Entries someone else edited into shapes we never write are skipped, not fatal.
PrefsStore::Database::OpenResult PrefsStore::Database::Load(const std::filesystem::path& file,
                                                            std::map<std::string, Value, std::less<>>& values) const {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(Db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  int skipped = 0;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    std::string key(ColumnText(select, 0));
    std::string_view type = ColumnText(select, 1);
    // The value column is declared without a type, so SQLite keeps the storage class that Write
    // bound, and it can be compared with the type name.
    int storage = sqlite3_column_type(select, 2);
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      // Not a key we wrote.
    } else if (type == kTypeInt && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select, 2);
      // SQLite integers have 64 bits. A stored 3000000000 is above the int maximum of 2147483647,
      // so it is counted as skipped and not cut down to a wrong number.
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values[key] = static_cast<int>(v);
        continue;
      }
    } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      // Write widened the float to a double, so narrowing it gives the same value back. An integer
      // is taken too: a 2 typed in by hand loads as 2.0f.
      values[key] = static_cast<float>(sqlite3_column_double(select, 2));
      continue;
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
      values[key] = std::numeric_limits<float>::quiet_NaN();
      continue;
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
      values[key] = std::string(ColumnText(select, 2));
      continue;
    }
    // Accepted rows have all continued by now. A skipped row stays in the file, but reads see its
    // key as absent.
    ++skipped;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    // A read that broke off must not pass part of the entries off as the whole store.
    values.clear();
    return FailFrom(rc, "cannot read its entries", LastError());
  }
  if (skipped > 0) {
    Log::Warning(std::string(kTag) + "skipped " + std::to_string(skipped) + " unreadable entries in " + PathText(file));
  }
  return {OpenStatus::Ok, {}};
}

// Defined here and not in the header, because the unique_ptr member needs the complete Database
// type to destroy it.
PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  // The members are still alive in the destructor's body, so `_db` can take this last Flush.
  // Changes it cannot write are lost with the object.
  if (_db && (_clearPending || !_dirty.empty())) Flush();
}

// The constructor is private, so std::make_unique could not call it.
std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

// Starts with an in-memory store and attaches a database only once one has opened fully, so each
// failure still returns a working store.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  auto store = InMemory();
  store->_file = file;
  using OpenStatus = Database::OpenStatus;
  auto tryOpen = [&]() {
    store->_values.clear();
    // Unless it is handed to the store, `db` closes its connection when the lambda returns. The
    // file is therefore no longer open here when MoveAside runs.
    auto db = std::make_unique<Database>();
    Database::OpenResult result = db->Open(file, store->_values);
    if (result.Status == OpenStatus::Ok) {
      store->_db = std::move(db);
    } else {
      store->_values.clear();
    }
    return result;
  };

  Database::OpenResult result = tryOpen();
  if (result.Status == OpenStatus::Damaged) {
    std::string moveError;
    auto moved = Files::MoveAside(file, "damaged", kCompanions, moveError);
    if (!moved) {
      Log::Error(std::string(kTag) + "the store " + PathText(file) + " is damaged (" + result.Reason +
                 ") and could not be moved aside (" + moveError + "); values are kept in memory for this run");
      return store;
    }
    Log::Error(std::string(kTag) + "the store " + PathText(file) + " is damaged (" + result.Reason + "); moved it to " +
               PathText(*moved) + " and started a fresh store");
    // The path is free now, so this open creates a new file. There is no third try: if it fails,
    // even as Damaged, the store stays in memory.
    result = tryOpen();
  }
  if (result.Status != OpenStatus::Ok) {
    Log::Error(std::string(kTag) + "cannot use the store " + PathText(file) + " (" + result.Reason +
               "); values are kept in memory for this run");
  }
  return store;
}

bool PrefsStore::IsPersistent() const { return _db != nullptr; }

void PrefsStore::MarkDirty(std::string_view key) {
  // The set compares without building a string, so marking a key that is already dirty allocates
  // nothing.
  if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

template <typename T>
void PrefsStore::Set(std::string_view key, T value) {
  // Naming T in both branches fixes the type the variant holds, so SetString on a key that held an
  // int replaces value and type together. The key is marked even when the value is unchanged, and
  // the next Flush writes it again.
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.try_emplace(std::string(key), std::in_place_type<T>, std::move(value));
  } else {
    it->second.template emplace<T>(std::move(value));
  }
  MarkDirty(key);
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  auto it = _values.find(key);
  // std::get_if gives null for another type, and nothing is converted: after SetFloat("x", 2.0f),
  // GetInt("x", 7) returns 7.
  const int* value = it != _values.end() ? std::get_if<int>(&it->second) : nullptr;
  return value != nullptr ? *value : def;
}

int PrefsStore::GetIntInRange(std::string_view key, int def, int min, int max) const {
  const int stored = GetInt(key, def);
  // std::clamp needs min <= max. With a range of 0..100, a stored 150 is returned as 100, and the
  // warning comes again at each such read.
  const int value = std::clamp(stored, min, max);
  if (value != stored) {
    Log::Warning(std::string(kTag) + "stored \"" + Log::Escape(key) + "\" = " + std::to_string(stored) +
                 " is outside " + std::to_string(min) + ".." + std::to_string(max) + "; using " +
                 std::to_string(value));
  }
  return value;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  auto it = _values.find(key);
  const float* value = it != _values.end() ? std::get_if<float>(&it->second) : nullptr;
  return value != nullptr ? *value : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
  auto it = _values.find(key);
  const std::string* value = it != _values.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? *value : def;
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  // The key is noted though its value is gone: Flush reads a dirty key without a value as a row to
  // erase.
  MarkDirty(key);
}

void PrefsStore::DeleteAll() {
  _values.clear();
  // Older notes are dropped because the clear covers them, while later ones still count. After
  // SetInt("a", 1), DeleteAll() and SetInt("b", 2), Flush empties the table and then writes only
  // "b".
  _dirty.clear();
  _clearPending = true;
}

bool PrefsStore::Flush() {
  if (!_db) return false;
  if (!_clearPending && _dirty.empty()) return true;
  // BEGIN IMMEDIATE takes the write lock up front, so a busy database fails here, before any row
  // is touched.
  bool ok = _db->Step(_db->Begin);
  // Must come before the loop, or it would delete the rows just written.
  if (ok && _clearPending) ok = _db->Step(_db->DeleteAll);
  for (auto it = _dirty.begin(); ok && it != _dirty.end(); ++it) {
    // The value is looked up now and not when the key was marked, so several sets of one key cost
    // one write, of the latest value.
    auto value = _values.find(*it);
    ok = value != _values.end() ? _db->Write(*it, value->second) : _db->Erase(*it);
  }
  if (ok) ok = _db->Step(_db->Commit);
  if (!ok) {
    std::string message = _db->LastError();
    // SQLite ends the transaction by itself on some errors, such as a full disk, and none is open
    // if BEGIN failed; autocommit is on in both cases.
    if (!sqlite3_get_autocommit(_db->Db)) _db->Step(_db->Rollback);
    // The game flushes after every write; one error per run of failures is enough.
    if (!_writeFailing) {
      Log::Error(std::string(kTag) + "cannot write to " + PathText(_file) + " (" + message +
                 "); the changes stay pending");
    }
    _writeFailing = true;
    // `_dirty` and `_clearPending` are kept, so the next Flush repeats the whole set of changes.
    return false;
  }
  // Called only after a commit, so the page's copy is not started for changes that were rolled
  // back.
  Paths::DataWritten();
  if (_writeFailing) Log::Info(std::string(kTag) + "writing to " + PathText(_file) + " works again");
  _writeFailing = false;
  _dirty.clear();
  _clearPending = false;
  return true;
}

}  // namespace Engine
