// The vertical-writing layout on a landscape sheet: the race header as a
// strip at the right edge, the captions left of it, every runner a column
// (the first nearest the captions), names and marks written top to bottom.
// The odds matrices and the bet lines stand on page one at the sheet's left;
// page two holds the training and comment blocks only.
// Private to qvpaper and its tests.
#ifndef QVPAPER_VERTICAL_H
#define QVPAPER_VERTICAL_H

#include "qvpaper/layout.h"
#include "qvpaper/race_texts.h"

namespace qv::paper {

class VerticalLayout : public Layout {
public:
    VerticalLayout(int &page_number, const JobSettings &settings) : Layout(kVerticalFaces, page_number, settings) {}
    int orientation() const override { return 2; }
    void captions() override;
    void page_one_blocks(const Bets &bets) override;
    void rules_and_frame() override;
    // Page two never carries the bet record.
    void page_two(const Bets &bets) override;

    struct Frame {
        int width = 0;           // the printable width P'
        int height = 0;          // VERTRES
        int L = 0, T = 0, R = 0; // frame left, top, right
        int bottom = 0;
        int X1 = 0, X2 = 0; // left edges of the header strip and the caption strip
        int g = 0;          // runner column width
    };
    const Frame &frame() const { return f_; }

protected:
    void geometry(const DeviceCaps &caps) override;

private:
    int y(int v) const { return f_.T + un.u * v / 10; }
    // The caption cuts c0 to c6 (written with H) in tenths of a point.
    int c(int i) const;
    int column_right(int k) const { return f_.X2 - k * f_.g; }
    int run_row_height() const { return (13 * un.B + 20) * un.u / 10; }

    void header_strip();
    void record_cell(int top, const RecordLines &lines, bool base);
    void runner_column(int k, const Bets &bets);
    void horse_cell(int k);
    void past_run(int k, int j, ConstRecord run, int newer_date);
    int matrices_and_bets(const Bets &bets);

    Frame f_;
};

} // namespace qv::paper

#endif
