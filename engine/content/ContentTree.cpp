/*
 * Looks up a component's field by name and an object's descendant by a slash-separated path, both
 * by linear search in which the first match wins.
 */
#include "engine/content/ContentTree.h"

namespace Engine {

ContentField* ContentComponent::FindField(std::string_view name) {
  for (ContentField& f : Fields) {
    if (f.Info->Name == name) return &f;
  }
  return nullptr;
}

const ContentObject* ContentObject::Find(std::string_view path) const {
  const ContentObject* at = this;
  while (!path.empty()) {
    // For "Arm/Hand" the first pass takes "Arm" and leaves "Hand"; the second finds no slash,
    // takes the rest and empties the path, which ends the loop.
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const ContentObject* next = nullptr;
    for (const ContentObject& child : at->Children) {
      if (child.Name == name) {
        next = &child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

ContentObject* ContentObject::Find(std::string_view path) {
  return const_cast<ContentObject*>(static_cast<const ContentObject&>(*this).Find(path));
}

}  // namespace Engine
