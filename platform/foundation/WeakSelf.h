#pragma once
// One way to hand a callback a reference to its owner that does not keep the owner alive.
//
// Callbacks that may outlive their object (a reply arriving after the screen closed, a
// delayed step, a post from another thread) capture weakSelf(this) and, once they have locked
// it, keep that strong reference until they return: releasing it earlier lets the object go
// in the middle of the call. The reference is typed as the caller's own class, so no cast is
// needed where it is locked. Views and screens have a member of the same name.
#include <memory>

namespace foundation {

// A weak reference to self as its own class T; empty while nobody owns self yet (in a
// constructor) and for a null self. T needs no cast from the class that derives from enable_shared_from_this:
// the reference shares the owner's count and points at self itself.
template <typename T>
std::weak_ptr<T> weakSelf(T* self) {
  if (!self) return {};
  auto owner = self->weak_from_this().lock();
  if (!owner) return {};
  return std::shared_ptr<T>(std::move(owner), self);
}

}  // namespace foundation
