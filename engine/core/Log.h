// The program's log: three levels, any number of sinks. Messages keep the
// rich-text colour tags the game writes ("<color=darkblue>LevelSpawner:</color> ");
// each sink decides whether to render or strip them.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

// Sinks may be written from several threads at once (the asset loader logs
// from its worker), so each sink guards its own state.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
  virtual void Flush() {}
};

// Writes to stderr; colour tags become ANSI colours when `colour` is true,
// otherwise they are stripped.
class ConsoleSink final : public ILogSink {
 public:
  explicit ConsoleSink(bool colour);
  void Write(LogLevel level, std::string_view message) override;
  // True when stderr is a terminal that takes colours (and NO_COLOR is not set).
  static bool StderrTakesColour();

 private:
  bool _colour;
};

// Appends plain lines (tags stripped, with a timestamp and level) to a file.
// The file never grows past `maxBytes` by more than a line: when it would, it is
// renamed to "<name>.1" (the older ".1" to ".2", and so on up to `keep` old
// files, the oldest dropped) and a fresh file is started.
class FileSink final : public ILogSink {
 public:
  static constexpr std::uintmax_t DefaultMaxBytes = 8u << 20;
  static constexpr int DefaultKeep = 2;

  explicit FileSink(const std::filesystem::path& file, std::uintmax_t maxBytes = DefaultMaxBytes,
                    int keep = DefaultKeep);
  ~FileSink() override;
  bool IsOpen() const;
  void Write(LogLevel level, std::string_view message) override;
  void Flush() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Passes messages on to another sink, but a message equal to one written less
// than a second before (same level, same text) is only counted. The first time
// it comes again after that second it is written once more, ending in
// "... repeated N times" (N counts every time it came since it was last
// written), so a line logged every frame costs a line a second. Flush writes
// the counts still held. The `clock` (seconds) is for tests.
class RepeatCollapsingSink final : public ILogSink {
 public:
  explicit RepeatCollapsingSink(std::shared_ptr<ILogSink> inner, std::function<double()> clock = {});
  void Write(LogLevel level, std::string_view message) override;
  void Flush() override;

 private:
  struct Recent {
    LogLevel Level;
    std::string Message;
    double WrittenAt;
    int64_t Held;
  };
  static constexpr size_t MaxRecent = 16;
  static constexpr double Window = 1.0;
  void WriteHeld(Recent& recent);

  std::mutex _mutex;
  std::shared_ptr<ILogSink> _inner;
  std::function<double()> _clock;
  std::deque<Recent> _recent;
};

// Keeps every message in memory, for tests.
class CaptureSink final : public ILogSink {
 public:
  struct Entry {
    LogLevel Level;
    std::string Message;
  };
  void Write(LogLevel level, std::string_view message) override;
  std::vector<Entry> Entries() const;
  // True when some message of `level` contains `text`.
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<Entry> _entries;
};

namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// With no sink added, messages go to a console sink so nothing is lost before
// the program sets up logging; adding the first sink replaces that default.
void AddSink(std::shared_ptr<ILogSink> sink);
void RemoveSink(const std::shared_ptr<ILogSink>& sink);
void ClearSinks();
void FlushAll();

// Outside bytes (stored values, file contents) made safe for one log line:
// control bytes, quotes and backslashes become \xNN, \" and \\ escapes.
std::string Escape(std::string_view bytes);

// Installs a capture sink for the lifetime of the object.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;
  CaptureSink& Sink() { return *_sink; }
  const CaptureSink* operator->() const { return _sink.get(); }

 private:
  std::shared_ptr<CaptureSink> _sink;
};

}  // namespace Log

namespace RichText {
// Removes <color=..>, </color>, <b>, </b>, <i>, </i>, <size=..>, </size> and <sprite=..> tags.
std::string Strip(std::string_view text);
// Turns colour and bold tags into ANSI escapes; other tags are stripped.
std::string ToAnsi(std::string_view text);
}  // namespace RichText

}  // namespace Engine
