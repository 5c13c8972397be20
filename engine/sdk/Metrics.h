// The metrics SDK: named events with typed parameters are queued, and a send
// appends the queue to "events.jsonl" in the data folder, one JSON object per
// line:
//   {"event": NAME, "params": {...}, "game_time": SECONDS, "wall_time": ISO-8601}
// A batch is written with one append and synced, so a killed process leaves only
// whole lines; a torn tail left by a crash elsewhere is cut off before the next
// append. Nothing is kept once the player has declined consent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine::Sdk {

using MetricsValue = std::variant<int32_t, std::string, bool, float>;
// Keys in the order they were added; that order is kept in the file.
using MetricsParams = std::vector<std::pair<std::string, MetricsValue>>;

struct MetricsEvent {
  std::string Name;
  MetricsParams Params;
  double GameTime = 0.0;
  std::string WallTime;  // ISO-8601, UTC
};

class MetricsReporter {
 public:
  static constexpr const char* FileName = "events.jsonl";

  // Queues one event, stamped with the game clock and the wall clock.
  void ReportEvent(const std::string& name, MetricsParams parameters);
  // Appends the queue to the events file now. False when it could not be written
  // (the batch is then dropped: one error is logged per run, the game goes on).
  bool SendEventsBuffer();

  size_t Queued() const { return _queue.size(); }
  // Events written by this reporter since it was made or reset.
  int64_t Sent() const { return _sent; }
  // Per event name, written by this reporter.
  const std::vector<std::pair<std::string, int64_t>>& SentByName() const { return _sentByName; }

  // Where the events go; default: the data folder. Tests point it elsewhere.
  void SetFolder(std::optional<std::filesystem::path> folder) { _folder = std::move(folder); }
  std::optional<std::filesystem::path> FilePath() const;

  // Drops the queue and the counts (a new run).
  void Reset();

  // One event as its line (no line feed).
  static std::string ToJsonLine(const MetricsEvent& event);

 private:
  bool Append(const std::string& text);
  void Count(const std::string& name);

  std::vector<MetricsEvent> _queue;
  std::optional<std::filesystem::path> _folder;
  std::vector<std::pair<std::string, int64_t>> _sentByName;
  int64_t _sent = 0;
  bool _errorLogged = false;
};

// The SDK's reporter, as the game fetches it for each call.
MetricsReporter& Metrics();

}  // namespace Engine::Sdk
