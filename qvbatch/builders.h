// The three builders of a batch run's results (private to qvbatch and its
// tests): the plain result text, the detailed result text (a race-card sheet
// per race group with the marks of up to five theories and the bets with their
// predicted odds) and the newspaper records QvpaperParam, one per race group.
// Texts are CP932 with CR LF line ends.
#ifndef QVBATCH_BUILDERS_H
#define QVBATCH_BUILDERS_H

#include "qvbatch/batch_records.h"
#include "qvpaper/qvpaper.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::batch {

// The options' mark table: 128 marks of 2 bytes, rank r uses mark r - 1.
struct MarkTable {
    char marks[256];
    // The mark of a rank; two blanks for rank 0 or a rank past the table.
    std::string_view of(int rank) const;
};
// The default table of the options: ◎○▲△× then blanks.
MarkTable default_marks();

// The 20-byte sort key: date, course, race number, "%05d" of the theory, the
// bet type digit, two zero bytes; a plain comparison of two records.
std::string sort_key(const BatchResult &r);
bool result_before(const BatchResult &a, const BatchResult &b);
// Sorts the results in place (equal keys keep their order).
void sort_results(std::vector<BatchResult> &results);
// Cuts sorted results into race groups of at most five records of one race:
// the indices of each group's records.
std::vector<std::vector<int>> group_results(const std::vector<BatchResult> &results);

// A bet's numbers: horse or bracket numbers of the code under the bet type;
// singles (1000000 + n, or n) give n.
std::vector<int> bet_numbers(int bettype, int code);

// The plain text of the results in their present order.
std::string make_plain_text(const std::vector<BatchResult> &results);

// The odds text of a bet from an odds record (oddsrec): "(%#7.1f) " or the
// marks' texts in brackets; empty when the bet type has no odds, the cell is
// blank or the record is null.
std::string odds_text(const char *odds, int bettype, int code);

// Sorts and groups the results and builds the detailed text, reading each
// group's race card, runners and predicted odds once through the lookups.
// A group whose card or runners cannot be read is left out.
std::string make_detailed_text(std::vector<BatchResult> &results, const MarkTable &marks);

// Sorts and groups the results and makes one newspaper record per group.
std::vector<QvpaperParam> make_paper_records(std::vector<BatchResult> &results, const MarkTable &marks);

} // namespace qv::batch

#endif
