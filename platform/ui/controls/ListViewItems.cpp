// The list view's own model: row records by slot, their display order in blocks.

#include "platform/ui/controls/ListViewModel.h"

#include "platform/win32/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ui {

namespace {

// Small enough that an insertion moves little, large enough that finding a row walks few blocks.
constexpr std::size_t kListViewBlockRows = 512;

// Packs the texts one after another, each followed by '\0', and sets bytes to the total. For
// example, {"ab", "c"} gives "ab\0c\0" and 5 bytes, and an empty list gives 0 bytes.
std::unique_ptr<char[]> JoinTexts(const std::vector<std::string_view>& texts, std::uint32_t& bytes)
{
    bytes = 0;
    for (std::string_view t : texts)
        bytes += static_cast<std::uint32_t>(t.size() + 1);
    auto buffer = std::make_unique<char[]>(bytes);
    char* out = buffer.get();
    for (std::string_view t : texts) {
        std::memcpy(out, t.data(), t.size());
        out += t.size();
        *out++ = '\0';
    }
    return buffer;
}

int CompareLabels(std::string_view a, std::string_view b)
{
    // Both end in '\0' inside their row's buffer (or are literals), so the C comparison applies.
    return lstrcmpi(a.data(), b.data());
}

} // namespace

// Finds a row's slot by walking the blocks and subtracting each block's size. With blocks of 512
// and 300 rows, row 600 passes the first block and is entry 88 of the second. An index beyond
// every block gives slot 0.
std::uint32_t ListViewItems::SlotAt(int row) const
{
    auto index = static_cast<std::size_t>(row);
    for (const auto& block : m_blocks) {
        if (index < block.size())
            return block[index];
        index -= block.size();
    }
    return 0;
}

// Skips one '\0'-ended text for each sub-item before the wanted one, and asking past the stored
// texts gives an empty view. With "ab\0c\0", sub-item 1 is "c" and sub-item 2 is empty.
std::string_view ListViewItems::Text(int row, int subItem) const
{
    const Row& r = RowAt(row);
    const char* at = r.texts.get();
    const char* end = at + r.textBytes;
    for (int k = 0; k < subItem && at < end; ++k)
        at += std::strlen(at) + 1;
    return at < end ? std::string_view(at) : std::string_view();
}

int ListViewItems::SortedPlace(std::string_view text) const
{
    // The key is copied so that it ends in '\0' for the C comparison, which the caller's view need
    // not do.
    const std::string key(text);
    // After every row that does not sort after it, so equal labels keep the order they came in.
    auto after = [&](std::uint32_t slot) {
        const int c = CompareLabels(key, std::string_view(m_rows[slot].texts.get()));
        // In a descending list a row sorts after the key when the key compares greater.
        return m_order == Order::Descending ? c > 0 : c < 0;
    };
    // Blocks are in order too: the first block whose last row sorts after it holds the place.
    const auto holder = std::partition_point(m_blocks.begin(), m_blocks.end(),
        [&](const std::vector<std::uint32_t>& block) { return block.empty() || !after(block.back()); });
    // Rows in the blocks before the holder all come first, and with no holder the new row goes
    // last.
    int before = 0;
    for (auto b = m_blocks.begin(); b != holder; ++b)
        before += static_cast<int>(b->size());
    if (holder == m_blocks.end())
        return before;
    // Within the holder this finds the first row that sorts after the key. For example, in an
    // ascending list of "a", "b", "b", "c", inserting "b" lands at place 3, after both "b"s.
    const auto found = std::partition_point(holder->begin(), holder->end(), [&](std::uint32_t slot) { return !after(slot); });
    return before + static_cast<int>(found - holder->begin());
}

void ListViewItems::InsertSlot(int at, std::uint32_t slot)
{
    // The first insertion into an empty list needs a block to go in.
    if (m_blocks.empty())
        m_blocks.emplace_back();
    auto index = static_cast<std::size_t>(at);
    std::size_t b = 0;
    // The loop moves on only while the index is past a block's end, so an index equal to a block's
    // size appends to that block. The last block takes whatever remains, clamped by the min below.
    for (; b + 1 < m_blocks.size() && index > m_blocks[b].size(); ++b)
        index -= m_blocks[b].size();
    auto& block = m_blocks[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(std::min(index, block.size())), slot);
    // A block of more than 1024 rows is split. The first 512 stay, and the rest (513 after the
    // insertion that crossed the limit) become a new block right after it.
    if (block.size() > 2 * kListViewBlockRows) {
        std::vector<std::uint32_t> upper(block.begin() + static_cast<std::ptrdiff_t>(kListViewBlockRows), block.end());
        block.resize(kListViewBlockRows);
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
    }
    ++m_count;
}

int ListViewItems::Insert(int at, std::string_view text, int image, LPARAM param, UINT state)
{
    // A self-sorting list ignores `at`; otherwise `at` is clamped to 0 to m_count, where m_count
    // appends.
    at = m_order != Order::Unsorted ? SortedPlace(text) : std::clamp(at, 0, m_count);
    Row row;
    row.texts = JoinTexts({ text }, row.textBytes);
    row.image = image;
    row.param = param;
    row.state = state;
    std::uint32_t slot = 0;
    // A removed row's slot is reused before m_rows grows, so m_rows only grows when every slot
    // holds a live row.
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_rows[slot] = std::move(row);
    } else {
        slot = static_cast<std::uint32_t>(m_rows.size());
        m_rows.push_back(std::move(row));
    }
    InsertSlot(at, slot);
    return at;
}

void ListViewItems::Remove(int row)
{
    // Rows out of range are ignored.
    if (!Valid(row))
        return;
    auto index = static_cast<std::size_t>(row);
    for (auto b = m_blocks.begin(); b != m_blocks.end(); ++b) {
        if (index < b->size()) {
            const std::uint32_t slot = (*b)[index];
            // Resetting the row frees its texts now, and the slot waits on m_freeSlots for the
            // next Insert.
            m_rows[slot] = Row {};
            m_freeSlots.push_back(slot);
            b->erase(b->begin() + static_cast<std::ptrdiff_t>(index));
            // An emptied block is dropped, and the loop returns at once because the erase leaves b
            // invalid.
            if (b->empty())
                m_blocks.erase(b);
            --m_count;
            return;
        }
        index -= b->size();
    }
}

void ListViewItems::Clear()
{
    // With the rows gone no slot is free either, so all three lists start again empty.
    m_rows.clear();
    m_freeSlots.clear();
    m_blocks.clear();
    m_count = 0;
}

void ListViewItems::SetText(int row, int subItem, std::string_view text)
{
    if (!Valid(row) || subItem < 0)
        return;
    Row& r = RowAt(row);
    std::vector<std::string> texts;
    // Splits the stored texts back into strings, one per sub-item.
    for (const char* at = r.texts.get(); at < r.texts.get() + r.textBytes; at += std::strlen(at) + 1)
        texts.emplace_back(at);
    // Setting a sub-item past the last stored one fills the gap with empty texts. For example,
    // setting sub-item 2 of a row that holds only "a" to "x" stores "a\0\0x\0".
    if (texts.size() <= static_cast<std::size_t>(subItem))
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    // The text is cut at its first '\0', which would otherwise split it into two sub-items.
    texts[static_cast<std::size_t>(subItem)] = std::string(text.substr(0, text.find('\0')));
    r.texts = JoinTexts(std::vector<std::string_view>(texts.begin(), texts.end()), r.textBytes);
}

void ListViewItems::Rebuild(const std::vector<std::uint32_t>& order)
{
    // Cuts the order into full blocks of kListViewBlockRows and one shorter tail. For example,
    // 1100 slots make blocks of 512, 512 and 76, and an empty order leaves no blocks.
    m_blocks.clear();
    for (std::size_t at = 0; at < order.size(); at += kListViewBlockRows)
        m_blocks.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(at),
            order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), at + kListViewBlockRows)));
}

void ListViewItems::Sort(const std::function<int(LPARAM, LPARAM)>& compare)
{
    // Flattens the blocks into one display order, sorts the slots by the caller's comparison of
    // their params, then cuts them into blocks again.
    std::vector<std::uint32_t> order;
    order.reserve(static_cast<std::size_t>(m_count));
    for (const auto& block : m_blocks)
        order.insert(order.end(), block.begin(), block.end());
    std::stable_sort(order.begin(), order.end(),
        [&](std::uint32_t a, std::uint32_t b) { return compare(m_rows[a].param, m_rows[b].param) < 0; });
    Rebuild(order);
}

int ListViewItems::FindParam(int start, LPARAM param) const
{
    // Counts rows across the blocks. Rows before start are counted but not matched, so a negative
    // start searches from the first row.
    int row = 0;
    for (const auto& block : m_blocks)
        for (std::uint32_t slot : block) {
            if (row >= start && m_rows[slot].param == param)
                return row;
            ++row;
        }
    return -1;
}

} // namespace ui
