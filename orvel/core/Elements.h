/*
 * Gives nodes and edges separate handle types, so that one cannot be passed for the other, and
 * explicit constructors keep a bare number from becoming either. Equality, order and hash rest on
 * the id alone. Nothing here knows a graph: isValid() only compares with UINT_MAX, so the handle
 * of a deleted element still passes it.
 */
#pragma once
// Node and edge handles: small value types wrapping an id; an invalid handle holds UINT_MAX.

#include <climits>
#include <functional>

namespace orv {

struct node {
  unsigned id = UINT_MAX;
  constexpr node() = default;
  explicit constexpr node(unsigned i) : id(i) {}
  constexpr bool isValid() const { return id != UINT_MAX; }
  friend constexpr bool operator==(node a, node b) { return a.id == b.id; }
  friend constexpr bool operator!=(node a, node b) { return a.id != b.id; }
  // An invalid handle sorts after every valid one, UINT_MAX being the largest id.
  friend constexpr bool operator<(node a, node b) { return a.id < b.id; }
};

struct edge {
  unsigned id = UINT_MAX;
  constexpr edge() = default;
  explicit constexpr edge(unsigned i) : id(i) {}
  constexpr bool isValid() const { return id != UINT_MAX; }
  friend constexpr bool operator==(edge a, edge b) { return a.id == b.id; }
  friend constexpr bool operator!=(edge a, edge b) { return a.id != b.id; }
  friend constexpr bool operator<(edge a, edge b) { return a.id < b.id; }
};

}  // namespace orv

template <>
struct std::hash<orv::node> {
  std::size_t operator()(orv::node n) const noexcept { return n.id; }
};
template <>
struct std::hash<orv::edge> {
  std::size_t operator()(orv::edge e) const noexcept { return e.id; }
};
