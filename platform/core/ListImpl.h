#pragma once
// The doubly linked list behind CObList, CPtrList and CStringList. A POSITION is the address of
// a node: it stays valid while other nodes are added or removed, so a walk may remove the node
// it has just stepped past.

#include "platform/core/Types.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace tarvik::detail {

template <typename T, typename ArgT = const T&>
class ListImpl {
 public:
  explicit ListImpl(int blockSize = 10) { (void)blockSize; }
  ~ListImpl() { RemoveAll(); }
  ListImpl(const ListImpl&) = delete;
  ListImpl& operator=(const ListImpl&) = delete;

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }

  T& GetHead() { return m_head->data; }
  const T& GetHead() const { return m_head->data; }
  T& GetTail() { return m_tail->data; }
  const T& GetTail() const { return m_tail->data; }

  POSITION GetHeadPosition() const { return ToPos(m_head); }
  POSITION GetTailPosition() const { return ToPos(m_tail); }

  // The element at pos; pos moves to the next (or previous) node, null after the last.
  T& GetNext(POSITION& pos) {
    Node* node = FromPos(pos);
    pos = ToPos(node->next);
    return node->data;
  }
  const T& GetNext(POSITION& pos) const {
    Node* node = FromPos(pos);
    pos = ToPos(node->next);
    return node->data;
  }
  T& GetPrev(POSITION& pos) {
    Node* node = FromPos(pos);
    pos = ToPos(node->prev);
    return node->data;
  }
  const T& GetPrev(POSITION& pos) const {
    Node* node = FromPos(pos);
    pos = ToPos(node->prev);
    return node->data;
  }
  T& GetAt(POSITION pos) { return FromPos(pos)->data; }
  const T& GetAt(POSITION pos) const { return FromPos(pos)->data; }
  void SetAt(POSITION pos, ArgT value) { FromPos(pos)->data = value; }

  POSITION AddHead(ArgT value) { return InsertBefore(ToPos(m_head), value); }
  POSITION AddTail(ArgT value) { return InsertAfter(ToPos(m_tail), value); }
  // A null element (not a null list) for lists of pointers.
  POSITION AddHead(std::nullptr_t) requires std::is_pointer_v<T> { return AddHead(T(nullptr)); }
  POSITION AddTail(std::nullptr_t) requires std::is_pointer_v<T> { return AddTail(T(nullptr)); }
  void AddHead(const ListImpl* other) {
    for (POSITION pos = other->GetTailPosition(); pos;) AddHead(other->GetPrev(pos));
  }
  void AddTail(const ListImpl* other) {
    for (POSITION pos = other->GetHeadPosition(); pos;) AddTail(other->GetNext(pos));
  }

  // With a null position the element goes to the head (InsertBefore) or tail (InsertAfter).
  POSITION InsertBefore(POSITION pos, ArgT value) {
    Node* at = FromPos(pos);
    if (!at) at = m_head;
    Node* node = new Node{nullptr, nullptr, T(value)};
    node->next = at;
    node->prev = at ? at->prev : nullptr;
    Link(node);
    return ToPos(node);
  }
  POSITION InsertAfter(POSITION pos, ArgT value) {
    Node* at = FromPos(pos);
    if (!at) at = m_tail;
    Node* node = new Node{nullptr, nullptr, T(value)};
    node->prev = at;
    node->next = at ? at->next : nullptr;
    Link(node);
    return ToPos(node);
  }

  T RemoveHead() {
    T value = std::move(m_head->data);
    RemoveAt(ToPos(m_head));
    return value;
  }
  T RemoveTail() {
    T value = std::move(m_tail->data);
    RemoveAt(ToPos(m_tail));
    return value;
  }
  void RemoveAt(POSITION pos) {
    Node* node = FromPos(pos);
    if (!node) return;
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    delete node;
    --m_count;
  }
  void RemoveAll() {
    Node* node = m_head;
    while (node) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
  }

  // The first node after startAfter (or from the head) whose element equals value.
  POSITION Find(ArgT value, POSITION startAfter = nullptr) const {
    Node* node = startAfter ? FromPos(startAfter)->next : m_head;
    for (; node; node = node->next) {
      if (node->data == value) return ToPos(node);
    }
    return nullptr;
  }
  // The node at a zero-based index, or null.
  POSITION FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* node = m_head;
    while (index-- > 0) node = node->next;
    return ToPos(node);
  }

 private:
  struct Node {
    Node* next;
    Node* prev;
    T data;
  };
  static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPos(POSITION pos) { return reinterpret_cast<Node*>(pos); }

  void Link(Node* node) {
    (node->prev ? node->prev->next : m_head) = node;
    (node->next ? node->next->prev : m_tail) = node;
    ++m_count;
  }

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  int m_count = 0;
};

}  // namespace tarvik::detail
