// The program's log: three levels, any number of sinks. Messages keep the
// rich-text colour tags the game writes ("<color=darkblue>LevelSpawner:</color> ");
// each sink decides whether to render or strip them.
#pragma once

#include <filesystem>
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
class FileSink final : public ILogSink {
 public:
  explicit FileSink(const std::filesystem::path& file);
  ~FileSink() override;
  bool IsOpen() const;
  void Write(LogLevel level, std::string_view message) override;
  void Flush() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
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
