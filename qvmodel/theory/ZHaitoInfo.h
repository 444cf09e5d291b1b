// ZHaitoInfo: the payouts of one race by bet type, and their packed record
// of 186 bytes (the payout part of the theory-search data file; stored files
// depend on it). The older 126-byte record is the first 126 bytes of the same
// layout and has no exacta and trio.
//
// Combinations: bracket pairs first × 10 + second; horse pairs first × 100
// + second (exacta in finishing order); trios first × 10000 + second × 100
// + third; win and place the horse number. A combination of 0 is an empty
// slot, and a slot list ends at its first empty slot. Payouts are yen per
// 100 yen.
//
// Record layout, little-endian, no gaps:
//   0 bracket combinations 3 × int16      6 bracket payouts 3 × int32
//  18 quinella combinations 3 × int16    24 quinella payouts 3 × int32
//  36 wide combinations 7 × int16        50 wide payouts 7 × int32
//  78 win numbers 3 × int16              84 win payouts 3 × int32
//  96 place numbers 5 × int16           106 place payouts 5 × int32
// 126 exacta combinations 6 × int16     138 exacta payouts 6 × int32
// 162 trio combinations 3 × int32       174 trio payouts 3 × int32
#ifndef QVMODEL_ZHAITOINFO_H
#define QVMODEL_ZHAITOINFO_H

#include <cstdint>
#include <cstdio>

class ZHaitoInfo {
public:
    static constexpr int kRecordSize = 186;
    static constexpr int kOldRecordSize = 126;

    std::int16_t wakucode[3]{};
    std::int32_t wakuhaito[3]{};
    std::int16_t umacode[3]{};
    std::int32_t umahaito[3]{};
    std::int16_t widecode[7]{};
    std::int32_t widehaito[7]{};
    std::int16_t tancode[3]{};
    std::int32_t tanhaito[3]{};
    std::int16_t fukucode[5]{};
    std::int32_t fukuhaito[5]{};
    std::int16_t utancode[6]{};
    std::int32_t utanhaito[6]{};
    std::int32_t sanrencode[3]{};
    std::int32_t sanrenhaito[3]{};

    // Every field 0.
    ZHaitoInfo() = default;
    ZHaitoInfo(const ZHaitoInfo &) = default;
    // Array by array: a few moves each (the theory search copies a race's
    // payouts for every genome).
    ZHaitoInfo &operator=(const ZHaitoInfo &other);
    virtual ~ZHaitoInfo() = default;

    // Writes the 186-byte record: 186 when every byte was written, else 0.
    virtual int write(std::FILE *file) const;
    // Reads 186 bytes into the fields: 186, or 0 when fewer came (the fields
    // are then unchanged).
    virtual int read(std::FILE *file);
    // Reads the 126-byte record up to the place payouts and zeroes exacta
    // and trio: 126, or 0 when fewer came (the fields are then unchanged).
    virtual int readold(std::FILE *file);

    // Every field equal; there is no order.
    bool operator==(const ZHaitoInfo &other) const;

    // The record in memory, for the file readers and writers of callers.
    void pack(unsigned char out[kRecordSize]) const;
    // Fills the fields from the first size bytes of a record (186 or 126).
    void unpack(const unsigned char *in, int size);
};

#endif
