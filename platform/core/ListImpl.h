#pragma once
// The doubly linked list behind CObList, CPtrList and CStringList. A POSITION is the address of
// a node: it stays valid while other nodes are added or removed, so a walk may remove the node
// it has just stepped past.

#include "platform/core/Types.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace tarvik::detail {

template<typename T, typename ArgT = const T&>
class ListImpl {
public:
    explicit ListImpl(int blockSize = 10) { (void)blockSize; }
    ~ListImpl() { RemoveAll(); }
    ListImpl(const ListImpl&) = delete;
    ListImpl& operator=(const ListImpl&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The list must not be empty (a programming error, reported and stopped).
    T& GetHead() { return Checked(m_head, "GetHead of an empty list")->data; }
    const T& GetHead() const { return Checked(m_head, "GetHead of an empty list")->data; }
    T& GetTail() { return Checked(m_tail, "GetTail of an empty list")->data; }
    const T& GetTail() const { return Checked(m_tail, "GetTail of an empty list")->data; }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }

    // The element at pos; pos moves to the next (or previous) node, null after the last.
    T& GetNext(POSITION& pos)
    {
        Node* node = Checked(FromPos(pos), "GetNext at a null position");
        pos = ToPos(node->next);
        return node->data;
    }
    const T& GetNext(POSITION& pos) const
    {
        Node* node = Checked(FromPos(pos), "GetNext at a null position");
        pos = ToPos(node->next);
        return node->data;
    }
    T& GetPrev(POSITION& pos)
    {
        Node* node = Checked(FromPos(pos), "GetPrev at a null position");
        pos = ToPos(node->prev);
        return node->data;
    }
    const T& GetPrev(POSITION& pos) const
    {
        Node* node = Checked(FromPos(pos), "GetPrev at a null position");
        pos = ToPos(node->prev);
        return node->data;
    }
    T& GetAt(POSITION pos) { return Checked(FromPos(pos), "GetAt a null position")->data; }
    const T& GetAt(POSITION pos) const { return Checked(FromPos(pos), "GetAt a null position")->data; }
    void SetAt(POSITION pos, ArgT value) { Checked(FromPos(pos), "SetAt a null position")->data = value; }

    POSITION AddHead(ArgT value) { return InsertBefore(ToPos(m_head), value); }
    POSITION AddTail(ArgT value) { return InsertAfter(ToPos(m_tail), value); }
    // A null element (not a null list) for lists of pointers.
    POSITION AddHead(std::nullptr_t) requires std::is_pointer_v<T> { return AddHead(T(nullptr)); }
    POSITION AddTail(std::nullptr_t) requires std::is_pointer_v<T> { return AddTail(T(nullptr)); }
    void AddHead(const ListImpl* other)
    {
        for (POSITION pos = other->GetTailPosition(); pos;)
            AddHead(other->GetPrev(pos));
    }
    void AddTail(const ListImpl* other)
    {
        for (POSITION pos = other->GetHeadPosition(); pos;)
            AddTail(other->GetNext(pos));
    }

    // With a null position the element goes to the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ArgT value)
    {
        Node* at = FromPos(pos);
        if (!at)
            at = m_head;
        Node* node = new Node { nullptr, nullptr, T(value) };
        node->next = at;
        node->prev = at ? at->prev : nullptr;
        Link(node);
        return ToPos(node);
    }
    POSITION InsertAfter(POSITION pos, ArgT value)
    {
        Node* at = FromPos(pos);
        if (!at)
            at = m_tail;
        Node* node = new Node { nullptr, nullptr, T(value) };
        node->prev = at;
        node->next = at ? at->next : nullptr;
        Link(node);
        return ToPos(node);
    }

    T RemoveHead()
    {
        T value = std::move(Checked(m_head, "RemoveHead of an empty list")->data);
        RemoveAt(ToPos(m_head));
        return value;
    }
    T RemoveTail()
    {
        T value = std::move(Checked(m_tail, "RemoveTail of an empty list")->data);
        RemoveAt(ToPos(m_tail));
        return value;
    }
    void RemoveAt(POSITION pos)
    {
        Node* node = FromPos(pos);
        if (!node)
            return;
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        delete node;
        --m_count;
    }
    void RemoveAll()
    {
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
    POSITION Find(ArgT value, POSITION startAfter = nullptr) const
    {
        Node* node = startAfter ? FromPos(startAfter)->next : m_head;
        for (; node; node = node->next) {
            if (node->data == value)
                return ToPos(node);
        }
        return nullptr;
    }
    // The node at a zero-based index, or null.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* node = m_head;
        while (index-- > 0)
            node = node->next;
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
    static Node* Checked(Node* node, const char* what)
    {
        if (!node) {
            std::fprintf(stderr, "list misuse: %s\n", what);
            std::abort();
        }
        return node;
    }

    void Link(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

} // namespace tarvik::detail
