// The horizontal layout on a portrait sheet. Page one: the frame with the
// race header band, the captions, one row per runner (horizontal_rows.cpp),
// then the quinella and bracket odds matrices and the bet lines where they
// fit; page two: what did not fit, the training block and the comment block
// (page_two.h).
// Private to qvpaper and its tests.
#ifndef QVPAPER_HORIZONTAL_H
#define QVPAPER_HORIZONTAL_H

#include "qvpaper/layout.h"

namespace qv::paper {

class HorizontalLayout : public Layout {
public:
    HorizontalLayout(int &page_number, const JobSettings &settings) : Layout(kHorizontalFaces, page_number, settings) {}
    int orientation() const override { return 1; }
    void captions() override;
    void page_one_blocks(const Bets &bets) override;
    void rules_and_frame() override;
    void page_two(const Bets &bets) override;

    // The frame and the rows, in device pixels (tests read them).
    struct Frame {
        int W = 0, P = 0;        // page width, printable height
        int L = 0, T = 0, R = 0; // frame left, top, right
        int bottom = 0;
        int T1 = 0, T2 = 0; // bottoms of the header and caption bands
        int g = 0;          // row height
    };
    const Frame &frame() const { return f_; }
    struct Marks {
        bool quinella_on_one = false; // the quinella matrix stands on page one
        bool bracket_placed = false;
        bool bet_lines = false;
        bool quinella_done = false; // drawn, or not needed (eight runners or fewer)
    };
    const Marks &marks() const { return marks_; }

protected:
    void geometry(const DeviceCaps &caps) override;

private:
    // x of a value in tenths of a point from L.
    int x(int v) const { return f_.L + un.u * v / 10; }
    int row_top(int k) const { return f_.T2 + k * f_.g; }
    // Table columns c0 to c6 in tenths of a point.
    int c(int i) const;
    int anchor(int i) const;

    // Page one, race header band.
    void post_time_and_meeting();
    void race_title();
    void conditions_and_course();
    void prizes();
    void record_blocks();
    void estimated_times();
    // Page one, runner rows (horizontal_rows.cpp).
    void runner_rows(const Bets &bets);
    void bracket_column();
    void number_and_marks(int k, const Bets &bets);
    void horse_cell(int k);
    void jockey_cell(int k);
    void course_record(int k);
    void place_record(int k);
    void past_run(int k, int j, ConstRecord run, int newer_date);
    // The matrices and the bet lines (page one or two).
    void quinella_matrix(bool page_one);
    void bracket_matrix();
    void bet_lines(const Bets &bets);
    void matrix_rules(int top, int bottom, int columns, int first_bytes, int column_bytes);

    Frame f_;
    Marks marks_;
    int bracket_top_ = 0, bracket_right_ = 0, bracket_bottom_ = 0;
};

} // namespace qv::paper

#endif
