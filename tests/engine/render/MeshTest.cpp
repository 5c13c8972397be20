/*
 * Checks the built-in primitive shapes and the reader for OBJ models, all on the CPU, with no
 * renderer. Each primitive is made by name, measured against a table row, then walked triangle by
 * triangle to test area, winding and, for solids, that no edge is open. The model tests feed OBJ
 * text straight to the parser and compare the mesh or the error it reports; the last one goes
 * through a content folder on disk instead.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentRoot.h"
#include "engine/render/Model.h"
#include "engine/render/Primitives.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

// One row per primitive: the bounds its vertices must reach, to within 1e-4 on each axis. The
// plane is not Closed, because its border edges belong to a single triangle.
struct Expected {
  const char* Name;
  Vec3 Min;
  Vec3 Max;
  bool Closed;  // every edge shared by exactly two triangles, once each way
};

// Vertices the same position apart, so seams with duplicated vertices still join.
int PositionId(std::vector<Vec3>& seen, const Vec3& p) {
  // The id is the index in `seen`, and the first position within 1e-4 wins. Comparing mesh indices
  // instead would report every seam as a hole, since the two sides of a seam use different
  // vertices.
  for (size_t i = 0; i < seen.size(); ++i) {
    if (Math::Distance(seen[i], p) < 1e-4f) return static_cast<int>(i);
  }
  seen.push_back(p);
  return static_cast<int>(seen.size() - 1);
}

class PrimitiveTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PrimitiveTest, HasItsSizeOutwardWindingAndNoHoles) {
  const Expected& e = GetParam();
  const std::optional<MeshData> made = Primitives::Make(e.Name);
  ASSERT_TRUE(made.has_value());
  const MeshData& mesh = *made;
  ASSERT_TRUE(mesh.IsValid());
  ASSERT_GT(mesh.TriangleCount(), 0u);

  // The bounds start inside out, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.Vertices) {
    lo = glm::min(lo, v.Position);
    hi = glm::max(hi, v.Position);
    EXPECT_NEAR(Math::Magnitude(v.Normal), 1.0f, 1e-4f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], e.Min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], e.Max[axis], 1e-4f) << "axis " << axis;
  }

  std::vector<Vec3> seen;
  // Keyed by direction: {3, 7} and {7, 3} are separate entries, which is what lets the check below
  // tell a shared edge from one walked twice the same way.
  std::map<std::pair<int, int>, int> edges;
  const Vec3 center = (lo + hi) * 0.5f;
  for (size_t i = 0; i < mesh.Indices.size(); i += 3) {
    const MeshVertex& a = mesh.Vertices[mesh.Indices[i]];
    const MeshVertex& b = mesh.Vertices[mesh.Indices[i + 1]];
    const MeshVertex& c = mesh.Vertices[mesh.Indices[i + 2]];
    // Points to the side the corner order faces, with a length of twice the area. A sliver would
    // give a zero vector here and make the direction checks below meaningless, so it stops the
    // test first.
    const Vec3 face = Math::Cross(b.Position - a.Position, c.Position - a.Position);
    ASSERT_GT(Math::Magnitude(face), 1e-8f) << "triangle " << i / 3 << " has no area";
    // The winding agrees with the normals, and both point away from the middle.
    EXPECT_GT(Math::Dot(face, a.Normal + b.Normal + c.Normal), 0.0f) << "triangle " << i / 3;
    // Works because the middle of the bounds lies inside each of the solids listed. For the plane
    // the middle lies in the surface itself, so the product would be 0 and fail.
    if (e.Closed) {
      EXPECT_GT(Math::Dot(face, (a.Position + b.Position + c.Position) / 3.0f - center), 0.0f) << "triangle " << i / 3;
    }
    const int ids[3] = {PositionId(seen, a.Position), PositionId(seen, b.Position), PositionId(seen, c.Position)};
    // The modulo closes the loop: corners 0, 1, 2 give the edges 0-1, 1-2 and 2-0.
    for (int k = 0; k < 3; ++k) ++edges[{ids[k], ids[(k + 1) % 3]}];
  }
  // Neighbours with the same winding walk their common edge in opposite directions: triangles 0 1
  // 2 and 0 2 3 give 2-0 and 0-2. So each direction must occur once and its reverse must exist.
  if (e.Closed) {
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << "edge used twice the same way";
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
  }
}

// The last argument names each case after its primitive, so a failure shows the shape and not a
// number. GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Builtins, PrimitiveTest,
                         ::testing::Values(Expected{"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           Expected{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           Expected{"Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                                           Expected{"Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                                           Expected{"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           Expected{"Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

// A new primitive changes the count here and needs its own row in the table above. Names are
// matched by case, so "box" is refused although "Box" exists.
TEST(PrimitivesTest, OnlyTheBuiltinNamesArePrimitives) {
  EXPECT_EQ(Primitives::Names().size(), 6u);
  for (std::string_view name : Primitives::Names()) EXPECT_TRUE(Primitives::IsPrimitive(name)) << name;
  for (const char* name : {"box", "Cube", "", "models/tree.obj"}) {
    EXPECT_FALSE(Primitives::IsPrimitive(name)) << name;
    EXPECT_FALSE(Primitives::Make(name).has_value()) << name;
  }
}

// Two triangles at an angle cannot share a vertex and both have their own normal there, so a flat
// mesh needs separate corners while the triangle count stays the same.
TEST(PrimitivesTest, FacetedGivesEveryTriangleItsFaceNormal) {
  const MeshData smooth = Primitives::Sphere(8, 6);
  const MeshData flat = Faceted(smooth);
  ASSERT_TRUE(flat.IsValid());
  EXPECT_EQ(flat.TriangleCount(), smooth.TriangleCount());
  for (size_t i = 0; i < flat.Indices.size(); i += 3) {
    const MeshVertex& a = flat.Vertices[flat.Indices[i]];
    const MeshVertex& b = flat.Vertices[flat.Indices[i + 1]];
    const MeshVertex& c = flat.Vertices[flat.Indices[i + 2]];
    const Vec3 face = Math::Normalize(Math::Cross(b.Position - a.Position, c.Position - a.Position));
    for (const MeshVertex* v : {&a, &b, &c}) EXPECT_LT(Math::Distance(v->Normal, face), 1e-4f);
  }
}

// Negative indices count back from the latest vertex: seven positions exist when the last face is
// read, so -3, -2 and -1 mean 5, 6 and 7. The text also mixes in a Windows line end, a blank line
// and the `o` and `s` statements, which must not stop the reader.
TEST(ModelTest, ReadsColoursQuadsRelativeIndicesAndNormals) {
  ContentErrors errors;
  auto model = ParseObjModel(
      "# a coloured quad and a triangle with its own normals\n"
      "o quad\n"
      "v 0 0 0 1 0 0\n"
      "v 1 0 0 1 0 0\n"
      "v 1 0 -1 1 0 0\n"
      "v 0 0 -1 1 0 0\n"
      "vt 0 0\nvt 1 1\n"
      "vn 0 0 1\n"
      "f 1/1 2 3 4\n"
      "\n"
      "v 0 1 0\r\n"
      "v 1 1 0\n"
      "v 0 2 0\n"
      "s off\n"
      "f -3//1 -2//1 -1/2/1\n",
      "models/test.obj", errors);
  ASSERT_NE(model, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  // The four-cornered face becomes two triangles over vertices 0 to 3, and the other face adds one
  // over 4 to 6. The quad's first two sides, (1, 0, 0) and (0, 0, -1), have the cross product (0,
  // 1, 0).
  const MeshData& mesh = model->Mesh;
  EXPECT_EQ(mesh.TriangleCount(), 3u);
  EXPECT_TRUE(mesh.IsValid());
  // The quad has no normals: it gets its face normal, which is up.
  EXPECT_LT(Math::Distance(mesh.Vertices[0].Normal, Vec3(0, 1, 0)), 1e-5f);
  EXPECT_EQ(mesh.Vertices[0].Color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.Vertices[0].Uv, Vec2(0, 0));
  // The triangle keeps the normals it names, and white when no colour is given.
  EXPECT_EQ(mesh.Vertices[4].Position, Vec3(0, 1, 0));
  EXPECT_EQ(mesh.Vertices[4].Normal, Vec3(0, 0, 1));
  EXPECT_EQ(mesh.Vertices[4].Color, Vec4(1));
  EXPECT_EQ(mesh.Vertices[6].Uv, Vec2(1, 1));
}

// Indices start at 1, so with three vertices 0, 4 and -4 all fall outside. Lines are counted from
// 1 too, and a model without faces is reported without a line, as no single one is to blame.
TEST(ModelTest, RefusesBrokenTextWithTheLine) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least 3 corners"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: '4' names no vertex"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", "line 4: '0' names no vertex"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "line 4: '-4' names no vertex"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//2 2 3\n", "line 4: '1//2' names no normal"},
      {"v 0 0 x\n", "line 1: 'x' is not a number"},
      {"v 0 0\n", "line 1: 'v' takes 3 numbers, or 6 with a colour"},
      {"vn 0 1\n", "line 1: 'vn' takes 3 numbers, got 2"},
      {"v 0 0 0 1\n", "line 1: 'v' takes 3 numbers, or 6 with a colour"},
      {"v 0 0 0\nl 1 2\n", "line 2: unknown statement 'l'"},
      {"# nothing\n", "the model has no faces"},
      {"", "the model has no faces"},
  };
  for (const auto& c : cases) {
    // A fresh list per case, so the first error belongs to this text.
    ContentErrors errors;
    EXPECT_EQ(ParseObjModel(c.Text, "models/bad.obj", errors), nullptr) << c.Text;
    ASSERT_FALSE(errors.empty()) << c.Text;
    EXPECT_EQ(errors[0].File, "models/bad.obj");
    EXPECT_EQ(errors[0].Message, c.Message) << c.Text;
  }
}

TEST(ModelTest, ReadsFilesFromTheContentFolder) {
  TempDir dir;
  dir.Write("models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const ContentRoot root(dir.Path());
  ContentErrors errors;
  auto model = ReadModelFile(root, "models/tri.obj", errors);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Path(), "models/tri.obj");
  EXPECT_EQ(model->Mesh.TriangleCount(), 1u);

  // The same list is passed to both reads, so the single error also proves that the good file
  // reported none.
  EXPECT_EQ(ReadModelFile(root, "models/missing.obj", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].File, "models/missing.obj");
}

}  // namespace
}  // namespace Tests
