/*
 * OBJ text is turned into a triangle mesh, one line at a time. ReadModelFile locates the file,
 * checks its size and reads it, then ParseObjModel feeds each line to an ObjReader. The reader
 * collects positions, colours, texture coordinates and normals in lists, and faces look them up by
 * index, so data must come before the faces that use it. Problems are appended to the caller's
 * error list, and a model is returned only when the call added none.
 */
#include "engine/render/Model.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentRoot.h"

namespace Engine {
namespace {

// Caps that keep a damaged file from asking for unbounded memory.
constexpr size_t kMaxVertices = 1u << 20;
// The error text in Face spells this number out, so the two must change together.
constexpr size_t kMaxPolygonCorners = 64;

// Holds references to the file name and error list, which must outlive it. Positions and Colors
// grow together, so one index serves both.
struct ObjReader {
  ObjReader(const std::string& file, ContentErrors& errors) : File(file), Errors(errors) {}

  const std::string& File;
  ContentErrors& Errors;
  int Line = 0;
  std::vector<Vec3> Positions;
  std::vector<Vec4> Colors;
  std::vector<Vec2> Uvs;
  std::vector<Vec3> Normals;
  MeshData Mesh;

  // Returns false so that callers can report and give up in one return statement.
  bool Fail(const std::string& message) {
    Errors.push_back({File, "", "line " + std::to_string(Line) + ": " + message});
    return false;
  }

  static bool ParseFloat(std::string_view token, float& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be used up: "1.5x" stops at the x and is refused.
    return ec == std::errc() && ptr == end;
  }

  // Empty parts are kept, so "3//7" gives "3", "" and "7", and the normal stays in third place.
  static std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
      const size_t at = text.find(separator, start);
      parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
      if (at == std::string_view::npos) return parts;
      start = at + 1;
    }
  }

  // 'token', built by appending: GCC 12 at -O3 misreads `"'" + std::string(...)` as an
  // overlapping copy and fails the warnings-as-errors build.
  static std::string Quote(std::string_view token) {
    std::string quoted(1, '\'');
    quoted.append(token).push_back('\'');
    return quoted;
  }

  // Skips the keyword in tokens[0]. `out` needs room for maxCount numbers, and entries beyond
  // those given keep what the caller put there.
  bool Floats(const std::vector<std::string_view>& tokens, size_t minCount, size_t maxCount, float* out) {
    const size_t count = tokens.size() - 1;
    if (count < minCount || count > maxCount) {
      return Fail(Quote(tokens[0]) + " takes " + std::to_string(minCount) +
                  (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                  std::to_string(count));
    }
    for (size_t i = 0; i < count; ++i) {
      if (!ParseFloat(tokens[i + 1], out[i])) return Fail(Quote(tokens[i + 1]) + " is not a number");
    }
    return true;
  }

  // A 1-based (or negative, relative) index into a list of `size`; -1 when bad.
  static long Resolve(std::string_view token, size_t size) {
    long value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || value == 0) return -1;
    // With 10 entries, "3" gives 2 and "-1" gives 9, while "11" gives 10, which the range check
    // refuses. Negative indices count back from the entries read so far.
    const long index = value > 0 ? value - 1 : static_cast<long>(size) + value;
    return index >= 0 && index < static_cast<long>(size) ? index : -1;
  }

  // Accepts "p", "p/t", "p//n" and "p/t/n". An omitted part leaves that field of `out` at its
  // default, and hasNormal tells Face whether a normal was given.
  bool Corner(std::string_view token, MeshVertex& out, bool& hasNormal) {
    auto bad = [&](std::string_view what) { return Fail(Quote(token) + " " + std::string(what)); };
    const std::vector<std::string_view> parts = Split(token, '/');
    if (parts.size() > 3) return bad("is not a face corner");
    const long p = Resolve(parts[0], Positions.size());
    if (p < 0) return bad("names no vertex");
    out.Position = Positions[p];
    out.Color = Colors[p];
    if (parts.size() > 1 && !parts[1].empty()) {
      const long t = Resolve(parts[1], Uvs.size());
      if (t < 0) return bad("names no texture coordinate");
      out.Uv = Uvs[t];
    }
    hasNormal = parts.size() > 2 && !parts[2].empty();
    if (hasNormal) {
      const long n = Resolve(parts[2], Normals.size());
      if (n < 0) return bad("names no normal");
      out.Normal = Math::Normalize(Normals[n]);
    }
    return true;
  }

  // Corners are gathered completely before the mesh is touched, so a bad corner adds nothing to
  // it. Each face gets vertices of its own, even where positions are shared.
  bool Face(const std::vector<std::string_view>& tokens) {
    const size_t corners = tokens.size() - 1;
    if (corners < 3) return Fail("a face needs at least 3 corners");
    if (corners > kMaxPolygonCorners) return Fail("a face has more than 64 corners");
    std::vector<MeshVertex> polygon(corners);
    bool allNormals = true;
    for (size_t i = 0; i < corners; ++i) {
      bool hasNormal = false;
      if (!Corner(tokens[i + 1], polygon[i], hasNormal)) return false;
      allNormals = allNormals && hasNormal;
    }
    // One corner without a normal is enough to give the whole face a flat normal, taken from its
    // first three corners.
    if (!allNormals) {
      const Vec3 normal = Math::Normalize(
          Math::Cross(polygon[1].Position - polygon[0].Position, polygon[2].Position - polygon[0].Position));
      for (MeshVertex& v : polygon) v.Normal = normal;
    }
    // Checked apart from the limit on positions, because many faces can reuse a few positions and
    // still add new vertices.
    if (Mesh.Vertices.size() + corners > kMaxVertices) return Fail("the model has too many vertices");
    const uint32_t first = static_cast<uint32_t>(Mesh.Vertices.size());
    for (const MeshVertex& v : polygon) Mesh.Add(v);
    // Splits the polygon into a fan around its first corner: four corners give (0,1,2) and
    // (0,2,3). This suits convex polygons.
    for (uint32_t i = 1; i + 1 < corners; ++i) Mesh.AddTriangle(first, first + i, first + i + 1);
    return true;
  }

  // Carriage returns count as blanks, so files with Windows line endings read the same. Blank
  // lines and comments succeed without effect.
  bool Statement(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    if (tokens.empty() || tokens[0].starts_with('#')) return true;
    const std::string_view kind = tokens[0];
    // The last three are the colour, so a vertex given without one becomes white.
    float f[6] = {0, 0, 0, 1, 1, 1};
    if (kind == "v") {
      // Floats alone would let 4 or 5 numbers through, leaving a colour half given.
      if (tokens.size() != 4 && tokens.size() != 7) return Fail("'v' takes 3 numbers, or 6 with a colour");
      if (!Floats(tokens, 3, 6, f)) return false;
      if (Positions.size() >= kMaxVertices) return Fail("the model has too many vertices");
      Positions.emplace_back(f[0], f[1], f[2]);
      Colors.emplace_back(f[3], f[4], f[5], 1.0f);
      return true;
    }
    if (kind == "vt") {
      // A third coordinate is accepted but not stored.
      if (!Floats(tokens, 2, 3, f)) return false;
      Uvs.emplace_back(f[0], f[1]);
      return true;
    }
    if (kind == "vn") {
      if (!Floats(tokens, 3, 3, f)) return false;
      Normals.emplace_back(f[0], f[1], f[2]);
      return true;
    }
    if (kind == "f") return Face(tokens);
    // Grouping, smoothing and material statements are accepted and ignored, so they have no effect
    // on the mesh.
    if (kind == "o" || kind == "g" || kind == "s" || kind == "usemtl" || kind == "mtllib") return true;
    return Fail("unknown statement '" + std::string(kind) + "'");
  }
};

}  // namespace

std::shared_ptr<Model> ParseObjModel(std::string_view text, const std::string& file, ContentErrors& errors) {
  // The list may already hold errors from earlier work; comparing with this count judges this
  // model alone.
  const size_t before = errors.size();
  ObjReader reader{file, errors};
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    ++reader.Line;
    // The result is not used: reading goes on after a bad line so that one pass reports the
    // problems of later lines too.
    reader.Statement(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Reported only when nothing else went wrong, since failed faces would already explain an empty
  // mesh.
  if (errors.size() == before && reader.Mesh.Indices.empty()) {
    errors.push_back({file, "", "the model has no faces"});
  }
  if (errors.size() != before) return nullptr;
  auto model = std::make_shared<Model>();
  model->Mesh = std::move(reader.Mesh);
  return model;
}

std::shared_ptr<Model> ReadModelFile(const ContentRoot& root, const std::string& file, ContentErrors& errors) {
  std::string why;
  const std::optional<std::filesystem::path> path = root.Locate(file, &why);
  if (!path) {
    errors.push_back({file, "", why});
    return nullptr;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec) {
    errors.push_back({file, "", "the model file cannot be read"});
    return nullptr;
  }
  // Checked before reading, so an oversized file is never loaded into memory.
  if (size > ContentLimits::MaxFileBytes) {
    errors.push_back({file, "", "the model file is larger than 8 MiB"});
    return nullptr;
  }
  std::ifstream in(*path, std::ios::binary);
  std::stringstream text;
  // Inserting an empty stream buffer would put `text` in a failed state, so an empty file skips
  // the copy and is reported by the parser as having no faces.
  if (in.is_open() && size > 0) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    errors.push_back({file, "", "the model file cannot be read"});
    return nullptr;
  }
  std::shared_ptr<Model> model = ParseObjModel(text.str(), file, errors);
  // Parsing alone does not set a path; it is added here once the model is known to be good.
  if (model != nullptr) model->SetPath(file);
  return model;
}

}  // namespace Engine
