// The items dialog's logic: the 101 catalogue items with their exclusion
// checks, and the rule of OK (at least eight items left to build with).
// Compiled as CP932. Private to qvbuild and its tests.
#ifndef QVBUILD_ITEMS_H
#define QVBUILD_ITEMS_H

#include "qvbuild/settings.h"

#include <string>
#include <vector>

namespace qv::build {

inline constexpr int kMinItems = 8;

class ItemChoice {
public:
    struct Row {
        std::string name;
        int number = 0;
        bool excluded = false;
    };
    explicit ItemChoice(const NoItems &no_item);

    const std::vector<Row> &rows() const { return rows_; }
    void set_excluded(int row, bool on);
    // OK: false with the message in `refusal` when fewer than eight items
    // remain; else the flags with every check written back.
    bool accept(NoItems &out, std::string &refusal) const;

private:
    NoItems flags_;
    std::vector<Row> rows_;
};

} // namespace qv::build

#endif
