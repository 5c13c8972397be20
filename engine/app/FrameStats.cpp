/*
 * Collects frame timings in a bounded sample list and builds a JSON report as one growing string.
 * The writer keeps a stack of pending closing brackets and a flag for whether the next item is the
 * first in its container, so callers never place commas or brackets themselves.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/JsonText.h"

namespace Engine {

void FrameStats::Add(double microseconds) {
  // The count grows even for a skipped frame. With a stride of 2, frames 0, 2, 4 are kept.
  if (_added++ % _stride != 0) return;
  _samples.push_back(microseconds);
  if (_samples.size() < MaxSamples) return;
  // Copying forward in place works because the source index 2 * i is never behind i. At 65536
  // samples the even ones remain, and the next frame, number 65536, fits the new stride of 2.
  for (size_t i = 0; i < MaxSamples / 2; ++i) _samples[i] = _samples[2 * i];
  _samples.resize(MaxSamples / 2);
  _stride *= 2;
}

double FrameStats::Percentile(double p) const {
  if (_samples.empty()) return 0.0;
  // Sorting a copy keeps _samples in time order, which the thinning in Add relies on.
  std::vector<double> sorted = _samples;
  std::sort(sorted.begin(), sorted.end());
  // With 4 samples, p = 50 gives rank 2 and p = 95 gives ceil(3.8) = 4; ranks count from 1.
  auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

ReportWriter::ReportWriter() : _out("{"), _closers{'}'} {}

std::string ReportWriter::Escape(std::string_view text) { return JsonQuoted(text); }

void ReportWriter::Comma() {
  if (!_first) _out += ",";
  _first = false;
}

void ReportWriter::Key(std::string_view key) {
  Comma();
  _out += Escape(key) + ":";
}

void ReportWriter::Field(std::string_view key, int64_t value) {
  Key(key);
  _out += std::to_string(value);
}

void ReportWriter::Field(std::string_view key, double value) {
  Key(key);
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) {
    _out += "null";
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  _out += buf;
}

void ReportWriter::Field(std::string_view key, std::string_view value) {
  Key(key);
  _out += Escape(value);
}

// A string literal converts to bool before string_view, so text must be passed as a std::string or
// string_view.
void ReportWriter::Field(std::string_view key, bool value) {
  Key(key);
  _out += value ? "true" : "false";
}

void ReportWriter::BeginObject(std::string_view key) {
  Key(key);
  _out += "{";
  _closers.push_back('}');
  _first = true;
}

void ReportWriter::BeginArray(std::string_view key) {
  Key(key);
  _out += "[";
  _closers.push_back(']');
  _first = true;
}

void ReportWriter::Element(std::string_view value) {
  Comma();
  _out += Escape(value);
}

void ReportWriter::Element(int64_t value) {
  Comma();
  _out += std::to_string(value);
}

void ReportWriter::BeginObjectElement() {
  Comma();
  _out += "{";
  _closers.push_back('}');
  _first = true;
}

void ReportWriter::End() {
  if (_closers.size() <= 1) return;  // the outer object closes in Finish
  _out += _closers.back();
  _closers.pop_back();
  // The container just closed was itself an item of the outer one, so the next item there needs a
  // comma.
  _first = false;
}

// Closes innermost first: an open array in the outer object ends with "]}".
std::string ReportWriter::Finish() {
  while (!_closers.empty()) {
    _out += _closers.back();
    _closers.pop_back();
  }
  return _out + "\n";
}

}  // namespace Engine
