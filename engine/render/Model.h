// A low-poly model from content (content/models/*.obj): a small subset of the
// Wavefront OBJ text format, so models can be made in any modelling tool or by hand.
//
//   v x y z [r g b]   a position, with an optional vertex colour (0 to 1)
//   vt u v            a texture coordinate
//   vn x y z          a normal
//   f a b c ...       a convex polygon (split into a fan of triangles); each corner
//                     is v, v/vt, v//vn or v/vt/vn, 1-based, negative counts back
//   o g s usemtl mtllib and comments are accepted and ignored
//
// Faces without normals get their face normal (the faceted look). Corners wind
// counter-clockwise seen from outside, in the usual OBJ way (cross(b - a, c - a)
// points out). Vertex colours multiply the renderer's material colour, so a white
// material shows the model's own colours.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Asset.h"

namespace Engine {

class ContentRoot;

class Model : public Asset {
 public:
  MeshData Mesh;
};

// Null (with errors naming `file` and the line) for text that is not a model.
std::shared_ptr<Model> ParseObjModel(std::string_view text, const std::string& file, ContentErrors& errors);
// Reads content/<file>; the content layer calls it for paths under models/.
std::shared_ptr<Model> ReadModelFile(const ContentRoot& root, const std::string& file, ContentErrors& errors);

}  // namespace Engine
