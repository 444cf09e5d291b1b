// What both newspaper layouts share: the bet record as the pages read it,
// the odds cells of the matrices, the job's settings and page counter, and
// the layout interface the print job drives (geometry per race, page one in
// three steps, page two, the error page).
// Private to qvpaper and its tests.
#ifndef QVPAPER_LAYOUT_H
#define QVPAPER_LAYOUT_H

#include "qvpaper/engine.h"
#include "qvpaper/qvpaper.h"
#include "qvpaper/race_data.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv::paper {

// The bets and marks of one race (none: the pages print without).
class Bets {
public:
    explicit Bets(const QvpaperParam *record = nullptr) : p_(record) {}
    explicit operator bool() const { return p_ != nullptr; }
    // Never more than 5.
    int lines() const;
    // The mark of runner row r (from 1) in line k; empty for none.
    std::string mark(int row, int line) const;
    std::string label(int line) const;
    std::string bet_type(int line) const;
    std::string text(int line) const;

private:
    const QvpaperParam *p_;
};

// An odds cell of a matrix: its text, face and colour.
struct OddsCell {
    std::string text;
    int face = 0;
    ColorRef color = kBlack;
};
std::string_view pair_cell(ConstRecord odds, int i, int j);    // horses i < j, 7 characters
std::string_view bracket_cell(ConstRecord odds, int a, int b); // brackets a <= b, 5 characters
// The cells of the horizontal matrices (7 and 5 characters) and of the
// vertical quinella matrix (6).
OddsCell quinella_odds(std::string_view cell, bool color);
OddsCell bracket_odds(std::string_view cell, bool color);
OddsCell vertical_quinella_odds(std::string_view cell, bool color);
// "■馬連予想オッズ" or "■馬連前売りオッズ(%2d:%02d発表)" (quinella), the
// same for "枠連".
std::string odds_title(ConstRecord odds, bool quinella);

// The table columns c0 to c6 of the horizontal layout, which are the caption
// cuts of the vertical one, in tenths of a point.
int table_column(const Units &un, int i);

struct JobSettings {
    int interval = 60; // the rest interval in days
    int bmargin = 0;   // millimetres
    bool color = false;
};

// The fixed footer line of every page.
std::string footer_text();
// "出馬表コード<%s>の検索に失敗しました。(%s頁)".
std::string error_page_text(std::string_view race_code, int page);

class Layout {
public:
    Layout(Faces faces, int &page_number, const JobSettings &settings)
        : faces_(faces), page_number_(page_number), settings_(settings)
    {}
    virtual ~Layout() = default;

    // 1 portrait, 2 landscape.
    virtual int orientation() const = 0;
    // The race's size set and geometry on the device (and the reset of its
    // placement marks).
    void start_race(const DeviceCaps &caps, const RaceData &data);
    // The canvas of a new page.
    void begin_page(Canvas &dc);

    // Page one in three steps, then page two.
    virtual void captions() = 0;
    virtual void page_one_blocks(const Bets &bets) = 0;
    virtual void rules_and_frame() = 0;
    virtual void page_two(const Bets &bets) = 0;
    // The page of a race that could not be collected: the page number grows.
    void error_page(std::string_view race_code);

protected:
    virtual void geometry(const DeviceCaps &caps) = 0;
    // The page number grows; the header line ends near right, the footer
    // starts at (footer_x, footer_y).
    void header_and_footer(int right, int footer_x, int footer_y);
    Sheet &sheet() { return *sheet_; }
    const RaceData &data() const { return *data_; }
    const JobSettings &settings() const { return settings_; }
    int n() const { return data_->rows(); }

    // The size set of the race (units and scaled sizes).
    Units un;

private:
    void make_sheet(const DeviceCaps &caps);
    Faces faces_;
    int &page_number_;
    JobSettings settings_;
    std::unique_ptr<FontCache> fonts_;
    std::optional<Sheet> sheet_;
    const RaceData *data_ = nullptr;
    Canvas *dc_ = nullptr;
};

std::unique_ptr<Layout> make_horizontal_layout(int &page_number, const JobSettings &settings);
std::unique_ptr<Layout> make_vertical_layout(int &page_number, const JobSettings &settings);

} // namespace qv::paper

#endif
