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

#include "ZDayDenma.h"
#include "ZDayRace.h"
#include "ZDaySeiseki.h"
#include "ZDimSireList.h"
#include "ZEtcNamesList.h"
#include "ZHorseDB.h"
#include "ZHorseList.h"
#include "ZJockeyList.h"
#include "ZList.h"
#include "ZMainObject.h"
#include "ZMainraceList.h"
#include "ZObject.h"
#include "ZPersonList.h"
#include "ZRaceHorse.h"
#include "ZRaceList.h"
#include "ZSireList.h"
#include "ZStableList.h"
#include "ZSubObject.h"
#include "ZUtil.h"

#include "ZJSTotal.h"
#include "ZRaceTotal.h"
#include "ZOdds.h"
#include "ZBlood.h"
#include "ZEntity.h"
#include "ZHorse.h"
#include "ZSire.h"
#include "ZPerson.h"
#include "ZJockey.h"
#include "ZStable.h"
#include "ZDimSire.h"
#include "ZTimeRecord.h"
#include "ZSeiseki.h"
#include "ZDenma.h"

// The search classes: one search object per entity kind, turning conditions
// into result rows, and the drill-down between their results.
#include "ZSearchDenma.h"
#include "ZSearchDetailRace.h"
#include "ZSearchDimSire.h"
#include "ZSearchDown.h"
#include "ZSearchEtcNames.h"
#include "ZSearchGradeRace.h"
#include "ZSearchHorse.h"
#include "ZSearchJockey.h"
#include "ZSearchKeywordRace.h"
#include "ZSearchRace.h"
#include "ZSearchRaceHorse.h"
#include "ZSearchSeiseki.h"
#include "ZSearchSire.h"
#include "ZSearchStable.h"

// The ticket book and the betting balance.
#include "ZBetRec.h"
#include "ZBetDate.h"
#include "ZBet.h"
#include "ZHaito.h"
#include "ZMoneyGraph.h"
#include "ZMoneyRecord.h"
#include "ZMoney.h"

// The result totals and the totals over a race list.
#include "ZResultTotalRec.h"
#include "ZResultTotalRaceHorse.h"
#include "ZResultTotalHorse.h"
#include "ZResultTotal.h"
#include "ZRaceTotalEx.h"

#endif

// The prediction engine (after the guard, appended: each header has its own).
#include "ZTheory.h"
#include "ZTheories.h"
#include "ZThItem.h"
#include "ZHaitoInfo.h"
#include "ZTheoryResult.h"
#include "ZTheoryHorseRaceHorse.h"
#include "ZTheorySireRaceHorse.h"
#include "ZTheoryJockeyRaceHorse.h"
#include "ZTheoryStableRaceHorse.h"
#include "ZCalcTheory.h"
#include "ZKaishu.h"
#include "ZTheoryMaker.h"
#include "ZFavouriteKaishu.h"
