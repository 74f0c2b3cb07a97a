#pragma once

// Private to the renderers: a cache of values by key that keeps the most
// recently used within a budget of bytes. Not thread-safe: its owner's lock
// guards it.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vitrel::detail {

// `Hash` and `Equal` may be transparent, so that a key can be looked up by
// a view of it without being built.
template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<>>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : mBudget(budget) {}

  // The value of `key`, now the most recently used; null when not kept.
  template <typename Lookup>
  [[nodiscard]] Value* Find(const Lookup& key) {
    const auto found = mIndex.find(key);
    if (found == mIndex.end()) return nullptr;
    mOrder.splice(mOrder.begin(), mOrder, found->second);
    return &found->second->value;
  }

  // Keeps `value` under `key` (replacing what it held) as taking `bytes`,
  // then drops the least recently used until the budget holds. A value
  // larger than the whole budget is not kept. What is dropped goes to
  // `dropped`, so that the owner can let it go after releasing its lock.
  void Put(Key key, Value value, std::size_t bytes, std::vector<Value>& dropped) {
    if (const auto found = mIndex.find(key); found != mIndex.end()) Drop(found->second, dropped);
    if (bytes > mBudget) {
      dropped.push_back(std::move(value));
      return;
    }
    mOrder.push_front(Entry{key, std::move(value), bytes});
    mIndex.emplace(std::move(key), mOrder.begin());
    mBytes += bytes;
    Trim(dropped);
  }

  // Charges `key`'s value `bytes` now (it grew), if it is kept.
  template <typename Lookup>
  void Recharge(const Lookup& key, std::size_t bytes, std::vector<Value>& dropped) {
    const auto found = mIndex.find(key);
    if (found == mIndex.end()) return;
    mBytes = mBytes - found->second->bytes + bytes;
    found->second->bytes = bytes;
    if (bytes > mBudget) Drop(found->second, dropped);
    Trim(dropped);
  }

  // Drops every value whose key `matches`.
  template <typename Predicate>
  void DropIf(Predicate matches, std::vector<Value>& dropped) {
    for (auto it = mOrder.begin(); it != mOrder.end();) {
      const auto next = std::next(it);
      if (matches(it->key)) Drop(it, dropped);
      it = next;
    }
  }

  [[nodiscard]] std::size_t Bytes() const { return mBytes; }
  [[nodiscard]] std::size_t Size() const { return mOrder.size(); }
  [[nodiscard]] std::size_t Budget() const { return mBudget; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t bytes;
  };
  using Position = typename std::list<Entry>::iterator;

  void Drop(Position at, std::vector<Value>& dropped) {
    mBytes -= at->bytes;
    dropped.push_back(std::move(at->value));
    mIndex.erase(at->key);
    mOrder.erase(at);
  }

  void Trim(std::vector<Value>& dropped) {
    while (mBytes > mBudget) Drop(std::prev(mOrder.end()), dropped);
  }

  std::size_t mBudget;
  std::size_t mBytes = 0;
  std::list<Entry> mOrder;  // most recently used first
  std::unordered_map<Key, Position, Hash, Equal> mIndex;
};

}  // namespace vitrel::detail
