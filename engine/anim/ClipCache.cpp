/*
 * Stores and reloads parsed clips as binary files, one per source text, in a folder guarded by a
 * mutex. Store serialises a clip through Writer; Find reads the fields back through Reader in the
 * same order, so a layout change must touch both and raise the version. With no folder set, Find
 * returns null and Store does nothing.
 */
#include "engine/anim/ClipCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace Engine::ClipCache {
namespace {

// Bump when the layout below or what a clip holds changes.
constexpr uint32_t FormatVersion = 1;
constexpr char Magic[8] = {'R', 'M', 'C', 'L', 'I', 'P', '\0', '\0'};

std::mutex g_mutex;
std::optional<std::filesystem::path> g_folder;

// The hash only picks the file name. Two texts with the same hash share one file, and Find tells
// them apart by the stored text.
uint64_t Hash(std::string_view text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::optional<std::filesystem::path> FileFor(std::string_view text) {
  std::lock_guard lock(g_mutex);
  // The lock covers just the folder setting. The caller gets its own path, so file reads and
  // writes run unlocked.
  if (!g_folder) return std::nullopt;
  char name[32];
  // Sixteen hex digits, nine characters of suffix and the terminator take 26 of the 32 bytes.
  std::snprintf(name, sizeof name, "%016llx.clip.bin", static_cast<unsigned long long>(Hash(text)));
  return *g_folder / name;
}

class Writer {
 public:
  template <class T>
  void Raw(const T& v) {
    // Copies the value's bytes in the machine's own byte order, so this suits plain values without
    // pointers.
    _out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void String(std::string_view s) {
    Raw(static_cast<uint32_t>(s.size()));
    _out.append(s);
  }
  const std::string& Bytes() const { return _out; }

 private:
  std::string _out;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : _in(in) {}
  template <class T>
  bool Raw(T& v) {
    // _at never passes the end, so the subtraction cannot wrap. With 10 bytes and _at at 8, a
    // four-byte read finds 2 left and fails without moving.
    if (_in.size() - _at < sizeof v) return false;
    std::memcpy(&v, _in.data() + _at, sizeof v);
    _at += sizeof v;
    return true;
  }
  bool String(std::string& s) {
    uint32_t n = 0;
    if (!Raw(n) || _in.size() - _at < n) return false;
    s.assign(_in.data() + _at, n);
    _at += n;
    return true;
  }
  bool AtEnd() const { return _at == _in.size(); }

 private:
  std::string_view _in;
  size_t _at = 0;
};

}  // namespace

void SetFolder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(g_mutex);
  g_folder = std::move(folder);
}

std::shared_ptr<AnimationClip> Find(std::string_view text) {
  const auto file = FileFor(text);
  if (!file) return nullptr;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r(bytes);
  char magic[sizeof Magic];
  uint32_t version = 0;
  std::string source, name;
  uint8_t loop = 0;
  uint32_t tracks = 0;
  auto clip = std::make_shared<AnimationClip>();
  // Short-circuiting stops at the first mismatch, so later fields are read only once the magic and
  // version match.
  if (!r.Raw(magic) || std::memcmp(magic, Magic, sizeof Magic) != 0 || !r.Raw(version) || version != FormatVersion ||
      !r.String(source) || source != text || !r.String(name) || !r.Raw(clip->Length) || !r.Raw(loop) ||
      !r.Raw(tracks)) {
    return nullptr;
  }
  if (!name.empty()) clip->SetName(name);
  clip->Loop = loop != 0;
  clip->Tracks.resize(tracks);
  for (AnimationTrack& t : clip->Tracks) {
    uint8_t property = 0;
    uint32_t keys = 0;
    // The property byte is range-checked before the cast below, so no value above Color reaches
    // the enum.
    if (!r.String(t.Path) || !r.Raw(property) || property > static_cast<uint8_t>(TrackProperty::Color) ||
        !r.String(t.Component) || !r.String(t.Field) || !r.Raw(keys)) {
      return nullptr;
    }
    t.Property = static_cast<TrackProperty>(property);
    t.Keys.resize(keys);
    for (Keyframe& k : t.Keys) {
      if (!r.Raw(k.Time) || !r.Raw(k.Value)) return nullptr;
    }
  }
  // Leftover bytes also make the file a miss.
  return r.AtEnd() ? clip : nullptr;
}

void Store(std::string_view text, const AnimationClip& clip) {
  const auto file = FileFor(text);
  if (!file) return;
  Writer w;
  w.Raw(Magic);
  w.Raw(FormatVersion);
  w.String(text);
  w.String(clip.Name());
  w.Raw(clip.Length);
  w.Raw(static_cast<uint8_t>(clip.Loop ? 1 : 0));
  w.Raw(static_cast<uint32_t>(clip.Tracks.size()));
  for (const AnimationTrack& t : clip.Tracks) {
    w.String(t.Path);
    w.Raw(static_cast<uint8_t>(t.Property));
    w.String(t.Component);
    w.String(t.Field);
    w.Raw(static_cast<uint32_t>(t.Keys.size()));
    for (const Keyframe& k : t.Keys) {
      w.Raw(k.Time);
      w.Raw(k.Value);
    }
  }
  // Written whole beside it and renamed into place: a reader sees the old file,
  // the new one or none, never half of one, whichever thread or process writes.
  std::error_code ec;
  // The error is not checked here: without a folder the stream below fails to open, and Store
  // returns.
  std::filesystem::create_directories(file->parent_path(), ec);
  std::ostringstream suffix;
  // Process and thread ids keep simultaneous writers of one clip off each other's temporary file.
  suffix << ".tmp" << getpid() << '_' << std::this_thread::get_id();
  const std::filesystem::path temporary = file->string() + suffix.str();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(w.Bytes().data(), static_cast<std::streamsize>(w.Bytes().size()));
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  std::filesystem::rename(temporary, *file, ec);
  // A failed rename leaves any earlier cache file in place, so only the temporary is removed.
  if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace Engine::ClipCache
