// Template members of GameTools: enumeration bound, shuffling and the generic
// list and map helpers. Included by game_tools.h; include that instead.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace leapgrid {

// The bound is inclusive: an enum whose last enumerator is 4 gives 4, not a count of 5. An
// EnumLast specialization with a value takes precedence over the enum's own kLast.
template <EnumWithLast E>
constexpr int32_t GameTools::GetEnumMax() {
  if constexpr (requires { EnumLast<E>::value; }) {
    return static_cast<int32_t>(EnumLast<E>::value);
  } else {
    return static_cast<int32_t>(E::kLast);
  }
}

// Swaps each position in [start, end) with one drawn from that whole range, so it makes exactly
// end - start draws, even when i equals j. Indexing is unchecked: callers must keep end within the
// size.
template <typename R>
void GameTools::ShuffleRange(R& range, std::size_t start, std::size_t end) {
  auto first = std::ranges::begin(range);
  for (std::size_t i = start; i < end; ++i) {
    const auto j = static_cast<std::size_t>(Random::Range(static_cast<int32_t>(start), static_cast<int32_t>(end)));
    using std::swap;
    swap(first[static_cast<std::ptrdiff_t>(i)], first[static_cast<std::ptrdiff_t>(j)]);
  }
}

template <typename T>
std::vector<T>& GameTools::DisruptList(std::vector<T>& list) {
  // Returning before the reseed leaves the generator state untouched when there is nothing to
  // reorder.
  if (list.size() <= 1) return list;
  ReseedRandomForShuffle();
  ShuffleRange(list, 0, list.size());
  return list;
}

template <typename T>
std::vector<T>& GameTools::DisruptList(std::vector<T>& list, int32_t startIndex, int32_t endIndex) {
  return DisruptArray(list, startIndex, endIndex);
}

template <std::ranges::random_access_range A>
A& GameTools::DisruptArray(A& array) {
  const auto count = static_cast<std::size_t>(std::ranges::size(array));
  if (count <= 1) return array;
  ReseedRandomForShuffle();
  ShuffleRange(array, 0, count);
  return array;
}

template <std::ranges::random_access_range A>
A& GameTools::DisruptArray(A& array, int32_t startIndex, int32_t endIndex) {
  const auto count = static_cast<int64_t>(std::ranges::size(array));
  if (count <= 1) return array;
  // Reached only with two or more elements; a shorter array returns above, even for a negative
  // start.
  if (startIndex < 0) throw std::out_of_range("shuffle start index " + std::to_string(startIndex) + " is negative");
  ReseedRandomForShuffle();
  // The end is exclusive and capped at the last index, so the last element stays put. With 10
  // elements, (2, 100) gives end 9 and shuffles indices 2 to 8. An empty or reversed range moves
  // nothing, but the generator has been reseeded by then.
  const int64_t end = std::min<int64_t>(endIndex, count - 1);
  if (startIndex < end) ShuffleRange(array, static_cast<std::size_t>(startIndex), static_cast<std::size_t>(end));
  return array;
}

template <typename K, typename T>
void GameTools::SortList(std::vector<K>& indexs, std::vector<T>& list) {
  if (indexs.size() != list.size()) {
    log::Error("排序错误");
    return;
  }
  const std::size_t n = indexs.size();
  // Bubble sort that applies each key swap to the list too. Writing pass + 1 < n instead of pass <
  // n - 1 avoids unsigned wraparound when both are empty.
  for (std::size_t pass = 0; pass + 1 < n; ++pass) {
    for (std::size_t j = 0; j + 1 < n - pass; ++j) {
      // The strict comparison never swaps equal keys, which keeps their items in the original
      // order.
      if (indexs[j + 1] < indexs[j]) {
        using std::swap;
        swap(indexs[j], indexs[j + 1]);
        swap(list[j], list[j + 1]);
      }
    }
  }
}

template <typename Map, typename K, typename V>
Map& GameTools::AddOrReplace(Map& map, const K& key, V&& value) {
  map.insert_or_assign(key, std::forward<V>(value));
  return map;
}

// Writes value on both paths, so a caller's earlier content does not survive a miss.
template <typename Map, typename K, typename V>
bool GameTools::TryGetValue(const Map& map, const K& key, const V& defaultValue, V& value) {
  const auto it = map.find(key);
  if (it == map.end()) {
    value = defaultValue;
    return false;
  }
  value = it->second;
  return true;
}

template <typename T>
  requires std::default_initializable<T> && std::copy_constructible<T>
T GameTools::DeepCloneObject(const T& source) {
  // Copies by assignment, so pointer and shared_ptr members still refer to the same objects as the
  // source.
  T copy{};
  copy = source;
  return copy;
}

template <typename T>
  requires std::default_initializable<T> && std::copy_constructible<T>
std::vector<T> GameTools::DeepCloneList(const std::vector<T>& list) {
  std::vector<T> copies;
  copies.reserve(list.size());
  for (const T& item : list) copies.push_back(DeepCloneObject(item));
  return copies;
}

namespace game_tools_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace game_tools_detail

template <typename T>
std::vector<T>& GameTools::ClearListNullItem(std::vector<T>& list) {
  // Optionals are tested with has_value(), so an optional holding 0 stays. Other types must
  // compare with nullptr.
  if constexpr (game_tools_detail::IsOptional<T>::value) {
    std::erase_if(list, [](const T& item) { return !item.has_value(); });
  } else {
    static_assert(requires(const T& item) { item == nullptr; },
                  "ClearListNullItem needs a list of pointers, smart pointers or optionals");
    std::erase_if(list, [](const T& item) { return item == nullptr; });
  }
  return list;
}

}  // namespace leapgrid
