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

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Copies the sinks out under the lock and writes outside it, so a sink that
// logs, or a sink added from another thread mid-write, cannot deadlock.
std::vector<std::shared_ptr<ILogSink>> CurrentSinks() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  if (!registry.Sinks.empty()) return registry.Sinks;
  if (!registry.Default) registry.Default = std::make_shared<ConsoleSink>(ConsoleSink::StderrTakesColour());
  return {registry.Default};
}

}  // namespace

namespace Log {

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void Write(LogLevel level, std::string_view message) {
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
