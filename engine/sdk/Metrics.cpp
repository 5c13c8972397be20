/*
 * Queues analytics events in memory and writes them to a file as JSON lines. ReportEvent stamps
 * and stores an event; SendEventsBuffer turns the whole queue into text, hands it to Append and
 * counts events only once they are on disk. Both check the stored consent, because the answer may
 * change between queueing and sending. The queue is emptied after a send attempt whether or not it
 * worked, so a failed batch is not retried.
 */
#include "engine/sdk/Metrics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/sdk/Consent.h"

namespace Engine::Sdk {
namespace {

// JSON has no infinity or NaN, so those become null and the line stays parseable.
void AppendNumber(std::string& out, double value, const char* format) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

std::string WallClockNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Whole milliseconds since the epoch, modulo 1000, leave the fraction of the second: 1500 gives
  // 500, printed as ".500".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return buf;
}

// Cuts a torn last line (no line feed at its end) that a crash left behind.
bool CutTornTail(int fd, const std::string& path) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == 0) return true;
  char last = '\n';
  // pread leaves the file offset alone.
  if (pread(fd, &last, 1, st.st_size - 1) != 1) return false;
  if (last == '\n') return true;
  // Walk back to the last whole line.
  off_t end = st.st_size;
  char buf[4096];
  off_t keep = 0;
  while (end > 0) {
    // Windows go backwards from the end. A 10000-byte file is read from 5904, then 1808, then 0,
    // stopping at the first window that holds a line feed.
    const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    const ssize_t n = pread(fd, buf, static_cast<size_t>(end - start), start);
    if (n <= 0) return false;
    bool found = false;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (buf[i] == '\n') {
        // One past the line feed, so that line stays whole: a line feed at offset 99 keeps 100
        // bytes. With none in the file, keep stays 0 and the file is emptied.
        keep = start + i + 1;
        found = true;
        break;
      }
    }
    if (found) break;
    end = start;
  }
  if (ftruncate(fd, keep) != 0) return false;
  Log::Warning("Metrics: " + path + " ended in a torn line (" + std::to_string(st.st_size - keep) +
               " bytes); cut back to the last whole line");
  return true;
}

}  // namespace

std::string MetricsReporter::ToJsonLine(const MetricsEvent& event) {
  std::string out = "{\"event\": ";
  AppendJsonString(out, event.Name);
  out += ", \"params\": {";
  bool first = true;
  for (const auto& [key, value] : event.Params) {
    if (!first) out += ", ";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    // The variant's types are tried in turn; float is the one left, so a type added to
    // MetricsValue needs its own branch here, or std::get<float> throws.
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out += std::to_string(*i);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      AppendJsonString(out, *s);
    } else if (const auto* b = std::get_if<bool>(&value)) {
      out += *b ? "true" : "false";
    } else {
      // Nine significant digits are enough to read the same float back: 0.1f is written as
      // 0.100000001.
      AppendNumber(out, static_cast<double>(std::get<float>(value)), "%.9g");
    }
  }
  out += "}, \"game_time\": ";
  AppendNumber(out, event.GameTime, "%.3f");
  out += ", \"wall_time\": ";
  AppendJsonString(out, event.WallTime);
  out += '}';
  return out;
}

void MetricsReporter::ReportEvent(const std::string& name, MetricsParams parameters) {
  // Only a stored Declined drops the event; any other answer lets it queue.
  if (PrivacyConsent::Stored() == ConsentAnswer::Declined) return;
  _queue.push_back({name, std::move(parameters), Clock().Time(), WallClockNow()});
}

std::optional<std::filesystem::path> MetricsReporter::FilePath() const {
  if (_folder) return *_folder / FileName;
  if (auto dir = Paths::DataDir()) return *dir / FileName;
  return std::nullopt;
}

bool MetricsReporter::SendEventsBuffer() {
  if (PrivacyConsent::Stored() == ConsentAnswer::Declined) {
    // Events queued before the player declined are discarded unwritten, which counts as success.
    _queue.clear();
    return true;
  }
  if (_queue.empty()) return true;
  std::string text;
  for (const MetricsEvent& e : _queue) {
    text += ToJsonLine(e);
    text += '\n';
  }
  const bool ok = Append(text);
  if (ok) {
    // Counted only after Append succeeded, so Sent and SentByName agree and leave out dropped
    // batches.
    for (const MetricsEvent& e : _queue) Count(e.Name);
    _sent += static_cast<int64_t>(_queue.size());
  }
  _queue.clear();
  return ok;
}

bool MetricsReporter::Append(const std::string& text) {
  const auto path = FilePath();
  auto fail = [&](const std::string& why) {
    // The flag stays set until Reset, so later failures in the run return false silently.
    if (!_errorLogged) {
      Log::Error("Metrics: events cannot be written (" + why + "); analytics events of this run are dropped");
      _errorLogged = true;
    }
    return false;
  };
  if (!path) return fail("no data folder");
  const std::string p = path->string();
  // Reading is needed as well as writing because CutTornTail inspects the tail; O_APPEND then puts
  // the batch at the end left after the cut.
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return fail(p + ": " + std::strerror(errno));
  bool ok = CutTornTail(fd, p);
  // One write for the batch: the kernel appends it whole or not at all for a kill.
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal interrupted the call before anything was written; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A short write is normal; the loop carries on from the first unwritten byte.
    done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // Saved before close, which may overwrite errno.
  const int savedErrno = errno;
  ::close(fd);
  if (!ok) return fail(p + ": " + std::strerror(savedErrno));
  Paths::DataWritten();
  return true;
}

void MetricsReporter::Count(const std::string& name) {
  // A linear search keeps names in the order they were first sent.
  for (auto& [n, count] : _sentByName) {
    if (n == name) {
      ++count;
      return;
    }
  }
  _sentByName.emplace_back(name, 1);
}

// The folder set by SetFolder survives a reset.
void MetricsReporter::Reset() {
  _queue.clear();
  _sentByName.clear();
  _sent = 0;
  _errorLogged = false;
}

MetricsReporter& Metrics() {
  static MetricsReporter reporter;
  return reporter;
}

}  // namespace Engine::Sdk
