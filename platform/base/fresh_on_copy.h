// A member that a copy of its owner starts without: copying the owner (an
// object template being instantiated) gives the member a default T, and
// assigning one owner to another is refused. For bookkeeping that ties one
// object to a world, and for caches of answers about that one object.
#pragma once

namespace leapgrid {

template <class T>
struct FreshOnCopy : T {
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) : T() {}
  FreshOnCopy& operator=(const FreshOnCopy&) = delete;
};

}  // namespace leapgrid
