// The prediction classes over input of any content: race-result records,
// payout records and theory records of random bytes, digits at their
// largest, blanks and zero bytes; bet options with every word at its
// extremes; rank rows of any byte. Nothing is read outside its record or
// array and nothing undefined is computed (this test also runs under
// AddressSanitizer and UBSan).
#include "qvmodel/tests/hostile_fixture.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZHaitoInfo.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace rec = qv::base::rec;

using qv::test::fillings;

// Needs no database, and the using-declaration makes setresult public so that raw records can be
// passed in directly.
class Result : public ZTheoryResult {
public:
    Result() : ZTheoryResult(nullptr) {}
    using ZTheoryResult::setresult;
};

TEST(HostilePrediction, RaceResultsOfAnyContent)
{
    // One object takes all the fillings in turn, so whatever a record leaves behind is also input
    // for the next; the runner count must stay within the arrays each time.
    auto r = std::make_unique<Result>();
    for (const std::string &bytes : fillings(rec::racermrec::kSize, 26)) {
        r->setresult(reinterpret_cast<const _tagRACERMREC *>(bytes.data()), nullptr);
        EXPECT_GE(r->horsecount, 0);
        EXPECT_LE(r->horsecount, ZTheoryResult::kRunners);
        for (int t = ZTheoryResult::kQuinella; t <= ZTheoryResult::kTrio; ++t)
            r->settekichu(t);
    }
}

TEST(HostilePrediction, OptionsOfAnyValue)
{
    const std::int32_t extremes[] = {INT_MIN, -1, 0, 1, 3, 18, INT_MAX};
    for (std::int32_t v : extremes) {
        ZTheoryOption options[5];
        // All words of all five options get the same extreme, so sums or products of limits meet
        // INT_MIN and INT_MAX together, where a signed overflow would be undefined.
        for (ZTheoryOption &o : options)
            for (std::int32_t &w : o.n)
                w = v;
        for (int runners : {0, 2, 8, 18}) {
            auto r = std::make_unique<Result>();
            r->horsecount = runners;
            for (int i = 0; i < runners; ++i) {
                r->umaban[i] = i + 1;
                // Two runners share a frame: 1 and 2 get frame 1, and runners 17 and 18 get 9.
                r->waku[i] = i / 2 + 1;
                // Scores alternate between huge positive and negative values: 1e300, -1e300,
                // -2e300, 1e300 and so on. They are finite, but far outside the range of an
                // integer, so converting one unchecked would be undefined.
                r->score[i] = i % 3 == 0 ? 1e300 : -1e300 * i;
                r->scorerank[i] = i + 1;
            }
            // Runs from below zero so that bet kinds which are no valid index are tried as well;
            // the number of bets must still fit its array.
            for (int t = -1; t <= 7; ++t) {
                r->setkaime(t, options);
                EXPECT_GE(r->kaimecount, 0);
                EXPECT_LE(r->kaimecount, ZTheoryResult::kBets);
            }
        }
    }
}

TEST(HostilePrediction, PayoutRecordsOfAnyContent)
{
    for (const std::string &bytes : fillings(ZHaitoInfo::kRecordSize, 104)) {
        // read takes an open file, so the record goes through a temporary one. The rewind is
        // needed to read from the start and to switch the stream from writing to reading.
        std::FILE *f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
        auto r = std::make_unique<Result>();
        EXPECT_EQ(r->haito.read(f), ZHaitoInfo::kRecordSize);
        std::fclose(f);
        // The bets are fixed by hand, so only the payout record varies between rounds.
        r->kaimecount = 3;
        r->kaime[0] = 1000003, r->kaime[1] = 12, r->kaime[2] = 10203;
        for (int t = ZTheoryResult::kQuinella; t <= ZTheoryResult::kTrio; ++t)
            if (r->settekichu(t)) {
                EXPECT_LE(r->tekicount, ZTheoryResult::kHits);
            }
    }
}

TEST(HostilePrediction, TheoriesAndRankRowsOfAnyContent)
{
    for (const std::string &bytes : fillings(static_cast<int>(sizeof(_tagTHEORYREC)), 232)) {
        _tagTHEORYREC record;
        // Copied and not cast, because the bytes of a string need not be aligned for the record
        // type.
        std::memcpy(&record, bytes.data(), sizeof record);
        ZTheories::check(&record);
        ZTheory theory(&record);
        theory.getname();
        // There are eight items, so -1 and 8 are one step outside at either end.
        for (int i = -1; i <= 8; ++i)
            theory.getitemparam(i, 1);

        // The same bytes as items and rank rows of a stored race.
        _tagTHITEM items[8];
        // The copy starts 72 bytes in, so 72 plus the size of the items must not exceed the
        // filling, which is as long as one theory record.
        std::memcpy(items, bytes.data() + 72, sizeof items);
        unsigned char rows[8][18];
        std::memcpy(rows, bytes.data(), sizeof rows);
        // setth_ex takes an array of row pointers, which a two-dimensional array does not convert
        // to.
        const unsigned char *pointers[8];
        for (int k = 0; k < 8; ++k)
            pointers[k] = rows[k];
        int marks[18], frames[18], values[18];
        for (int j = 0; j < 18; ++j)
            marks[j] = rows[0][j], frames[j] = rows[1][j], values[j] = rows[2][j];
        std::string code = "052002120811";
        auto r = std::make_unique<Result>();
        r->setth_ex(code, items, 8, 18, pointers, marks, frames, values, ZHaitoInfo());
        for (int j = 0; j < r->horsecount; ++j) {
            // Rank bytes may be anything from 0 to 255, but the resulting rank is used as a
            // position from 1 to kRunners and has to stay in that range.
            EXPECT_GE(r->scorerank[j], 1);
            EXPECT_LE(r->scorerank[j], ZTheoryResult::kRunners);
        }
    }
}

} // namespace
