// A data object read through the record view (qv::Records over a lookup's
// block, fields by name) against the same object read with offsets: the two
// agree, and the first is what C++ code above the lookups writes.
#include "qvbase/tests/fixture.h"

#include <string>
#include <vector>

namespace {

using qv::test::exec;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;

struct Runner {
    int number = 0, weight = 0;
    std::string horse, name, jockey;
    bool operator==(const Runner &) const = default;
};
struct RaceCard {
    std::string title;
    int distance = 0;
    std::vector<Runner> runners;
    bool operator==(const RaceCard &) const = default;
};

// On the record view.
RaceCard card_on_the_view(const char *race)
{
    RaceCard c;
    qv::Block header(get_denma2code(race)), runners(get_denmah2code(race, nullptr));
    for (qv::ConstRecord r : qv::Records<const rd>(header)) {
        c.title = r.text(rd::TOKU15);
        c.distance = r.number(rd::KYORI);
    }
    for (qv::ConstRecord r : qv::Records<const dh>(runners))
        c.runners.push_back(
            {r.number(dh::UMABAN), r.number(dh::KINRYO), r.text(dh::UMACD), r.text(dh::KBAMEI), r.text(dh::KISYU)});
    return c;
}

// The same with offsets and widths, as the code above the lookups would
// otherwise write it.
RaceCard card_by_offsets(const char *race)
{
    RaceCard c;
    void *header = get_denma2code(race);
    void *runners = get_denmah2code(race, nullptr);
    if (header && get_rec_size(header) > 0) {
        const char *h = static_cast<const char *>(header);
        c.title = qv::field_text(h + rd::TOKU15.off, static_cast<std::size_t>(rd::TOKU15.width));
        c.distance = mui(h + rd::KYORI.off, rd::KYORI.width);
    }
    for (int i = 0; runners && i < get_rec_size(runners); ++i) {
        const char *r = static_cast<const char *>(runners) + static_cast<std::size_t>(i) * dh::kSize;
        Runner u;
        u.number = mui(r + dh::UMABAN.off, dh::UMABAN.width);
        u.weight = mui(r + dh::KINRYO.off, dh::KINRYO.width);
        u.horse = qv::field_text(r + dh::UMACD.off, static_cast<std::size_t>(dh::UMACD.width));
        u.name = qv::field_text(r + dh::KBAMEI.off, static_cast<std::size_t>(dh::KBAMEI.width));
        u.jockey = qv::field_text(r + dh::KISYU.off, static_cast<std::size_t>(dh::KISYU.width));
        c.runners.push_back(u);
    }
    release_data(header);
    release_data(runners);
    return c;
}

class RecordView : public qv::test::Database {};

TEST_F(RecordView, RaceCardReadsTheSameOnTheViewAsByOffsets)
{
    exec("insert into QVDEN1 (RACECD, NE, GA, HI, RACE, TOKU15, KYORI) values "
         "('052002122211', 2002, 12, 22, '11', '有馬記念', 2500)");
    exec("insert into QVDEN2 (RACECD, UMACD, UMABAN, KBAMEI, KINRYO, KISYU) values "
         "('052002122211', '0000002', 2, 'シンボリ', 570, '騎手二'), "
         "('052002122211', '0000001', 1, 'ファイン', 550, '騎手一')");
    RaceCard want{
        "有馬記念", 2500, {{1, 550, "0000001", "ファイン", "騎手一"}, {2, 570, "0000002", "シンボリ", "騎手二"}}};
    EXPECT_EQ(card_on_the_view("052002122211"), want);
    EXPECT_EQ(card_by_offsets("052002122211"), want);
    EXPECT_EQ(card_on_the_view("052002122212"), (RaceCard{}));
}

// A block of another record's size reads as no records, never as garbage.
TEST_F(RecordView, BlockOfAnotherLookupHoldsNoRecords)
{
    exec("insert into QVDEN1 (RACECD, NE, GA, HI, RACE, TOKU15) values ('052002122211', 2002, 12, 22, '11', 'x')");
    qv::Block header(get_denma2code("052002122211"));
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(qv::Records<rd>(header).size(), 1);
    EXPECT_EQ(qv::Records<dh>(header).size(), 0);
}

} // namespace
