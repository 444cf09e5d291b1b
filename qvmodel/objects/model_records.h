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
    static_assert(qv::spans(CARD_LINE1, dh::TKKFLG1, dh::TKZF1));
    static_assert(qv::spans(CARD_LINE2, dh::TKKFLG2, dh::TKZF2));
    static_assert(qv::spans(CARD_LINE3, dh::TKKFLG3, dh::TKZF3));
    static_assert(qv::spans(CARD_GROUP, dh::TKKFLG1, dh::TKA));
    static_assert(dh::TKYAJIR1.off - dh::TKKFLG1.off == trainingline::TKYAJIR.off);
    static_assert(qv::spans(RESULT_LINE, rh::TKKFLG, rh::TKZF));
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

// ---- Meeting keys -------------------------------------------------------------------------

// The part of a meeting key (qv::MeetingKey) that names one meeting at one
// course: the place, the year and the meeting of the year.
struct meetingspan {
    static constexpr Field MEETING{"MEETING", 0, 8};
    static_assert(qv::spans(MEETING, MeetingKey::PLACE, MeetingKey::KAI));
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
