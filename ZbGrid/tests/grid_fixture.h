// Small grids for the model tests: fixed font metrics, a counter of
// repaints, and an owner that serves cells from a table and records clicks.
#ifndef ZBGRID_TESTS_GRID_FIXTURE_H
#define ZBGRID_TESTS_GRID_FIXTURE_H

#include "ZbGrid/grid_model.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Text 12 pixels high; 7 pixels a byte, 8 in bold. Rows are 17 high with one
// line (12 + 5).
class TestGrid : public qv::grid::GridModel {
public:
    int repaints = 0;
    int focus_taken = 0;
    std::vector<std::pair<int, int>> scrolled;
    std::vector<qv::Rect> invalidated;
    using qv::grid::GridModel::HideFrame;
    using qv::grid::GridModel::ShowFrame;

protected:
    void Invalidate() override { ++repaints; }
    void InvalidateRect(const qv::Rect &r) override { invalidated.push_back(r); }
    void ScrollPixels(int dx, int dy) override { scrolled.emplace_back(dx, dy); }
    void TakeFocus() override { ++focus_taken; }
    int MeasureTextHeight() override { return 12; }
    int MeasureTextWidth(std::string_view text, bool bold) override
    {
        return static_cast<int>(text.size()) * (bold ? 8 : 7);
    }
};

// An owner-data table: row id -> texts of each column; counts every request.
class TableOwner : public qv::grid::GridOwner {
public:
    struct Row {
        std::vector<std::string> text;
        std::vector<std::string> text2;
    };
    std::map<int, Row> rows; // by row id; id 0 holds the titles
    int requests = 0;
    std::map<int, int> requests_by_id;
    std::vector<ZbGridClickInfo> clicks;
    std::vector<std::pair<std::string, std::string>> click_texts;
    std::vector<ZbGridClickInfo> rclicks;

    void OnGetCellData(qv::grid::GridModel &, ZbGridCellQuery &q) override
    {
        ++requests;
        ++requests_by_id[q.row_id];
        std::size_t c = static_cast<std::size_t>(q.column);
        q.link = q.row_id != 0 && c == 0 ? 1 : 0;
        q.bold = 0x100 | 1; // only the low byte counts
        auto it = rows.find(q.row_id);
        if (it == rows.end())
            return;
        if (c < it->second.text.size())
            q.text = it->second.text[c];
        if (c < it->second.text2.size())
            q.text2 = it->second.text2[c];
        q.kind = qv::grid::kind_of_code(q.text);
    }
    void OnGridClicked(qv::grid::GridModel &, const ZbGridClickInfo &info) override
    {
        clicks.push_back(info);
        click_texts.emplace_back(info.text, info.text2);
    }
    void OnGridRClicked(qv::grid::GridModel &, const ZbGridClickInfo &info) override { rclicks.push_back(info); }
};

// A stored grid of one column per entry of `columns` with the given data
// texts (row 1 on); titles "c0", "c1", ...
inline void fill_stored(qv::grid::GridModel &g, const std::vector<std::vector<std::string>> &rows, long frozen = 0,
                        qv::grid::GridOwner *owner = nullptr, long lines = 1)
{
    long cols = rows.empty() ? 1 : static_cast<long>(rows.front().size());
    g.Init(owner, static_cast<long>(rows.size()) + 1, cols, frozen, 0, lines, 4);
    for (long c = 0; c < cols; ++c)
        g.SetItem(0, c, ("c" + std::to_string(c)).c_str(), "", 0, qv::grid::kNoFill, 0, 0, 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            g.SetItem(static_cast<long>(r + 1), static_cast<long>(c), rows[r][c].c_str(),
                      ("k" + std::to_string(r + 1)).c_str(), 0, qv::grid::kNoFill, 0, 0, 0,
                      qv::grid::kind_of_code(rows[r][c]));
}

#endif
