#pragma once
// The host's iterator form: an object with hasNext()/next() that the caller deletes.

#include <utility>
#include <vector>

namespace orv {

template <typename T>
class Iterator {
 public:
  virtual ~Iterator() = default;
  virtual bool hasNext() = 0;
  virtual T next() = 0;
};

// An iterator over a snapshot of values, taken when it is made; later changes do not affect it.
template <typename T>
class VectorIterator : public Iterator<T> {
 public:
  explicit VectorIterator(std::vector<T> snapshot) : values(std::move(snapshot)) {}
  bool hasNext() override { return pos < values.size(); }
  T next() override { return values[pos++]; }

 private:
  std::vector<T> values;
  std::size_t pos = 0;
};

}  // namespace orv
