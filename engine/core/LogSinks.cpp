// The console, file and capture sinks of the log.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::string LevelPrefix(LogLevel level, bool colour) {
  switch (level) {
    case LogLevel::Info:
      return {};
    case LogLevel::Warning:
      return colour ? "\x1b[33mwarning:\x1b[39m " : "warning: ";
    case LogLevel::Error:
      return colour ? "\x1b[31merror:\x1b[39m " : "error: ";
  }
  return {};
}

// "2024-05-01 12:34:56.789" in local time.
std::string Timestamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part below one second, which strftime cannot print; 7 ms comes out as
  // ".007".
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  // The length leaves out the terminating zero, so the milliseconds are written over it and
  // continue the same string.
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
  return text;
}

}  // namespace

ConsoleSink::ConsoleSink(bool colour) : _colour(colour) {}

bool ConsoleSink::StderrTakesColour() {
  const char* noColour = std::getenv("NO_COLOR");
  // A NO_COLOR that is set but empty counts as not set.
  if (noColour != nullptr && noColour[0] != '\0') return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::strcmp(term, "dumb") == 0) return false;
  return isatty(STDERR_FILENO) == 1;
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
  // One write per line keeps lines from two threads from interleaving.
  std::string line = LevelPrefix(level, _colour);
  line += _colour ? RichText::ToAnsi(message) : RichText::Strip(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Mutex guards Out and Size once the sink is built; File, MaxBytes and Keep do not change after
// the constructor.
struct FileSink::Impl {
  std::mutex Mutex;
  std::ofstream Out;
  std::filesystem::path File;
  std::uintmax_t MaxBytes = 0;
  int Keep = 0;
  std::uintmax_t Size = 0;

  // Appends to the whole name rather than replacing the extension: file.log gives file.log.1. The
  // caller of Rotate holds Mutex.
  std::filesystem::path Old(int n) const {
    std::filesystem::path old = File;
    old += "." + std::to_string(n);
    return old;
  }

  // file.log -> file.log.1 -> ... -> file.log.<Keep>; the oldest is dropped.
  void Rotate() {
    // Writes out what is buffered under the old name, and frees the stream, since opening one that
    // is already open fails.
    Out.close();
    // Missing old files are normal until enough rotations have happened, so errors are not
    // reported.
    std::error_code ignored;
    if (Keep <= 0) {
      std::filesystem::remove(File, ignored);
    } else {
      std::filesystem::remove(Old(Keep), ignored);
      // Goes from the highest number down, so each target name has just been vacated. With Keep at
      // 2, .1 moves to .2 and then the current file becomes .1.
      for (int n = Keep - 1; n >= 1; --n) std::filesystem::rename(Old(n), Old(n + 1), ignored);
      std::filesystem::rename(File, Old(1), ignored);
    }
    // Truncating keeps the zero Size true even if the rename failed and the old file is still
    // there.
    Out.open(File, std::ios::trunc | std::ios::binary);
    Size = 0;
  }
};

FileSink::FileSink(const std::filesystem::path& file, std::uintmax_t maxBytes, int keep)
    : _impl(std::make_unique<Impl>()) {
  _impl->File = file;
  _impl->MaxBytes = maxBytes;
  _impl->Keep = keep;
  _impl->Out.open(file, std::ios::app | std::ios::binary);
  std::error_code error;
  // The file is opened for appending, so what earlier runs left counts towards the limit. A size
  // that cannot be read counts as zero.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  _impl->Size = error ? 0 : size;
}

FileSink::~FileSink() = default;

bool FileSink::IsOpen() const { return _impl->Out.is_open(); }

void FileSink::Write(LogLevel level, std::string_view message) {
  // The line is put together before the lock is taken, so formatting does not hold up other
  // threads.
  std::string line = Timestamp();
  line += " [";
  line += ToString(level);
  line += "] ";
  line += RichText::Strip(message);
  line += '\n';
  std::lock_guard lock(_impl->Mutex);
  if (!_impl->Out.is_open()) return;
  // With a limit of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one
  // rotates. An empty file takes a line of any length, as rotating would gain nothing.
  if (_impl->Size > 0 && _impl->Size + line.size() > _impl->MaxBytes) {
    _impl->Rotate();
    // The fresh file may fail to open; this message and later ones are then dropped.
    if (!_impl->Out.is_open()) return;
  }
  // Flushed per line: the log is most wanted after a crash.
  _impl->Out << line << std::flush;
  _impl->Size += line.size();
}

void FileSink::Flush() {
  std::lock_guard lock(_impl->Mutex);
  if (_impl->Out.is_open()) _impl->Out.flush();
}

void CaptureSink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(_mutex);
  _entries.push_back({level, std::string(message)});
}

std::vector<CaptureSink::Entry> CaptureSink::Entries() const {
  std::lock_guard lock(_mutex);
  // Returns a copy, so the caller can go through it while other threads keep logging.
  return _entries;
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(_mutex);
  for (const auto& entry : _entries) {
    // The match is case-sensitive, and an empty `text` matches any message of the level.
    if (entry.Level == level && entry.Message.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t CaptureSink::Count(LogLevel level) const {
  std::lock_guard lock(_mutex);
  size_t count = 0;
  for (const auto& entry : _entries) count += entry.Level == level ? 1 : 0;
  return count;
}

void CaptureSink::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

}  // namespace Engine
