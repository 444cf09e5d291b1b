// The class and age-class numbers of a race, in memory and as SQL. Every
// search that tests classes uses these two definitions, so that a race has the
// same class whichever search finds it.
// Private to qvbase and its tests.
#ifndef QVBASE_RACE_CLASS_H
#define QVBASE_RACE_CLASS_H

#include <string>
#include <string_view>

namespace qv::base {

// Class 1 to 9 of a race, 0 for none. From the race condition code (5
// characters, JYOKEN1) and the grade character (GRADE):
//   blank first character 0; 1 or 2 -> 1; 3 -> 2; 4 -> by grade: "0"/"3" 9,
//   "1"/"4" 8, "2"/"5" 7, other 6; 4000-7000 -> 3; 8000-14000 -> 4;
//   15000-19000 -> 5; any other number 0.
int race_class_number(const char *jyoken1, char grade);

// Age class 1 to 4. The age band (JYONS) decides when it is a digit "0" to
// "8": "0" 1, "1" 2, "3"/"5"/"7" 3, "2"/"4"/"6"/"8" 4. Otherwise the breed and
// age limit (NSEIGEN): "1"/"5" 1, "2"/"6" 2, "3"/"7"/"8" 3, any other 4.
int race_age_class_number(char jyons, char nseigen);

// The same definitions as SQL conditions over the columns of a table (e.g.
// "QVSEI1"): the race's class (age class) is one of the set bits of `wanted`
// (bit n for class n). Empty when no bit of the range is set.
std::string race_class_sql(std::string_view table, unsigned wanted);
std::string race_age_class_sql(std::string_view table, unsigned wanted);

} // namespace qv::base

#endif
