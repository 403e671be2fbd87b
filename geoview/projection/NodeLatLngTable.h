#pragma once
// The geographic position of each placed node (latitude, longitude in degrees), by node id.
//
// A table with the reading interface of a std::map from node to position (size, count, at,
// find, operator[], iteration in ascending node id, equality), held as one array indexed by
// node id: 16 bytes and a bit for every id up to the highest placed one, where a tree of entries
// takes some 70 bytes a placed node. Entries compare and iterate as (node, position) pairs.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "orvel/core/Elements.h"

namespace orv {

class NodeLatLngTable {
 public:
  using LatLng = std::pair<double, double>;
  using value_type = std::pair<node, LatLng>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = NodeLatLngTable::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    const_iterator() = default;
    value_type operator*() const { return {node(id), table->positions[id]}; }
    // it->first, it->second, as through a map's iterator.
    struct Arrow {
      value_type entry;
      const value_type* operator->() const { return &entry; }
    };
    Arrow operator->() const { return {**this}; }
    const_iterator& operator++() {
      ++id;
      skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& o) const { return id == o.id; }
    bool operator!=(const const_iterator& o) const { return id != o.id; }

   private:
    friend class NodeLatLngTable;
    const_iterator(const NodeLatLngTable* t, unsigned at) : table(t), id(at) { skip(); }
    void skip() {
      while (id < table->present.size() && !table->present[id]) ++id;
    }
    const NodeLatLngTable* table = nullptr;
    unsigned id = 0;
  };
  using iterator = const_iterator;

  NodeLatLngTable() = default;
  NodeLatLngTable(std::initializer_list<value_type> list) {
    for (const auto& [n, p] : list) (*this)[n] = p;
  }
  // From and to the map form, for callers that build or keep one.
  NodeLatLngTable(const std::map<node, LatLng>& map) {  // NOLINT: converts like the map it stands for
    for (const auto& [n, p] : map) (*this)[n] = p;
  }
  operator std::map<node, LatLng>() const {
    std::map<node, LatLng> out;
    for (const auto& [n, p] : *this) out.emplace_hint(out.end(), n, p);
    return out;
  }

  std::size_t size() const { return entries; }
  bool empty() const { return entries == 0; }
  std::size_t count(node n) const { return n.isValid() && n.id < present.size() && present[n.id] ? 1 : 0; }
  const LatLng& at(node n) const {
    if (!count(n)) throw std::out_of_range("NodeLatLngTable::at: the node has no position");
    return positions[n.id];
  }
  const_iterator find(node n) const { return count(n) ? const_iterator(this, n.id) : end(); }
  // The node's position, added as (0, 0) when it has none, as a map's operator[] does.
  LatLng& operator[](node n) {
    if (n.id >= present.size()) {
      present.resize(std::size_t(n.id) + 1, false);
      positions.resize(std::size_t(n.id) + 1);
    }
    if (!present[n.id]) {
      present[n.id] = true;
      positions[n.id] = LatLng(0, 0);
      ++entries;
    }
    return positions[n.id];
  }
  std::size_t erase(node n) {
    if (!count(n)) return 0;
    present[n.id] = false;
    --entries;
    return 1;
  }
  void clear() {
    std::vector<bool>().swap(present);
    std::vector<LatLng>().swap(positions);
    entries = 0;
  }
  // Room for ids below ids without growing the arrays one entry at a time.
  void reserve(std::size_t ids) {
    present.reserve(ids);
    positions.reserve(ids);
  }

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, unsigned(present.size())); }

  bool operator==(const NodeLatLngTable& o) const {
    if (entries != o.entries) return false;
    for (const auto& [n, p] : *this)
      if (!o.count(n) || o.positions[n.id] != p) return false;
    return true;
  }
  bool operator!=(const NodeLatLngTable& o) const { return !(*this == o); }

 private:
  std::vector<bool> present;
  std::vector<LatLng> positions;
  std::size_t entries = 0;
};

}  // namespace orv
