// qvmodel: the race data objects over the lookups of qvbase. One header per
// class; this header includes them all.
//
// Contract:
// - A program holds one ZHorseDB, opened at start and closed at exit; every
//   data object, list row and day object borrows it and never deletes it.
// - The object that creates a data object owns it and deletes it through
//   its virtual destructor. Objects handed out by pointer (runners, rows)
//   stay their owner's.
// - The entity rows (ZHorseList, ZSireList, ZJockeyList, ZStableList,
//   ZDimSireList) point into the record block they were made from, which
//   must outlive them. ZRaceList, ZMainraceList, ZEtcNamesList and
//   ZRaceHorse copy what they need.
// - Data objects never see SQL: they call the lookups and free the blocks.
//   A lookup that fails leaves error 1002 on the database object; "not
//   found" is an empty code or text.
// - Texts are CP932 std::string. Everything runs on the caller's thread.
// - The classes may throw std::bad_alloc like the standard library.
#ifndef QVMODEL_QVMODEL_H
#define QVMODEL_QVMODEL_H

#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZDayRace.h"
#include "qvmodel/objects/ZDaySeiseki.h"
#include "qvmodel/objects/ZDimSireList.h"
#include "qvmodel/objects/ZEtcNamesList.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZList.h"
#include "qvmodel/objects/ZMainObject.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZObject.h"
#include "qvmodel/objects/ZPersonList.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/ZStableList.h"
#include "qvmodel/objects/ZSubObject.h"
#include "qvmodel/objects/ZUtil.h"

#include "qvmodel/objects/ZJSTotal.h"
#include "qvmodel/objects/ZRaceTotal.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZBlood.h"
#include "qvmodel/objects/ZEntity.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZPerson.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZStable.h"
#include "qvmodel/objects/ZDimSire.h"
#include "qvmodel/objects/ZTimeRecord.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZTidy.h"

// The search classes: one search object per entity kind, turning conditions
// into result rows, and the drill-down between their results.
#include "qvmodel/search/ZSearchDenma.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchDimSire.h"
#include "qvmodel/search/ZSearchDown.h"
#include "qvmodel/search/ZSearchEtcNames.h"
#include "qvmodel/search/ZSearchGradeRace.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchJockey.h"
#include "qvmodel/search/ZSearchKeywordRace.h"
#include "qvmodel/search/ZSearchRace.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/search/ZSearchSeiseki.h"
#include "qvmodel/search/ZSearchSire.h"
#include "qvmodel/search/ZSearchStable.h"

// The ticket book and the betting balance.
#include "qvmodel/totals/ZBetRec.h"
#include "qvmodel/totals/ZBetDate.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/totals/ZHaito.h"
#include "qvmodel/totals/ZMoneyGraph.h"
#include "qvmodel/totals/ZMoneyRecord.h"
#include "qvmodel/totals/ZMoney.h"

// The result totals and the totals over a race list.
#include "qvmodel/totals/ZResultTotalRec.h"
#include "qvmodel/totals/ZResultTotalRaceHorse.h"
#include "qvmodel/totals/ZResultTotalHorse.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvmodel/totals/ZRaceTotalEx.h"

#endif

// The prediction engine (after the guard, appended: each header has its own).
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZHaitoInfo.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/ZTheoryHorseRaceHorse.h"
#include "qvmodel/theory/ZTheorySireRaceHorse.h"
#include "qvmodel/theory/ZTheoryJockeyRaceHorse.h"
#include "qvmodel/theory/ZTheoryStableRaceHorse.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZFavouriteKaishu.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZWalkForward.h"
#include "qvmodel/theory/ZWalkForwardPage.h"
