#pragma once

// The folder outline's rows in a plain vector, with a list box's top-row rule: what the tests and
// the benchmarks lay an outline into without a window.

#include "korrel/panes/folder/FolderOutline.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace korrel::test {

class VectorFolderRows : public FolderRows {
public:
    explicit VectorFolderRows(int viewHeight = 10 * FolderOutline::kRowHeight)
        : m_viewHeight(viewHeight)
    {
    }

    int Count() const override { return static_cast<int>(m_rows.size()); }
    FolderItem* At(int index) const override { return m_rows[static_cast<std::size_t>(index)].get(); }
    void Insert(int index, std::unique_ptr<FolderItem> item) override
    {
        m_rows.insert(m_rows.begin() + index, std::move(item));
    }
    void Erase(int index) override { m_rows.erase(m_rows.begin() + index); }
    void Clear() override
    {
        m_rows.clear();
        m_top = 0;
    }
    int Top() const override { return m_top; }
    // As a list box: the top row never leaves rows of the view unused below the last row.
    void SetTop(int index) override
    {
        m_top = std::max(0, std::min(index, Count() - m_viewHeight / FolderOutline::kRowHeight));
    }
    int ViewHeight() const override { return m_viewHeight; }

private:
    std::vector<std::unique_ptr<FolderItem>> m_rows;
    int m_top { 0 };
    int m_viewHeight;
};

} // namespace korrel::test
