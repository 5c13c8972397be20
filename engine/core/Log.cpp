/*
 * Sends each message through one Write, which escapes stray control bytes and hands the text to
 * the registered sinks in the order they were added. The sinks live in a single registry guarded
 * by a mutex: adding, removing and clearing change it under the lock, while writing and flushing
 * work on a copy. When no sink is registered, a console sink made on first need takes the
 * messages.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "unknown";
}

namespace {

struct Registry {
  std::mutex Mutex;
  std::vector<std::shared_ptr<ILogSink>> Sinks;
  std::shared_ptr<ILogSink> Default;
};

// Built at the first call, so code that logs during static initialisation finds it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Copies the sinks out under the lock and writes outside it, so a sink that
// logs, or a sink added from another thread mid-write, cannot deadlock.
std::vector<std::shared_ptr<ILogSink>> CurrentSinks() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  // The copied shared pointers keep a sink alive until the write ends, even if another thread
  // removes it meanwhile.
  if (!registry.Sinks.empty()) return registry.Sinks;
  if (!registry.Default) registry.Default = std::make_shared<ConsoleSink>(ConsoleSink::StderrTakesColour());
  return {registry.Default};
}

}  // namespace

namespace Log {

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

std::string Escape(std::string_view bytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes; the
    // cast lets UTF-8 text through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      // Byte 0x1b becomes \x1b: the high half is 1, the low half 11, which is 'b'.
      out += Hex[u >> 4];
      out += Hex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

void Write(LogLevel level, std::string_view message) {
  // Line breaks and tabs are the writers' own; any other control byte came
  // from outside and would make the log file binary.
  const bool clean = std::none_of(message.begin(), message.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f;
  });
  std::string escaped;
  if (!clean) {
    for (char c : message) {
      const auto u = static_cast<unsigned char>(c);
      // Escape sees only the offending bytes, so quotes and backslashes in the message stay as
      // written.
      escaped +=
          (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f ? Escape(std::string_view(&c, 1)) : std::string(1, c);
    }
    // The view now points into `escaped`, which therefore has to live until the sinks have been
    // written.
    message = escaped;
  }
  for (const auto& sink : CurrentSinks()) sink->Write(level, message);
}

void AddSink(std::shared_ptr<ILogSink> sink) {
  if (!sink) return;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.Sinks.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  auto& sinks = registry.Sinks;
  // Drops every entry for this sink if it was added more than once; an unknown sink changes
  // nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void ClearSinks() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.Sinks.clear();
}

void FlushAll() {
  for (const auto& sink : CurrentSinks()) sink->Flush();
}

ScopedCapture::ScopedCapture() : _sink(std::make_shared<CaptureSink>()) { AddSink(_sink); }
ScopedCapture::~ScopedCapture() { RemoveSink(_sink); }

}  // namespace Log
}  // namespace Engine
