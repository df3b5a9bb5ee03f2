#pragma once
// The rows of a report list view: the view asks a model for what it shows and keeps no copy.
// ListViewItems is the model the list-view messages fill: rows kept in blocks of their order, so
// an insertion at a sorted place and a look-up by index stay cheap with a hundred thousand rows.

#include "platform/ui/CommCtrl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {

class ListViewModel {
public:
    virtual ~ListViewModel() = default;
    virtual int RowCount() const = 0;
    virtual std::string_view Text(int row, int subItem) const = 0;
    virtual int Image(int row) const = 0;
    virtual UINT State(int row) const = 0;
};

class ListViewItems final : public ListViewModel {
public:
    enum class Order { Unsorted,
        Ascending,
        Descending };

    explicit ListViewItems(Order order = Order::Unsorted)
        : m_order(order)
    {
    }

    int RowCount() const override { return m_count; }
    std::string_view Text(int row, int subItem) const override;
    int Image(int row) const override { return RowAt(row).image; }
    UINT State(int row) const override { return RowAt(row).state; }
    LPARAM Param(int row) const { return RowAt(row).param; }

    // Where the row went: at `at` (clamped), or at its sorted place when the list sorts itself.
    int Insert(int at, std::string_view text, int image, LPARAM param, UINT state);
    void Remove(int row);
    void Clear();
    void SetText(int row, int subItem, std::string_view text);
    void SetImage(int row, int image) { RowAt(row).image = image; }
    void SetParam(int row, LPARAM param) { RowAt(row).param = param; }
    void SetState(int row, UINT state) { RowAt(row).state = state; }
    // Reorders by the comparison of the rows' params; rows that compare equal keep their order.
    void Sort(const std::function<int(LPARAM, LPARAM)>& compare);
    // The first row from `start` on whose param is `param`, or -1.
    int FindParam(int start, LPARAM param) const;
    bool Valid(int row) const { return row >= 0 && row < m_count; }

private:
    struct Row {
        std::unique_ptr<char[]> texts; // each sub-item's text ended by '\0', in sub-item order
        LPARAM param { 0 };
        int image { 0 };
        UINT state { 0 };
        std::uint32_t textBytes { 0 };
    };

    Row& RowAt(int row) { return m_rows[SlotAt(row)]; }
    const Row& RowAt(int row) const { return m_rows[SlotAt(row)]; }
    std::uint32_t SlotAt(int row) const;
    int SortedPlace(std::string_view text) const;
    void InsertSlot(int at, std::uint32_t slot);
    void Rebuild(const std::vector<std::uint32_t>& order);

    Order m_order;
    std::vector<Row> m_rows; // by slot; a removed row's slot is reused
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::vector<std::uint32_t>> m_blocks; // the rows' slots in display order
    int m_count { 0 };
};

} // namespace ui
