// What the extended command box reads from and writes to a feature window
// (private to qvdesk): a frame that has a page in the box derives from
// ExCmdWindow too and overrides the operations of its kind. Defaults give
// the values of a window just made and store nothing. Plain, no Qt.
#ifndef QVDESK_EXCMD_WINDOW_H
#define QVDESK_EXCMD_WINDOW_H

#include "qvdesk/excmd_model.h"

class ZOdds;

namespace qv::desk {

class ExCmdWindow {
public:
    virtual ~ExCmdWindow() = default;

    // Pages 183 and 184: the record is on the watch list; adding or removing
    // it through the window's data object.
    virtual bool excmd_checked() const { return false; }
    virtual void excmd_set_checked(bool /*checked*/) {}
    // Page 184 (and the period of page 228): the window's period, and its
    // period operation (1 months, 2 a year).
    virtual PersonValues excmd_person() const { return {}; }
    virtual void SetPeriod(int /*type*/, int /*value*/) {}
    // Page 186: the race card's values and its odds object (ZDenma::odds).
    virtual DenmaValues excmd_denma() const { return {}; }
    virtual ZOdds *excmd_odds() { return nullptr; }
    // Page 187: the race result's values.
    virtual RaceValues excmd_race() const { return {}; }
    // Page 188: the prediction's surface, distance and going.
    virtual YosouValues excmd_yosou() const { return {}; }
    virtual void excmd_set_yosou(const YosouValues & /*v*/) {}
    // Page 192: the minimum data count.
    virtual int excmd_minimum() const { return 1; }
    virtual void SetMinimumCount(int /*count*/) {}
    // Page 228: the current section of the race-card totals.
    virtual DenmaTotalValues excmd_section() const { return {}; }
    // A combo of pages 186, 187 and 228 changed: control id and the chosen
    // item's data (1049 of 186, 1046 of 228) or its position (the others).
    // The window stores it and rebuilds what shows it.
    virtual void excmd_set(int /*control*/, int /*value*/) {}
};

} // namespace qv::desk

#endif
