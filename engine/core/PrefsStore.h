// The persistent per-device key-value store of ints, floats and strings,
// kept in an SQLite file so that a flushed value survives the process being
// killed at any moment.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Keys are case-sensitive; any string is a key, the empty one included.
// Each value remembers its type: reading it as another type gives the default.
// Writes are kept in memory (and seen by reads at once) until Flush commits
// them all in one transaction; the destructor flushes what is left.
// A damaged or foreign file is moved aside under a new name and a fresh store
// is started, with an error logged; when no file can be used at all the store
// keeps working in memory for the run. Main thread only; one store per file.
class PrefsStore {
 public:
  // Never null: on failure the store is in memory only (see IsPersistent).
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  static std::unique_ptr<PrefsStore> InMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key, int def = 0) const;
  // GetInt brought into [min, max]: a stored value outside it is clamped, with
  // one warning naming the key and the value (the stored value is left as is).
  int GetIntInRange(std::string_view key, int def, int min, int max) const;
  void SetInt(std::string_view key, int value);
  // A NaN is kept as NaN.
  float GetFloat(std::string_view key, float def = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string def = "") const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every change since the last flush. False (with an error logged)
  // when they could not be written; they stay pending for the next flush.
  // A store in memory only has nothing to write to and returns false.
  bool Flush();

  // False when the store could not use its file and keeps values in memory only.
  bool IsPersistent() const;
  const std::filesystem::path& File() const { return _file; }

 private:
  struct Database;
  using Value = std::variant<int, float, std::string>;

  PrefsStore();
  void MarkDirty(std::string_view key);
  template <typename T>
  void Set(std::string_view key, T value);

  std::map<std::string, Value, std::less<>> _values;
  std::set<std::string, std::less<>> _dirty;
  bool _clearPending = false;
  bool _writeFailing = false;
  std::filesystem::path _file;
  std::unique_ptr<Database> _db;
};

}  // namespace Engine
