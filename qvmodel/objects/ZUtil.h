// ZUtil: the text and number functions of the race data objects, static
// only. Fields are fixed-width CP932 bytes, not terminated; every function
// reads no byte past the width it is given and stops early at a zero byte.
// Texts come back as CP932 std::string. Null fields give 0 or "".
#ifndef QVMODEL_ZUTIL_H
#define QVMODEL_ZUTIL_H

#include <string>

class ZUtil {
public:
    ZUtil() = delete;

    // ---- Numbers -------------------------------------------------------------

    // The number of the leading decimal digits, at most n of them; 0 when
    // the field starts with anything else ("12.3" gives 12, " 5" gives 0).
    static int getnum(const char *f, int n);
    // Signed: blanks before and after a leading "+" or "-" are skipped, then
    // the digits; a blank field gives 0 (" -5" and "- 5" give -5).
    static int getnumpm(const char *f, int n);
    static std::string getnumstr(int n);
    // The field without its trailing half-width blanks.
    static std::string delendspc(const char *f, int n);

    // ---- Dates ---------------------------------------------------------------

    // m months earlier; a day the target month lacks gives the 1st of the
    // month after it (20020331 less one month is 20020301).
    static int beforemonth(int ymd, int m);
    static int before1day(int ymd);
    // "2001年 4月 8日": a leading zero of month or day becomes a blank.
    static std::string getdate(int ymd);
    static std::string getdate(const char *f8);

    // ---- Money ---------------------------------------------------------------

    // amount counted in units of unit yen (1, 10 or 1000) as "1億5000万円";
    // zero groups are left out, 0 gives "0円". Computed in 64 bits.
    static std::string getyen(unsigned amount, int unit);
    // The same for an amount in yen, rounded to the nearest yen.
    static std::string getyen(double yen);

    // ---- Names ---------------------------------------------------------------

    // The text normalised for name searches: half-width katakana and ASCII
    // to full-width (voiced marks joined), letters to lower case, hiragana
    // to katakana, "＊" and "？" back to the wildcards "*" and "?". With
    // remove_blanks every "　" goes and *kanji tells whether a kanji is left.
    static std::string convstr(const char *in, bool *kanji, bool remove_blanks);

    // ---- Race texts ------------------------------------------------------------

    // Running style from the corner positions (40 added marks a wide
    // position): 1 逃げ, 2 先行, 3 差し, 4 追込, 0 when none can be used.
    static int getkyakushitsu(int fieldsize, int c1, int c2, int c3, int c4);
    static int getkyakushitsu(int fieldsize, const char *c1, const char *c2, const char *c3, const char *c4);
    // key12: place 2, year 4, meeting 2, day 2, race 2. Short "４京都８",
    // long "４回京都８日目"; a zero meeting or day is left out.
    static std::string getkaisai(const char *key12, bool longform);
    // The racecourse of the place code (2 characters): "京都", or "京"
    // in the short form ("名" for 中京); "" for a code outside 00 to 09.
    static std::string getplace(const char *code, bool shortform);
    // 0 to 9 as one full-width digit, others as ordinary digits.
    static std::string getzennum(int n);
    // A 2-character number: "04" gives "４", "10" stays "10", "" otherwise.
    static std::string getzennum(const char *f2);
    // ① to ⑳ for 1 to 20, else "".
    static std::string getmarunum(int n);
    static std::string getsibada(char surface, char agecond); // 芝 ダ 障
    static std::string getbaba(char code);                    // 良 稍 重 不
    static std::string getlr(char code);                      // 右 左 直
    static std::string getpace(char code);                    // Ｈ Ｍ Ｓ
    static std::string getuchi(char code);                    // 内 外 ...
    static std::string getcourse(char code);                  // Ａ Ｂ ...
    static std::string gettenki(char code);                   // 晴 曇 ...
    static std::string getgrade(char code);                   // G1 .. JG3
    // The class text of a class code field ("未勝利", "500万下"); suffix
    // adds "下" to the prize classes. *out (may be null) is set when a text
    // came out.
    static std::string getclass(const char *f, int w, bool suffix, bool *out);
    // The age condition of the code in the naming of that year.
    static std::string getjouken(char code, int year);
    static std::string getjkfuka1(const char *f2);
    static std::string getjkfuka2(const char *f2);
    // Appends the grade text, or else the class text, to name.
    static void setclass(std::string &name, char grade, const char *f, int w, bool flag);
    // The race name without trailing blanks, ステークス and カップ
    // abbreviated on request, cut to maxlen bytes at a character boundary;
    // *out (may be null) set. A blank name gives the age condition text of
    // agecond and the year, with *out cleared.
    static std::string getracename(const char *name30, char agecond, const char *year4, int maxlen, bool abbrev,
                                   bool *out);
    // The stable's place: flag 0 "栗", "南", "北" for the training centres
    // 1 to 3; flag 1 "栗東", "美浦"; else the place of the affiliation code.
    static std::string getstableplace(char tc, const char *aff2, bool shortflag);
    static std::string getseibetu(char code); // 牡 牝 ｾﾝ
    // The label of a passing-order entry by its segment code; text unused.
    static std::string gettukamidashi(const char *code2, const char *text);

    // ---- Runner texts ------------------------------------------------------------

    // The margin of a runner: lengths (2 digits) and a fraction code.
    static std::string getcyakusa(const char *lengths2, char fraction);
    // The running position at the fourth corner and its code (999 when none).
    static std::string getitidori(char code);
    static int getitidoricode(char code);
    // The incident name of a result code (落馬 ...) and its one-character mark.
    static std::string getcyakufuku(const char *code2);
    static std::string getcyakumark(const char *code2);
};

#endif
