// Filter<Inc<A, B, ...>, Exc<C, ...>>: the live set of entities that hold every
// included type and none of the excluded ones, with fast access by index.
// The world keeps one filter per exact type: Inc<A, B> and Inc<B, A> are two
// filters with the same members (the order of Inc decides Get1..Get6).
#pragma once

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>

#include "engine/ecs/Component.h"
#include "engine/ecs/FilterBase.h"
#include "engine/ecs/Pool.h"

namespace Engine::Ecs {

template <ComponentType... Ts>
struct Inc {};
template <ComponentType... Ts>
struct Exc {};

namespace Detail {
template <class... Ts>
constexpr bool Distinct() {
  if constexpr (sizeof...(Ts) < 2) {
    return true;
  } else {
    return []<class First, class... Rest>(std::type_identity<First>, std::type_identity<Rest>...) {
      return (!std::is_same_v<First, Rest> && ...) && Distinct<Rest...>();
    }(std::type_identity<Ts>{}...);
  }
}

// True when the N-th of Ts exists and carries data. Written so that it never
// names an element past the end: clang checks the constraints of every GetN
// when the filter class is made, even those for slots the filter lacks.
template <size_t N, class... Ts>
constexpr bool HasDataAt() {
  if constexpr (N >= sizeof...(Ts)) {
    return false;
  } else {
    return !IsTag<std::tuple_element_t<N, std::tuple<Ts...>>>;
  }
}
}  // namespace Detail

template <class I, class E = Exc<>>
class Filter;

template <class... Is, class... Es>
class Filter<Inc<Is...>, Exc<Es...>> final : public FilterBase {
  static_assert(sizeof...(Is) >= 1 && sizeof...(Is) <= MaxIncludes, "a filter includes 1 to 6 types");
  static_assert(sizeof...(Es) <= MaxExcludes, "a filter excludes at most 2 types");
  static_assert(Detail::Distinct<Is..., Es...>(), "a type appears twice in a filter");

  template <size_t N>
  using Type = std::tuple_element_t<N, std::tuple<Is...>>;

 public:
  using IncludeTypes = Inc<Is...>;
  using ExcludeTypes = Exc<Es...>;
  static constexpr int IncludeCount = sizeof...(Is);
  static constexpr int ExcludeCount = sizeof...(Es);

  // Made by the world (World::GetFilter), which also registers and fills it.
  Filter(World& world, std::span<PoolBase* const> includes, std::span<PoolBase* const> excludes, int capacity)
      : FilterBase(world, includes, excludes, capacity) {}

  // The N-th included component of the entity at index i. Tags have no data
  // here (test them with Has), so asking for one does not compile.
  template <size_t N>
  requires(Detail::HasDataAt<N, Is...>()) Type<N>
  &Get(int i) const {
#ifndef NDEBUG
    CheckIndex(i);
#endif
    return *std::launder(static_cast<Type<N>*>(IncludeValues(static_cast<int>(N))) + IdAt(i));
  }

  auto& Get1(int i) const requires(Detail::HasDataAt<0, Is...>()) { return Get<0>(i); }
  auto& Get2(int i) const requires(Detail::HasDataAt<1, Is...>()) { return Get<1>(i); }
  auto& Get3(int i) const requires(Detail::HasDataAt<2, Is...>()) { return Get<2>(i); }
  auto& Get4(int i) const requires(Detail::HasDataAt<3, Is...>()) { return Get<3>(i); }
  auto& Get5(int i) const requires(Detail::HasDataAt<4, Is...>()) { return Get<4>(i); }
  auto& Get6(int i) const requires(Detail::HasDataAt<5, Is...>()) { return Get<5>(i); }
};

template <class T>
inline constexpr bool IsFilter = false;
template <class I, class E>
inline constexpr bool IsFilter<Filter<I, E>> = true;

}  // namespace Engine::Ecs

// Entity handles returned by GetEntity need the world's definition.
#include "engine/ecs/World.h"
