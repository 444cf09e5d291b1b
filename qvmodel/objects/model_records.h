// Private to qvmodel and its tests: the layouts this library reads or builds
// that qvbase/records.h does not name, in its form. Parts of qvbase's
// records that are read as records of their own are fields here, each held
// to the record's own fields by a static check.
#ifndef QVMODEL_OBJECTS_MODEL_RECORDS_H
#define QVMODEL_OBJECTS_MODEL_RECORDS_H

#include "qvbase/records.h"

namespace qv::model {

// ---- Training -----------------------------------------------------------------------

// One training line (117 bytes): a runner record holds three (racedhrec),
// a runner result one (racerhrec), in this form.
struct trainingline {
    static constexpr int kSize = 117;
    static constexpr Field TKKFLG{"TKKFLG", 0, 1}; // "1" a line of this kind
    static constexpr Field TKKSKYCD{"TKKSKYCD", 1, 8};
    static constexpr Field TKNEGAHI{"TKNEGAHI", 9, 8, '0', true};
    static constexpr Field TKBASYO{"TKBASYO", 17, 6};
    static constexpr Field TKCOURSE{"TKCOURSE", 23, 2};
    static constexpr Field TKBABA{"TKBABA", 25, 2};
    static constexpr Field TIMES{"TIMES", 27, 42}; // TK8F .. TK1F, 6 each
    static constexpr Field TKNANBU{"TKNANBU", 69, 1};
    static constexpr Field TKASIRO{"TKASIRO", 70, 6};
    static constexpr Field TKYAJIR{"TKYAJIR", 76, 1}; // evaluation "1" to "5"
    static constexpr Field TKZF{"TKZF", 77, 40};
    static constexpr Field kFields[] = {TKKFLG, TKKSKYCD, TKNEGAHI, TKBASYO, TKCOURSE, TKBABA,
                                        TIMES,  TKNANBU,  TKASIRO,  TKYAJIR, TKZF};
    static_assert(covers(kFields, kSize));
};

// The training parts of the runner records.
struct trainingspans {
    using dh = qv::base::rec::racedhrec;
    using rh = qv::base::rec::racerhrec;
    // racedhrec: its three lines, and the group of the lines with the
    // training comment (TKAF, TKA).
    static constexpr Field CARD_LINE1{"TRAINING1", 235, trainingline::kSize};
    static constexpr Field CARD_LINE2{"TRAINING2", 352, trainingline::kSize};
    static constexpr Field CARD_LINE3{"TRAINING3", 469, trainingline::kSize};
    static constexpr Field CARD_GROUP{"TRAINING", 235, 438};
    // racerhrec: the line of the run.
    static constexpr Field RESULT_LINE{"TRAINING", 418, trainingline::kSize};
    static_assert(CARD_LINE1.off == dh::TKKFLG1.off && CARD_LINE1.end() == dh::TKZF1.end());
    static_assert(CARD_LINE2.off == dh::TKKFLG2.off && CARD_LINE2.end() == dh::TKZF2.end());
    static_assert(CARD_LINE3.off == dh::TKKFLG3.off && CARD_LINE3.end() == dh::TKZF3.end());
    static_assert(CARD_GROUP.off == dh::TKKFLG1.off && CARD_GROUP.end() == dh::TKA.end());
    static_assert(dh::TKYAJIR1.off - dh::TKKFLG1.off == trainingline::TKYAJIR.off);
    static_assert(RESULT_LINE.off == rh::TKKFLG.off && RESULT_LINE.end() == rh::TKZF.end());
    static_assert(rh::TKYAJIR.off - rh::TKKFLG.off == trainingline::TKYAJIR.off);
};

// The training block of a race-card runner (496 bytes) that ZDenma builds.
struct trainingblock {
    static constexpr int kSize = 496;
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field UMABAN{"UMABAN", 12, 2, '0', true};
    static constexpr Field UMACD{"UMACD", 14, 7};
    static constexpr Field RESERVE1{"RESERVE1", 21, 28};
    static constexpr Field TRAINED{"TRAINED", 49, 1}; // "1" some training data, else "0"
    static constexpr Field GROUP{"GROUP", 50, trainingspans::CARD_GROUP.width};
    static constexpr Field RESERVE2{"RESERVE2", 488, 8};
    static constexpr Field kFields[] = {RACECD, UMABAN, UMACD, RESERVE1, TRAINED, GROUP, RESERVE2};
    static_assert(covers(kFields, kSize));
};

// ---- Times ------------------------------------------------------------------------------

// A finishing time as the runner records hold it (KTIME): minutes, then
// seconds and tenths.
struct runtime {
    static constexpr int kSize = 4;
    static constexpr Field MINUTES{"MINUTES", 0, 1};
    static constexpr Field TENTHS{"TENTHS", 1, 3};
    static constexpr Field kFields[] = {MINUTES, TENTHS};
    static_assert(covers(kFields, kSize));
};

// A clock time hhmm (the odds' announcement, the betting terminal's time).
struct clocktime {
    static constexpr int kSize = 4;
    static constexpr Field HOUR{"HOUR", 0, 2, '0', true};
    static constexpr Field MINUTE{"MINUTE", 2, 2, '0', true};
    static constexpr Field kFields[] = {HOUR, MINUTE};
    static_assert(covers(kFields, kSize));
};

// ---- Odds ---------------------------------------------------------------------------------

// One odds text of a win or bracket-quinella field (oddsrec TAN, WAKU):
// cell i of the field is inner<shortodds>(field, i).
struct shortodds {
    static constexpr int kSize = qv::base::rec::oddsrec::kShortWidth;
    static constexpr Field TEXT{"TEXT", 0, kSize};
    static constexpr Field kFields[] = {TEXT};
    static_assert(covers(kFields, kSize));
};

// One quinella odds text of the run of pairs (oddsspan PAIRS).
struct pairodds {
    static constexpr int kSize = qv::base::rec::oddsrec::kPairWidth;
    static constexpr Field TEXT{"TEXT", 0, kSize};
    static constexpr Field kFields[] = {TEXT};
    static_assert(covers(kFields, kSize));
};

// UMA01 to UMA17 of the odds record read as one: the 153 pairs, (1,2) ..
// (1,18), (2,3) .. (17,18).
struct oddsspan {
    static constexpr Field PAIRS{"PAIRS", 383, 1071};
    using od = qv::base::rec::oddsrec;
    static_assert(PAIRS.off == od::UMA01.off && PAIRS.end() == od::UMA17.end());
    static_assert(PAIRS.width == od::kPairs * pairodds::kSize);
};

// ---- Payouts --------------------------------------------------------------------------------

// The payouts of a race result, THAI1 to TRENHAI3, which the payout summary
// (payoutrec PAYOUTS) holds unchanged.
struct payoutspan {
    static constexpr Field PAYOUTS{"PAYOUTS", 385, 366};
    using rm = qv::base::rec::racermrec;
    static_assert(PAYOUTS.off == rm::THAI1.off && PAYOUTS.end() == rm::TRENHAI3.end());
    static_assert(PAYOUTS.width == qv::base::rec::payoutrec::PAYOUTS.width);
};

// ---- Meeting keys -------------------------------------------------------------------------

// The part of a meeting key (qv::MeetingKey) that names one meeting at one
// course: the place, the year and the meeting of the year.
struct meetingspan {
    static constexpr Field MEETING{"MEETING", 0, 8};
    static_assert(MEETING.off == MeetingKey::PLACE.off && MEETING.end() == MeetingKey::KAI.end());
};

// ---- Race results ------------------------------------------------------------------------------

// A passing note of a race result (racermrec KEIKA1 to KEIKA9): the code of
// the point, then the order text.
struct passingnote {
    static constexpr int kSize = 113;
    static constexpr Field CODE{"CODE", 0, 2};
    static constexpr Field TEXT{"TEXT", 2, 111};
    static constexpr Field kFields[] = {CODE, TEXT};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == qv::base::rec::racermrec::KEIKA1.width);
};

} // namespace qv::model

#endif
