// Per-frame timings of the simulation (fixed steps, updates, routines) and a
// small JSON writer for the run report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Keeps at most MaxSamples timings, so a run of any length holds a fixed amount
// of memory: when full, every other sample goes and from then on only every
// second (fourth, ...) frame is kept, an even thinning over the whole run.
// Runs shorter than MaxSamples frames keep every sample, so their percentiles
// are exact.
class FrameStats {
 public:
  static constexpr size_t MaxSamples = 1u << 16;

  void Add(double microseconds);
  // Frames added, kept or not.
  size_t Count() const { return _added; }
  // Nearest-rank percentile of the kept samples, 0 < p <= 100; 0 with no samples.
  double Percentile(double p) const;
  double Median() const { return Percentile(50.0); }

 private:
  std::vector<double> _samples;
  size_t _added = 0;
  size_t _stride = 1;  // one frame in _stride is kept
};

// Writes one JSON object, field by field, with proper escaping.
class ReportWriter {
 public:
  ReportWriter();
  void Field(std::string_view key, int64_t value);
  void Field(std::string_view key, double value);
  void Field(std::string_view key, std::string_view value);
  void Field(std::string_view key, bool value);
  // A nested object or array, closed by End().
  void BeginObject(std::string_view key);
  void BeginArray(std::string_view key);
  // Array elements.
  void Element(std::string_view value);
  void Element(int64_t value);
  void BeginObjectElement();
  void End();
  // Closes everything still open and returns the text.
  std::string Finish();

  static std::string Escape(std::string_view text);

 private:
  void Comma();
  void Key(std::string_view key);
  std::string _out;
  std::vector<char> _closers;
  bool _first = true;
};

}  // namespace Engine
